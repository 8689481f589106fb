/*
 * Starts a request and hands back the shared object the caller polls. A refused URL or an
 * installed responder finishes it before Get returns. Otherwise a detached worker does the
 * transfer and finishes it later, so callers treat all three paths alike.
 */
#include "platform/WebRequest.h"

#include <cctype>
#include <thread>

#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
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
  // Detached: a slow server must not hold up the main thread or shutdown; the time-out
  // bounds the worker's life and it owns a reference to the request.
  std::thread([request, timeoutSeconds] {
    auto loaded = RemoteConfigFetcher::Load(request->url_, timeoutSeconds);
    request->Finish({loaded.ok, std::move(loaded.text), std::move(loaded.error)});
  }).detach();
  return request;
}

void WebRequest::SetResponder(Responder responder) { S().responder = std::move(responder); }

}  // namespace tt
