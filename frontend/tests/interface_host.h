// The host of the interface scripts as the tests of the game's Lua API run
// it: the Lua host with the game's names and PANX on an 800 x 600 desktop.
#pragma once

#include <string>
#include <vector>

#include "foundation/serrorhelper.h"
#include "frontend/kqlua_hooks.h"
#include "frontend/slua.h"
#include "render/panx_desktop.h"

namespace zarn_testing {

namespace detail {
inline std::vector<std::string>* host_reports = nullptr;
}  // namespace detail

// Starts the host; error reports go to `reports` as "<type>: <text>" and Lua
// errors as "Lua: <text>" until stop_interface_host.
inline void start_interface_host(std::vector<std::string>& reports) {
  detail::host_reports = &reports;
  foundation::SetSErrorCallback(
      [](const std::string& t, const std::string& m) { detail::host_reports->push_back(t + ": " + m); });
  frontend::SLuaInit();
  frontend::LUA_CustomRegister = &frontend::KQLUA_Register;
  render::PANXStart(800, 600, false);
  frontend::LUAScript->ErrorCallback = [](const std::string& e) { detail::host_reports->push_back("Lua: " + e); };
}

inline void stop_interface_host() {
  render::PANXClose();
  frontend::LUA_CustomRegister = nullptr;
  frontend::SLuaDone();
  foundation::SetSErrorCallback(nullptr);
  detail::host_reports = nullptr;
}

}  // namespace zarn_testing
