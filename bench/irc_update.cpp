// The chat lobby's per-frame cost (UpdateIRCThread's work once the client
// exists): the component's socket poll and the channel store's refresh of
// the two text boxes and name lists, with 500 names in the lobby channel.
// Three frames: nothing new (the walk over the members for version
// queries), one new chat line, and a changed member list (a rebuild of the
// 501 list items of both lists).
#include "net/irc_lobby.h"
#include "render/font_system.h"
#include "render/panx_canvas.h"
#include "render/panx_customlist.h"
#include "render/panx_desktop.h"
#include "render/panx_edit.h"
#include "render/panx_kinds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class FixedFont : public render::TOGL_Font_Base {
 public:
  FixedFont() {
    FStepH = 16;
    FStepW = 8;
  }
  std::int32_t CharW(std::uint16_t) const override { return 8; }
  std::int32_t CharH(std::uint16_t) const override { return 16; }
  std::int32_t TextWidth(std::u16string_view text, std::uint16_t) override { return std::int32_t(text.size()) * 8; }
  std::int32_t TextIndex(std::u16string_view, std::int32_t, std::uint16_t) override { return 0; }
  std::int32_t DrawChar(std::uint16_t, float, float) override { return 8; }
  std::int32_t DrawText(std::u16string_view text, float, float) override { return TextWidth(text, 0); }
};

class NoLua : public render::TPANX_LuaHost {
 public:
  void ToLua(const std::string&) override {}
};

// A lobby client (not connected) in "#zarnfall" with 500 members, half of
// them players of this game, already asked for their versions.
class Lobby {
 public:
  Lobby() {
    render::PANXLua = &lua_;
    render::SetPANXCanvas(&canvas_);
    render::PANXStartHost = nullptr;
    render::PANXStart(800, 600, false);
    net::TIRCViews views;
    for (int i = 0; i < 2; ++i) {
      auto* box = dynamic_cast<render::TPANX_TextBox*>(render::PANX_Registry.CreateElement(render::TYPE_TEXTBOX, 0));
      box->FW = 400;
      box->FH = 300;
      box->FFont.Font = &font_;
      box->SetText(u"");
      views.TextBox[i] = box;
      views.Names[i] =
          dynamic_cast<render::TPANX_CustomListBox*>(render::PANX_Registry.CreateElement(render::TYPE_CUSTOMLISTBOX, 0));
    }
    client_ = std::make_unique<net::TIRCThread_2016>();
    client_->SetIRCParams("me", "_KQP_me", "", "Rmen");
    client_->Channels().SetViews(views);
    client_->Channels().SetCurrChannel(client_->Channels().AddChannel("irc.bench"));
    Line(":_KQP_me!u@h JOIN #zarnfall");
    if (net::CurrChanName != "#zarnfall") std::abort();  // the lobby channel is current
    Names(500);
    for (int i = 0; i < 600; ++i) client_->Update();  // every member asked once
    for (int i = 0; i < 100; ++i) Line(":_KQP_p1!u@h PRIVMSG #zarnfall :a line of chat " + std::to_string(i));
    client_->Update();
  }
  ~Lobby() {
    client_.reset();
    render::PANXClose();
    render::PANXLua = nullptr;
    render::SetPANXCanvas(nullptr);
  }
  void Line(const std::string& line) {
    bool suppress = false;
    client_->Irc().ProcessResponse(line, suppress);
  }
  // The member list as a server sends it: replies of 40 names (a line
  // stays within 512 bytes), then the end of the list.
  void Names(int count) {
    for (int first = 0; first < count; first += 40) {
      std::string names;
      for (int i = first; i < std::min(count, first + 40); ++i)
        names += (i % 7 == 0 ? " @" : " ") + std::string(i % 2 ? "_KQP_p" : "guest") + std::to_string(i);
      Line(":irc.bench 353 _KQP_me = #zarnfall :" + names.substr(1));
    }
    Line(":irc.bench 366 _KQP_me #zarnfall :End of NAMES list");
  }
  net::TIRCThread_2016& client() { return *client_; }

 private:
  NoLua lua_;
  render::TPANX_RecordingCanvas canvas_{600};
  FixedFont font_;
  std::unique_ptr<net::TIRCThread_2016> client_;
};

void BM_IrcFrameNothingNew(benchmark::State& state) {
  Lobby lobby;
  for (auto _ : state) lobby.client().Update();
  const net::TIRCChannel* c = lobby.client().Channels().CurrChannel();
  state.counters["members"] = double(c->FNames.size());
  state.counters["tagged"] = double(c->FNamesSteam.size());
}
BENCHMARK(BM_IrcFrameNothingNew);

void BM_IrcFrameOneChatLine(benchmark::State& state) {
  Lobby lobby;
  int n = 0;
  for (auto _ : state) {
    lobby.Line(":_KQP_p3!u@h PRIVMSG #zarnfall :hello there number " + std::to_string(++n));
    lobby.client().Update();
  }
  state.counters["box_lines"] = double(lobby.client().Channels().Views().TextBox[0]->GetLineCount());
}
BENCHMARK(BM_IrcFrameOneChatLine);

void BM_IrcFrameMembersChanged(benchmark::State& state) {
  Lobby lobby;
  int n = 0;
  for (auto _ : state) {
    lobby.Names(500 - (++n & 1));  // one member leaves or comes back
    lobby.client().Update();
  }
}
BENCHMARK(BM_IrcFrameMembersChanged);

}  // namespace
