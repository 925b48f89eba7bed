// videogen: the content generator that makes the game's own videos.
//
// The intro is a short dawn scene drawn here: a sky that brightens behind
// hills, a river, a squad marching along its bank and the campaign's
// titles fading in and out, with a soft chord under it.  Every frame comes
// from RenderIntroFrame alone, so that the other video forms can be made
// from the same pictures.  Nothing reads the clock or a random device: the
// files are the same at every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace videogen {

inline constexpr int kIntroWidth = 640;
inline constexpr int kIntroHeight = 480;
inline constexpr int kIntroFps = 16;
inline constexpr int kIntroFrames = 72;  // 4.5 seconds
inline constexpr int kIntroSoundRate = 22050;

// Frame n (0 .. kIntroFrames - 1) of the intro at width x height: red,
// green, blue bytes, top row first.
std::vector<std::uint8_t> RenderIntroFrame(int n, int width, int height);

// The intro's sound: mono signed 16-bit samples at kIntroSoundRate, as long
// as the frames.
std::vector<std::int16_t> IntroSound();

// The intro as an Ogg Theora file with its Vorbis track.
std::string IntroTheora();

}  // namespace videogen
