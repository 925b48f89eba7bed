#include "media/ogl_video.h"

#include "foundation/pdebug.h"
#include "foundation/sfilehandler.h"

#include <algorithm>
#include <istream>

namespace media {

bool ASCII_DOUBLE = false;
TOGL_Video_Manager OGL_Video_Manager;
void (*VideoToLua)(const std::string& text) = nullptr;

namespace {

std::string lower_extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('\\');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string e = name.substr(dot);
  for (char& c : e)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return e;
}

}  // namespace

TOGL_Video::TOGL_Video(std::int32_t type, std::string file_name, bool loop)
    : FType(type), FFilename(std::move(file_name)), FLoop(loop) {
  FDouble = type == vtASCII && ASCII_DOUBLE;
}

void TOGL_Video::Play(const std::string& callback) {
  FCallback = callback;
  FPlaying = true;
  if (!FReady) {
    foundation::DebugLog(foundation::LOG_DX, "Video: no decoder for " + FFilename);
    Stop();
  }
}

void TOGL_Video::Pause() {
  if (FPlaying) FPaused = true;
}

void TOGL_Video::Resume() { FPaused = false; }

void TOGL_Video::Stop() {
  if (!FPlaying) return;
  FPlaying = false;
  FPaused = false;
  if (!FCallback.empty() && VideoToLua) VideoToLua(FCallback);
}

bool TOGL_Video::LoadSubtitles(const std::string& file_name) {
  FSubtitles.clear();
  foundation::TKQStream s = foundation::KQ_FileLoader(file_name, false);
  if (!s) return false;
  std::string line;
  while (std::getline(*s, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    FSubtitles.push_back(line);
  }
  return true;
}

TOGL_Video* TOGL_Video_Manager::AddVideo(std::int32_t type, const std::string& file_name, bool loop) {
  std::string name = file_name;
  std::replace(name.begin(), name.end(), '/', '\\');
  const std::string ext = lower_extension(name);
  if (ext == ".avi") type = vtAVI;
  else if (ext == ".ogv") type = vtTheora;
  else if (ext == ".rlx") type = vtRilx;
  else if (ext == ".frm") type = vtASCII;
  if (type < vtIntro || type > vtASCII) return nullptr;
  auto v = std::make_unique<TOGL_Video>(type, name, loop);
  auto free_slot = std::find(FList.begin(), FList.end(), nullptr);
  if (free_slot == FList.end()) free_slot = FList.insert(FList.end(), nullptr);
  v->ID = std::int32_t(free_slot - FList.begin());
  *free_slot = std::move(v);
  return free_slot->get();
}

void TOGL_Video_Manager::StopVideo(std::int32_t id, bool free) {
  if (id < 0 || std::size_t(id) >= FList.size() || !FList[std::size_t(id)]) return;
  std::unique_ptr<TOGL_Video> v;
  if (free) v = std::move(FList[std::size_t(id)]);
  (free ? v.get() : FList[std::size_t(id)].get())->Stop();
}

TOGL_Video* TOGL_Video_Manager::Video(std::int32_t id) const {
  return id >= 0 && std::size_t(id) < FList.size() ? FList[std::size_t(id)].get() : nullptr;
}

void TOGL_Video_Manager::Clear() { FList.clear(); }

std::size_t TOGL_Video_Manager::Count() const {
  return std::size_t(std::count_if(FList.begin(), FList.end(), [](const auto& v) { return v != nullptr; }));
}

// No player opens a file yet (see TOGL_Video::Ready), so there are no frames.
std::int32_t ExportASCIIFrames(const TOGL_Video&, const std::string&, bool) { return 0; }

}  // namespace media
