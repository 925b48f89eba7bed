// Names of the speech recordings: a dialogue line's sound is looked up in
// the sound layers, the language's own folder first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {
class TPak;
}

namespace world {
class TKQHuman;
}

namespace media {

// Whether `layer` holds the recording `name` below `start`: tries
// start + LangDirExt + name + ".wav", start + LangDirExt2 + name + ".wav"
// and start + "\" + name + ".wav"; on a hit `name` becomes the found path
// without ".wav".  A missing layer holds nothing.
bool GetSndExists(foundation::TPak* layer, std::string& name, std::string_view start);
// GetSndExists with another extension than ".wav" (".ogg" of a sequence).
bool GetSndExistsEXT(foundation::TPak* layer, std::string& name, std::string_view start, std::string_view extension);
// The recording `name` below `start`: `start` and "Sound\" + `start` of the
// mod's sound layer, then the same of the main sound archives; the first
// hit rewrites the name.
bool GetSndExists3(const std::string& start, std::string& name);
// The dialogue recording `name`: GetSndExists3 below "Dialogs".
bool GetSndExists2(std::string& name);

// Whether the resolved name is a recording the sound archives hold ("?"
// marks a line without one).
bool HasRecording(const std::string& name);
// The radio click before a radio line: played at the speech volume when
// the line (resolved by GetSndExists2) has a recording.
void vysilacka(std::string name);

class TSoundSystem;
// The sound of a spoken line: its recording (resolved by GetSndExists2)
// played unpositioned at `volume`, or, for the name "?" or a line without
// recording, a simulated sound of 70 ms per character of the text plus
// 1000 ms; its id.
std::int32_t SpeechLineSound(TSoundSystem& sound, std::string name, std::size_t text_chars, std::int32_t volume);

// The person says a line: his previous line stops, the line's sound plays
// at the speech volume (SpeechLineSound) and becomes his sound and the
// caption's (last_title_ident, last_title_unit, the cleaned text as
// last_title, not over the radio); a line from a script also becomes
// last_unit_say_velm and shows the speaker's line in the interface
// (xicht_say).  The sound id, -1 without a
// sound system.
std::int32_t rekni(world::TKQHuman& person, const std::string& name, const std::u16string& text, bool from_script);

}  // namespace media
