/*
 * Posts URL-encoded forms over HTTPS through libcurl, in the background if wanted, and interprets
 * the one-line replies. POSTData hands a form to the current TSHTTPHandler, whose worker thread
 * posts the queued items in order and passes each reply to its callback. A worker ends once its
 * queue is empty, and the next post then creates a new handler. SHTTPInit must run before POSTData
 * has any effect, and SHTTPDone waits for the worker. The remaining functions classify replies and
 * turn error codes into messages.
 */
#include "net/shttp.h"

#include "foundation/cmdline.h"
#include "foundation/globaldec.h"
#include "foundation/stringstuff.h"
#include "foundation/text.h"

#include <curl/curl.h>

#include <atomic>
#include <utility>

namespace net {

namespace {

// A reply is one line; a service that sends more is cut off here.
constexpr std::size_t kReplyLimit = 1 << 20;
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kPostTimeoutSeconds = 30;

// Shared by the functions that may be first to use libcurl, so its global setup runs once
// whichever of them comes first.
std::once_flag g_curl_once;
std::mutex g_handler_lock;  // guards HTTPHandler
std::unique_ptr<TSHTTPHandler> HTTPHandler;
std::atomic<std::uint32_t> g_threads_started{0};

// Explicit ranges keep the result independent of the C locale, unlike isalnum.
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

std::size_t collect_reply(char* data, std::size_t size, std::size_t count, void* user) {
  auto* reply = static_cast<std::string*>(user);
  const std::size_t n = size * count;
  if (reply->size() + n > kReplyLimit) return 0;  // ends the transfer with what came so far
  reply->append(data, n);
  return n;
}

struct CurlEasy {
  CURL* h = curl_easy_init();
  // libcurl does not copy the header list, so it has to live until the transfer is over; the
  // destructor frees it on each return path.
  curl_slist* headers = nullptr;
  ~CurlEasy() {
    curl_slist_free_all(headers);
    if (h) curl_easy_cleanup(h);
  }
};

struct CurlUrl {
  CURLU* h = curl_url();
  ~CurlUrl() {
    if (h) curl_url_cleanup(h);
  }
  // Returns an empty string for a part the address lacks. libcurl allocates the text, so it is
  // copied and released with curl_free.
  std::string part(CURLUPart what, unsigned flags = 0) const {
    char* text = nullptr;
    if (curl_url_get(h, what, &text, flags) != CURLUE_OK || !text) return {};
    std::string s(text);
    curl_free(text);
    return s;
  }
};

}  // namespace

// ---- Forms -------------------------------------------------------------------

std::string Encode(std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The unsigned type matters for bytes from 0x80 up: a signed char would give a negative index
  // into hex. As an example, "a b&" becomes "a+b%26".
  for (unsigned char c : text) {
    if (c == ' ') {
      out += '+';
    } else if (unreserved(c)) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Appends to the form in place: "a=1" with name "b" and value "x y" becomes "a=1&b=x+y".
void POSTData_AddParam(std::string& form, std::string_view name, std::string_view value) {
  if (!form.empty()) form += '&';
  form += Encode(name);
  form += '=';
  form += Encode(value);
}

// ---- Addresses ---------------------------------------------------------------

bool CrackURL(const std::string& address, TURLParts& out) {
  std::call_once(g_curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  // Cleared before parsing, so a failed call leaves no parts of an earlier address behind.
  out = {};
  CurlUrl url;
  if (!url.h || curl_url_set(url.h, CURLUPART_URL, address.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK)
    return false;
  out.scheme = url.part(CURLUPART_SCHEME);
  out.user = url.part(CURLUPART_USER, CURLU_URLDECODE);
  out.password = url.part(CURLUPART_PASSWORD, CURLU_URLDECODE);
  out.host = url.part(CURLUPART_HOST);
  out.path = url.part(CURLUPART_PATH);
  const std::string query = url.part(CURLUPART_QUERY);
  // The query part comes without its question mark, so it is put back and path holds all that
  // follows the host and port, such as "/p?x=1".
  if (!query.empty()) out.path += "?" + query;
  // The flag supplies the scheme's port when the address names none, for example 443 for https.
  const std::string port = url.part(CURLUPART_PORT, CURLU_DEFAULT_PORT);
  out.port = static_cast<std::uint16_t>(foundation::StrToIntDef(port, 0));
  return true;
}

// ---- Posts ---------------------------------------------------------------------

std::string HTTPGet(const std::string& address, const std::string& form) {
  std::call_once(g_curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  CurlEasy c;
  if (!c.h) return {};
  std::string reply;
  for (const char* h : {"Content-type: application/x-www-form-urlencoded", "Accept: */*",
                        "Pragma: no-cache", "Cache-Control: no-cache"})
    c.headers = curl_slist_append(c.headers, h);
  curl_easy_setopt(c.h, CURLOPT_URL, address.c_str());
  curl_easy_setopt(c.h, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
  // several threads.
  curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c.h, CURLOPT_USERAGENT, "Indy Library");
  curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.headers);
  curl_easy_setopt(c.h, CURLOPT_POST, 1L);
  // libcurl keeps only this pointer, so form must stay unchanged until the transfer ends. The
  // explicit size lets it contain zero bytes.
  curl_easy_setopt(c.h, CURLOPT_POSTFIELDS, form.data());
  curl_easy_setopt(c.h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(form.size()));
  curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(c.h, CURLOPT_TIMEOUT, kPostTimeoutSeconds);
  if (!foundation::ServiceCAFile.empty())
    curl_easy_setopt(c.h, CURLOPT_CAINFO, foundation::ServiceCAFile.c_str());
  curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, &collect_reply);
  curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &reply);
  const CURLcode r = curl_easy_perform(c.h);
  // A write error is what collect_reply causes at the size limit, so the part received before it
  // still counts as a reply. Other failures give an empty string, and the HTTP status is not
  // looked at.
  if (r != CURLE_OK && !(r == CURLE_WRITE_ERROR && !reply.empty())) return {};
  return reply;
}

std::string POSTData_Reply(const std::string& address, const std::string& form) {
  std::string secure;
  for (std::size_t i = 0; i < address.size();) {
    if (foundation::starts_with_nocase(std::string_view(address).substr(i), "http://")) {
      secure += "https://";
      i += 7;
    } else {
      secure += address[i++];
    }
  }
  return HTTPGet(secure, form);
}

// The worker leaves only when the queue is empty, so destruction waits until the queued posts and
// their callbacks are done.
TSHTTPHandler::~TSHTTPHandler() {
  if (thread_.joinable()) thread_.join();
}

bool TSHTTPHandler::AddData(const std::string& address, const std::string& form, TReplyCallback callback) {
  std::lock_guard<std::mutex> g(FCrit);
  // The worker has already decided to end and would never see the item; false tells the caller to
  // use a new handler.
  if (FReCreate) return false;
  FList.push_back({address + "=" + form, std::move(callback)});
  if (!started_) {
    started_ = true;
    ++g_threads_started;
    thread_ = std::thread([this] { Execute(); });
  }
  return true;
}

bool TSHTTPHandler::ReCreate() const {
  std::lock_guard<std::mutex> g(FCrit);
  return FReCreate;
}

void TSHTTPHandler::Execute() {
  for (;;) {
    Item item;
    {
      std::lock_guard<std::mutex> g(FCrit);
      if (FList.empty()) {
        // Set under the same lock as the empty test, so no item can slip in between the test and
        // the worker's end.
        FReCreate = true;
        return;
      }
      item = std::move(FList.front());
      FList.pop_front();
    }
    std::string address, form;
    foundation::SplitString("=", item.text, address, form);
    // An item without an address or a form is dropped, and its callback is not called.
    if (!address.empty() && !form.empty()) {
      try {
        const std::string reply = POSTData_Reply(address, form);
        // Runs on the worker thread with FCrit released, so the callback may post again. A failed
        // post arrives here as an empty reply.
        if (item.callback) item.callback(reply);
      } catch (...) {
        // A reply handler's failure stays on this thread.
      }
    }
  }
}

void POSTData(const std::string& address, const std::string& form, TReplyCallback callback) {
  std::lock_guard<std::mutex> g(g_handler_lock);
  if (!HTTPHandler) return;
  // Replacing the handler joins the old worker under g_handler_lock. That wait is short, because
  // the worker sets its flag just before returning and takes no further lock.
  if (HTTPHandler->ReCreate()) HTTPHandler = std::make_unique<TSHTTPHandler>();
  // The callback is passed as a copy, because a refusal means it is needed again for the new
  // handler.
  if (!HTTPHandler->AddData(address, form, callback)) {  // ended in between
    HTTPHandler = std::make_unique<TSHTTPHandler>();
    HTTPHandler->AddData(address, form, std::move(callback));
  }
}

std::uint32_t HTTPPosterThreadsStarted() { return g_threads_started; }

void SHTTPInit() {
  std::call_once(g_curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::lock_guard<std::mutex> g(g_handler_lock);
  if (!HTTPHandler) HTTPHandler = std::make_unique<TSHTTPHandler>();
  g_threads_started = 0;
}

void SHTTPDone() {
  std::unique_ptr<TSHTTPHandler> spent;
  {
    std::lock_guard<std::mutex> g(g_handler_lock);
    // Leaves HTTPHandler null, so later calls to POSTData return without posting.
    spent = std::move(HTTPHandler);
  }
  spent.reset();  // outside the lock: a callback may still post (and find no handler)
}

// ---- Replies -------------------------------------------------------------------

bool ValidResult(std::string_view reply) { return reply.substr(0, 3) == "OK:"; }

std::vector<std::string> ReplyFields(std::string_view reply) {
  std::vector<std::string> fields;
  // A reply without the "OK:" prefix gives an empty list.
  if (ValidResult(reply)) foundation::SplitStringIntoStringList(reply.substr(3), fields);
  return fields;
}

bool IsError401(std::string_view reply) { return foundation::starts_with_nocase(reply, "ERR401"); }

// Code 401 is left out so that callers can handle it through TestError401 with a message of their
// own.
bool IsError(std::string_view reply) {
  return foundation::starts_with_nocase(reply, "ERR") && !IsError401(reply);
}

std::string CreateErrorMessage(std::string_view reply) {
  static constexpr std::pair<const char*, const char*> kMessages[] = {
      {"err400", "Bad Request"},           {"err401", "Unauthorised"},
      {"err402", "Incompatible Version"},  {"err403", "Unsupported Mod"},
      {"err404", "Incorrect Mod Version"}, {"err500", "Internal Server Error"},
      {"err503", "Service Unavailable"},
  };
  std::string code, line;
  // The part after the plus sign is the line: "ERR404+57" becomes "Incorrect Mod Version On Line:
  // 57". Without a plus sign the whole reply is the code and the line is -1.
  if (reply.find('+') == std::string_view::npos) {
    code = std::string(reply);
    line = "-1";
  } else {
    foundation::SplitString("+", reply, code, line);
  }
  std::string message = "Unknown Error";
  for (const auto& [c, m] : kMessages)
    if (foundation::equals_nocase(code, c)) message = m;
  return message + " On Line: " + line;
}

// Writes result only when it returns true, so callers can try several tests on the same string.
bool TestError(std::string_view reply, std::string& result) {
  if (!IsError(reply)) return false;
  result = CreateErrorMessage(reply);
  return true;
}

bool TestError401(std::string_view reply, std::string_view message, std::string& result) {
  if (!IsError401(reply)) return false;
  result = std::string(message);
  return true;
}

std::string RemoveHTML(std::string_view text) {
  std::string s(text);
  for (;;) {
    // Without a ">" after the first "<" there is none after any later one.
    const std::size_t open = s.find('<');
    if (open == std::string::npos) return s;
    // Removes from the first "<" to the next ">", so "a<b>c</b>" becomes "ac". Each pass shortens
    // the text, which guarantees that the loop ends.
    const std::size_t close = s.find('>', open + 1);
    if (close == std::string::npos) return s;
    s.erase(open, close - open + 1);
  }
}

std::string ParseHTMLErrorMessages(std::string_view text) { return std::string(text); }

}  // namespace net
