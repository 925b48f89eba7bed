/*
 * Runs the lobby's chat client: server replies become lines and member lists in the channel store,
 * and typed text becomes commands to the server. IRCInit installs the hooks, through which
 * UpdateIRCThread is called by the frame step to create or drop the client, connect it when needed
 * and advance it. Each client update polls the connection first and then lets the store refresh
 * the views. Response and Say hold the store's lock while they work; it is recursive, so the
 * helpers and store calls beneath them may take it again.
 */
#include "net/irc_lobby.h"

#include "foundation/global.h"
#include "foundation/localtime.h"
#include "foundation/pgameopt.h"
#include "foundation/pglobal.h"
#include "foundation/text.h"
#include "frontend/mainwnd.h"
#include "frontend/sirc_lua.h"
#include "platform/clipboard.h"
#include "render/panx_customlist.h"
#include "render/panx_desktop.h"
#include "render/panx_edit.h"

#include <cstdio>
#include <random>

namespace net {

// Null while the interface doesn't want the chat, so the functions at the end of the file test it
// first.
std::unique_ptr<TIRCThread_2016> IRCThread;
// Kept without the tag; the nick sent to the server is built from kKQPTag and this name.
std::string IRCName = "Unnamed";
std::string IRCPort = "6667";
// While this is null, /myip reports an error.
std::string (*IRCGetMyIP)() = nullptr;

namespace {

std::string two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string local_time_text() {
  const foundation::LocalTime t = foundation::local_time_now();
  return two(t.hour) + ":" + two(t.minute) + ":" + two(t.second);
}

// The limit of three digits also means that the std::stoi in Response can't overflow, and the
// non-empty test that it has something to read.
bool is_numeric(const std::string& s) {
  return !s.empty() && s.size() <= 3 && s.find_first_not_of("0123456789") == std::string::npos;
}

// "bob!user@host" gives "bob". Without a "!" find returns npos, and the whole prefix is taken.
std::string nick_of(const std::string& prefix) { return prefix.substr(0, prefix.find('!')); }

// Trim as the lobby reads CTCP texts: every byte up to a blank (the framing
// bytes 1 among them) at both ends.
std::string trim(const std::string& s) {
  // The casts matter: where char is signed, UTF-8 bytes from 128 up are negative and would be cut
  // as blanks.
  std::size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

// Gives 0 to n - 1, so n must be at least 1. The generator is seeded once, on the first call.
int random_below(int n) {
  static std::minstd_rand rng{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

const char* const kHelp[] = {"Commands",
                             "  /clear - Clears irc log",
                             "  /nick [NEW NAME] - Changes your nick and multiplayer name",
                             "  /me [MESSAGE] - Displays your name then your message as an emote",
                             "  /myip - Displays your current IP and copies it to the clipboard",
                             "  /time - Displays your local time"};

const char* state_text(TSlyIrcState s) {
  switch (s) {
    case isNotConnected: return "Disconnected";
    case isResolvingHost: return "Resolving host";
    case isConnecting: return "Connecting to host";
    case isConnected: return "Connected to host";
    case isRegistering: return "Registering";
    case isReady: return "Ready";
    case isAborting: return "Aborting connection";
    case isDisconnecting: return "Disconnecting";
  }
  return "";
}

}  // namespace

// ---- Names and lines ------------------------------------------------------------------------------------

std::string RemoveBadUsernameChars(const std::string& name, bool lower_case) {
  // Characters outside the list are dropped, not replaced, so the result may be empty. "Bob-X 1"
  // gives "BobX1", and with lower_case "Bobx1", as the loop starts at 1 and the first letter keeps
  // its case.
  std::string out;
  for (const char c : name) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '[' ||
                    c == ']' || c == '_' || c == '{' || c == '}';
    if (ok) out += c;
  }
  if (lower_case)
    for (std::size_t i = 1; i < out.size(); ++i)
      if (out[i] >= 'A' && out[i] <= 'Z') out[i] = char(out[i] - 'A' + 'a');
  return out;
}

std::string RemoveUserTag(const std::string& nick) {
  std::string out;
  for (const char c : nick)
    if (c != '%' && c != '&' && c != '+' && c != '@') out += c;
  // The status characters had to go first, since the tag is looked for at the very start:
  // "@_KQP_Bob" becomes "_KQP_Bob" and then "Bob".
  if (HasKQP(out)) out.erase(0, std::string_view(kKQPTag).size());
  return out;
}

std::string ATS() {
  const foundation::LocalTime t = foundation::local_time_now();
  return "(" + two(t.hour) + ":" + two(t.minute) + ") ";
}

// In a private line `user` is the other side whichever way it goes, so one's own message to bob
// reads "To bob:" and his answer "From bob:". The private colour takes precedence over the one for
// own lines.
std::string UserTalk(const std::string& user, const std::string& text, bool me, bool is_private) {
  const std::string shown = RemoveUserTag(user);
  const std::string name = is_private ? (me ? "To " : "From ") + shown : shown;
  const std::int32_t colour = is_private ? kIrcPrivate : me ? kIrcMine : kIrcOther;
  return GetIRCCC(kIrcName) + ATS() + name + ":" + GetIRCCC(colour) + " " + text;
}

// Accepts IRC_NAME, " v", a digit of at least 3 and, anywhere later, a hexadecimal id between two
// "#". "#1F#" gives 31. On failure steam_id is left as it was.
bool ProcessVersion(const std::string& answer, std::int64_t& steam_id) {
  const std::string prefix = std::string(IRC_NAME) + " v";
  if (answer.compare(0, prefix.size(), prefix) != 0 || answer.size() <= prefix.size()) return false;
  const char major = answer[prefix.size()];
  if (major < '0' || major > '9' || major - '0' <= 2) return false;
  const std::size_t a = answer.find('#');
  const std::size_t b = a == std::string::npos ? a : answer.find('#', a + 1);
  // Covers a missing first mark too, because b then takes over its npos.
  if (b == std::string::npos) return false;
  const std::string hex = trim(answer.substr(a + 1, b - a - 1));
  // These tests keep std::stoull from throwing: there is at least one digit, all are hexadecimal,
  // and 16 of them fill exactly 64 bits.
  if (hex.empty() || hex.size() > 16 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  steam_id = std::int64_t(std::stoull(hex, nullptr, 16));
  return true;
}

// ---- The client -----------------------------------------------------------------------------------------

TIRCThread_2016::TIRCThread_2016()
    : FFakeTabControl(std::make_unique<TFakeTabControl>()),
      FManager(std::make_unique<TIRCChannelManager>(FFakeTabControl.get())),
      FSlyIrc(std::make_unique<TSlyIrc>()) {
  SetIRCVERSIONInfo("");
  // The store reaches the connection through these two calls. They use FSlyIrc through this, so
  // nothing may call them once the connection is gone.
  FManager->Send = [this](const std::string& s) { FSlyIrc->Send(s); };
  FManager->MyNick = [this] { return FSlyIrc->Nick(); };
  BindEvents();
}

// Plain assignments, so calling this again on each Connect does no harm.
void TIRCThread_2016::BindEvents() {
  FSlyIrc->OnAfterStateChange = [this](TSlyIrc& irc) { AfterStateChange(irc); };
  FSlyIrc->OnResponse = [this](TSlyIrc& irc, const TIrcToken& t, bool&) { Response(irc, t); };
}

TIRCThread_2016::~TIRCThread_2016() {
  // The views go first, then the handlers, so that a state change raised by Close can't run
  // AfterStateChange on a client being torn down.
  FManager->SetViews({});
  FSlyIrc->OnAfterStateChange = nullptr;
  FSlyIrc->OnResponse = nullptr;
  // The QUIT goes out at once: the socket writes what it is given.
  if (FSlyIrc->State() != isNotConnected) FSlyIrc->Close();
  // Released before the store, because its handlers work on the store.
  FSlyIrc.reset();
  FManager.reset();
  CurrChanName.clear();
}

void TIRCThread_2016::SetIRCParams(const std::string& username, const std::string& nick, const std::string& password,
                                   const std::string& realname) {
  TSlyIrc& irc = *FSlyIrc;
  irc.SetUsername(username);
  irc.SetNick(nick);
  irc.SetRealName(realname);
  // The alternative is the same nick; when the server refuses it as taken, reply 433 in Numeric
  // makes up another.
  irc.SetAltNick(nick);
  irc.SetPassword(password);
  irc.SetUserModes(umInvisible);
}

void TIRCThread_2016::Connect(const std::string& host, const TIRCViews& views) {
  FManager->SetViews(views);
  FSlyIrc->SetHost(host);
  FSlyIrc->SetPort(IRCPort);
  BindEvents();
  {
    TIRCLock hold(*FManager);
    // The store is emptied and the server's channel made before the connection starts, so that the
    // first state lines have somewhere to go. The channel bears the host name until the welcome
    // reply sets it again.
    FManager->Clear();
    FManager->SetCurrChannel(FManager->AddChannel(host));
    FManager->ResetLastChannel();
  }
  FSlyIrc->Connect();
}

void TIRCThread_2016::Update() {
  // Polling first lets lines received now appear in the same frame.
  FSlyIrc->Poll();
  if (FManager) FManager->Update();
}

void TIRCThread_2016::AfterStateChange(TSlyIrc& irc) {
  {
    TIRCLock hold(*FManager);
    if (TIRCChannel* server = ServerChannel()) server->AddLine(state_text(irc.State()), kIrcDefault);
    if (irc.State() == isNotConnected) {
      // Losing the connection drops all channels; the rebuild that follows leaves no tabs and an
      // active page of -1.
      FManager->Clear();
      FManager->BuildTabList();
    }
  }
  // Joining waits for isReady, as a server takes no JOIN before registration is complete.
  if (irc.State() == isReady) irc.Send("JOIN " + foundation::IRCCHANNELNAME);
}

// Finds or makes the channel; the tabs are rebuilt only when one was added.
TIRCChannel* TIRCThread_2016::Ensure(const std::string& name) {
  if (TIRCChannel* c = FManager->GetChannel(name)) return c;
  TIRCChannel* c = FManager->AddChannel(name);
  FManager->BuildTabList();
  return c;
}

void TIRCThread_2016::Unknown(const TIrcToken& t) {
  TIRCChannel* server = ServerChannel();
  if (!server) return;
  std::string line = "Unknown Command: " + GetIRCCC(kIrcDefault);
  for (std::int32_t i = 0; i < t.Count(); ++i) line += (i ? ", \"" : "\"") + t.Tokens(i) + "\"";
  server->AddLine(line, kIrcUnknown);
}

// Returns false for a number it doesn't handle, which Response then shows through Unknown. Numbers
// known but of no interest return true without a line. Token 2 is the user's own nick in these
// replies, so the content starts at token 3.
bool TIRCThread_2016::Numeric(int number, const TIrcToken& t) {
  TIRCChannel* server = ServerChannel();
  auto to_server = [&](const std::string& text, std::int32_t colour) {
    if (server) server->AddLine(text, colour);
  };
  switch (number) {
    case 1:
      if (server) {
        server->FName = FSlyIrc->Host();
        // Renaming doesn't rebuild the tabs, so the caption is set by hand.
        FFakeTabControl->SetCaption(0, foundation::utf8_to_utf16(server->FName));
      }
      to_server(t.From(3), kIrcDefault);
      return true;
    case 2:
    case 3:
    case 250:
    case 251:
    case 252:
    case 253:
    case 254:
    case 255: to_server(t.From(3), kIrcServer); return true;
    case 4:
    case 5:
    case 333:
    case 375:
    case 376: return true;
    case 221:
      if (TIRCChannel* c = FManager->CurrChannel())
        c->AddLine("Mode Changed: " + RemoveUserTag(t.Tokens(2)) + " " + t.From(3), kIrcServer);
      return true;
    case 265:
    // The last token is the readable sentence; the ones before it may be bare counts.
    case 266: to_server(t.Tokens(t.Count() - 1), kIrcServer); return true;
    case 332:
      if (TIRCChannel* c = FManager->GetChannel(t.Tokens(3))) c->AddLine(t.From(4), kIrcTopic);
      return true;
    // Token 3 is the channel's type sign, so the channel is token 4 and the names begin at 5. The
    // names are parked until 366 marks the end of the list.
    case 353: FManager->AddNames(t.Tokens(4), t.From(5)); return true;
    case 366: FManager->ProcessNames(t.Tokens(3)); return true;
    case 372: to_server(t.From(3), kIrcDefault); return true;
    case 433: {
      // The 7 leaves room for the five characters of the tag and up to two digits. If
      // "_KQP_Gandalf" (12) is refused, keep is 5, and username "Gandalf" with 42 gives "Ganda42",
      // which is 12 characters again once tagged. Nicks shorter than 7 keep nothing and become the
      // number alone.
      const std::int32_t keep = std::max<std::int32_t>(0, std::int32_t(t.Tokens(3).size()) - 7);
      const std::string name = FSlyIrc->Username().substr(0, std::size_t(keep)) + std::to_string(random_below(99));
      // Used for its effect of setting the new nick; the NAMES command it returns isn't sent.
      Command("/nick " + name, CurrChanName);
      return true;
    }
    default: return false;
  }
}

void TIRCThread_2016::Response(TSlyIrc&, const TIrcToken& t) {
  const std::string command = foundation::upper(t.Tokens(1));
  {
    // Held across the whole reply, so its lines and list changes reach the store together.
    TIRCLock hold(*FManager);
    if (is_numeric(command)) {
      if (!Numeric(std::stoi(command), t)) Unknown(t);
    } else if (command == "JOIN") {
      Join(t);
    } else if (command == "PART") {
      Part(t);
    } else if (command.rfind("QUIT", 0) == 0) {
      QuitLine(t);
    } else if (command == "PRIVMSG") {
      PrivMsg(t);
    } else if (command == "NOTICE") {
      Notice(t);
    } else if (command == "MODE") {
      if (TIRCChannel* c = FManager->CurrChannel())
        c->AddLine("Mode Changed: " + RemoveUserTag(t.Tokens(2)) + " " + t.From(3), kIrcServer);
    } else if (command != "PING") {
      // PING is left out on purpose of the unknown commands, so keep-alive traffic doesn't fill
      // the log.
      Unknown(t);
    }
  }
}

void TIRCThread_2016::Join(const TIrcToken& t) {
  const std::string channel = t.Tokens(2);
  const std::string nick = nick_of(t.Tokens(0));
  TIRCChannel* c = FManager->GetChannel(channel);
  if (!c) c = FManager->AddChannel(channel);
  if (nick != MyNick()) {
    c->AddLine(ATS() + RemoveUserTag(nick) + " Joined", kIrcDefault);
    // The join itself doesn't touch the member list; it is replaced when the answer to this
    // request arrives. Part and QuitLine work the same way.
    FSlyIrc->Send("NAMES " + channel);
    return;
  }
  // Set at once so that text typed before the next Update goes to the new channel. Update notices
  // the changed current channel and rebuilds the tabs.
  CurrChanName = channel;
  FManager->SetCurrChannel(c);
}

// Picks a successor after the current channel was removed, and does nothing while there still is
// one.
void TIRCThread_2016::ChooseCurrent() {
  if (FManager->CurrChannel()) return;
  const std::int32_t tab = FManager->LastAPage();
  // With page 1 of three removed, 1 < 2 holds and the channel that moved into its place is taken.
  // With page 2 removed, 2 < 2 fails and the last one is taken. An empty store gives index -1 and
  // so null.
  TIRCChannel* c = tab > 0 && tab < FManager->GetCount() ? FManager->GetChannelP(tab)
                                                         : FManager->GetChannelP(FManager->GetCount() - 1);
  FManager->SetCurrChannel(c);
  CurrChanName = c ? c->FName : std::string();
  FManager->BuildTabList();
}

void TIRCThread_2016::Part(const TIrcToken& t) {
  const std::string channel = t.Tokens(2);
  const std::string nick = nick_of(t.Tokens(0));
  if (nick != MyNick()) {
    if (TIRCChannel* c = FManager->GetChannel(channel)) c->AddLine(ATS() + RemoveUserTag(nick) + " Left", kIrcDefault);
    FSlyIrc->Send("NAMES " + channel);
    return;
  }
  // Happens on the server's confirmation, not when /leave is typed.
  FManager->RemoveChannel(channel);
  ChooseCurrent();
}

void TIRCThread_2016::QuitLine(const TIrcToken& t) {
  const std::string nick = nick_of(t.Tokens(0));
  if (nick == MyNick()) return;
  // A QUIT names no channel, so the member lists tell where the nick was. Channel 0 is the
  // server's and is passed over.
  for (std::int32_t i = 1; i < FManager->GetCount(); ++i) {
    TIRCChannel* c = FManager->GetChannelP(i);
    if (!c->NameInList(nick)) continue;
    FSlyIrc->Send("NAMES " + c->FName);
    c->AddLine(ATS() + RemoveUserTag(nick) + " Quit", kIrcDefault);
  }
}

void TIRCThread_2016::PrivMsg(const TIrcToken& t) {
  // A leading byte 1 marks a CTCP message, which isn't shown as talk.
  if (t.Tokens(3).rfind('\x01', 0) == 0) {
    CtcpRequest(t);
    return;
  }
  const std::string nick = nick_of(t.Tokens(0));
  std::string target = t.Tokens(2);
  // A message to the own nick is filed under its sender. The test target == nick further down
  // relies on this to tell private talk from channel talk.
  if (target == MyNick()) target = nick;
  TIRCChannel* c = FManager->GetCount() < 2 ? ServerChannel() : FManager->GetChannel(target);
  // A target without a channel falls to the last one; unlike Notice, this makes no new channel.
  if (!c) c = FManager->GetChannelP(FManager->GetCount() - 1);
  if (c) c->AddLine(UserTalk(nick, t.From(3), false, target == nick), kIrcDefault);
}

void TIRCThread_2016::Notice(const TIrcToken& t) {
  if (t.Tokens(3).rfind('\x01', 0) == 0) {
    CtcpAnswer(t);
    return;
  }
  std::string target = t.Tokens(2);
  // A notice sent to the own nick goes to a channel named after its sender, made if need be; "*"
  // stands for a client not yet registered and goes to the server's channel.
  if (target == MyNick()) target = nick_of(t.Tokens(0));
  TIRCChannel* c = target == "*" ? ServerChannel() : Ensure(target);
  if (c) c->AddLine("(NOTICE) " + t.From(3), kIrcNotice);
}

void TIRCThread_2016::Emote(TIRCChannel* channel, const std::string& nick, const std::string& text) {
  if (channel)
    channel->AddLine("** " + GetIRCCC(kIrcOther) + RemoveUserTag(nick) + " " + text + GetIRCCC(kIrcDefault) + " **",
                     kIrcDefault);
}

void TIRCThread_2016::CtcpRequest(const TIrcToken& t) {
  const std::string nick = nick_of(t.Tokens(0));
  // Trimming removes the framing bytes, so the answers below add them again.
  const std::string request = trim(t.From(3));
  if (foundation::starts_with_nocase(request, "VERSION")) {
    // Answers go out as NOTICE, as CTCP asks, because clients don't answer a NOTICE and two of
    // them can't set each other off without end.
    FSlyIrc->Send("NOTICE " + nick + " :\x01VERSION " + IRC_VERSION + "\x01");
  } else if (foundation::starts_with_nocase(request, "PING")) {
    // The request goes back whole, with its argument, by which the sender measures the delay.
    FSlyIrc->Send("NOTICE " + nick + " :\x01" + request + "\x01");
  } else if (foundation::starts_with_nocase(request, "ACTION")) {
    std::string target = t.Tokens(2);
    if (target == MyNick()) target = nick;
    // "ACTION " is 7 characters long, so "ACTION waves" gives "waves", and a bare "ACTION" an
    // empty text.
    Emote(Ensure(target), nick, request.size() > 7 ? request.substr(7) : std::string());
  }
}

void TIRCThread_2016::CtcpAnswer(const TIrcToken& t) {
  const std::string answer = trim(t.From(3));
  if (!foundation::starts_with_nocase(answer, "VERSION")) return;
  std::int64_t id = 0;
  // Skips the 8 characters of "VERSION ". An answer that ProcessVersion refuses changes nothing,
  // and the member stays marked as asked.
  if (ProcessVersion(trim(answer.size() > 8 ? answer.substr(8) : std::string()), id))
    FManager->ProcessSteamID(nick_of(t.Tokens(0)), id);
}

// ---- Saying something -----------------------------------------------------------------------------------

void TIRCThread_2016::Say(const std::string& said, const std::string& user) {
  std::string text;
  for (std::size_t i = 0; i < said.size(); ++i) {
    // Turns a typed "^C" or "^c" into the colour control byte 3, so "^C4hi" becomes that byte and
    // "4hi". A "^" before anything else, or at the end, stays.
    if (said[i] == '^' && i + 1 < said.size() && (said[i + 1] == 'C' || said[i + 1] == 'c')) {
      text += '\x03';
      ++i;
    } else {
      text += said[i];
    }
  }
  // Filled under the lock but sent after its release, so the lock isn't held during the write.
  std::string send;
  {
    TIRCLock hold(*FManager);
    // The server doesn't send a client its own messages back, so the line is added here. Typed
    // commands are shown as well.
    if (TIRCChannel* c = FManager->CurrChannel())
      c->AddLine(user.empty() ? UserTalk(MyNick(), text, true, false) : UserTalk(user, text, true, true), kIrcDefault);
    const std::string target = user.empty() ? CurrChanName : user;
    if (!text.empty() && text[0] == '/')
      send = Command(text, target);
    else
      send = target.empty() ? text : "PRIVMSG " + target + " :" + text;
  }
  if (!send.empty()) FSlyIrc->Send(send);
}

// Carries out a slash command and returns the line to send, or an empty text when nothing has to
// go out, as for an unknown word. Only the beginning of the word is compared, in any case, so
// "/clearall" clears too. The text must start with the slash, which is cut without a look.
std::string TIRCThread_2016::Command(const std::string& text, const std::string& target) {
  const std::string word = text.substr(1);
  auto is = [&](const char* name) { return foundation::starts_with_nocase(word, name); };
  TIRCChannel* current = FManager->CurrChannel();
  auto info = [&](const std::string& line, std::int32_t colour) {
    if (current) current->AddLine(line, colour);
  };
  if (is("HELP")) {
    for (const char* line : kHelp) info(line, kIrcInfo);
  } else if (is("MYIP")) {
    const std::string ip = IRCGetMyIP ? IRCGetMyIP() : std::string("ERROR");
    // Both the word "ERROR" and an empty text mean that no address is known.
    if (ip != "ERROR" && !ip.empty()) {
      info("Your IP is: " + ip, kIrcInfo);
      platform::set_clipboard_text(ip);
    } else {
      info("Error recieving IP from MasterServer", kIrcError);
    }
  } else if (is("ME")) {
    // "/me " is 4 characters, so "/me waves" gives "waves".
    const std::string action = text.size() > 4 ? text.substr(4) : std::string();
    TIRCChannel* c = FManager->GetChannel(target);
    // A private target may have no channel of its own; the emote then shows in the current one.
    Emote(c ? c : current, MyNick(), action);
    // The byte 1 and "ACTION" are separate literals because a \x escape swallows every hexadecimal
    // digit after it, and A and C are such digits.
    return "PRIVMSG " + target + " :\x01" + "ACTION " + action + "\x01";
  } else if (is("TOGGLESCREEN")) {
  } else if (is("TIME")) {
    info("Local Time: " + local_time_text(), kIrcInfo);
  } else if (is("NICK")) {
    const std::string name = text.size() > 6 ? text.substr(6) : std::string();
    if (name.empty()) return {};
    IRCName = name;
    SetIRCParams("", RemoveBadUsernameChars(std::string(kKQPTag) + IRCName, false), "", "");
    // Nothing here edits a member list when a nick changes, so a fresh list is asked for.
    if (current) return "NAMES " + current->FName;
  } else if (is("CLEAR")) {
    if (current) current->Clear();
    // Clear empties the stored lines alone; this mark makes the next Update empty the boxes.
    FManager->SetDoClear();
  } else if (is("LEAVE")) {
    // A target with one of these signs is a channel and must be left through the server; Part
    // removes it once that is confirmed. Other targets are conversations without membership and
    // are removed at once.
    if (!target.empty() && std::string_view("#*+-").find(target[0]) != std::string_view::npos)
      return "PART " + target;
    FManager->RemoveChannel(target);
    ChooseCurrent();
  }
  return {};
}

// ---- The frame step -------------------------------------------------------------------------------------

namespace {

render::TPANX_Element* element(std::int32_t id) { return id >= 0 ? render::PANX_Registry.GetElement(id) : nullptr; }

TIRCViews views_of_ids() {
  TIRCViews v;
  for (int i = 0; i < 2; ++i) {
    // The ids come in pairs, text box and then name list: slots 0 and 1 for the first view, 2 and
    // 3 for the second. A missing element or one of another class gives null, which the store
    // skips.
    v.TextBox[i] = dynamic_cast<render::TPANX_TextBox*>(element(frontend::IRCBoxIds[2 * i]));
    v.Names[i] = dynamic_cast<render::TPANX_CustomListBox*>(element(frontend::IRCBoxIds[2 * i + 1]));
  }
  return v;
}

void boxes_changed() {
  if (!IRCThread) return;
  TIRCLock hold(IRCThread->Channels());
  IRCThread->Channels().SetViews(views_of_ids());
  // New boxes start without the channel's lines although the channel hasn't changed, so a full
  // rewrite has to be asked for.
  IRCThread->Channels().SetUpdateAll();
}

void send_text(const std::string& text, const std::string& user) {
  if (IRCThread && !text.empty()) IRCThread->Say(text, user);
}

std::string multiplayer_name() {
  return foundation::GameOpt ? foundation::GameOpt->ReadString("MultiPlayerName", "") : std::string();
}

}  // namespace

void UpdateIRCThread() {
  // The saved name is read each time a client is created, so a name set by /nick holds until the
  // client is dropped.
  if (!IRCThread && frontend::WantIRCThread) {
    IRCName = RemoveBadUsernameChars(multiplayer_name(), false);
    IRCThread = std::make_unique<TIRCThread_2016>();
  } else if (IRCThread && !frontend::WantIRCThread) {
    IRCThread.reset();
    return;
  }
  if (!IRCThread) return;
  // Elements of the views that the interface freed since are dropped.
  if (const TIRCViews now = views_of_ids(); !(now == IRCThread->Channels().Views())) boxes_changed();
  // Runs on any frame that finds no connection, so this is also the way back after a lost one. For
  // "Bob" the user name is "Bob", the nick "_KQP_Bob" and the real name "Rbobn".
  if (!IRCThread->GetConnected()) {
    IRCThread->SetIRCParams(RemoveBadUsernameChars(IRCName, true),
                            RemoveBadUsernameChars(std::string(kKQPTag) + IRCName, false), "",
                            RemoveBadUsernameChars("R" + IRCName + "N", true));
    IRCThread->Connect(foundation::IRCHOSTNAME, views_of_ids());
  }
  IRCThread->Update();
}

void IRCInit() {
  frontend::FrameHooks.IRCUpdate = &UpdateIRCThread;
  frontend::IRCBoxesChanged = &boxes_changed;
  frontend::IRCSendText = &send_text;
}

void IRCDone() {
  // The client goes first, while the globals it uses are still in place; its destructor closes the
  // connection.
  IRCThread.reset();
  // Removed only if it is still this function, so a hook set by other code since is kept.
  if (frontend::FrameHooks.IRCUpdate == &UpdateIRCThread) frontend::FrameHooks.IRCUpdate = nullptr;
  frontend::IRCBoxesChanged = nullptr;
  frontend::IRCSendText = nullptr;
  IRCName.clear();
  CurrChanName.clear();
}

}  // namespace net
