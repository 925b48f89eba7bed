#include "net/shttp.h"

#include "net/tests/standin.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace net {
namespace {

using ::testing::ElementsAre;
using testing::ServiceStandIn;
using testing::TrustStandIn;

TEST(ServiceForms, EncodeKeepsUnreservedAndEscapesTheRest) {
  std::string form;
  POSTData_AddParam(form, "MAP NAME", "a&b=c/\xC3\xBC");
  EXPECT_EQ(form, "MAP+NAME=a%26b%3Dc%2F%C3%BC");
  POSTData_AddParam(form, "UN", "(65,98)");
  POSTData_AddParam(form, "EMPTY", "");
  EXPECT_EQ(form, "MAP+NAME=a%26b%3Dc%2F%C3%BC&UN=%2865%2C98%29&EMPTY=");
  EXPECT_EQ(Encode("Az09-._~ \t\xFF"), "Az09-._~+%09%FF");
}

TEST(ServiceReplies, ErrorCodesBecomeTheirMessages) {
  struct Case {
    const char* reply;
    bool error, error401;
    const char* message;
  };
  const Case cases[] = {
      {"ERR403+12", true, false, "Unsupported Mod On Line: 12"},
      {"err500", true, false, "Internal Server Error On Line: -1"},
      {"ERR401", false, true, "Unauthorised On Line: -1"},
      {"Err401+3", false, true, "Unauthorised On Line: 3"},
      {"ERR400", true, false, "Bad Request On Line: -1"},
      {"ERR402+1+2", true, false, "Incompatible Version On Line: 1+2"},
      {"ERR404", true, false, "Incorrect Mod Version On Line: -1"},
      {"ERR503+7", true, false, "Service Unavailable On Line: 7"},
      {"ERR999", true, false, "Unknown Error On Line: -1"},
      {"OK:1;2", false, false, "Unknown Error On Line: -1"},
      {"", false, false, "Unknown Error On Line: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    EXPECT_EQ(IsError(c.reply), c.error);
    EXPECT_EQ(IsError401(c.reply), c.error401);
    EXPECT_EQ(CreateErrorMessage(c.reply), c.message);
    std::string result = "before";
    EXPECT_EQ(TestError(c.reply, result), c.error);
    EXPECT_EQ(result, c.error ? c.message : "before");
    EXPECT_EQ(TestError401(c.reply, "Incorrect Password", result), c.error401);
  }
}

TEST(ServiceReplies, ValidRepliesSplitIntoFields) {
  EXPECT_TRUE(ValidResult("OK:"));
  EXPECT_TRUE(ReplyFields("OK:").empty());
  EXPECT_THAT(ReplyFields("OK:KQS;12;"), ElementsAre("KQS", "12"));
  EXPECT_THAT(ReplyFields("OK:a;;b"), ElementsAre("a", "", "b"));
  EXPECT_FALSE(ValidResult("ok:1"));
  EXPECT_FALSE(ValidResult("<html>OK:</html>"));
  EXPECT_TRUE(ReplyFields("ERR400").empty());
}

TEST(ServiceReplies, RemoveHTMLCutsTagsOnly) {
  EXPECT_EQ(RemoveHTML("<b>x</b> y"), "x y");
  EXPECT_EQ(RemoveHTML("a > b"), "a > b");
  EXPECT_EQ(RemoveHTML("a < b"), "a < b");
  EXPECT_EQ(RemoveHTML("<html><body><h1>503 Service Unavailable</h1></body></html>"),
            "503 Service Unavailable");
  EXPECT_EQ(RemoveHTML("x > <i>y</i> <"), "x > y <");
  EXPECT_EQ(RemoveHTML("<<a>>"), ">");
  EXPECT_EQ(ParseHTMLErrorMessages("<b>as is</b>"), "<b>as is</b>");
}

TEST(ServiceAddresses, CrackURLSplitsTheParts) {
  TURLParts u;
  ASSERT_TRUE(CrackURL("https://ann:s3cret@ms.example:8443/a/ms.php?x=1", u));
  EXPECT_EQ(u.scheme, "https");
  EXPECT_EQ(u.user, "ann");
  EXPECT_EQ(u.password, "s3cret");
  EXPECT_EQ(u.host, "ms.example");
  EXPECT_EQ(u.port, 8443);
  EXPECT_EQ(u.path, "/a/ms.php?x=1");
  ASSERT_TRUE(CrackURL("http://ladder.example/kqcb.php", u));
  EXPECT_EQ(u.port, 80);
  EXPECT_EQ(u.user, "");
  EXPECT_FALSE(CrackURL("no address at all", u));
}

// ---- Against the stand-in ----------------------------------------------------------

class ServicePosts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(standin_.ok()) << "the services stand-in did not start"; }
  ServiceStandIn standin_;
  TrustStandIn trust_{standin_};
};

TEST_F(ServicePosts, TheBlockingPostGoesOverHTTPSEvenForAnHttpAddress) {
  std::string form;
  POSTData_AddParam(form, "ACTION", "GETMYIP");
  POSTData_AddParam(form, "VER", "1.0");
  EXPECT_EQ(POSTData_Reply(standin_.url("ms1", "HTTP"), form), "OK:127.0.0.1");
  EXPECT_EQ(HTTPGet(standin_.url("ms1", "http"), form), "");  // the stand-in speaks TLS only
  const auto forms = standin_.forms_of("ms1");
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(testing::field(forms[0], "ACTION"), "GETMYIP");
}

TEST_F(ServicePosts, ScriptedRepliesComeBackAsTheyAre) {
  const std::string html = "<html><body><h1>500 Internal Server Error</h1></body></html>";
  standin_.queue_reply("ladder", "");
  standin_.queue_reply("ladder", html, 500);
  standin_.queue_reply("ladder", "ERR503+7");
  EXPECT_EQ(POSTData_Reply(standin_.url("ladder"), "A=1"), "");
  EXPECT_EQ(POSTData_Reply(standin_.url("ladder"), "A=2"), html);
  EXPECT_EQ(POSTData_Reply(standin_.url("ladder"), "A=3"), "ERR503+7");
  EXPECT_EQ(standin_.forms_of("ladder").size(), 3u);
}

TEST_F(ServicePosts, ACertificateFromAnotherAuthorityIsRefused) {
  foundation::ServiceCAFile = standin_.other_ca_file();
  EXPECT_EQ(POSTData_Reply(standin_.url("ms1"), "ACTION=GETMYIP&VER=1"), "");
  foundation::ServiceCAFile = "/nonexistent/ca.pem";
  EXPECT_EQ(POSTData_Reply(standin_.url("ms1"), "ACTION=GETMYIP&VER=1"), "");
  EXPECT_TRUE(standin_.forms().empty());  // no form got through
  foundation::ServiceCAFile = standin_.ca_file();
  EXPECT_EQ(POSTData_Reply(standin_.url("ms1"), "ACTION=GETMYIP&VER=1"), "OK:127.0.0.1");
}

// Replies that callbacks hand over, with the threads they ran on.
class Replies {
 public:
  void add(std::string reply) {
    std::lock_guard<std::mutex> g(lock_);
    replies_.push_back(std::move(reply));
    threads_.push_back(std::this_thread::get_id());
    changed_.notify_all();
  }
  bool wait_for(std::size_t n) {
    std::unique_lock<std::mutex> l(lock_);
    return changed_.wait_for(l, std::chrono::seconds(30), [&] { return replies_.size() >= n; });
  }
  std::vector<std::string> replies() {
    std::lock_guard<std::mutex> g(lock_);
    return replies_;
  }
  std::vector<std::thread::id> threads() {
    std::lock_guard<std::mutex> g(lock_);
    return threads_;
  }

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<std::string> replies_;
  std::vector<std::thread::id> threads_;
};

TEST_F(ServicePosts, QueuedPostsRunInOrderOnOneThreadAndANewOneAfterItEnded) {
  Replies got;
  std::mutex gate;
  std::unique_lock<std::mutex> held(gate);  // keeps the first callback, and so the thread, busy
  const std::uint32_t before = HTTPPosterThreadsStarted();
  POSTData(standin_.url("ms1"), "ACTION=GETMYIP&VER=1", [&](const std::string& r) {
    std::lock_guard<std::mutex> wait(gate);
    got.add("1 " + r);
  });
  POSTData(standin_.url("ms1"), "ACTION=NONE&VER=2", [&](const std::string& r) { got.add("2 " + r); });
  POSTData("", "ACTION=GETMYIP", [&](const std::string& r) { got.add("dropped " + r); });
  POSTData(standin_.url("ms1"), "", [&](const std::string& r) { got.add("dropped " + r); });
  POSTData(standin_.url("ms2"), "ACTION=GETMYIP&VER=3", [&](const std::string& r) { got.add("3 " + r); });
  held.unlock();
  ASSERT_TRUE(got.wait_for(3));
  EXPECT_THAT(got.replies(), ElementsAre("1 OK:127.0.0.1", "2 ERR400", "3 OK:127.0.0.1"));
  const auto threads = got.threads();
  EXPECT_EQ(threads[0], threads[1]);
  EXPECT_EQ(threads[1], threads[2]);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_EQ(HTTPPosterThreadsStarted(), before + 1);

  // Once the thread has ended, the next post starts another.
  for (int i = 0; i < 3000 && HTTPPosterThreadsStarted() == before + 1; ++i) {
    POSTData(standin_.url("ms2"), "ACTION=GETMYIP&VER=4", [&](const std::string& r) { got.add("4 " + r); });
    ASSERT_TRUE(got.wait_for(4 + std::size_t(i)));
  }
  EXPECT_GE(HTTPPosterThreadsStarted(), before + 2);
  EXPECT_EQ(got.replies().back(), "4 OK:127.0.0.1");
  EXPECT_EQ(standin_.forms().size(), got.replies().size());  // the dropped posts never went out
}

TEST_F(ServicePosts, NothingIsQueuedOnceTheModuleEnded) {
  SHTTPDone();
  bool called = false;
  POSTData(standin_.url("ms1"), "ACTION=GETMYIP&VER=1", [&](const std::string&) { called = true; });
  SHTTPInit();
  EXPECT_FALSE(called);
  EXPECT_TRUE(standin_.forms().empty());
}

}  // namespace
}  // namespace net
