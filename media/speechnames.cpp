/*
 * Turns a spoken line's name into a recording and plays it, or simulates a sound when there is
 * none. rekni goes through SpeechLineSound, whose search rewrites the name to the path found
 * before HasRecording decides. The search reads the main thread's archives, so callers belong on
 * that thread.
 */
#include "media/speechnames.h"

#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/text.h"
#include "media/psndsys.h"
#include "media/volumes.h"
#include "world/ucaptions.h"
#include "world/udatstr_globals.h"
#include "world/udatstr_units.h"

namespace media {

// On success name becomes the found path without its extension; on failure it is left alone.
// LangDirExt and LangDirExt2 must bring their own separators, as only the last folder gets a
// backslash here.
bool GetSndExistsEXT(foundation::TPak* layer, std::string& name, std::string_view start, std::string_view extension) {
  if (layer == nullptr) return false;
  const std::string base(start);
  for (const std::string& folder : {base + foundation::LangDirExt, base + foundation::LangDirExt2, base + "\\"}) {
    const std::string path = folder + name;
    if (layer->VFS.FileExists(foundation::lower(path + std::string(extension)))) {
      name = path;
      return true;
    }
  }
  return false;
}

bool GetSndExists(foundation::TPak* layer, std::string& name, std::string_view start) {
  return GetSndExistsEXT(layer, name, start, ".wav");
}

bool GetSndExists3(const std::string& start, std::string& name) {
  // The layer is the outer loop, so a match without language in SoundPak_Dir beats a language
  // match in SoundPak.
  for (foundation::TPak* layer : {foundation::SoundPak_Dir.get(), foundation::SoundPak.get()})
    for (const std::string& s : {start, "Sound\\" + start})
      if (GetSndExists(layer, name, s)) return true;
  return false;
}

bool GetSndExists2(std::string& name) { return GetSndExists3("Dialogs", name); }

std::int32_t SpeechLineSound(TSoundSystem& sound, std::string name, std::size_t text_chars, std::int32_t volume) {
  GetSndExists2(name);
  if (HasRecording(name)) return sound.Play(name + ".wav", false, volume, false);
  // A text of 40 characters gives 70 * 40 + 1000 = 3800.
  return sound.SimulateSound(std::int32_t(70 * text_chars + 1000));
}

bool HasRecording(const std::string& name) {
  return name != "?" && foundation::DoesSoundPakFileExist(name + ".wav");
}

void vysilacka(std::string name) {
  GetSndExists2(name);
  if (Sound && HasRecording(name)) Sound->Play("Effects\\People\\Radio.wav", false, VolumeSpeech, false);
}

std::int32_t rekni(world::TKQHuman& person, const std::string& name, const std::u16string& text, bool from_script) {
  if (!Sound) return -1;
  // Cuts off the person's earlier line if it still plays, so one person's lines do not overlap.
  if (person.zvuk != 0 && Sound->Playing(person.zvuk)) Sound->Stop(person.zvuk);
  const std::int32_t id = SpeechLineSound(*Sound, name, text.size(), VolumeSpeech);
  person.zvuk = id;
  std::u16string caption = text;
  world::nahrad_zavorky_mezerou(caption);
  world::last_title_ident = id;
  world::last_title_unit = person.cislo;
  world::last_title = foundation::utf16_to_cp1252(caption);
  world::last_title_radio = false;
  if (from_script) {
    world::last_unit_say_velm = person.cislo;
    world::xicht_say();
  }
  return id;
}

}  // namespace media
