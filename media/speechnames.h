// Names of the speech recordings: a dialogue line's sound is looked up in
// the sound layers, the language's own folder first.
#pragma once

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

}  // namespace media
