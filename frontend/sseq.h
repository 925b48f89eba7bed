// Cut-scene sequences (module SSeq).
//
// A sequence is a text file with one action per line: a keyword, a blank
// and an argument (double quotes in it are dropped).  Keywords are matched
// in lower case; a line whose keyword is not one of them (empty lines,
// comments, misspellings) is skipped.
//
//   load / loadd <video>     create the video (loadd: double-size frames)
//   play / playd <video>     stop the shown video, start this one on the target
//   free <video>             stop and release it
//   sound / bgsound <file>   the current / looping background sound
//   s_wait                   stay until the current sound has ended
//   key                      wait for any key
//   if <key or character set> then jmp_y / jmp_n <label>, jmp <label>, label <name>
//   result <n>               the answer that picks the next campaign mission
//   esc_entry                where Esc and End jump to
//   end                      the sequence ends here
//   freeall, tag, nop        nothing
//
// Videos with the same name share one slot.  "if" with a key name
// (k_down, k_up, k_left, k_right, k_enter, k_esc, k_end) tests the last key
// pressed and consumes it on a match; any other argument names a campaign
// character set ("tamsin_alive", "borzak_alive", "radomir_alive" stand for
// "Tamsin", "Borzak", "Radomir"), true when the selected campaign save
// still holds a living character of it, and true without a selected save.
//
// One sequence runs at a time (SequenceFile), one action per frame: the
// frame routine calls SeqTick after the Lua tick; at the end the
// sequence's callback text runs as Lua and the player is freed.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace render {
class TPANX_Element;
}
namespace media {
class TOGL_Video;
}

namespace frontend {

enum TSeq_Action_Type : std::uint8_t {
  seqLoad, seqPlay, seqFree, seqFreeAll, seqTag, seqEnd, seqSound, seqSWait, seqLabel, seqJmp, seqIf,
  seqJmpY, seqJmpN, seqKey, seqNop, seqResult, seqBGSound, seqEsc, seqLoadD, seqPlayD, seqInvalid
};

extern const std::array<const char*, 20> Seq_AT_Str;
extern const std::array<const char*, 7> Seq_KEY_Str;
extern const std::array<std::uint32_t, 7> Seq_KEY_Value;

struct TSeq_Action {
  TSeq_Action_Type _Type = seqInvalid;
  std::string Str;  // empty: none
  bool HasStr = false;
  std::int32_t Int = -1;
};

struct TSeq_Char {
  std::string Name;
  bool Value = true;
};

TSeq_Action_Type getSeqActionType(const std::string& keyword);

class TSeq {
 public:
  // Registers KeyPress as the target's key-press callback.
  TSeq(render::TPANX_Element* target, std::string callback);
  ~TSeq();
  TSeq(const TSeq&) = delete;
  TSeq& operator=(const TSeq&) = delete;

  void Clear();
  // False when the file cannot be opened.
  bool LoadFromFile(const std::string& file_name);
  void LoadFromStream(std::istream& stream);
  // At most one action; true when the sequence has ended.
  bool Tick();
  void KeyPress(render::TPANX_Element* sender, std::uint32_t key);

  static std::string GetVideoName(const std::string& file_name);
  static std::string GetSubtitleName(const std::string& video_name);
  static std::string GetSoundName(const std::string& file_name);

  const std::vector<TSeq_Action>& Actions() const { return FActions; }
  const std::vector<TSeq_Char>& Chars() const { return FChars; }
  std::size_t VideoSlots() const { return FVideos.size(); }
  media::TOGL_Video* SlotVideo(std::size_t slot) const { return FVideos[slot].video; }
  const std::string& Callback() const { return FCallback; }

  std::int32_t FCurAct = -1;
  std::int32_t FCurVideo = -1;
  std::int32_t FCurSound = -1;
  std::int32_t FBGSound = -1;
  bool FKeyWait = false;
  std::uint32_t FLastKey = 0;
  bool FIfAns = false;

 private:
  struct Slot {
    std::string name;
    media::TOGL_Video* video = nullptr;
  };
  render::TPANX_Element* Target() const;
  std::int32_t AddVideoIfUnique(const std::string& name);
  void ParseActions();
  void ReadCharacters();
  void LoadSlot(std::int32_t slot);
  void FreeSlot(std::int32_t slot);
  void StopCurrentVideo();
  std::int32_t StartSound(const std::string& name, bool loop);
  void FreeSound(std::int32_t& id);
  void Perform(const TSeq_Action& a);
  void doIf(const std::string& text);

  std::vector<TSeq_Action> FActions;
  std::vector<Slot> FVideos;
  std::vector<TSeq_Char> FChars;
  render::TPANX_Element* FTarget = nullptr;
  std::int32_t FTargetID = -1;
  std::string FCallback;
};

// The running sequence; none when no sequence plays.
extern std::unique_ptr<TSeq> SequenceFile;
// The continuation the campaign run waits with; KQ_SEQ_FINISH runs it once.
extern void (*SeqOnFinish)();

// The frame step: the running sequence's Tick; at its end the callback
// text runs and the player is freed.
void SeqTick();
// Frees a running sequence (without its callback).
void SeqFree();

// Lua: KQ_SEQ_RUN(element id, file, callback text), KQ_SEQ_FINISH(), and
// the replay switches KQ_ENABLE_REPLAY(flag) and KQ_SET_REPLAY_FN(file).
void SSeqRegister();
// Module start and end: the interface reset frees a running sequence.
void SSeqInit();
void SSeqDone();

}  // namespace frontend
