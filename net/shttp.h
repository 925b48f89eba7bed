// HTTPS form posts to the online services and their replies.
//
// Every service (the two master servers and the ladder) takes a URL-encoded
// form by POST and answers one line: "OK:" and fields separated by ";", or
// an error code "ERRnnn" with an optional "+line", or any other text (an
// HTML error page).  Callers turn replies into result texts; nothing here
// raises.
//
// Posts go out through libcurl with the server's certificate verified:
// against the authorities of foundation::ServiceCAFile when it is set, the
// system's otherwise.  The blocking post (POSTData_Reply) runs on the
// calling thread; POSTData queues a post on the poster thread, which works
// through its queue in order, hands each reply to the post's callback (on
// the poster thread) and ends when the queue is empty; the next post starts
// a new one.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace net {

// ---- Forms -------------------------------------------------------------------

// A blank becomes "+", A-Z a-z 0-9 - . _ ~ stay, every other byte "%XX".
std::string Encode(std::string_view text);
// Appends name=value, both encoded, with "&" before it unless the form is
// empty.
void POSTData_AddParam(std::string& form, std::string_view name, std::string_view value);

// ---- Addresses ---------------------------------------------------------------

struct TURLParts {
  std::string scheme, user, password, host;
  std::string path;  // with its query
  std::uint16_t port = 0;
};
// Splits an address into its parts (the default port of its scheme when it
// names none); false for a text that is no address.
bool CrackURL(const std::string& address, TURLParts& out);

// ---- Posts ---------------------------------------------------------------------

// Posts the form to the address and returns the reply body; empty on any
// failure (no connection, a refused certificate, a timeout).
std::string HTTPGet(const std::string& address, const std::string& form);
// HTTPGet with every "http://" of the address (any case) made "https://".
std::string POSTData_Reply(const std::string& address, const std::string& form);

// Takes the reply text; runs on the poster thread.
using TReplyCallback = std::function<void(const std::string& reply)>;

// The poster thread with its queue.  A handler starts its thread with the
// first post and is spent once the thread has emptied the queue and ended
// (ReCreate); POSTData then replaces it.
class TSHTTPHandler {
 public:
  TSHTTPHandler() = default;
  // Waits for a running post to finish.
  ~TSHTTPHandler();
  TSHTTPHandler(const TSHTTPHandler&) = delete;
  TSHTTPHandler& operator=(const TSHTTPHandler&) = delete;

  // Queues address=form with its callback and starts the thread when it has
  // not run yet; false when the handler is spent.
  bool AddData(const std::string& address, const std::string& form, TReplyCallback callback);
  bool ReCreate() const;

 private:
  struct Item {
    std::string text;  // address "=" form
    TReplyCallback callback;
  };
  void Execute();

  mutable std::mutex FCrit;
  std::deque<Item> FList;
  bool FReCreate = false;
  bool started_ = false;
  std::thread thread_;
};

// Queues a post on the poster thread; nothing while the module is not
// started.  A post whose address or form is empty is dropped without its
// callback.
void POSTData(const std::string& address, const std::string& form, TReplyCallback callback);

// Poster threads started since the module started (a post after the thread
// ended runs on a new one).
std::uint32_t HTTPPosterThreadsStarted();

// Module start (the handler) and end (frees it, waiting for a running post).
void SHTTPInit();
void SHTTPDone();

// ---- Replies -------------------------------------------------------------------

// Begins with "OK:".
bool ValidResult(std::string_view reply);
// The fields after "OK:", split at ";" (none for "OK:" alone).
std::vector<std::string> ReplyFields(std::string_view reply);
// Begins with "ERR" (any case) and is no ERR401 reply.
bool IsError(std::string_view reply);
bool IsError401(std::string_view reply);
// The code's message + " On Line: " + the line after "+" ("-1" without one).
std::string CreateErrorMessage(std::string_view reply);
// When the reply IsError, result becomes its message; returns whether it was.
bool TestError(std::string_view reply, std::string& result);
// When the reply IsError401, result becomes `message`; returns whether it was.
bool TestError401(std::string_view reply, std::string_view message, std::string& result);
// Cuts out every "<...>" tag; a ">" with no "<" before it stays.
std::string RemoveHTML(std::string_view text);
// An exception's message as a caller's result (the text itself).
std::string ParseHTMLErrorMessages(std::string_view text);

}  // namespace net
