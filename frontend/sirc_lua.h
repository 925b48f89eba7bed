// The chat lobby's Lua functions (module SIRC_Lua).
//
//   KQ_IRC_CREATE ()                  the interface wants the lobby
//   KQ_IRC_DESTROY ()                 it no longer does
//   KQ_IRC_BOXES (text 0, names 0, text 1, names 1)
//                                     the PANX elements of the chat's two
//                                     views: text boxes and custom list boxes
//   KQ_IRC_SENDTEXT (text, user)      the player says something (to a user
//                                     when given)
//
// The lobby itself (net/irc_lobby.h) sits above the front end: it reads
// the wish and the element ids here once a frame and installs the two
// hooks through which the calls reach it at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace frontend {

extern bool WantIRCThread;
// Text box 0, name list 0, text box 1, name list 1; -1 for none.
extern std::array<std::int32_t, 4> IRCBoxIds;

// Installed by the lobby: the views changed; the player said something
// (texts as UTF-8).
extern void (*IRCBoxesChanged)();
extern void (*IRCSendText)(const std::string& text, const std::string& user);

void SIRCLuaRegister();

}  // namespace frontend
