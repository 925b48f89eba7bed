#include "frontend/mainwnd.h"

#include "foundation/global.h"
#include "foundation/globaldec.h"
#include "foundation/pdebug.h"
#include "foundation/pglobal.h"
#include "frontend/dxcontrols.h"
#include "frontend/scampaign.h"
#include "frontend/sseq.h"
#include "frontend/slua.h"
#include "frontend/waitfor.h"
#include "media/psndsys.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "render/ogl.h"
#include "render/panx_desktop.h"

#include <deque>
#include <string>

namespace frontend {

std::unique_ptr<foundation::THiRes_Timer> FPSTimer;
TScreenRect g_rcViewport;
TScreenRect g_rcScreen;

namespace {

struct PostedMessage {
  std::uint32_t message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
};
std::deque<PostedMessage> g_posted;
bool g_first_frame = true;

// The render window with its context (CreateOGLWindow); false, with the
// renderer freed and the reason shown, when either cannot be made.
bool CreateOGLWindow() {
  using namespace foundation;
  std::uint32_t style = render::WS_VISIBLE;
  if (WindowFullScreen) style |= render::WS_EX_TOPMOST | render::WS_POPUP;
  else if (!WindowBorder) style |= render::WS_POPUP;
  render::TPixelFormatDescriptor pfd;
  render::SetPFD(37, 32, 16, pfd, 0);
  TWindowHandle handle = 0;
  if (!render::OGL->CreateWindow(0, 0, ScrWidth, ScrHeight, style, AppTitle, handle, &pfd, KQ_MultiSample)) {
    platform::show_message("Error", "The game window with an OpenGL context could not be created.",
                           platform::MessageIcon::Error);
    return false;
  }
  try {
    render::OGL->Init(handle, pfd, KQ_MultiSample, ScrWidth, ScrHeight);
  } catch (const render::EOpenGLError& ex) {
    platform::show_message("Error", ex.what(), platform::MessageIcon::Error);
    render::OGL->KillWindow(handle);
    return false;
  }
  HlavniOknoHW = handle;
  return true;
}

}  // namespace

bool PostWindowMessage(foundation::TWindowHandle window, std::uint32_t message, std::uintptr_t wparam,
                       std::intptr_t lparam) {
  if (window == 0 || window != foundation::HlavniOknoHW) return false;
  g_posted.push_back({message, wparam, lparam});
  return true;
}

bool TakePostedMessage(std::uint32_t& message, std::uintptr_t& wparam, std::intptr_t& lparam) {
  if (g_posted.empty()) return false;
  message = g_posted.front().message;
  wparam = g_posted.front().wparam;
  lparam = g_posted.front().lparam;
  g_posted.pop_front();
  return true;
}

bool GetCursorScreenPos(std::int32_t& x, std::int32_t& y) {
  x = y = 0;
  if (!render::OGL) return false;
  int cx = 0, cy = 0;
  if (!platform::window_mouse_position(platform::window_from_id(render::OGL->WNDHandle()), cx, cy)) return false;
  x = cx;
  y = cy;
  return true;
}

// The window sits at the screen's origin: screen and client positions agree.
bool ScreenToClient(foundation::TWindowHandle window, std::int32_t&, std::int32_t&) {
  return window != 0 && window == foundation::HlavniOknoHW;
}

bool GetPrimaryScreenSize(std::int32_t& width, std::int32_t& height) {
  if (!platform::has_display()) return false;
  int w = 0, h = 0;
  if (!platform::primary_screen_size(w, h)) return false;
  width = w;
  height = h;
  return true;
}

void ShowSystemCursor(bool show) { platform::show_system_cursor(show); }

void InitDirectDraw() {
  using namespace foundation;
  if (platform::has_display()) {
    render::CreateOpenGL(0.1, 40000, 45);
    if (CreateOGLWindow()) {
      DebugLog(LOG_DX, "InitDirectDraw: window " + std::to_string(ScrWidth) + "x" + std::to_string(ScrHeight));
      render::OGL->SetVSync(!EnableNOVSYNC);
      platform::gl::ClearColor(0, 0, 0, 1);
      render::OGL->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      render::OGL->EndFrame();
      g_first_frame = true;
    } else {
      // No drawing is possible: the client goes on windowless and ends.
      render::FreeOpenGL();
      DebugLog(LOG_DX, "InitDirectDraw: no OpenGL window");
    }
  }
  if (HlavniOknoHW == 0)
    DebugLog(LOG_DX, "InitDirectDraw: no display, desktop form " + std::to_string(ScrWidth) + "x" +
                         std::to_string(ScrHeight) + " only");
  if (InitDXSurfaces() != 0) return;
  if (!Desktop) {
    Desktop = DXCreate<TDXDesktop>(ScrHeight, ScrWidth);
    Desktop->Show();
  }
  InitMouses();
}

std::int32_t InitDXSurfaces() {
  using namespace foundation;
  DebugLog(LOG_DX, "(Re)initializing primary & back surfaces.");
  const std::string dims = std::to_string(ScrWidth) + "x" + std::to_string(ScrHeight);
  // The window sits at the screen's origin and its client area is the
  // drawing area: both rectangles are the same in a window and full screen.
  DebugLog(LOG_DX, std::string(WindowFullScreen ? "Running in FullScreen mode. ReqScrDim:"
                                                : "Running in window. ReqScrDim:") +
                       dims);
  g_rcViewport = {0, 0, ScrWidth, ScrHeight};
  g_rcScreen = g_rcViewport;
  PixForm565 = true;
  return 0;
}

void InitMouses() {}

bool UIDrawTick() {
  render::TOGL* ogl = render::OGL;
  if (!ogl || !ogl->IsCreated() || foundation::HlavniOknoHW == 0) return false;
  namespace gl = platform::gl;
  if (render::PANX_Restart_Check()) {
    // A restart asked for during the last frame: the interface is rebuilt
    // between two frames, never inside a Lua call.
    if (LUAScript) LUAScript->ToLua("FROMKQ_PANX_RESTART();");
    render::PANXStart(foundation::ScrWidth, foundation::ScrHeight, foundation::JapMode);
  }
  if (g_first_frame) {
    g_first_frame = false;
    ogl->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    ogl->QuadBegin2D(0, 0);
  }
  ogl->BeginFrame(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ogl->QuadBegin2D(0, 0);
  gl::Enable(GL_BLEND);
  render::MainShaderUse();
  const double frame_time = FPSTimer ? double(FPSTimer->FrameTime()) : 0.0;
  if (render::PANXDesktop) render::PANXDesktop->Draw();
  render::ActiveHintTimer(frame_time);
  if (LUAScript) LUAScript->Tick(frame_time);
  SeqTick();
  CampaignCheck();
  render::DefaultShaderUse();
  gl::Disable(GL_BLEND);
  ogl->EndFrame();
  return true;
}

void Uklid(bool normal_exit) {
  if (!normal_exit) return;
  foundation::DebugLog(foundation::LOG_DX, "Desktop.Hide");
  if (Desktop) Desktop->Hide();
  if (media::Sound) media::Sound->SetSfxEnabled(false);
}

void MainWndInit() {
  foundation::UIDrawTickProc = &UIDrawTick;
  FPSTimer = std::make_unique<foundation::THiRes_Timer>();
}

void MainWndDone() {
  if (foundation::UIDrawTickProc == &UIDrawTick) foundation::UIDrawTickProc = nullptr;
  g_posted.clear();
  ConnLostForm.reset();
  if (Desktop) Desktop->Free();
  FPSTimer.reset();
}

}  // namespace frontend
