/*
 * Stores what the chat server sends and copies the changes into the interface once a frame. Adding
 * lines or names changes the store and raises marks (FLastAdd, FNamesDiff, FDoClear, FUpdateAll),
 * which Update later reads and lowers while it brings the boxes and lists of the current channel
 * up to date. Name replies wait in FNamesList until ProcessNames hands them to their channel as
 * one batch. For Steam ids, GetSteamIDs asks a member and the answer returns through
 * ProcessSteamID. The manager owns the channels, so a plain pointer to one is good until
 * RemoveChannel or Clear.
 */
#include "net/irc_channels.h"

#include "foundation/sluastrhelper.h"
#include "foundation/text.h"
#include "render/panx_customlist.h"
#include "render/panx_edit.h"

#include <algorithm>

namespace net {

// Update copies the current channel's name here when the channel changes. The lobby also writes it
// directly, so text typed before the next Update already has its target.
std::string CurrChanName;

namespace {

constexpr std::string_view kStatusChars = "%&+@";

bool is_status(char c) { return kStatusChars.find(c) != std::string_view::npos; }

std::u16string wide(const std::string& utf8) { return foundation::utf8_to_utf16(utf8); }

// The Lua string literal at the start of text (as LuaLongString writes
// them) decoded; its length in `used`.  False when none begins there.
bool read_literal(std::string_view text, std::string& out, std::size_t& used) {
  if (text.size() >= 2 && text[0] == '[') {
    // Level ends on the second bracket, so level - 1 is the number of equals signs the closing
    // bracket must repeat. For "[=[a]=]" level is 2, the text starts at 3, the close is found at 4
    // and `used` becomes 4 + 3 = 7.
    std::size_t level = 1;
    while (level < text.size() && text[level] == '=') ++level;
    if (level >= text.size() || text[level] != '[') return false;
    const std::string close = "]" + std::string(level - 1, '=') + "]";
    std::size_t start = level + 1;
    const std::size_t end = text.find(close, start);
    if (end == std::string_view::npos) return false;
    if (start < end && text[start] == '\n') ++start;  // the lexer skips a leading line break
    out.assign(text.substr(start, end - start));
    used = end + close.size();
    return true;
  }
  if (text.empty() || (text[0] != '"' && text[0] != '\'')) return false;
  const char quote = text[0];
  out.clear();
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == quote) {
      used = i + 1;
      return true;
    }
    // A backslash that ends the text has nothing to escape and is kept as it is; the loop then
    // runs out and the literal counts as unclosed.
    if (c != '\\' || i + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char e = text[++i];
    if (e >= '0' && e <= '9') {
      int v = 0;
      // A decimal escape takes at most three digits, so "\0651" gives "A" and then a plain "1".
      // The loop stops one past the last digit, and the step back below makes up for the outer
      // loop's own increment.
      for (int k = 0; k < 3 && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++k, ++i) v = v * 10 + (text[i] - '0');
      --i;
      out += char(v);
    } else {
      // Apart from n, r and t an escaped character stands for itself, which covers quotes and the
      // backslash.
      out += e == 'n' ? '\n' : e == 'r' ? '\r' : e == 't' ? '\t' : e;
    }
  }
  return false;
}

}  // namespace

// ---- Name helpers ---------------------------------------------------------------------------------------

std::string StripOperatorChars(const std::string& name) {
  // Only the leading run is cut: "@+bob" gives "bob", while "a+b" stays whole. GetOperatorChars
  // returns exactly the part cut here, so the two results joined give the name again.
  std::size_t i = 0;
  while (i < name.size() && is_status(name[i])) ++i;
  return name.substr(i);
}

std::string GetOperatorChars(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size() && is_status(name[i])) ++i;
  return name.substr(0, i);
}

std::string StripKQP(const std::string& name) {
  const std::string_view tag = kKQPTag;
  if (name.compare(0, tag.size(), tag) == 0) return name.substr(tag.size());
  // The tag may also follow one other character, which is kept: "@_KQP_bob" gives "@bob". The size
  // test comes first because compare throws when its start lies past the end.
  if (name.size() > tag.size() && name.compare(1, tag.size(), tag) == 0) return name.substr(0, 1) + name.substr(1 + tag.size());
  return name;
}

bool HasKQP(const std::string& name) { return name.rfind(kKQPTag, 0) == 0; }

std::string CleanName(const std::string& name) {
  if (name.size() <= 1) return {};
  std::string out;
  for (const char c : name)
    if (c != '*' && c != '+' && c != '@') out += c;
  return out;
}

// Reads back what IRCNameItem wrote, so "{name='All'}" gives "All". BuildNames uses the result to
// recognise a row after the rows have moved.
std::string GetNameFromData(const std::string& item) {
  const std::size_t at = item.find("{name=");
  if (at == std::string::npos) return item;
  std::string name;
  std::size_t used = 0;
  // The 6 is the length of "{name=". A literal that can't be read falls back to the whole item,
  // and whatever was decoded by then is dropped.
  return read_literal(std::string_view(item).substr(at + 6), name, used) ? name : item;
}

std::string IRCNameItem(const std::string& member, std::int64_t steam_id) {
  using foundation::LuaLongString;
  const std::string p = StripOperatorChars(member);
  const std::string nick = StripKQP(p);
  // A member counts as tagged when removing the tag changed the name. For "@_KQP_Bob" and id 5 the
  // name is _KQP_Bob, the nick Bob, the status "@" and steamid '5'. The id is written as text
  // because a 64-bit value need not survive as a floating-point number.
  return "{name=" + LuaLongString(p) + ",nick=" + LuaLongString(nick) + ",iskqp=" + (nick != p ? "true" : "false") +
         ",op=" + LuaLongString(GetOperatorChars(member)) + ",steamid='" + std::to_string(steam_id) + "'}";
}

// ---- A channel ------------------------------------------------------------------------------------------

TIRCChannel::TIRCChannel(TIRCChannelManager& owner, const std::string& name, bool is_main)
    : FName(name), FIsMain(is_main), FOwner(owner) {}

void TIRCChannel::AddLine(const std::string& text, std::int32_t colour) {
  // The oldest line goes before the new one is added, so the queue stays at kIrcChannelLines at
  // most.
  if (FLines.size() >= kIrcChannelLines) FLines.pop_front();
  FLines.push_back(u" " + wide(GetIRCCC(colour)) + wide(text));
  // Counts lines since the last LastAddCheck, and may exceed what the queue still holds;
  // UpdateTextBox limits it.
  ++FLastAdd;
  // A line in a channel that isn't current makes its tab flash, until SetCurrChannel stops it.
  if (FOwner.CurrChannel() != this && FOwner.TabControl())
    FOwner.TabControl()->SetTabFlashing(FOwner.IndexOf(this), true);
}

void TIRCChannel::Clear() {
  FLines.clear();
  // Without this reset the next Update would append lines counted before the clear.
  FLastAdd = 0;
}

// Takes "<channel>:<names>" and adds to the present list, since one channel's names may come in
// several replies. ClearNames has to run before the first of them.
void TIRCChannel::AddNames(const std::string& entry) {
  const std::size_t colon = entry.find(':');
  const std::string names = colon == std::string::npos ? entry : entry.substr(colon + 1);
  std::size_t start = 0;
  while (start <= names.size()) {
    std::size_t end = names.find(' ', start);
    if (end == std::string::npos) end = names.size();
    // Skips the empty pieces that double or trailing blanks leave: "@bob  tim" gives "@bob" and
    // "tim".
    if (end > start) {
      FNames.push_back(names.substr(start, end - start));
      AddToSteamNames(FNames.back());
    }
    start = end + 1;
  }
  FNamesDiff = true;
}

void TIRCChannel::ClearNames() {
  FNames.clear();
  FNamesDiff = true;
}

// Both sides go through CleanName, so "bob" finds the list entry "@bob".
bool TIRCChannel::NameInList(const std::string& nick) const {
  const std::string want = CleanName(nick);
  return std::any_of(FNames.begin(), FNames.end(), [&](const std::string& n) { return CleanName(n) == want; });
}

void TIRCChannel::AddToSteamNames(const std::string& name) {
  std::string plain;
  for (const char c : name)
    if (!is_status(c)) plain += c;
  // Untagged names and names already known are left alone. ClearNames doesn't touch this table, so
  // a known id outlives a fresh name list and the member isn't asked again.
  if (!HasKQP(plain) || FindSteamName(plain) >= 0) return;
  FSteamIndex.emplace(plain, std::int32_t(FNamesSteam.size()));
  FNamesSteam.push_back({plain, 0, 0, false});
}

void TIRCChannel::DeleteSteamName(std::int32_t index) {
  if (index < 0 || index >= std::int32_t(FNamesSteam.size())) return;
  FNamesSteam.erase(FNamesSteam.begin() + index);
  // Erasing moves the later entries down by one, so their stored positions would be wrong; the
  // whole lookup is rebuilt.
  FSteamIndex.clear();
  for (std::size_t i = 0; i < FNamesSteam.size(); ++i) FSteamIndex.emplace(FNamesSteam[i].Name, std::int32_t(i));
}

std::int32_t TIRCChannel::FindSteamName(const std::string& name) const {
  const auto it = FSteamIndex.find(name);
  return it == FSteamIndex.end() ? -1 : it->second;
}

std::int64_t TIRCChannel::getSteamID(const std::string& name) const {
  const std::int32_t i = FindSteamName(name);
  return i >= 0 && FNamesSteam[std::size_t(i)].Status == 2 ? FNamesSteam[std::size_t(i)].SteamID : 0;
}

// The nick must come without status characters, as that is how the table is keyed; one that isn't
// found is ignored. Raising FNamesDiff makes the next Update write the id into the list rows.
void TIRCChannel::ProcessSteamID(const std::string& nick, std::int64_t id) {
  const std::int32_t i = FindSteamName(nick);
  if (i < 0) return;
  FNamesSteam[std::size_t(i)].SteamID = id;
  FNamesSteam[std::size_t(i)].Status = 2;
  FNamesDiff = true;
}

void TIRCChannel::GetSteamIDs() {
  for (TIRCSteamData& d : FNamesSteam) {
    if (d.Status != 0) continue;
    // Marked before the test, so the user's own entry is passed over once and the walk goes on to
    // the next. After a question has gone out the walk ends, which spreads the requests over
    // frames.
    d.Status = 1;
    if (HasKQP(d.Name) && !FOwner.IsMe(d.Name)) {
      if (FOwner.Send) FOwner.Send("PRIVMSG " + d.Name + " :\x01VERSION:\x01");
      return;
    }
  }
}

// Reading also resets, so a line is reported once; a second call in the same frame gives 0.
std::int32_t TIRCChannel::LastAddCheck() {
  const std::int32_t n = FLastAdd;
  FLastAdd = 0;
  return n;
}

bool TIRCChannel::NamesDiffCheck() {
  const bool d = FNamesDiff;
  FNamesDiff = false;
  return d;
}

// ---- The store ------------------------------------------------------------------------------------------

TIRCChannelManager::TIRCChannelManager(TFakeTabControl* tabs, const TIRCViews& views)
    : FTabControl(tabs), FViews(views) {}

void TIRCChannelManager::SetViews(const TIRCViews& views) { FViews = views; }

// Makes no check for an existing name, so callers look first. The first channel of an empty store
// becomes the main one. Earlier channel pointers stay good when the vector grows, because the
// channels are held by unique_ptr.
TIRCChannel* TIRCChannelManager::AddChannel(const std::string& name) {
  TIRCLock hold(*this);
  FChannels.push_back(std::make_unique<TIRCChannel>(*this, name, FChannels.empty()));
  return FChannels.back().get();
}

void TIRCChannelManager::RemoveChannel(const std::string& name) {
  TIRCLock hold(*this);
  const std::int32_t i = FindChannel(name);
  if (i < 0) return;
  TIRCChannel* c = FChannels[std::size_t(i)].get();
  // Both pointers are dropped before the channel is destroyed, as Update would otherwise use a
  // dead one. Choosing a new current channel is left to the caller or to Update.
  if (FCurrChannel == c) FCurrChannel = nullptr;
  if (FLastChannel == c) FLastChannel = nullptr;
  FChannels.erase(FChannels.begin() + i);
}

void TIRCChannelManager::Clear() {
  TIRCLock hold(*this);
  FChannels.clear();
  FCurrChannel = FLastChannel = nullptr;
}

TIRCChannel* TIRCChannelManager::GetChannel(const std::string& name) { return GetChannelP(FindChannel(name)); }

std::int32_t TIRCChannelManager::FindChannel(const std::string& name) const {
  for (std::size_t i = 0; i < FChannels.size(); ++i)
    if (FChannels[i]->FName == name) return std::int32_t(i);
  return -1;
}

TIRCChannel* TIRCChannelManager::GetChannelP(std::int32_t index) {
  // Any index outside the store gives null, so the -1 of FindChannel can be passed straight in.
  return index >= 0 && index < GetCount() ? FChannels[std::size_t(index)].get() : nullptr;
}

std::int32_t TIRCChannelManager::IndexOf(const TIRCChannel* channel) const {
  for (std::size_t i = 0; i < FChannels.size(); ++i)
    if (FChannels[i].get() == channel) return std::int32_t(i);
  return -1;
}

void TIRCChannelManager::SetCurrChannel(TIRCChannel* channel) {
  FCurrChannel = channel;
  if (channel && FTabControl) FTabControl->SetTabFlashing(IndexOf(channel), false);
}

// Only parks the reply; the old member list stays on show until ProcessNames replaces it.
void TIRCChannelManager::AddNames(const std::string& channel, const std::string& names) {
  TIRCLock hold(*this);
  FNamesList.push_back(channel + ":" + names);
}

void TIRCChannelManager::ProcessNames(const std::string& channel) {
  TIRCLock hold(*this);
  TIRCChannel* c = GetChannel(channel);
  if (c) c->ClearNames();
  for (auto it = FNamesList.begin(); it != FNamesList.end();) {
    // The colon is part of the comparison, so "#kq" doesn't take the replies of "#kqp". Matching
    // entries are erased even when the channel is unknown; they are then shown as lines in the
    // current channel.
    if (it->compare(0, channel.size() + 1, channel + ":") != 0) {
      ++it;
      continue;
    }
    if (c)
      c->AddNames(*it);
    else if (FCurrChannel)
      FCurrChannel->AddLine("(NAMES) " + *it, kIrcDefault);
    it = FNamesList.erase(it);
  }
}

void TIRCChannelManager::ProcessSteamID(const std::string& nick, std::int64_t id) {
  TIRCLock hold(*this);
  // The same member may sit in several channels, and each keeps its own table.
  for (auto& c : FChannels) c->ProcessSteamID(nick, id);
}

void TIRCChannelManager::UpdateTextBox(TIRCChannel* channel, std::int32_t amount) {
  if (!channel) return;
  const std::int32_t have = std::int32_t(channel->FLines.size());
  const std::int32_t n = amount <= 0 ? have : std::min(amount, have);
  std::u16string text;
  for (std::int32_t i = have - n; i < have; ++i) {
    if (!text.empty()) text += u'\r';
    text += channel->FLines[std::size_t(i)];
  }
  for (render::TPANX_TextBox* box : FViews.TextBox) {
    if (!box) continue;
    if (amount <= 0) {
      // Emptied first, so that a channel without lines leaves a blank box.
      box->SetText(u"");
      if (!text.empty()) box->SetText(text);
    } else if (!text.empty()) {
      box->AddText(text);
    }
    if (box->GetLineCount() > kIrcBoxLines) {
      const std::int32_t drop = box->GetLineCount() - (kIrcBoxLines - 1);
      std::u16string rest;
      for (std::int32_t i = drop; i < box->GetLineCount(); ++i) {
        if (i > drop) rest += u'\r';
        rest += box->GetColouredText(i);
      }
      box->SetTextEnd(rest);
    }
  }
}

void TIRCChannelManager::BuildTabList() {
  if (!FTabControl) return;
  std::vector<bool> flashing;
  for (std::int32_t i = 0; i < GetCount(); ++i) flashing.push_back(FTabControl->TabFlashing(i));
  FTabControl->SetCaptionCount(GetCount());
  for (std::int32_t i = 0; i < GetCount(); ++i) {
    FTabControl->SetCaption(i, wide(FChannels[std::size_t(i)]->FName));
    FTabControl->SetTabFlashing(i, flashing[std::size_t(i)]);
  }
  // Noted together with the page set below, so Update doesn't take this change for a click on a
  // tab. Without a current channel both are -1.
  FLastAPage = IndexOf(FCurrChannel);
  FTabControl->SetActivePage(FLastAPage);
}

void TIRCChannelManager::BuildNames(TIRCChannel* channel) {
  if (!FViews.Names[0]) return;
  std::string selected[2];
  // The selected names are kept rather than the row numbers, because joins and departures move the
  // rows.
  for (int b = 0; b < 2; ++b)
    if (render::TPANX_CustomListBox* box = FViews.Names[b])
      selected[b] = GetNameFromData(box->GetItemData(box->FItemIndex));
  if (!channel) return;
  const std::string all = "{name='All'}";
  if (FViews.Names[0]->GetItemCount() == 0)
    for (render::TPANX_CustomListBox* box : FViews.Names)
      if (box) box->AddItem(all);
  const std::string me = MyNick ? MyNick() : std::string();
  const std::int64_t own = std::int64_t(IRCOwnSteamIDNow());
  const std::int32_t count = std::int32_t(channel->FNames.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string& member = channel->FNames[std::size_t(i)];
    const std::string p = StripOperatorChars(member);
    // The user's own id comes from the local value, as GetSteamIDs doesn't ask the own nick.
    const std::string item = IRCNameItem(member, p == me ? own : channel->getSteamID(p));
    for (render::TPANX_CustomListBox* box : FViews.Names) {
      if (!box) continue;
      // Member i belongs in row i + 1, below "All". A row is written only when its text differs.
      if (box->GetItemCount() <= i + 1)
        box->AddItem(item);
      else if (box->GetItemData(i + 1) != item)
        box->SetItemData(i + 1, item);
    }
  }
  for (int b = 0; b < 2; ++b) {
    render::TPANX_CustomListBox* box = FViews.Names[b];
    if (!box) continue;
    while (box->GetItemCount() > count + 1) box->DeleteItem(box->GetItemCount() - 1);
    // Row 0, "All", is selected when the earlier choice has left.
    std::int32_t pick = 0;
    for (std::int32_t i = 0; i < box->GetItemCount(); ++i)
      if (GetNameFromData(box->GetItemData(i)) == selected[b]) {
        pick = i;
        break;
      }
    box->SetItemIndex(pick);
  }
}

void TIRCChannelManager::Update() {
  TIRCLock hold(*this);
  // The clear comes before the append step, so lines added after the clear request in the same
  // frame still show.
  if (FDoClear) {
    FDoClear = false;
    for (render::TPANX_TextBox* box : FViews.TextBox)
      if (box) box->SetText(u"");
  }
  // A page other than the one last noted means that a tab was chosen since.
  if (FTabControl && FTabControl->ActivePage() != FLastAPage) {
    if (TIRCChannel* c = GetChannelP(FTabControl->ActivePage())) SetCurrChannel(c);
    FLastAPage = FTabControl->ActivePage();
  }
  if (!FCurrChannel && !FLastChannel && GetCount() > 0) SetCurrChannel(GetChannelP(0));
  if (FCurrChannel != FLastChannel || FUpdateAll) {
    FUpdateAll = false;
    // A box without a font keeps FUpdateAll raised, which puts off the full rewrite and tries
    // again next frame.
    for (render::TPANX_TextBox* box : FViews.TextBox)
      if (box && !box->FontAssigned()) FUpdateAll = true;
    FLastChannel = FCurrChannel;
    CurrChanName = FCurrChannel ? FCurrChannel->FName : std::string();
    if (!FUpdateAll) {
      if (FCurrChannel) {
        // The full rewrite already holds these lines; a count left standing would append them a
        // second time below.
        FCurrChannel->FLastAdd = 0;
        UpdateTextBox(FCurrChannel, 0);
      } else {
        for (render::TPANX_TextBox* box : FViews.TextBox)
          if (box) box->SetText(u"");
      }
      BuildTabList();
      BuildNames(FCurrChannel);
    }
  }
  if (FCurrChannel) {
    if (const std::int32_t n = FCurrChannel->LastAddCheck(); n > 0) UpdateTextBox(FCurrChannel, n);
    if (FCurrChannel->NamesDiffCheck()) BuildNames(FCurrChannel);
    FCurrChannel->GetSteamIDs();
  }
}

}  // namespace net
