// Small pieces of the IRC lobby (module SIRC_Misc): the channel tab model,
// the inline colour codes of lobby lines and the version text that the
// lobby gives in answer to CTCP VERSION.
//
// Colour codes.  A colour is a 32-bit Windows colour value (red in the low
// byte); its code is "#C" followed by its red, green and blue bytes as six
// upper-case hexadecimal digits, so 7236197 (0x6E6A65) gives "#C656A6E".
// The PANX text box takes these codes out of the line when it is shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace net {

// The lobby's colours.
inline constexpr std::int32_t kIrcDefault = 7236197;   // ordinary lines
inline constexpr std::int32_t kIrcOther = 7901862;     // others' chat text, emote names
inline constexpr std::int32_t kIrcServer = 5000268;    // server information, mode changes
inline constexpr std::int32_t kIrcNotice = 9933715;    // notices
inline constexpr std::int32_t kIrcTopic = 3779022;     // topics
inline constexpr std::int32_t kIrcUnknown = 12235433;  // lines the lobby does not understand
inline constexpr std::int32_t kIrcInfo = 10066329;     // help, time, address
inline constexpr std::int32_t kIrcError = 16711680;    // errors
inline constexpr std::int32_t kIrcPrivate = 16072426;  // private chat text
inline constexpr std::int32_t kIrcMine = 6973287;      // my own chat text
inline constexpr std::int32_t kIrcName = 1335451;      // the time-stamped names of chat lines

std::string GetIRCCC(std::int32_t colour);
std::string CText(const std::string& text, std::int32_t colour);

// The version text: "KQ IRC v3.0;" and, while the Steam bridge gives the
// player's id, "#" + the id as 16 hexadecimal digits + "#".
inline constexpr const char* IRC_NAME = "KQ IRC";
inline constexpr const char* IRC_VER = "3.0";
extern std::string IRC_VERSION;
// Builds IRC_VERSION again; the application name does not enter it.
void SetIRCVERSIONInfo(const std::string& application_name);

// The player's own 64-bit Steam id, 0 while the bridge is not running
// (IsSteamInitialized and Steam_GetSteamID of the binding).
std::uint64_t IRCOwnSteamIDNow();
// Set (tests): the id comes from here in place of the binding.
extern std::uint64_t (*IRCOwnSteamID)();

// The channel captions, the active tab and which tabs have unread lines.
class TFakeTabControl {
 public:
  void SetCaptionCount(std::int32_t n);
  std::int32_t CaptionCount() const { return std::int32_t(FCaptions.size()); }
  std::u16string Caption(std::int32_t i) const;
  void SetCaption(std::int32_t i, const std::u16string& caption);
  bool TabFlashing(std::int32_t i) const;
  void SetTabFlashing(std::int32_t i, bool flashing);
  std::int32_t ActivePage() const { return FActivePage; }
  void SetActivePage(std::int32_t page) { FActivePage = page; }

 private:
  std::vector<std::u16string> FCaptions;
  std::vector<bool> FFlashing;
  std::int32_t FActivePage = -1;
};

}  // namespace net
