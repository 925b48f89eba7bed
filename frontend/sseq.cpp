/*
 * Plays a scripted sequence into one interface element: lines of keywords become a list of actions
 * that start videos and sounds, wait for keys and jump. KQ_SEQ_RUN builds the single TSeq held in
 * SequenceFile; all lines are parsed before labels and character questions are resolved. SeqTick
 * drives TSeq::Tick, which carries out at most one action per call and holds still while the
 * current video plays or a key is awaited. KeyPress changes the state that the next Tick reads.
 * Once Tick returns true, the sequence is destroyed first and its Lua callback runs afterwards.
 */
#include "frontend/sseq.h"

#include "foundation/global.h"
#include "foundation/pak.h"
#include "foundation/pakhelpers.h"
#include "foundation/pdebug.h"
#include "foundation/serrorhelper.h"
#include "foundation/sfilehandler.h"
#include "foundation/text.h"
#include "frontend/scampaign.h"
#include "frontend/slua.h"
#include "media/frame_video_players.h"
#include "media/oalsound.h"
#include "media/ogl_video.h"
#include "render/panx_desktop.h"
#include "saves/ucampaignsave.h"
#include "script/velmglobaldata.h"
#include "simulation/ureplay.h"

extern "C" {
#include <lua.h>
}

#include <algorithm>

namespace frontend {

// The position of a keyword is cast straight to TSeq_Action_Type, so the order here must match
// that enumeration.
const std::array<const char*, 20> Seq_AT_Str = {
    "load", "play", "free", "freeall", "tag", "end", "sound", "s_wait", "label", "jmp",
    "if", "jmp_y", "jmp_n", "key", "nop", "result", "bgsound", "esc_entry", "loadd", "playd"};
// Runs parallel to Seq_KEY_Value: the index of a name picks its key code, for example "k_up" is
// index 1 and gives 0x26.
const std::array<const char*, 7> Seq_KEY_Str = {"k_down", "k_up", "k_left", "k_right", "k_enter", "k_esc", "k_end"};
const std::array<std::uint32_t, 7> Seq_KEY_Value = {0x28, 0x26, 0x25, 0x27, 0x0D, 0x1B, 0x23};

// Null while no sequence runs.
std::unique_ptr<TSeq> SequenceFile;
void (*SeqOnFinish)() = nullptr;

namespace {

// The same codes as 0x1B and 0x23 in Seq_KEY_Value; KeyPress treats both as a request to break
// off.
constexpr std::uint32_t kKeyEsc = 27;
constexpr std::uint32_t kKeyEnd = 35;
constexpr std::int32_t kVolumeVideo = 3;

// The prefix must be given in lower case, since only s is lowered.
bool starts_lower(const std::string& s, const std::string& prefix) {
  return foundation::lower(s).rfind(prefix, 0) == 0;
}

// Without the cast, letters above 127 would be negative where char is signed and would be trimmed
// as blanks.
bool is_blank_or_control(char c) { return std::uint8_t(c) <= 32; }

// Also drops the CR that getline leaves on CRLF lines; a text of blanks alone gives an empty
// string.
std::string trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && is_blank_or_control(s[a])) ++a;
  while (b > a && is_blank_or_control(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// -1 for a text that is no key name.
std::int32_t key_index(const std::string& text) {
  for (std::size_t i = 0; i < Seq_KEY_Str.size(); ++i)
    if (text == Seq_KEY_Str[i]) return std::int32_t(i);
  return -1;
}

// Maps script words to the character names used for the lookup in the global data; any other word
// passes through unchanged.
std::string char_alias(const std::string& name) {
  if (name == "tamsin_alive") return "Tamsin";
  if (name == "borzak_alive") return "Borzak";
  if (name == "radomir_alive") return "Radomir";
  return name;
}

// Strict: one wrong character makes the whole text 0, so "12" gives 12 but "12a", "-" and "" give
// 0.
std::int32_t decimal_or_zero(const std::string& s) {
  if (s.empty()) return 0;
  std::size_t i = 0;
  bool neg = false;
  if (s[0] == '-' || s[0] == '+') {
    neg = s[0] == '-';
    i = 1;
  }
  if (i == s.size()) return 0;
  std::int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    v = v * 10 + (s[i] - '0');
    // Lets 2147483648 through because "-2147483648" is valid; the range test after the loop
    // rejects it without the minus. Leaving early also keeps v from overflowing on long digit
    // strings.
    if (v > 0x7FFFFFFFLL + 1) return 0;
  }
  v = neg ? -v : v;
  return v < INT32_MIN || v > INT32_MAX ? 0 : std::int32_t(v);
}

// The localized sound below "videos" in one sound layer.
bool sound_exists_ext(foundation::TPak* pak, std::string& name, const std::string& start, const std::string& ext) {
  if (pak == nullptr) return false;
  // The language folders are tried before the plain one. No separator is added around them, so the
  // LangDirExt strings have to bring their own.
  for (const std::string& mid : {foundation::LangDirExt, foundation::LangDirExt2, std::string("\\")}) {
    const std::string path = start + mid + name + ext;
    if (pak->VFS.FileExists(foundation::lower(path))) {
      // The name changes only on success, so a caller can try the next sound layer with the same
      // bare name.
      name = start + mid + name;
      return true;
    }
  }
  return false;
}

}  // namespace

// Case does not matter. An empty line matches no keyword and so comes back as seqInvalid.
TSeq_Action_Type getSeqActionType(const std::string& keyword) {
  const std::string k = foundation::lower(keyword);
  for (std::size_t i = 0; i < Seq_AT_Str.size(); ++i)
    if (k == Seq_AT_Str[i]) return TSeq_Action_Type(i);
  return seqInvalid;
}

// ---- Names ---------------------------------------------------------------------------------

std::string TSeq::GetVideoName(const std::string& file_name) {
  if (!starts_lower(file_name, "videos\\")) return file_name;
  // 7 is the length of "videos\".
  const std::string bare = file_name.substr(7);
  // The order of preference is the VideosDir folder, then the LangDirExt2 folder, then plain
  // "videos\". The last is returned without a check, so a missing file only shows when it is
  // opened.
  const std::string text_lang = foundation::VideosDir + bare;
  if (foundation::DoesGamePakFileExist(text_lang)) return text_lang;
  if (foundation::LangDirExt2 != foundation::LangDirExt) {
    const std::string spoken = "videos" + foundation::LangDirExt2 + bare;
    if (foundation::DoesGamePakFileExist(spoken)) return spoken;
  }
  return "videos\\" + bare;
}

std::string TSeq::GetSubtitleName(const std::string& video_name) {
  std::string n = video_name;
  const std::size_t dot = n.rfind('.');
  const std::size_t slash = n.rfind('\\');
  // A dot counts as the start of an extension only behind the last backslash: "videos\v1.2\clip"
  // becomes "videos\v1.2\clip.wri" and is not cut inside the folder name.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) n.erase(dot);
  n += ".wri";
  // Tested without the backslash, so a first folder that merely begins with "videos" is replaced
  // as well; the search uses what follows the first backslash.
  if (!starts_lower(n, "videos")) return n;
  const std::size_t sep = n.find('\\');
  if (sep == std::string::npos) return n;
  const std::string rest = n.substr(sep + 1);
  if (foundation::DoesGamePakFileExist(foundation::VideosDir + rest)) return foundation::VideosDir + rest;
  const std::string spoken = "Videos" + foundation::LangDirExt2 + rest;
  if (foundation::DoesGamePakFileExist(spoken)) return spoken;
  return n;
}

std::string TSeq::GetSoundName(const std::string& file_name) {
  if (!starts_lower(file_name, "videos\\")) return file_name;
  std::string bare = file_name.substr(7);
  std::string ext;
  const std::size_t dot = bare.rfind('.');
  // The extension is split off because sound_exists_ext puts it back on itself; a dot inside a
  // folder name is left alone.
  if (dot != std::string::npos && bare.find('\\', dot) == std::string::npos) {
    ext = bare.substr(dot);
    bare.erase(dot);
  }
  std::string name = bare;
  if (sound_exists_ext(foundation::SoundPak_Dir.get(), name, "videos", ext) ||
      sound_exists_ext(foundation::SoundPak.get(), name, "videos", ext))
    return name + ext;
  return "videos\\" + bare + ext;
}

// ---- Life ----------------------------------------------------------------------------------

TSeq::TSeq(render::TPANX_Element* target, std::string callback)
    : FTarget(target), FTargetID(target ? target->FID : -1), FCallback(std::move(callback)) {
  Clear();
  if (target)
    target->SetICallback_KeyPress([this](render::TPANX_Element* s, std::uint32_t k) { KeyPress(s, k); });
}

// The key callback captures this, so it must be taken off the element, if that still exists,
// before the object goes.
TSeq::~TSeq() {
  Clear();
  if (render::TPANX_Element* t = Target()) t->SetICallback_KeyPress(nullptr);
}

render::TPANX_Element* TSeq::Target() const {
  if (!FTarget) return nullptr;
  // The interface may have deleted the element while the sequence ran.
  return render::PANX_Registry.GetElement(FTargetID) == FTarget ? FTarget : nullptr;
}

// Setting the id to -1 makes a second call harmless.
void TSeq::FreeSound(std::int32_t& id) {
  if (id >= 0) media::OALSoundSystem.FreeSound(id);
  id = -1;
}

// FVideos may only be emptied after FreeSlot has stopped its videos, since the slots hold the
// pointers needed for that.
void TSeq::Clear() {
  FreeSound(FCurSound);
  FreeSound(FBGSound);
  FCurAct = FCurVideo = -1;
  FKeyWait = false;
  FLastKey = 0;
  FIfAns = false;
  FActions.clear();
  for (std::size_t i = 0; i < FVideos.size(); ++i) FreeSlot(std::int32_t(i));
  FVideos.clear();
  FChars.clear();
}

// ---- Parsing -------------------------------------------------------------------------------

std::int32_t TSeq::AddVideoIfUnique(const std::string& name) {
  for (std::size_t i = 0; i < FVideos.size(); ++i)
    if (FVideos[i].name == name) return std::int32_t(i);
  FVideos.push_back({name, nullptr});
  return std::int32_t(FVideos.size() - 1);
}

bool TSeq::LoadFromFile(const std::string& file_name) {
  std::string n = file_name;
  std::replace(n.begin(), n.end(), '/', '\\');
  n = GetVideoName(n);
  foundation::TKQStream s = foundation::KQ_FileLoader(n, false);
  if (!s) {
    foundation::DebugLog(foundation::LOG_DX, "Sequence: cannot open " + n);
    return false;
  }
  LoadFromStream(*s);
  return true;
}

void TSeq::LoadFromStream(std::istream& stream) {
  Clear();
  std::string raw;
  while (std::getline(stream, raw)) {
    const std::string line = trim(raw);
    const std::size_t blank = line.find(' ');
    // Everything behind the first space is the argument, so file names may contain spaces; quotes
    // are removed from it.
    const std::string keyword = foundation::lower(blank == std::string::npos ? line : line.substr(0, blank));
    std::string arg = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    arg.erase(std::remove(arg.begin(), arg.end(), '"'), arg.end());
    const std::string larg = foundation::lower(arg);
    const TSeq_Action_Type t = getSeqActionType(keyword);
    // Skipped lines get no action, so jump targets count actions and not lines of the text.
    if (t == seqInvalid) continue;
    TSeq_Action a;
    a._Type = t;
    switch (t) {
      case seqLoad: case seqPlay: case seqFree: case seqLoadD: case seqPlayD:
        a.Str = larg;
        a.HasStr = true;
        a.Int = AddVideoIfUnique(larg);
        break;
      case seqTag: case seqSound: case seqLabel: case seqJmp: case seqJmpY: case seqJmpN: case seqBGSound:
        a.Str = larg;
        a.HasStr = true;
        break;
      case seqIf:
        // Unlike the other arguments this one keeps its case, because it may be a character name.
        a.Str = arg;
        a.HasStr = true;
        break;
      case seqResult:
        a.Int = decimal_or_zero(larg);
        break;
      case seqEsc:
        a.Int = 1;
        break;
      default:
        break;
    }
    FActions.push_back(std::move(a));
  }
  // Needs the complete list, so that jumps to labels further down are found; ReadCharacters then
  // needs the names collected here.
  ParseActions();
  ReadCharacters();
  for (Slot& s : FVideos) s.video = nullptr;
  // With no actions FCurAct stays -1, and the first Tick reports the end.
  if (!FActions.empty()) FCurAct = 0;
}

void TSeq::ParseActions() {
  for (TSeq_Action& a : FActions) {
    if (a._Type == seqJmp || a._Type == seqJmpY || a._Type == seqJmpN) {
      // The first label of that name wins. Without one the target stays -1, which Tick treats as
      // run out.
      a.Int = -1;
      for (std::size_t i = 0; i < FActions.size(); ++i)
        if (FActions[i]._Type == seqLabel && FActions[i].Str == a.Str) {
          a.Int = std::int32_t(i);
          break;
        }
    } else if (a._Type == seqIf && key_index(a.Str) < 0) {
      const std::string name = char_alias(a.Str);
      if (std::none_of(FChars.begin(), FChars.end(), [&](const TSeq_Char& c) { return c.Name == name; }))
        FChars.push_back({name, true});
    }
  }
}

void TSeq::ReadCharacters() {
  const saves::tcampsave* save = akt_save;
  if (FChars.empty() || save == nullptr || save->mission <= 0) return;
  const std::string file = saves::camp_save_folder() + save->fname + ".txt";
  try {
    script::load_global_data(file, false);
  } catch (const std::exception& e) {
    foundation::DebugLog(foundation::LOG_DX, std::string("Sequence: ") + e.what());
    return;
  }
  // A character counts as present when its set in the global data is not empty.
  for (TSeq_Char& c : FChars) c.Value = script::get_global_character_set_size(c.Name, false) > 0;
}

// ---- Playing -------------------------------------------------------------------------------

void TSeq::LoadSlot(std::int32_t slot) {
  if (slot < 0 || std::size_t(slot) >= FVideos.size() || FVideos[std::size_t(slot)].video) return;
  FVideos[std::size_t(slot)].video = media::OGL_Video_Manager.AddVideo(0, GetVideoName(FVideos[std::size_t(slot)].name), false);
}

void TSeq::FreeSlot(std::int32_t slot) {
  if (slot < 0 || std::size_t(slot) >= FVideos.size()) return;
  Slot& s = FVideos[std::size_t(slot)];
  if (!s.video) return;
  media::OGL_Video_Manager.StopVideo(s.video->ID, true);
  s.video = nullptr;
}

// The slot keeps its video, so it can be played again without loading.
void TSeq::StopCurrentVideo() {
  if (FCurVideo < 0 || std::size_t(FCurVideo) >= FVideos.size()) return;
  if (media::TOGL_Video* v = FVideos[std::size_t(FCurVideo)].video) v->Stop();
}

std::int32_t TSeq::StartSound(const std::string& file_name, bool loop) {
  const std::string name = GetSoundName(file_name);
  foundation::TKQStream s = foundation::KQ_FileLoader(name, false);
  if (!s) return -1;
  const bool ogg = foundation::lower(name).size() >= 4 && foundation::lower(name).ends_with(".ogg");
  const std::int32_t id = ogg ? media::OALSoundSystem.LoadOGGStream(*s, loop, true, kVolumeVideo)
                              : media::OALSoundSystem.LoadWavStream(*s, loop, kVolumeVideo);
  if (id < 0) {
    foundation::DebugLog(foundation::LOG_DX, "Sequence: no sound in " + name);
    return -1;
  }
  media::OALSoundSystem.PlaySound(id);
  return id;
}

void TSeq::doIf(const std::string& text) {
  const std::int32_t k = key_index(text);
  if (k >= 0) {
    // An "if" on a key asks about the last stored key. A match uses the key up, so the same press
    // cannot answer a second "if"; a miss leaves it for the next one.
    FIfAns = FLastKey == Seq_KEY_Value[std::size_t(k)];
    if (FIfAns) FLastKey = 0;
    return;
  }
  const std::string name = char_alias(text);
  FIfAns = false;
  for (const TSeq_Char& c : FChars)
    if (c.Name == name) FIfAns = c.Value;
}

void TSeq::Perform(const TSeq_Action& a) {
  switch (a._Type) {
    case seqLoadD:
      media::ASCII_DOUBLE = true;
      [[fallthrough]];
    case seqLoad:
      if (a.Int >= 0) LoadSlot(a.Int);
      break;
    case seqPlayD:
      media::ASCII_DOUBLE = true;
      [[fallthrough]];
    case seqPlay: {
      // Must come before FCurVideo changes, since it stops the video that FCurVideo still points
      // to.
      StopCurrentVideo();
      if (a.Int >= 0) {
        LoadSlot(a.Int);
        if (media::TOGL_Video* v = FVideos[std::size_t(a.Int)].video) {
          if (v->Type() == media::vtASCII || v->Type() == media::vtRilx) v->LoadSubtitles(GetSubtitleName(v->Filename()));
          v->Play();
          if (render::TPANX_Element* t = Target())
            t->SetTextureID(v->FTextureID, v->FVidWidthA, v->FVidHeightA, v->FVidWidth, v->FVidHeight);
        }
      }
      // Set even when the video could not be loaded; Tick then finds an empty slot and goes
      // straight on.
      FCurVideo = a.Int;
      break;
    }
    case seqFree:
      FreeSlot(a.Int);
      break;
    case seqSound:
      // The old sound is freed first, as its id is about to be overwritten.
      FreeSound(FCurSound);
      FCurSound = StartSound(a.Str, false);
      break;
    case seqBGSound:
      FreeSound(FBGSound);
      FBGSound = StartSound(a.Str, true);
      break;
    case seqKey:
      FKeyWait = true;
      break;
    case seqIf:
      doIf(a.Str);
      break;
    case seqResult:
      foundation::VideoCurrentAnswer = a.Int;
      break;
    default:
      break;
  }
}

// Returns true when the sequence is over. After a jump to a missing label FCurAct is -1, and the
// end is held back while FCurSound still plays; running past the last action ends at once.
bool TSeq::Tick() {
  const bool finished = FCurAct == -1 && !(FCurSound >= 0 && media::OALSoundSystem.SoundPlaying(FCurSound));
  if (finished || FKeyWait) return finished;
  if (FCurVideo >= 0 && std::size_t(FCurVideo) < FVideos.size())
    if (media::TOGL_Video* v = FVideos[std::size_t(FCurVideo)].video; v && v->Playing()) return false;
  // Run out by a jump to a missing label: the end waits for the sound.
  if (FCurAct < 0) return false;
  if (std::size_t(FCurAct) >= FActions.size()) {
    FCurAct = -1;
    return true;
  }
  // Cleared before each action, so only "loadd" and "playd" turn it on. As Tick returns earlier
  // while a video plays, it stays on throughout a "playd" video.
  media::ASCII_DOUBLE = false;
  const TSeq_Action a = FActions[std::size_t(FCurAct)];
  switch (a._Type) {
    case seqEnd:
      return true;
    case seqSWait:
      // Waits for the foreground sound only; a looping background sound would never let it pass.
      if (FCurSound >= 0 && media::OALSoundSystem.SoundPlaying(FCurSound)) return false;
      ++FCurAct;
      return false;
    case seqJmp:
      FCurAct = a.Int;
      return false;
    case seqJmpY:
      if (FIfAns) FCurAct = a.Int;
      else ++FCurAct;
      return false;
    case seqJmpN:
      if (!FIfAns) FCurAct = a.Int;
      else ++FCurAct;
      return false;
    default:
      Perform(a);
      ++FCurAct;
      return false;
  }
}

// Any key ends a key wait. Esc and End also silence everything and continue at the first
// "esc_entry"; without one the index is set behind the last action, so the next Tick ends the
// sequence.
void TSeq::KeyPress(render::TPANX_Element*, std::uint32_t key) {
  FKeyWait = false;
  if (key != kKeyEsc && key != kKeyEnd) {
    FLastKey = key;
    return;
  }
  FreeSound(FCurSound);
  FreeSound(FBGSound);
  StopCurrentVideo();
  FCurVideo = -1;
  FCurAct = std::int32_t(FActions.size());
  for (std::size_t i = 0; i < FActions.size(); ++i)
    if (FActions[i]._Type == seqEsc) {
      FCurAct = std::int32_t(i);
      break;
    }
}

// ---- The running sequence ------------------------------------------------------------------

void SeqTick() {
  if (!SequenceFile || !SequenceFile->Tick()) return;
  // The callback may start the next sequence: this one is gone by then.
  std::unique_ptr<TSeq> done = std::move(SequenceFile);
  // Copied because the sequence is destroyed before the callback runs. Destroying it later would
  // take the key callback off the element again, even if a new sequence had just set its own
  // there.
  const std::string callback = done->Callback();
  done.reset();
  if (!callback.empty() && LUAScript) LUAScript->ToLua(callback, "sequence end");
}

// Drops the running sequence without running its Lua callback.
void SeqFree() { SequenceFile.reset(); }

namespace {

// Whether the sequence plays: a caller told false runs no callback and can
// go on by itself.
bool seq_run(std::int32_t id, const std::string& file, const std::string& callback) {
  render::TPANX_Element* e = render::PANX_Registry.GetElement(id);
  if (!e) {
    foundation::SError("KQ_SEQ_RUN", "Unable to find Element with ID <" + std::to_string(id) + ">");
    return false;
  }
  // The old sequence has to go before the new one is built: its destructor clears the element's
  // key callback, which would otherwise wipe out the one the new sequence sets.
  SequenceFile.reset();
  SequenceFile = std::make_unique<TSeq>(e, callback);
  if (SequenceFile->LoadFromFile(file)) return true;
  SequenceFile.reset();
  return false;
}

int kq_seq_run(lua_State* L) {
  const std::int32_t id = LUA_ToInt(L, 1);
  bool playing = false;
  try {
    playing = seq_run(id, LUA_ToANSIString(L, 2), LUA_ToANSIString(L, 3));
  } catch (const std::exception& ex) {
    foundation::SError("KQ_SEQ_RUN", ex.what());
  }
  lua_pushboolean(L, playing ? 1 : 0);
  return 1;
}

int kq_seq_finish(lua_State*) {
  try {
    if (void (*f)() = SeqOnFinish) {
      // Cleared before the call, so f runs once and may itself set a new SeqOnFinish.
      SeqOnFinish = nullptr;
      f();
    }
  } catch (const std::exception& ex) {
    foundation::SError("KQ_SEQ_FINISH", ex.what());
  }
  return 0;
}

// KQ_ENABLE_REPLAY(flag): new games are recorded or not.
int kq_enable_replay(lua_State* L) {
  simulation::ReplayEnabled = lua_toboolean(L, 1) != 0;
  return 0;
}

// KQ_SET_REPLAY_FN(file): the replay played at the next mission start.
int kq_set_replay_fn(lua_State* L) {
  simulation::ReplayFilename = LUA_ToANSIString(L, 1);
  return 0;
}

void (*g_previous_reset)() = nullptr;

// The sequence is dropped before the earlier reset routine runs.
void reset_hook() {
  SeqFree();
  if (g_previous_reset) g_previous_reset();
}

}  // namespace

// Needs LUAScript to exist already; without it nothing is registered.
void SSeqRegister() {
  if (!LUAScript) return;
  LUAScript->RegFunc("KQ_SEQ_RUN", kq_seq_run);
  LUAScript->RegFunc("KQ_SEQ_FINISH", kq_seq_finish);
  LUAScript->RegFunc("KQ_ENABLE_REPLAY", kq_enable_replay);
  LUAScript->RegFunc("KQ_SET_REPLAY_FN", kq_set_replay_fn);
}

void SSeqInit() {
  // Without this test a second call would store reset_hook as its own predecessor, and a reset
  // would call itself endlessly.
  if (render::CustomPANXReset != &reset_hook) {
    g_previous_reset = render::CustomPANXReset;
    render::CustomPANXReset = &reset_hook;
  }
  media::VideoToLua = [](const std::string& text) {
    if (LUAScript) LUAScript->ToLua(text, "video end");
  };
  media::RegisterFrameVideoPlayers();
}

void SSeqDone() {
  SeqFree();
  SeqOnFinish = nullptr;
  // Put back only while this hook is still the one installed, so a hook set later by others is not
  // lost.
  if (render::CustomPANXReset == &reset_hook) render::CustomPANXReset = g_previous_reset;
  media::VideoToLua = nullptr;
  // Comes after SeqFree, because the sequence's slots point to videos obtained from this manager.
  media::OGL_Video_Manager.Clear();
}

}  // namespace frontend
