/*
 * Tests the support code around the game core: reference counting, exception types, object
 * registries, string and path helpers, Lua table texts and processor usage. Several of these work
 * on state of the whole process, such as the game folder, the log switch and the tick source, so
 * the tests put it back when they are done. Registry dumps are checked through the log file, which
 * is closed before it is read. Lua texts are compared with exact forms and also run in a real
 * interpreter, which shows that they mean what was put in.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <ctime>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/exception.h"
#include "foundation/kte_utils.h"
#include "foundation/pdebug.h"
#include "foundation/referenceclass.h"
#include "foundation/sluastrhelper.h"
#include "foundation/stringstuff.h"
#include "foundation/text.h"
#include "foundation/sgettickcount64.h"
#include "foundation/u_exceptions.h"
#include "foundation/u_prmem.h"
#include "foundation/ucpuusage.h"
#include "platform/cpu.h"
#include "platform/fs.h"
#include "platform/process.h"
#include "testing/files.h"

namespace {

namespace fs = std::filesystem;
using namespace foundation;

// ---- Reference-counted bases ----------------------------------------------------

template <class Base>
class Counted : public Base {
 public:
  // The flag belongs to the caller, so it can still be read after the object has destroyed itself.
  explicit Counted(bool* destroyed) : destroyed_(destroyed) {}

 protected:
  // Being protected, it keeps test code from deleting the object directly; the way out is Free.
  ~Counted() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

// The two bases name their counters differently, so the caller passes a function that reads the
// count. A new object starts at 1, the creator's own reference, and goes 1, 2, 1 before the last
// Free destroys it. After that the pointer dangles, and only the flag is looked at.
template <class Base, class CountOf>
void CheckReferenceCounting(CountOf count_of) {
  bool destroyed = false;
  auto* obj = new Counted<Base>(&destroyed);
  EXPECT_EQ(count_of(*obj), 1);
  obj->AddReference();
  EXPECT_EQ(count_of(*obj), 2);
  obj->Free();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(count_of(*obj), 1);
  obj->Free();
  EXPECT_TRUE(destroyed);

  destroyed = false;
  obj = new Counted<Base>(&destroyed);
  obj->AddReference();
  obj->AddReference();
  // The count is 3 here; a forced Free destroys the object regardless of the references still
  // held.
  obj->Free(true);
  EXPECT_TRUE(destroyed);
}

TEST(ReferenceClass, LastFreeOrForcedFreeDestroys) {
  CheckReferenceCounting<TReferenceClass>([](const TReferenceClass& o) { return o.RefCount(); });
  CheckReferenceCounting<TKTE_ReferenceClass>([](const TKTE_ReferenceClass& o) { return o.Count(); });
}

// ---- Exceptions of the game core ---------------------------------------------------

TEST(CoreExceptions, CarryTheirMessageAndAreFoundationExceptions) {
  // Catches by the common base class, so a type that did not derive from Exception would escape
  // and fail the test.
  auto check = [](auto&& raise, const char* text) {
    try {
      raise();
      ADD_FAILURE();
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), text);
    }
  };
  check([] { throw ELayerException("layer"); }, "layer");
  check([] { throw EPicException("pic"); }, "pic");
  check([] { throw ERectException("rect"); }, "rect");
  check([] { throw EReadException("Unexpected identifier COLOUR in SIDES (at line 12)"); },
        "Unexpected identifier COLOUR in SIDES (at line 12)");
  EXPECT_THROW(throw EReadException("x"), EReadException);
  bool other = false;
  try {
    // The first handler would take this exception if the picture type derived from the layer type.
    // The flag shows that the two are siblings.
    throw EPicException("x");
  } catch (const ELayerException&) {
  } catch (const EPicException&) {
    other = true;
  }
  EXPECT_TRUE(other);
}

// ---- Object registries -----------------------------------------------------------

class ObjLogTest : public testing::Test {
 protected:
  // The game folder and the log switch are set before PDebugInit, so both are in force when
  // logging starts.
  void SetUp() override {
    saved_dir_ = platform::game_dir();
    platform::set_game_dir(dir_.string());
    UseLogsInFinal = true;
    PDebugInit({});
  }
  // PrmemLog may already have closed the log, so PDebugDone can run twice in one test. The game
  // folder is restored after the log is closed.
  void TearDown() override {
    PDebugDone();
    UseLogsInFinal = false;
    platform::set_game_dir(saved_dir_);
  }
  // Closes the log first, so that the file is complete when it is read. A test can therefore log
  // nothing more after this call. The file name is built from the computer name and the channel
  // name, as the log itself does.
  std::string PrmemLog() {
    PDebugDone();
    fs::path p = dir_ / "debug" / ("LOG_" + ComputerName() + "_" + std::string(LogChannelName(LOG_PRMEM)));
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  zarn_testing::TempFolder dir_{"zarn_objlog_"};
  std::string saved_dir_;
};

struct Pic {
  std::string Fname;
};

class TPicLog : public TObjLog {
 public:
  using TObjLog::TObjLog;

 protected:
  // The registry keeps untyped pointers, so the cast is valid only as long as nothing but Pic
  // objects is registered here. The first Fname is the name of the registry, the second that of
  // the picture.
  void dump_item(const void* obj) override {
    DebugLog(LOG_PRMEM, Fname + ": " + static_cast<const Pic*>(obj)->Fname);
  }
};

TEST_F(ObjLogTest, DumpListsLiveObjectsInRegistrationOrder) {
  Pic a{"a.pic"}, b{"b.pic"}, c{"c.pic"};
  TPicLog pics("TRegPic", 0);
  pics.reg(&a);
  pics.reg(&b);
  pics.reg(&c);
  pics.unreg(&b);
  pics.unreg(&b);  // absent: nothing happens
  TObjLog layers("layer", 0);
  // The same object may be in two registries at once; each keeps its own list.
  layers.reg(&a);
  EXPECT_EQ(pics.Items().size(), 2u);
  EXPECT_EQ(layers.Typ(), 0);
  pics.dump();
  layers.dump();
  // The base class cannot know the type of its items and writes a fixed phrase for each, whose
  // spelling is part of the expected text.
  EXPECT_EQ(PrmemLog(),
            "start of TRegPic\r\nTRegPic: a.pic\r\nTRegPic: c.pic\r\nend of TRegPic\r\n"
            "start of layer\r\nlayer unknow object\r\nend of layer\r\n\r\n");
}

TEST_F(ObjLogTest, RegisteringTwiceFailsTheConsistencyCheck) {
  Pic a{"a"};
  TObjLog log("TPicSet", 0);
  log.reg(&a);
  try {
    log.reg(&a);
    ADD_FAILURE();
  } catch (const Exception& e) {
    // The message names the unit in which the check failed. The refused call must leave the first
    // entry in place, so the list still holds one item.
    EXPECT_NE(std::string(e.what()).find("U_prmem"), std::string::npos) << e.what();
  }
  EXPECT_EQ(log.Items().size(), 1u);
}

// ---- Text helpers --------------------------------------------------------------------

TEST(StringStuff, SplitStringCutsAtTheFirstSeparator) {
  struct Case {
    const char* sep;
    const char* input;
    const char* first;
    const char* rest;
  };
  const Case cases[] = {
      {";", "abc", "abc", ""},      {";", "a;b;c", "a", "b;c"}, {";", ";x", "", "x"},
      {";", "x;", "x", ""},         {";", "", "", ""},          {"", "a;b", "a;b", ""},
      {"=", "key=val=ue", "key", "val=ue"},
  };
  for (const Case& c : cases) {
    // Starts with text in both results, so that a branch that forgets to clear one of them is
    // noticed. Without a separator in the input, or with an empty separator, everything goes to
    // the first part and the rest becomes empty.
    std::string first = "old", rest = "old";
    SplitString(c.sep, c.input, first, rest);
    EXPECT_EQ(first, c.first) << c.input;
    EXPECT_EQ(rest, c.rest) << c.input;
  }
  std::string s = "one;two", first;
  SplitString(";", s, first, s);  // the rest may replace the input
  EXPECT_EQ(first, "one");
  EXPECT_EQ(s, "two");
}

TEST(StringStuff, SplitIntoListKeepsInnerEmptyPiecesOnly) {
  using L = std::vector<std::string>;
  struct Case {
    const char* input;
    L pieces;
  };
  // A separator ends a piece, so a trailing one adds nothing: a;b; has two pieces and a lone ; has
  // one empty piece. An empty input has none.
  const Case cases[] = {
      {"a;;b", {"a", "", "b"}}, {"a;b;", {"a", "b"}}, {"", {}}, {";", {""}}, {"OK:1;2", {"OK:1", "2"}},
  };
  for (const Case& c : cases) {
    // The old entry must be gone afterwards: the list is replaced, not extended.
    L list = {"stale"};
    SplitStringIntoStringList(c.input, list);
    EXPECT_EQ(list, c.pieces) << c.input;
  }
  // This overload creates the list when the pointer is still null.
  std::unique_ptr<L> made;
  SplitStringIntoStringList("x;y", made);
  ASSERT_TRUE(made);
  EXPECT_EQ(*made, (L{"x", "y"}));
}

TEST(StringStuff, WideBuffersCarryTheirSizeAndCopyTheTerminator) {
  char16_t* w = WStrAlloc(10);
  std::uint32_t header;
  // The four bytes before the returned pointer hold the size of the whole block in bytes, header
  // included: 10 * 2 + 4 = 24. WStrDispose must therefore get the pointer that WStrAlloc returned,
  // not one moved along the text.
  std::memcpy(&header, reinterpret_cast<const unsigned char*>(w) - 4, 4);
  EXPECT_EQ(header, 10u * 2 + 4);
  EXPECT_EQ(WStrLen(w), 0u);
  // The count is in characters and includes the terminator: five letters and one zero. With 5 the
  // end of the string would depend on what the buffer held before.
  WStrMove(w, u"hello", 6);
  EXPECT_EQ(WStrLen(w), 5u);
  EXPECT_EQ(WStrEnd(w), w + 5);
  WStrDispose(w);
  WStrDispose(nullptr);

  char16_t* dest = nullptr;
  // The result counts the terminator, so four letters give 5 and an empty text gives 1. That
  // leaves 0 to mean that the source was null and dest is null as well. Since an earlier copy in
  // dest is freed, dest must be null or hold such a copy before the call.
  EXPECT_EQ(AllocatePWideChar(u"\u0161ach", dest), 5u);
  EXPECT_EQ(WCToWS(dest), u"\u0161ach");
  EXPECT_EQ(AllocatePWideChar(u"", dest), 1u);  // frees the old copy
  EXPECT_EQ(WCToWS(dest), u"");
  EXPECT_EQ(AllocatePWideChar(nullptr, dest), 0u);
  EXPECT_EQ(dest, nullptr);
  AllocatePWideChar(u"x", dest);
  FreePWideChar(dest);
  EXPECT_EQ(dest, nullptr);
  EXPECT_EQ(WCToWS(nullptr), u"");

  char* a = nullptr;
  EXPECT_EQ(AllocatePAnsiChar("GL_ARB_texture", a), 15u);
  EXPECT_STREQ(a, "GL_ARB_texture");
  EXPECT_EQ(AllocatePAnsiChar(nullptr, a), 0u);
  EXPECT_EQ(a, nullptr);
  AllocatePAnsiChar("y", a);
  FreePAnsiChar(a);
  EXPECT_EQ(a, nullptr);
}

// ---- Lua table texts -----------------------------------------------------------------

TEST(LuaTableText, BuildersWriteTheExactForms) {
  std::string s;
  // With false, the text goes in unquoted and the s with caron becomes the single byte 9A. With
  // true, it becomes a Lua string literal in UTF-8, where the same letter takes the two bytes C5
  // A1.
  LUASTR_Add(s, "NAME", u"Jan \u0161", false);
  LUASTR_Add(s, "SAFE", u"Jan \u0161", true);
  LUASTR_Add(s, "N", std::int32_t(-42));
  LUASTR_Add(s, "BIG", std::int64_t(1) << 40);
  LUASTR_Add(s, "ON", true);
  LUASTR_Add(s, "OFF", false);
  // Entries end in a comma, which Lua allows before a closing brace, so they can be appended
  // without knowing which one is last.
  LUASTR_TABLE_ADD(s, "SUB", "a=1,");
  EXPECT_EQ(s, "NAME=Jan \x9a,SAFE=[[Jan \xc5\xa1]],N=-42,BIG=1099511627776,ON=true,OFF=false,SUB={a=1,},");

  std::string arr = "old";
  // Index 0 starts a new array and drops what the string held; a higher index appends. Lua counts
  // from 1, so the index is written one higher.
  LUASTR_ARRAY_ADD(arr, 0, "5");
  LUASTR_ARRAY_ADD(arr, 1, "x");
  EXPECT_EQ(arr, "[1]=5,[2]=x,");
  std::string keep = "k=1,";
  LUASTR_ARRAY_ADD(keep, 3, "7");
  EXPECT_EQ(keep, "k=1,[4]=7,");

  EXPECT_EQ(LUASTR_BOOLTOSTR(true), "true");
  EXPECT_EQ(LUASTR_BOOLTOSTR(false), "false");
  const std::int32_t ints[] = {3, -1, 2147483647};
  EXPECT_EQ(LUASTR_INTARRAY(ints), "{[1]=3,[2]=-1,[3]=2147483647,}");
  const std::uint8_t bytes[] = {0, 255};
  EXPECT_EQ(LUASTR_BYTEARRAY(bytes), "{[1]=0,[2]=255,}");
  EXPECT_EQ(LUASTR_INTARRAY({}), "{}");
}

TEST(LuaTableText, LongStringsChooseALevelTheTextCannotClose) {
  struct Case {
    const char* text;
    const char* literal;
  };
  // Lua skips a line break directly after the opening bracket, so a leading one is doubled. It
  // also normalizes CR inside long strings, so a text with CR is written in ordinary quotes with
  // three-digit escapes.
  const Case cases[] = {
      {"plain", "[[plain]]"},
      {"a[[b]]c", "[=[a[[b]]c]=]"},
      {"a[[b", "[=[a[[b]=]"},
      {"ends]", "[=[ends]]=]"},
      {"]", "[=[]]=]"},
      {"x]=]y]", "[==[x]=]y]]==]"},
      {"x]=", "[[x]=]]"},
      {"a]]]", "[=[a]]]]=]"},
      {"\nfirst", "[[\n\nfirst]]"},
      {"cr\rlf\r\n\"q\"\\", "\"cr\\013lf\\013\\010\\\"q\\\"\\\\\""},
  };
  for (const Case& c : cases) EXPECT_EQ(LuaLongString(c.text), c.literal) << c.text;
}

// Loads "return {S}" into a real Lua 5.1 and reads field `key` as a string.
std::string LuaField(const std::string& table_body, const char* key, bool& ok) {
  lua_State* L = luaL_newstate();
  std::string chunk = "return {" + table_body + "}";
  // Both calls return 0 on success. The table the chunk returns is then on top of the stack; on
  // failure the error message is there instead.
  ok = luaL_loadbuffer(L, chunk.data(), chunk.size(), "table") == 0 && lua_pcall(L, 0, 1, 0) == 0;
  std::string value;
  if (ok) {
    lua_getfield(L, -1, key);
    std::size_t n = 0;
    // The pointer belongs to the Lua state, so the bytes are copied out before lua_close. It is
    // null if the field is neither a string nor a number, while a number is converted, so the
    // field holding 1 can be read this way too.
    const char* p = lua_tolstring(L, -1, &n);
    if (p) value.assign(p, n);
    else ok = false;
  } else {
    ADD_FAILURE() << chunk << ": " << lua_tostring(L, -1);
  }
  lua_close(L);
  return value;
}

TEST(LuaTableText, EveryTextGivesValidLua) {
  const std::u16string texts[] = {
      u"",          u"]",         u"]]",        u"a]",         u"a]=",       u"a]==",       u"]=]",
      u"]==]]=]",   u"[[",        u"[=[",       u"[",          u"x[[y]]z",   u"\"quoted\"", u"line\nbreak",
      u"back\\slash", u"]=]=]=]", u"]=========]", u"\u017elu\u0165ou\u010dk\u00fd k\u016f\u0148]",
      u"\nleading",   u"\n\r",       u"a\r\nb\rc\n", u"C:\\dir\\", u"{x=os.exit()}", u"it's \"q\" \u0001]",
  };
  for (const std::u16string& t : texts) {
    std::string s;
    LUASTR_Add(s, "v", t, true);
    // A literal that closed too early or too late would damage what follows it, so the second
    // field shows that it ended in the right place.
    LUASTR_Add(s, "after", std::int32_t(1));
    bool ok = false;
    std::string got = LuaField(s, "v", ok);
    ASSERT_TRUE(ok) << s;
    EXPECT_EQ(got, utf16_to_utf8(t)) << s;
    EXPECT_EQ(LuaField(s, "after", ok), "1");
  }

  std::string rows;
  std::string row;
  LUASTR_Add(row, "NAME", u"x]", true);
  // LUASTR_ARRAY_ADD adds no braces around a value, so the row brings its own, while
  // LUASTR_TABLE_ADD supplies them. The array entry comes first because index 0 would wipe out
  // anything already in rows.
  LUASTR_ARRAY_ADD(rows, 0, "{" + row + "}");
  LUASTR_TABLE_ADD(rows, "IDS", "[1]=1,[2]=2,");
  lua_State* L = luaL_newstate();
  std::string chunk = "local t = {" + rows + "} return t[1].NAME .. '|' .. t.IDS[2]";
  ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "rows"), 0) << chunk;
  ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
  EXPECT_STREQ(lua_tostring(L, -1), "x]|2");
  lua_close(L);
}

// ---- Path helpers ----------------------------------------------------------------------

TEST(KteUtils, TrailersAndAbsolutePaths) {
  struct Trailer {
    const char* in;
    const char* out;
  };
  // A path that starts with a drive and a separator, or with a backslash, ends up with exactly one
  // trailing backslash, and a final slash is turned into one. A bare drive, a relative name and
  // the empty string stay as they are.
  for (const Trailer& c : {Trailer{"C:", "C:"}, Trailer{"C:\\data", "C:\\data\\"}, Trailer{"C:/data/", "C:/data\\"},
                           Trailer{"C:\\data\\", "C:\\data\\"}, Trailer{"abc", "abc"}, Trailer{"", ""},
                           Trailer{"\\home\\x", "\\home\\x\\"}})
    EXPECT_EQ(AddTrailer(c.in), c.out) << c.in;

  struct Absolute {
    const char* path;
    bool absolute;
  };
  // Absolute means a drive letter, a colon, a backslash and at least one more character, or a
  // single leading backslash, the form a Unix path takes here. A drive root alone and a server
  // path do not count.
  for (const Absolute& c : {Absolute{"C:\\", false}, Absolute{"C:\\a", true}, Absolute{"z:\\x", true},
                            Absolute{"1:\\x", false}, Absolute{"C:/a", false}, Absolute{"\\\\server\\share", false},
                            Absolute{"\\home\\x", true}, Absolute{"videos\\a", false}, Absolute{"", false}})
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;

  EXPECT_EQ(GetAbsolutePathRet("intro", "D:\\v\\"), "D:\\v\\intro");
  EXPECT_EQ(GetAbsolutePathRet("C:\\x\\intro", "D:\\v\\"), "C:\\x\\intro");
  std::string p = "\\\\srv\\intro";
  // The server path is not taken as absolute, so the base is put in front of it as plain text.
  // Nothing inserts a separator, so the base has to end in a backslash.
  GetAbsolutePath(p, "D:\\v\\");
  EXPECT_EQ(p, "D:\\v\\\\\\srv\\intro");
}

TEST(KteUtils, BasePathIsTheGameFolder) {
  std::string saved = platform::game_dir();
  platform::set_game_dir("/tmp/zarn game");
  // The base path is taken from the game folder when this runs, so it has to be called again after
  // each change of the folder, including the one that restores it below.
  KTE_UtilsInit();
  EXPECT_EQ(GetBasePath(), "\\tmp\\zarn game\\");
  EXPECT_EQ(GetVideoPath(), "\\tmp\\zarn game\\videos\\");
  std::string video = "intro";
  GetAbsolutePath(video, GetVideoPath());
  EXPECT_EQ(video, "\\tmp\\zarn game\\videos\\intro");
  GetAbsolutePath(video, GetVideoPath());  // already absolute
  EXPECT_EQ(video, "\\tmp\\zarn game\\videos\\intro");
  EXPECT_EQ(GetAbsolutePathRet("a.txt"), "\\tmp\\zarn game\\a.txt");
  // Leads back from the backslash form to a path the system can open.
  EXPECT_EQ(platform::host_path(video), "/tmp/zarn game/videos/intro");
  platform::set_game_dir(saved);
  KTE_UtilsInit();
}

// ---- Processor usage ---------------------------------------------------------------------

std::uint64_t g_tick = 0;
std::uint64_t FakeTick() { return g_tick; }

// Spends `d` of processor time (not wall time, so a loaded machine gives
// the same amount of work).
void BurnCpu(std::chrono::milliseconds d) {
  std::clock_t end = std::clock() + std::clock_t(d.count() * CLOCKS_PER_SEC / 1000);
  // Being volatile, the variable keeps the compiler from dropping the loop's work.
  volatile std::uint64_t x = 0;
  while (std::clock() < end) x = x * 6364136223846793005u + 1;
}

TEST(CpuUsage, MeasuresAtMostEveryQuarterSecond) {
  // After 300 ms the low 32 bits have passed zero and read 44. The elapsed time comes out right
  // only if the subtraction is done modulo 2^32.
  g_tick = 0xFFFFFF00u;  // the 32-bit tick wraps during the test
  SetSystemTickCount(FakeTick, true);
  TCPUUsageData* c = wsCreateUsageCounter(std::uint32_t(platform::process_id()));
  ASSERT_NE(c, nullptr);
  EXPECT_GE(c->CoreCount, 1);
  EXPECT_EQ(c->LastUpdateTime, 0xFFFFFF00u);

  BurnCpu(std::chrono::milliseconds(200));
  g_tick += 249;
  // 249 ms is just under the limit. This call must not move the reference either, so the work done
  // so far still counts in the next measurement.
  EXPECT_EQ(wsGetCpuUsage(c), 0.0f);  // too soon: nothing measured

  BurnCpu(std::chrono::milliseconds(100));
  g_tick += 51;  // 300 ms of fake time for 300 ms of work
  float usage = wsGetCpuUsage(c);
  EXPECT_GT(usage, 0.0f);
  // Steady work would give about 100; the low bound leaves room for coarse processor time
  // accounting.
  EXPECT_GT(c->LastUsage, 30.0f);  // percent of one processor
  // The returned share is spread over all processors: 100 percent of one out of eight would be
  // 12.5.
  EXPECT_FLOAT_EQ(usage, c->LastUsage / c->CoreCount);

  BurnCpu(std::chrono::milliseconds(50));
  g_tick += 200;
  EXPECT_EQ(wsGetCpuUsage(c), usage);  // within 250 ms of the last measurement
  wsDestroyUsageCounter(c);
  SetSystemTickCount(nullptr, true);

  wsDestroyUsageCounter(nullptr);
  EXPECT_EQ(wsGetCpuUsage(nullptr), 0.0f);
  EXPECT_EQ(wsCreateUsageCounter(0), nullptr);
  EXPECT_EQ(wsCreateUsageCounter(0x7FFFFFF0u), nullptr);  // above any process id
}

// The fields are counted from the last closing parenthesis, since a command name may contain
// parentheses and spaces. User time is the twelfth field after it and system time the thirteenth.
// At 100 ticks per second a tick is 10 ms, or 100000 units of 100 ns, so 30 system ticks give
// 3000000 and 250 user ticks give 25000000. A missing, negative or overflowing number makes the
// whole parse fail.
TEST(CpuUsage, ReadsTimesFromProcStatText) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t kernel, user;
  };
  const Case cases[] = {
      {"1234 (zarn) S 1 1234 1234 0 -1 4194560 100 0 0 0 250 30 0 0 20 0 1 0 5 0 0\n", true, 3000000, 25000000},
      {"77 (a) b) (c) R 1 2 3 4 5 6 7 8 9 10 7 3 0 0\n", true, 300000, 700000},
      {"77 (x) R 1 2 3 4 5 6 7 8 9 10 7\n", false, 0, 0},  // no system time
      {"77 x R 1 2 3 4 5 6 7 8 9 10 7 3\n", false, 0, 0},  // no command name
      {"77 (x) R 1 2 3 4 5 6 7 8 9 10 -7 3\n", false, 0, 0},
      {"77 (x) R 1 2 3 4 5 6 7 8 9 10 99999999999999999999 3\n", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    std::int64_t k = -1, u = -1;
    EXPECT_EQ(platform::parse_proc_stat_times(c.text, 100, k, u), c.ok) << c.text;
    // The two results are compared only on success; after a failure this test expects nothing of
    // them.
    if (c.ok) {
      EXPECT_EQ(k, c.kernel) << c.text;
      EXPECT_EQ(u, c.user) << c.text;
    }
  }
}

}  // namespace
