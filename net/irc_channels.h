// The channel store of the IRC lobby (module SIRC_Channels).
//
// One TIRCChannel per channel or private conversation keeps its lines (at
// most 1000, each " " + a colour code + the text), its members as the server
// names them (with their status prefixes "%", "&", "+", "@") and the Steam
// ids learnt for members who play this game (their nicks begin "_KQP_").
// Channel 0 is the server channel.
//
// Once a frame `Update` brings the interface's views up to date: two PANX
// text boxes show the current channel's lines (only new lines are appended;
// a box keeps at most 3000), two PANX custom list boxes show its members,
// item 0 "{name='All'}" and then one Lua table text per member:
//
//   {name=<p>,nick=<n>,iskqp=true|false,op=<status>,steamid='<decimal>'}
//
// where p is the name without status characters and n the name without the
// tag.  Names come from the server, so p, n and the status are written as
// the Lua host's safe string literals: a nick with quotes, backslashes or
// brackets reads back exactly and never runs as code.  The same walk asks
// one tagged member a frame for its version (CTCP VERSION), whose answer
// carries the member's Steam id.
//
// Everything runs on the main thread; the store's lock (recursive) orders
// nested use by the lobby, which takes it around every change.
#pragma once

#include "net/irc_misc.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {
class TPANX_TextBox;
class TPANX_CustomListBox;
}  // namespace render

namespace net {

inline constexpr const char* kKQPTag = "_KQP_";
inline constexpr std::size_t kIrcChannelLines = 1000;
inline constexpr std::int32_t kIrcBoxLines = 3000;

// Name helpers (texts as UTF-8).
std::string StripOperatorChars(const std::string& name);
std::string GetOperatorChars(const std::string& name);
std::string StripKQP(const std::string& name);
bool HasKQP(const std::string& name);
// Every "*", "+" and "@" dropped; empty for names of one character or less.
std::string CleanName(const std::string& name);
// The name of a name-list item text (the whole text when it names none).
std::string GetNameFromData(const std::string& item);
// The item text of a member as described above.
std::string IRCNameItem(const std::string& member, std::int64_t steam_id);

struct TIRCSteamData {
  std::string Name;          // without status characters
  std::uint8_t Status = 0;   // 0 new, 1 asked, 2 id known
  std::int64_t SteamID = 0;  // 0 until known
  bool StillExists = false;
};

// The two views of the chat: text boxes and name lists (any may be null).
struct TIRCViews {
  render::TPANX_TextBox* TextBox[2] = {nullptr, nullptr};
  render::TPANX_CustomListBox* Names[2] = {nullptr, nullptr};
  bool operator==(const TIRCViews&) const = default;
};

class TIRCChannelManager;

class TIRCChannel {
 public:
  TIRCChannel(TIRCChannelManager& owner, const std::string& name, bool is_main);

  void AddLine(const std::string& text, std::int32_t colour);
  void Clear();
  void AddNames(const std::string& entry);
  void ClearNames();
  // The nick is a member (status characters ignored).
  bool NameInList(const std::string& nick) const;
  void AddToSteamNames(const std::string& name);
  void DeleteSteamName(std::int32_t index);
  std::int32_t FindSteamName(const std::string& name) const;
  std::int64_t getSteamID(const std::string& name) const;
  void ProcessSteamID(const std::string& nick, std::int64_t id);
  // Asks at most one new tagged member for its version.
  void GetSteamIDs();
  std::int32_t LastAddCheck();
  bool NamesDiffCheck();

  std::string FName;  // UTF-8
  bool FIsMain = false;
  std::deque<std::u16string> FLines;
  std::int32_t FLastAdd = 0;
  std::vector<std::string> FNames;
  std::vector<TIRCSteamData> FNamesSteam;
  bool FNamesDiff = false;

 private:
  TIRCChannelManager& FOwner;
  std::unordered_map<std::string, std::int32_t> FSteamIndex;  // name -> index in FNamesSteam (a lookup only)
};

class TIRCChannelManager {
 public:
  // How the store reaches the client: sending a command and the current nick.
  std::function<void(const std::string&)> Send;
  std::function<std::string()> MyNick;

  explicit TIRCChannelManager(TFakeTabControl* tabs, const TIRCViews& views = {});
  void Lock() { FCritSec.lock(); }
  void Unlock() { FCritSec.unlock(); }

  TIRCChannel* AddChannel(const std::string& name);
  void RemoveChannel(const std::string& name);
  void Clear();
  TIRCChannel* GetChannel(const std::string& name);
  std::int32_t FindChannel(const std::string& name) const;
  TIRCChannel* GetChannelP(std::int32_t index);
  std::int32_t GetCount() const { return std::int32_t(FChannels.size()); }
  std::int32_t IndexOf(const TIRCChannel* channel) const;
  void SetCurrChannel(TIRCChannel* channel);
  TIRCChannel* CurrChannel() const { return FCurrChannel; }
  void ResetLastChannel() { FLastChannel = nullptr; }
  void AddNames(const std::string& channel, const std::string& names);
  void ProcessNames(const std::string& channel);
  void ProcessSteamID(const std::string& nick, std::int64_t id);
  void Update();
  void BuildTabList();
  void BuildNames(TIRCChannel* channel);
  void UpdateTextBox(TIRCChannel* channel, std::int32_t amount);

  void SetViews(const TIRCViews& views);
  const TIRCViews& Views() const { return FViews; }
  void SetDoClear() { FDoClear = true; }
  void SetUpdateAll() { FUpdateAll = true; }
  bool IsMe(const std::string& nick) const { return MyNick && MyNick() == nick; }
  TFakeTabControl* TabControl() const { return FTabControl; }
  std::int32_t LastAPage() const { return FLastAPage; }

 private:
  std::vector<std::unique_ptr<TIRCChannel>> FChannels;
  std::recursive_mutex FCritSec;
  TIRCChannel* FCurrChannel = nullptr;
  TIRCChannel* FLastChannel = nullptr;
  std::vector<std::string> FNamesList;  // pending name replies: "<channel>:<names>"
  TFakeTabControl* FTabControl = nullptr;
  TIRCViews FViews;
  std::int32_t FLastAPage = -1;
  bool FDoClear = false;
  bool FUpdateAll = false;
};

// The current channel's name, the target of typed text.
extern std::string CurrChanName;

// A scoped hold of the store's lock.
class TIRCLock {
 public:
  explicit TIRCLock(TIRCChannelManager& m) : FM(m) { FM.Lock(); }
  ~TIRCLock() { FM.Unlock(); }
  TIRCLock(const TIRCLock&) = delete;
  TIRCLock& operator=(const TIRCLock&) = delete;

 private:
  TIRCChannelManager& FM;
};

}  // namespace net
