// The IRC protocol component (module SlyIrc).
//
// `TSlyIrc` connects to an IRC server over the line socket of
// net/irc_socket.h, registers (PASS, NICK, USER), answers PING, follows the
// nick and user modes the server confirms, and hands every received line to
// its owner: OnReceive with the raw line, then the built-in and added reply
// handlers of the line's command, then OnResponse with the line's tokens.
// Everything runs on the owner's thread: `Poll`, called once a frame,
// delivers the socket's events.
//
// States:  isNotConnected -> Connect -> isResolvingHost -> isConnecting
//          -> isConnected -> isRegistering -> (reply 001) isReady.
//          A socket error -> isAborting (socket aborted) -> isNotConnected;
//          Close -> isDisconnecting -> isNotConnected.
//
// Tokens of a received line (syntax tsResponse):
//
//   ":nick!u@h PRIVMSG #chan :two words"
//      0 = nick!u@h   1 = PRIVMSG   2 = #chan   3 = two words
//   "PING :server"     0 = (absent, empty)  1 = PING  2 = server
//
// A token that begins with byte 1 runs to the next byte 1 (a CTCP request
// with its spaces); with tsResponse a token that begins with ':' is the
// rest of the line; any other token ends at a space.  A token reads as at
// most 512 characters.
#pragma once

#include "net/irc_socket.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace net {

enum TSlyIrcState : std::uint8_t {
  isNotConnected = 0,
  isResolvingHost = 1,
  isConnecting = 2,
  isConnected = 3,
  isRegistering = 4,
  isReady = 5,
  isAborting = 6,
  isDisconnecting = 7,
};

enum TUserMode : std::uint8_t { umInvisible = 1, umOperator = 2, umServerNotices = 4, umWallops = 8 };
using TUserModes = std::uint8_t;  // a set of TUserMode bits
inline constexpr char ModeChars[4] = {'i', 'o', 's', 'w'};

enum class TTokenSyntax : std::uint8_t { tsResponse, tsMessage, tsCTCP };

class TIrcToken {
 public:
  void SetTokenString(const std::string& text);
  void SetSyntax(TTokenSyntax syntax);
  const std::string& TokenString() const { return FTokenString; }
  TTokenSyntax Syntax() const { return FSyntax; }
  std::int32_t Count() const { return std::int32_t(FTokens.size()); }
  // Token i, or an empty text past the end or for an absent prefix.
  std::string Tokens(std::int32_t i) const;
  // The tokens from i on joined by single spaces.
  std::string From(std::int32_t i) const;

 private:
  void Tokenize();

  std::string FTokenString;
  std::string FText;                 // the tokenized text (CTCP: without its framing)
  struct TSpan {
    std::int32_t Start, End;  // in FText; Start -1: absent
  };
  std::vector<TSpan> FTokens;
  TTokenSyntax FSyntax = TTokenSyntax::tsResponse;
};

class TSlyIrc;

// The reply handlers by command (upper case); each command has a chain run
// from the newest handler to the oldest until one sets the break flag.
class TIrcResponseHandlers {
 public:
  using THandler = std::function<void(TSlyIrc& irc, const std::string& command, bool& brk, const TIrcToken& tokens)>;

  void AddHandler(const std::string& command, THandler handler);
  // Removes the newest handler of the command (the entry with its last).
  void DeleteHandler(const std::string& command);
  void Handle(TSlyIrc& irc, const TIrcToken& tokens) const;
  std::int32_t Count() const { return std::int32_t(FHandlers.size()); }

 private:
  std::map<std::string, std::vector<THandler>> FHandlers;  // chain oldest first
};

class TSlyIrc {
 public:
  using TNotify = std::function<void(TSlyIrc&)>;
  using TResponse = std::function<void(TSlyIrc&, const TIrcToken&, bool& suppress)>;
  using TText = std::function<void(TSlyIrc&, const std::string&)>;

  TSlyIrc();
  virtual ~TSlyIrc();
  TSlyIrc(const TSlyIrc&) = delete;
  TSlyIrc& operator=(const TSlyIrc&) = delete;

  void Connect();
  void Close();
  void Quit(const std::string& reason);
  void Send(const std::string& command);
  void Reset();
  // Delivers the socket's events (once a frame).
  void Poll();

  void SetNick(const std::string& nick);
  void SetUserModes(TUserModes modes);
  void SetHost(const std::string& v) { FHost = v; }
  void SetPort(const std::string& v) { FPort = v; }
  void SetAltNick(const std::string& v) { FAltNick = v; }
  void SetRealName(const std::string& v) { FRealName = v; }
  void SetPassword(const std::string& v) { FPassword = v; }
  void SetUsername(const std::string& v) { FUsername = v; }

  TSlyIrcState State() const { return FState; }
  bool Registered() const { return FState == isRegistering || FState == isReady; }
  std::string Host() const { return Registered() ? FActualHost : FHost; }
  std::string Nick() const { return Registered() ? FActualNick : FNick; }
  TUserModes UserModes() const { return Registered() ? FActualUserModes : FUserModes; }
  const std::string& Port() const { return FPort; }
  const std::string& AltNick() const { return FAltNick; }
  const std::string& RealName() const { return FRealName; }
  const std::string& Password() const { return FPassword; }
  const std::string& Username() const { return FUsername; }
  TIrcSocket& Socket() { return FWSocket; }
  TIrcResponseHandlers& Handlers() { return FHandlers; }

  // Handles one received line (without its line end) as the socket would.
  virtual void ProcessResponse(const std::string& line, bool& suppress);

  TNotify OnBeforeStateChange, OnAfterStateChange, OnUserModeChanged;
  TResponse OnResponse;
  TText OnReceive, OnSend;

 protected:
  virtual void Receive(const std::string& line);
  virtual void Response(const TIrcToken& tokens, bool& suppress);

 private:
  void SetState(TSlyIrcState s);
  void AddHandlers();
  void DnsLookupDone(int error);
  void SessionConnected(int error);
  void SessionClosed(int error);
  void DataAvailable(int error);

  std::string FHost, FPort = "6667", FNick = "MyNick", FAltNick = "OtherNick", FRealName = "My real name", FPassword,
                     FUsername = "username";
  TUserModes FUserModes = 0;
  TSlyIrcState FState = isNotConnected;
  std::string FActualHost, FActualNick, FChangeNickTo;
  TUserModes FActualUserModes = 0;
  TIrcSocket FWSocket;
  TIrcToken FTokens;
  TIrcResponseHandlers FHandlers;
};

// The MODE argument that turns the actual set into the wanted one: "-" and
// the letters to drop, then "+" and those to add (order i, o, s, w); empty
// when they agree.
std::string UserModeCommand(TUserModes wanted, TUserModes actual);

}  // namespace net
