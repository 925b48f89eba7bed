// The built sound archive holds every sound the rules and the interface
// scripts ask for, found by the game's own lookups, and each one loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "content/tests/built_game.h"
#include "drawing/u_vybuch.h"
#include "foundation/pak_sndstream.h"
#include "foundation/pakhelpers.h"
#include "frontend/sprogvalues.h"
#include "media/envsounds.h"
#include "media/oalsound.h"
#include "media/speechnames.h"
#include "media/ugamesound.h"
#include "world/ugameinit_sounds.h"
#include "world/ugameinit_vehicles.h"

namespace {

using zarn_content_testing::BuiltGameTest;

// Puts the built Data2 archive in the place of the global sound archive for the length of a test,
// then opens sounds from it by name. The tests walk the rules' tables, a list of fixed names and
// the interface scripts, build each path and hand it to one of two checks: one opens a WAV as a
// stream, the other decodes a whole WAV or Ogg file. Both look in the global archive, so they only
// work between SetUp and TearDown.
class BuiltSounds : public BuiltGameTest {
 protected:
  void SetUp() override {
    BuiltGameTest::SetUp();
    // A fatal failure in the base's SetUp ends only that function, so it has to be asked for here
    // before the archive is opened.
    if (HasFatalFailure()) return;
    saved_ = std::move(foundation::SoundPak);
    foundation::SoundPak = std::make_unique<foundation::TPak>("SoundPak", "", "Data2");
  }
  void TearDown() override {
    // The blast sounds are closed while the test's archive is still in place; the earlier archive
    // comes back after that, and the base is torn down last, in the reverse order of SetUp.
    drawing::CloseVybuchy();
    foundation::SoundPak = std::move(saved_);
    BuiltGameTest::TearDown();
  }
  // A WAV the effect thread plays: 16-bit PCM with samples.
  static void plays(const std::string& name) {
    std::unique_ptr<foundation::TWavFile> w = foundation::OpenWav(*foundation::SoundPak, name, false);
    // A failed assertion leaves only this helper, so the caller's loop goes on and one run names
    // each missing file.
    ASSERT_TRUE(w) << name << " is not in Data2.kqp";
    EXPECT_EQ(w->WF.PCM.wBitsPerSample, 16) << name;
    EXPECT_GT(w->DataSize, 1000) << name;
    char head[64];
    // The size checked above is well over 64 bytes, so a shorter read means that the samples can't
    // be fetched, not that the sound is short.
    EXPECT_EQ(w->GetData(head, sizeof head), std::int32_t(sizeof head)) << name;
  }
  static std::string bytes(const std::string& name) {
    // A file that isn't found becomes an empty string, which the check below reports as missing.
    const auto b = foundation::SoundPak->GetMemAndReadFile(name);
    return b ? std::string(b->begin(), b->end()) : std::string();
  }
  // A file the interface loads through the file loader.
  static void interface_loads(const std::string& name) {
    const std::string b = bytes(name);
    ASSERT_FALSE(b.empty()) << name << " is not in Data2.kqp";
    media::TPcmSound pcm;
    std::string fault;
    const bool ogg = name.ends_with(".ogg");
    EXPECT_TRUE(ogg ? media::DecodeOggVorbis(b, pcm, fault) : media::ParsePcmWav(b, pcm, fault)) << name << ": " << fault;
    EXPECT_FALSE(pcm.data.empty()) << name;
  }
  std::unique_ptr<foundation::TPak> saved_;
};

// The tables mark an entry without sound either by an empty string or by the word none.
bool named(const std::string& s) { return !s.empty() && s != "none"; }

TEST_F(BuiltSounds, EveryEngineShotAndBuildingSoundOfTheRulesIsThere) {
  using world::defvehicles;
  int engines = 0;
  for (int c = 1; c <= world::nchassis; ++c)
    for (int e = 1; e <= world::nengines; ++e) {
      const world::tdefchassis& chassis = defvehicles.chassis[c];
      const world::tdefengine& engine = defvehicles.engines[e];
      if (!named(chassis.sound) || !named(engine.sound) || !engine.chassis[c]) continue;
      plays("Effects\\Vehicles\\" + std::string(media::dir_narod(chassis.nation)) + chassis.sound + engine.sound + ".wav");
      ++engines;
    }
  // Weapon and class sounds are looked up for each of the three nations' folders, while an
  // engine's folder comes from its chassis.
  for (int nation = 1; nation <= 3; ++nation) {
    for (int w = 1; w <= world::nweapons; ++w)
      if (named(defvehicles.weapons[w].sound))
        plays("Effects\\" + media::GetWaveName("Vehicles\\", defvehicles.weapons[w].sound, media::dir_narod(nation)) +
              ".wav");
    for (int k = 1; k <= world::nclasses; ++k)
      if (named(world::defhumans.classes[k].sound_name))
        plays("Effects\\" +
              media::GetWaveName("People\\Weapons\\", world::defhumans.classes[k].sound_name, media::dir_narod(nation)) +
              ".wav");
  }
  // Without this, empty rules tables would let the loops pass with nothing looked up.
  EXPECT_GT(engines, 10);
  plays("Effects\\" + media::GetWaveName("People\\Weapons\\", "carabine", "am\\") + ".wav");
  // The first two characters of the ident are dropped, so b_depot would need work\depot.wav and
  // select\depot.wav; the size test keeps the rest from being empty.
  for (const world::tdefbuilding& b : world::defbuildings.buildings)
    if (b.ident.size() > 2)
      for (const char* folder : {"work\\", "select\\"}) plays("Effects\\Buildings\\" + (folder + b.ident.substr(2)) + ".wav");
}

TEST_F(BuiltSounds, EveryBlastKindHasSoundsAndEveryNamedEffectIsThere) {
  drawing::InitVybuchy();
  for (int t = 1; t <= 13; ++t) {
    if (t == 6) continue;  // a kind no explosion shows
    const std::vector<std::string>& list = drawing::vybuch_sounds(t);
    EXPECT_FALSE(list.empty()) << "blast kind " << t;
    // These names bring their own extension, unlike the fixed ones below, which get .wav added.
    for (const std::string& n : list) plays("Effects\\Explosions\\" + n);
  }
  for (const char* n : {"Interface\\menu", "Interface\\cancel", "Interface\\funkce", "Interface\\hint", "People\\Radio",
                        "People\\Weapons\\MakeInvisible", "People\\Weapons\\Teleportation",
                        "People\\Weapons\\Teleportation2", "Nature\\ApeAttack", "Nature\\tiger\\selekce",
                        "Nature\\TigerAttack", "Nature\\Vakomys\\selekce", "Nature\\Vakomys\\death",
                        "Nature\\MastodontAttack", "Nature\\ApemanYell", "Buildings\\select\\EON", "Buildings\\work\\EON",
                        "Buildings\\build", "Buildings\\fire", "Buildings\\select\\select12",
                        "Explosions\\Detection\\Detection", "Vehicles\\Select\\RemoteControl",
                        "Vehicles\\Select\\ComputerControl", "Vehicles\\Select\\Ape", "Vehicles\\Select\\DodirezaRocket",
                        "Vehicles\\Select\\DodirezaRocket1", "Vehicles\\Select\\TimeLapser",
                        "Vehicles\\Select\\DoubleLaser"})
    plays(std::string("Effects\\") + n + ".wav");
  // The samples of the options page's volume sliders.
  plays(frontend::kEffectsSample);
  plays(std::string("Dialogs\\") + frontend::kSpeechSample);
}

// Every answer a voice of the rules gives: its recording under the speaker's
// nation's folder, found as the game finds spoken lines.
TEST_F(BuiltSounds, EveryExclamationOfEveryVoiceHasItsAnswer) {
  int answers = 0;
  for (int t = 1; t <= world::maxexclamations; ++t) {
    const world::tExclamation& ex = world::defExclamations[t];
    if (ex.Name.view().empty()) continue;
    for (int p = 1; p <= ex.ProbsCount; ++p)
      for (int i = 1; i <= world::maxprobitems; ++i) {
        const world::tProbItem& it = ex.Prob[p][i];
        // Only items tied to a hero and to no voice of their own are followed; the hero then leads
        // to the voice's name. If several voices share a hero, the last one in the table counts.
        if (it.Voice != 0 || it.Hero == 0) continue;
        std::string voice;
        for (int v = 1; v <= world::defVoicesCount; ++v)
          if (world::defvoices[v].Hero == it.Hero) voice = world::defvoices[v].Name.str();
        if (voice.empty()) continue;
        // The name holds the group p but not the item i, so items of one group with the same voice
        // share a recording: HURT, Iris and group 2 give EX_HURT-Iris-2.
        const std::string ident = "EX_" + ex.Name.str() + "-" + voice + "-" + std::to_string(p);
        std::string am = "AM\\Exclamations\\" + ident, ru = "RU\\Exclamations\\" + ident;
        if (media::GetSndExists2(am))
          plays(am + ".wav");
        else if (media::GetSndExists2(ru))
          plays(ru + ".wav");
        else
          ADD_FAILURE() << ident << " has no recording";
        // Counted whether or not a recording was found, so the total below shows that the rules
        // were walked, and missing files fail on their own.
        ++answers;
      }
  }
  EXPECT_GT(answers, 100);
}

TEST_F(BuiltSounds, EveryTrackOfTheRulesAndEverySoundOfTheScriptsLoads) {
  for (int i = 1; i <= world::nmusic; ++i) plays("hudba\\" + world::defmusic[i].name + ".wav");
  plays("hudba\\Menu.wav");
  // The environment sounds of the section every mission reads.
  media::prepare_env_sounds("Am05cont");
  EXPECT_EQ(media::esounds.per_10_sec, 35);
  for (std::int32_t k = 1; k <= media::nestypes; ++k) {
    const media::tesound& e = media::esounds.envs[std::size_t(k)];
    // A kind with no sounds would otherwise slip through, as the loop after it would have nothing
    // to do.
    EXPECT_GT(e.nsnd, 0) << "kind " << k;
    for (std::int32_t i = 1; i <= e.nsnd; ++i) plays("Effects\\Environment\\" + e.snds[std::size_t(i)] + ".wav");
  }
  // The names in the interface scripts' string literals.
  std::set<std::string> script_names;
  const std::regex literal(R"re("([^"]+\.(wav|ogg))")re", std::regex::icase);
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(ZARN_SOURCE_DIR) / "content/data1/lua")) {
    std::ifstream in(e.path());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The scripts write a backslash as two, so each pair is made one before the lookup:
    // Effects\\Interface\\click.wav becomes Effects\Interface\click.wav. The matches point into
    // text, which has to outlive the loop.
    for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m)
      script_names.insert(std::regex_replace((*m)[1].str(), std::regex(R"(\\\\)"), "\\"));
  }
  // Shows that both the pattern and the halving of backslashes worked; an empty set would pass the
  // loop below.
  EXPECT_TRUE(script_names.count("Effects\\Interface\\click.wav")) << "the buttons' click";
  for (const std::string& n : script_names) interface_loads(n);
  // The three Ogg Vorbis tracks loop for tens of seconds.
  for (const char* n : {"hudba\\menu.ogg", "hudba\\calm.ogg", "hudba\\battle.ogg"}) {
    interface_loads(n);
    EXPECT_GT(media::OggVorbisLength(bytes(n)), 20.0) << n;
  }
}

}  // namespace
