/*
 * Runs an IRC client connection as a state machine driven by socket events. Poll delivers the
 * events; each received line is split into tokens, run through the handlers of its command, and
 * then given to the owner. The built-in handlers keep the actual nick, host and modes in step with
 * what the server confirms, while the setters store wishes before registration and send requests
 * after it. Send writes to the socket only while registering or ready, so the order of state
 * changes and sends matters throughout.
 */
#include "net/irc.h"

#include <algorithm>
#include <random>

namespace net {

namespace {

// Changes a to z only and leaves other bytes alone, independent of the locale.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool same_text_ignoring_case(const std::string& a, const std::string& b) { return upper(a) == upper(b); }

constexpr std::size_t kMaxToken = 512;

}  // namespace

// ---- Tokens ---------------------------------------------------------------------------------------------

void TIrcToken::SetTokenString(const std::string& text) {
  FTokenString = text;
  Tokenize();
}

void TIrcToken::SetSyntax(TTokenSyntax syntax) {
  // Splits the stored text again, so syntax and text may be set in either order.
  FSyntax = syntax;
  Tokenize();
}

void TIrcToken::Tokenize() {
  FTokens.clear();
  FText = FTokenString;
  // Drops the first and last character without looking at them: byte 1, "ACTION waves", byte 1
  // gives the tokens "ACTION" and "waves". A text shorter than two characters has no content.
  if (FSyntax == TTokenSyntax::tsCTCP) FText = FText.size() >= 2 ? FText.substr(1, FText.size() - 2) : std::string();
  const std::size_t n = FText.size();
  auto word_end = [&](std::size_t p) {
    while (p < n && FText[p] != ' ') ++p;
    return p;
  };
  std::size_t p = 0;
  while (p < n && FText[p] == ' ') ++p;
  if (p >= n) return;
  if (FSyntax == TTokenSyntax::tsResponse) {
    if (FText[p] == ':') {
      // The increment steps over the colon, so the token starts at the prefix itself.
      const std::size_t end = word_end(++p);
      FTokens.push_back({std::int32_t(p), std::int32_t(end)});
      p = end;
    } else {
      // The placeholder keeps the command at index 1 for lines without a prefix: "PING :server"
      // gives the spans -1..-1, 0..4 and 6..12.
      FTokens.push_back({-1, -1});
    }
  }
  while (p < n) {
    while (p < n && FText[p] == ' ') ++p;
    if (p >= n) break;
    std::size_t end;
    if (FText[p] == '\x01') {
      // The closing byte 1 belongs to the token; without one the token runs to the end of the
      // text.
      const std::size_t close = FText.find('\x01', p + 1);
      end = close == std::string::npos ? n : close + 1;
    } else if (FSyntax == TTokenSyntax::tsResponse && FText[p] == ':') {
      // A colon as the very last character adds no token.
      if (p + 1 < n) FTokens.push_back({std::int32_t(p + 1), std::int32_t(n)});
      break;
    } else {
      end = word_end(p);
    }
    FTokens.push_back({std::int32_t(p), std::int32_t(end)});
    // The token began at a non-space, so `end` lies past `p` and the loop moves on each time.
    p = end;
  }
}

std::string TIrcToken::Tokens(std::int32_t i) const {
  if (i < 0 || i >= Count() || FTokens[std::size_t(i)].Start < 0) return {};
  const TSpan t = FTokens[std::size_t(i)];
  // The limit applies on reading only; the span keeps its full length.
  return FText.substr(std::size_t(t.Start), std::min(std::size_t(t.End - t.Start), kMaxToken));
}

std::string TIrcToken::From(std::int32_t i) const {
  std::string out;
  for (std::int32_t k = i; k < Count(); ++k) {
    // Runs of spaces between tokens and the colon before the last one are not restored.
    if (k > i) out += ' ';
    out += Tokens(k);
  }
  return out;
}

// ---- Handlers -------------------------------------------------------------------------------------------

void TIrcResponseHandlers::AddHandler(const std::string& command, THandler handler) {
  FHandlers[upper(command)].push_back(std::move(handler));
}

void TIrcResponseHandlers::DeleteHandler(const std::string& command) {
  const auto it = FHandlers.find(upper(command));
  if (it == FHandlers.end()) return;
  it->second.pop_back();
  // An emptied chain is removed at once, so a chain found in the map has at least one handler and
  // pop_back is valid.
  if (it->second.empty()) FHandlers.erase(it);
}

void TIrcResponseHandlers::Handle(TSlyIrc& irc, const TIrcToken& tokens) const {
  // The prefix always takes index 0, present or not, so the command is token 1.
  const std::string command = upper(tokens.Tokens(1));
  const auto it = FHandlers.find(command);
  if (it == FHandlers.end()) return;
  const std::vector<THandler> chain = it->second;  // a handler may change the list
  bool brk = false;
  for (auto h = chain.rbegin(); h != chain.rend() && !brk; ++h) (*h)(irc, command, brk, tokens);
}

// ---- The component --------------------------------------------------------------------------------------

std::string UserModeCommand(TUserModes wanted, TUserModes actual) {
  std::string out;
  auto letters = [](TUserModes set) {
    std::string s;
    for (int i = 0; i < 4; ++i)
      if (set & (1u << i)) s += ModeChars[i];
    return s;
  };
  // With wanted i and w (9) and actual i and o (3), the set to drop is 2 and the set to add is 8,
  // which gives "-o+w".
  if (const TUserModes drop = TUserModes(actual & ~wanted)) out += "-" + letters(drop);
  if (const TUserModes add = TUserModes(wanted & ~actual)) out += "+" + letters(add);
  return out;
}

TSlyIrc::TSlyIrc() {
  FWSocket.OnDnsLookupDone = [this](int e) { DnsLookupDone(e); };
  FWSocket.OnSessionConnected = [this](int e) { SessionConnected(e); };
  FWSocket.OnSessionClosed = [this](int e) { SessionClosed(e); };
  FWSocket.OnDataAvailable = [this](int e) { DataAvailable(e); };
  AddHandlers();
}

TSlyIrc::~TSlyIrc() {
  // Reset changes the state, and the owner must not be called back with an object that is being
  // destroyed.
  OnBeforeStateChange = OnAfterStateChange = nullptr;
  Reset();
}

void TSlyIrc::SetState(TSlyIrcState s) {
  // Setting the current state again notifies nobody.
  if (s == FState) return;
  if (OnBeforeStateChange) OnBeforeStateChange(*this);
  FState = s;
  if (OnAfterStateChange) OnAfterStateChange(*this);
}

void TSlyIrc::Connect() {
  if (FState != isNotConnected) return;
  FActualHost = FHost;
  FActualNick = FNick;
  // SetNick skips a nick equal to the last one requested; a value left from an earlier connection
  // could keep NICK from being sent.
  FChangeNickTo.clear();
  SetState(isResolvingHost);
  FWSocket.DnsLookup(FHost);
}

void TSlyIrc::Close() {
  if (FState == isReady) {
    // QUIT has to go out before the state changes, since Send writes nothing in isDisconnecting.
    // The socket is left open here and the state moves on when the session closes.
    Send("QUIT");
    SetState(isDisconnecting);
  } else {
    SetState(isDisconnecting);
    FWSocket.Close();
  }
}

void TSlyIrc::Quit(const std::string& reason) { Send("QUIT :" + reason); }

void TSlyIrc::Send(const std::string& command) {
  // OnSend hears of every command, even one the state keeps off the socket.
  if (OnSend) OnSend(*this, command);
  if (Registered()) FWSocket.SendStr(command + "\r\n");
}

void TSlyIrc::Reset() {
  SetState(isAborting);
  FWSocket.Abort();
}

void TSlyIrc::Poll() { FWSocket.Poll(); }

void TSlyIrc::SetNick(const std::string& nick) {
  if (nick.empty()) return;
  if (!Registered()) {
    FNick = nick;
    return;
  }
  // FActualNick changes only when the server confirms; until then this remembers the request, so
  // the same nick is not sent twice in a row.
  if (nick != FChangeNickTo) {
    Send("NICK " + nick);
    FChangeNickTo = nick;
  }
}

void TSlyIrc::SetUserModes(TUserModes modes) {
  if (!Registered()) {
    // Kept for the 001 handler. Once registered, a call only asks the server and leaves this
    // stored wish as it is.
    FUserModes = modes;
    return;
  }
  const std::string command = UserModeCommand(modes, FActualUserModes);
  if (!command.empty()) Send("MODE " + FActualNick + " " + command);
}

void TSlyIrc::DnsLookupDone(int error) {
  if (error) {
    Reset();
    return;
  }
  SetState(isConnecting);
  FWSocket.SetPort(FPort);
  FWSocket.Connect();
}

void TSlyIrc::SessionConnected(int error) {
  if (error) {
    Reset();
    return;
  }
  SetState(isConnected);
  // Must come before the sends below: in isConnected, Send would write nothing and SetNick would
  // only store the nick.
  SetState(isRegistering);
  // IRC expects the password before NICK and USER.
  if (!FPassword.empty()) Send("PASS " + FPassword);
  SetNick(FNick);
  static thread_local std::minstd_rand rng{std::random_device{}()};
  const unsigned computer = std::uniform_int_distribution<unsigned>(0, 84758693)(rng);
  Send("USER " + FUsername + " AComputer" + std::to_string(computer) + " " + FHost + " :" + FRealName);
}

void TSlyIrc::SessionClosed(int error) {
  if (error)
    Reset();
  else
    SetState(isNotConnected);
}

void TSlyIrc::DataAvailable(int error) {
  if (error) {
    Reset();
    return;
  }
  std::string line;
  if (!FWSocket.ReceiveLine(line)) return;
  // Removes "\r\n" or a lone "\n"; the minimum below keeps an empty line from underflowing.
  const std::size_t cut = line.size() >= 2 && line[line.size() - 2] == '\r' ? 2 : 1;
  line.resize(line.size() - std::min(cut, line.size()));
  Receive(line);
  bool suppress = false;
  ProcessResponse(line, suppress);
}

void TSlyIrc::Receive(const std::string& line) {
  if (OnReceive) OnReceive(*this, line);
}

void TSlyIrc::ProcessResponse(const std::string& line, bool& suppress) {
  FTokens.SetSyntax(TTokenSyntax::tsResponse);
  FTokens.SetTokenString(line);
  // Handlers run before Response, so on a 001 reply the owner's OnResponse already sees isReady
  // and the granted nick.
  FHandlers.Handle(*this, FTokens);
  suppress = false;
  Response(FTokens, suppress);
}

void TSlyIrc::Response(const TIrcToken& tokens, bool& suppress) {
  if (OnResponse) OnResponse(*this, tokens, suppress);
}

void TSlyIrc::AddHandlers() {
  FHandlers.AddHandler("PING", [](TSlyIrc& irc, const std::string&, bool&, const TIrcToken& t) {
    irc.Send("PONG " + t.Tokens(2));
  });
  FHandlers.AddHandler("NICK", [](TSlyIrc& irc, const std::string&, bool&, const TIrcToken& t) {
    const std::string from = t.Tokens(0);
    // The prefix is cut at "!", and without one the whole prefix is compared; nick changes of
    // other users are ignored.
    if (same_text_ignoring_case(from.substr(0, from.find('!')), irc.FActualNick)) irc.FActualNick = t.Tokens(2);
  });
  FHandlers.AddHandler("001", [](TSlyIrc& irc, const std::string&, bool&, const TIrcToken& t) {
    irc.FActualHost = t.Tokens(0);
    // The nick the server granted; it must be stored before the MODE command below names it.
    irc.FActualNick = t.Tokens(2);
    irc.SetState(isReady);
    // A new session is taken to have no modes, so all wished ones are added: i and s (5) give
    // "+is".
    if (irc.FUserModes) irc.Send("MODE " + irc.FActualNick + " " + UserModeCommand(irc.FUserModes, 0));
  });
  FHandlers.AddHandler("433", [](TSlyIrc& irc, const std::string&, bool&, const TIrcToken&) {
    if (irc.FState != isRegistering) return;
    // The first refusal finds the requested nick equal to FNick and tries the alternative. A
    // refusal of that one finds them different and quits.
    if (irc.FChangeNickTo != irc.FNick)
      irc.Quit("Nick conflict");
    else
      irc.SetNick(irc.FAltNick);
  });
  FHandlers.AddHandler("MODE", [](TSlyIrc& irc, const std::string&, bool&, const TIrcToken& t) {
    // MODE replies for channels name the channel here and are skipped.
    if (t.Tokens(2) != irc.FActualNick) return;
    bool adding = true;
    for (const char c : t.Tokens(3)) {
      // A sign holds until the next one: "+i-w" sets bit 1 and clears bit 8. Letters outside
      // ModeChars are passed over.
      if (c == '+' || c == '-') {
        adding = c == '+';
        continue;
      }
      const char* at = std::find(std::begin(ModeChars), std::end(ModeChars), c);
      if (at == std::end(ModeChars)) continue;
      const TUserModes bit = TUserModes(1u << (at - ModeChars));
      irc.FActualUserModes = adding ? TUserModes(irc.FActualUserModes | bit) : TUserModes(irc.FActualUserModes & ~bit);
    }
    // Called once per reply, after all letters, even if no bit changed.
    if (irc.OnUserModeChanged) irc.OnUserModeChanged(irc);
  });
}

}  // namespace net
