#include "platform/WebRequest.h"

#include <cctype>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/core/Workers.h"
#include "platform/RemoteConfigFetcher.h"

namespace tt {
namespace {

struct WebState {
  WebRequest::Responder responder;
};
WebState& S() {
  static WebState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S() = WebState{}; });

// The transfers' threads, each with its request (done once the thread has nothing left to do
// but end). Main thread only.
struct Transfer {
  std::thread thread;
  std::shared_ptr<WebRequest> request;
};
std::vector<Transfer>& Transfers() {
  static std::vector<Transfer> transfers;
  return transfers;
}
void JoinTransfers(bool finishedOnly) {
  auto& list = Transfers();
  std::erase_if(list, [finishedOnly](Transfer& t) {
    if (finishedOnly && !t.request->isDone()) return false;
    if (t.thread.joinable()) t.thread.join();
    return true;
  });
}
// Shutting down: transfers under way are cut short, then every thread is joined.
const bool joinable = eng::Workers::RegisterOwner([] {
  if (Transfers().empty()) return;
  RemoteConfigFetcher::CancelTransfers();
  JoinTransfers(false);
});

bool IsHttps(std::string_view url) {
  constexpr std::string_view kScheme = "https://";
  if (url.size() <= kScheme.size()) return false;
  for (size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return false;
  return true;
}

}  // namespace

void WebRequest::Finish(Result result) {
  result_ = std::move(result);
  // The flag is stored after the result, with release order pairing with the acquire in isDone(),
  // so a poller that sees true also sees the complete result_.
  done_.store(true, std::memory_order_release);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, double timeoutSeconds, bool requireTls) {
  (void)registered;
  (void)joinable;
  auto request = std::make_shared<WebRequest>(std::move(url));
  const std::string& u = request->url_;
  if (RemoteConfigFetcher::KindOf(u) != RemoteConfigFetcher::Kind::Http || (requireTls && !IsHttps(u))) {
    request->Finish({false, {}, eng::Concat("refused URL '", u, requireTls ? "': only https" : "': only http(s)")});
    return request;
  }
  if (S().responder) {
    request->Finish(S().responder(u));
    return request;
  }
  // The time-out bounds the worker's life; a slow server does not hold up shutdown either,
  // which cancels the transfer before it joins the thread. Finished ones are reaped here.
  JoinTransfers(true);
  Transfers().push_back({eng::Workers::Start([request, timeoutSeconds, startedAt = RemoteConfigFetcher::Generation()] {
                           auto loaded = RemoteConfigFetcher::Load(request->url_, timeoutSeconds, startedAt);
                           request->Finish({loaded.ok, std::move(loaded.text), std::move(loaded.error)});
                         }),
                         request});
  return request;
}

void WebRequest::SetResponder(Responder responder) { S().responder = std::move(responder); }

}  // namespace tt
