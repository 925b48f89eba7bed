// The IRC chat lobby client (module SIRC_Thread).
//
// The multiplayer menus hold a chat lobby on an IRC network: the player
// joins one channel, reads and writes in it and in private conversations,
// sees who is present and which of them play this game (their nicks begin
// with the tag "_KQP_"), and learns their Steam ids through a private
// version query.  Despite its module name there is no thread: the frame
// routine calls UpdateIRCThread once a frame, which creates, connects,
// keeps connected and destroys the client as the interface asks (the Lua
// functions of frontend/sirc_lua.h), lets the IRC component deliver the
// server's lines, and has the channel store refresh the views.
//
// Received lines go coloured and time-stamped into the channel store
// (net/irc_channels.h); nothing reaches the interface as a Lua call, the
// scripts read the text boxes and the name-list items.  A line the lobby
// does not understand is shown as "Unknown Command: " and its tokens in
// the server channel.  A dropped connection is made again at the frame
// after the component is back in isNotConnected.
//
// Names: the nick is "_KQP_" + the chat name, the user name and realname
// are made from the chat name; only 0-9, A-Z, a-z, "[", "]", "_", "{" and
// "}" remain in them (RemoveBadUsernameChars).
#pragma once

#include "net/irc.h"
#include "net/irc_channels.h"
#include "net/irc_misc.h"

#include <memory>
#include <string>

namespace net {

class TIRCThread_2016 {
 public:
  TIRCThread_2016();
  ~TIRCThread_2016();
  TIRCThread_2016(const TIRCThread_2016&) = delete;
  TIRCThread_2016& operator=(const TIRCThread_2016&) = delete;

  void SetIRCParams(const std::string& username, const std::string& nick, const std::string& password,
                    const std::string& realname);
  void Connect(const std::string& host, const TIRCViews& views);
  // The player says text, to `user` when not empty (UTF-8).
  void Say(const std::string& text, const std::string& user);
  // The component's socket events, then the store's refresh.
  void Update();
  bool GetConnected() const { return FSlyIrc->State() != isNotConnected; }
  std::string GetIRCName() const { return FSlyIrc->Nick(); }

  TSlyIrc& Irc() { return *FSlyIrc; }
  TIRCChannelManager& Channels() { return *FManager; }
  TFakeTabControl& Tabs() { return *FFakeTabControl; }

 private:
  // The component's state changes and lines come to this client.
  void BindEvents();
  void AfterStateChange(TSlyIrc& irc);
  void Response(TSlyIrc& irc, const TIrcToken& t);
  // A numeric reply; false when the lobby does not handle that number.
  bool Numeric(int number, const TIrcToken& t);
  void Join(const TIrcToken& t);
  void Part(const TIrcToken& t);
  void QuitLine(const TIrcToken& t);
  void PrivMsg(const TIrcToken& t);
  void Notice(const TIrcToken& t);
  void CtcpRequest(const TIrcToken& t);
  void CtcpAnswer(const TIrcToken& t);
  void Emote(TIRCChannel* channel, const std::string& nick, const std::string& text);
  // Makes a new channel current after the current one went away.
  void ChooseCurrent();
  // The result of a slash command: what is to be sent (may be empty).
  std::string Command(const std::string& text, const std::string& target);
  void Unknown(const TIrcToken& t);
  TIRCChannel* ServerChannel() { return FManager->GetChannelP(0); }
  std::string MyNick() const { return FSlyIrc->Nick(); }
  // A channel by name, added (with a tab list rebuild) when missing.
  TIRCChannel* Ensure(const std::string& name);

  std::unique_ptr<TFakeTabControl> FFakeTabControl;
  std::unique_ptr<TIRCChannelManager> FManager;
  std::unique_ptr<TSlyIrc> FSlyIrc;
};

// The one client, or none.
extern std::unique_ptr<TIRCThread_2016> IRCThread;
// The player's chat name without the tag.
extern std::string IRCName;
// The server port, "6667" (tests use a server of their own).
extern std::string IRCPort;
// The player's address as the master servers see it; "ERROR" or empty when
// they cannot tell.  Empty: no master-server client.
extern std::string (*IRCGetMyIP)();

std::string RemoveBadUsernameChars(const std::string& name, bool lower_case);
// Drops every "%", "&", "+" and "@" and a leading "_KQP_".
std::string RemoveUserTag(const std::string& nick);
// "(hh:nn) " of the local time.
std::string ATS();
// The chat line of a user's text: name (time-stamped) in its colour, ":",
// the text in the colour of mine, private or others' lines.
std::string UserTalk(const std::string& user, const std::string& text, bool me, bool is_private);
// Whether a VERSION answer is another player's (major version above 2),
// with the Steam id it carries.
bool ProcessVersion(const std::string& answer, std::int64_t& steam_id);

// The frame step: creates, connects, updates or destroys the client.
void UpdateIRCThread();
// Installs UpdateIRCThread as the frame routine's IRC step and the Lua
// functions' hooks; IRCDone destroys the client (program end).
void IRCInit();
void IRCDone();

}  // namespace net
