/*
 * Builds the lobby's colour codes and version text and keeps the captions and flashing flags of
 * the tab model. The version text is built once while the program's globals are set up and again
 * at each SetIRCVERSIONInfo call, so it carries a Steam id only when one was known at that moment.
 * The tab accessors share one range check.
 */
#include "net/irc_misc.h"

#include "net/steam.h"

#include <algorithm>
#include <cstdio>

namespace net {

std::string IRC_VERSION;
std::uint64_t (*IRCOwnSteamID)() = nullptr;

std::string GetIRCCC(std::int32_t colour) {
  const std::uint32_t c = std::uint32_t(colour);
  char buf[16];
  std::snprintf(buf, sizeof buf, "#C%02X%02X%02X", c & 255u, (c >> 8) & 255u, (c >> 16) & 255u);
  return buf;
}

std::uint64_t IRCOwnSteamIDNow() {
  if (IRCOwnSteamID) return IRCOwnSteamID();
  return IsSteamInitialized() ? std::uint64_t(Steam_GetSteamID()) : 0;
}

std::string CText(const std::string& text, std::int32_t colour) { return GetIRCCC(colour) + text; }

void SetIRCVERSIONInfo(const std::string&) {
  IRC_VERSION = std::string(IRC_NAME) + " v" + IRC_VER + ";";
  const std::uint64_t id = IRCOwnSteamIDNow();
  if (id == 0) return;
  char buf[24];
  // Two marks, 16 digits and the terminating zero take 19 of the 24 bytes; id 255 gives
  // "#00000000000000FF#".
  std::snprintf(buf, sizeof buf, "#%016llX#", static_cast<unsigned long long>(id));
  IRC_VERSION += buf;
}

namespace {
const bool g_version_built = (SetIRCVERSIONInfo("Not Set"), true);
}

void TFakeTabControl::SetCaptionCount(std::int32_t n) {
  // Tabs below n keep their caption and flag, a negative n empties both lists, and FActivePage is
  // left as it was, so it can lie past the end.
  FCaptions.resize(std::size_t(std::max(n, 0)));
  FFlashing.resize(std::size_t(std::max(n, 0)), false);
}

std::u16string TFakeTabControl::Caption(std::int32_t i) const {
  return i >= 0 && i < CaptionCount() ? FCaptions[std::size_t(i)] : std::u16string();
}

void TFakeTabControl::SetCaption(std::int32_t i, const std::u16string& caption) {
  if (i >= 0 && i < CaptionCount()) FCaptions[std::size_t(i)] = caption;
}

bool TFakeTabControl::TabFlashing(std::int32_t i) const {
  return i >= 0 && i < CaptionCount() && FFlashing[std::size_t(i)];
}

void TFakeTabControl::SetTabFlashing(std::int32_t i, bool flashing) {
  if (i >= 0 && i < CaptionCount()) FFlashing[std::size_t(i)] = flashing;
}

}  // namespace net
