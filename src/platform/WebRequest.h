#pragma once
// WebRequest: one asynchronous HTTP(S) GET, polled from a routine. The transfer runs on its
// own worker thread through RemoteConfigFetcher's fetcher (time-out, redirects kept to
// http/https, answers of 400 and above and bodies over kMaxBytes are failures); the caller
// polls isDone() and then reads result().
//
//   auto req = tt::WebRequest::Get("https://time.example/api/ip", 5.0);
//   co_await eng::WaitUntil([req] { return req->isDone(); });
//   if (req->result().ok) Parse(req->result().body);
//
// Only http:// and https:// URLs are fetched; requireTls refuses plain http (requests that
// carry an access key). A refused URL is done at once with an error. Tests replace the
// network with SetResponder, which answers every request at once on the calling thread.
// The request object may be dropped before it finishes: the worker keeps what it needs.
// Workers are joined at shutdown (eng::Workers::StopAll), which cuts transfers short.
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tt {

class WebRequest {
 public:
  static constexpr double kDefaultTimeoutSeconds = 10.0;

  struct Result {
    bool ok = false;
    std::string body;
    std::string error;  // one line, when !ok
  };
  using Responder = std::function<Result(std::string_view url)>;

  static std::shared_ptr<WebRequest> Get(std::string url, double timeoutSeconds = kDefaultTimeoutSeconds,
                                         bool requireTls = false);
  // Test hook: answers requests instead of the network (empty: the network again). A
  // StaticState reset clears it.
  static void SetResponder(Responder responder);

  const std::string& url() const { return url_; }
  bool isDone() const { return done_.load(std::memory_order_acquire); }
  // Valid once isDone().
  const Result& result() const { return result_; }

  explicit WebRequest(std::string url) : url_(std::move(url)) {}

 private:
  void Finish(Result result);

  std::string url_;
  Result result_;
  std::atomic<bool> done_{false};
};

}  // namespace tt
