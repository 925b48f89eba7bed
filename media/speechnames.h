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

namespace media {

// Whether `layer` holds the recording `name` below `start`: tries
// start + LangDirExt + name + ".wav", start + LangDirExt2 + name + ".wav"
// and start + "\" + name + ".wav"; on a hit `name` becomes the found path
// without ".wav".  A missing layer holds nothing.
bool GetSndExists(foundation::TPak* layer, std::string& name, std::string_view start);
// The dialogue recording `name`: "Dialogs" and "Sound\Dialogs" of the mod's
// sound layer, then the same of the main sound archives; the first hit
// rewrites the name.
bool GetSndExists2(std::string& name);

class TSoundSystem;
// The sound of a spoken line: its recording (resolved by GetSndExists2)
// played unpositioned at `volume`, or, for the name "?" or a line without
// recording, a simulated sound of 70 ms per character of the text plus
// 1000 ms; its id.
std::int32_t SpeechLineSound(TSoundSystem& sound, std::string name, std::size_t text_chars, std::int32_t volume);

}  // namespace media
