// HTTP on the desktop: curl, blocking on the caller's (worker) thread.
#include "platform/RemoteConfigFetcher.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "engine/core/Strings.h"

namespace tt {
namespace {

// Bumped by CancelTransfers: a transfer asked for under an older value stops (or never starts).
std::atomic<uint64_t> g_cancelEpoch{0};

// What the curl callbacks share with Http for one transfer. The two flags record why a callback
// aborted, since curl's own code only says that one did.
struct Body {
  std::string text;
  bool tooLarge = false;
  uint64_t epoch = 0;
  bool cancelled = false;
};

// Curl calls this repeatedly during the transfer, also while no data arrives, which is how a
// cancel reaches a stalled connection.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* body = static_cast<Body*>(user);
  if (g_cancelEpoch.load(std::memory_order_relaxed) == body->epoch) return 0;
  body->cancelled = true;
  return 1;  // aborts the transfer
}

// Curl hands over the body in pieces, so the cap is checked on the running total before appending:
// with 1,048,000 bytes held, a piece of 1,000 would pass 1,048,576 and is refused. Returning fewer
// bytes than given makes curl fail the transfer.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const size_t n = size * count;
  if (body->text.size() + n > RemoteConfigFetcher::kMaxBytes) {
    body->tooLarge = true;
    return 0;  // aborts the transfer
  }
  body->text.append(data, n);
  return n;
}

RemoteConfigFetcher::Result Cancelled(const std::string& u) {
  return {false, {}, eng::Concat("cancelled fetching ", eng::Quoted(u), ": shutting down")};
}

}  // namespace

RemoteConfigFetcher::Result RemoteConfigFetcher::Http(std::string_view url, double timeoutSeconds, uint64_t startedAt) {
  const std::string u(url);
  // Catches a cancel made before this thread got here; a later one is caught by OnProgress, which
  // compares against the same startedAt.
  if (g_cancelEpoch.load(std::memory_order_relaxed) != startedAt) return Cancelled(u);
  static std::once_flag once;
  // Fetches may start on several threads, and curl's global set-up must be done once before the
  // first handle.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  RemoteConfigFetcher::Result r;
  CURL* curl = curl_easy_init();
  if (!curl) {
    r.error = "cannot start an HTTP request";
    return r;
  }
  // At least 1 ms, because curl reads 0 as no limit: 0.0004 s would otherwise truncate to 0.
  const long timeoutMs = std::max(1L, static_cast<long>(timeoutSeconds * 1000.0));
  Body body;
  body.epoch = startedAt;
  char errbuf[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, u.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for DNS time-outs
  // Without this a 404 page would arrive as a successful body.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &body);
  // Curl leaves the progress callback uncalled unless this is switched off.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    // Cancellation is looked at first, so a shutdown is not reported as a network fault. The error
    // buffer can be empty, hence the fallback to curl's general text.
    if (body.cancelled) return Cancelled(u);
    r.error = body.tooLarge ? eng::Concat("answer from ", eng::Quoted(u), " is larger than ", RemoteConfigFetcher::kMaxBytes, " bytes")
                            : eng::Concat("cannot fetch ", eng::Quoted(u), ": ", errbuf[0] ? errbuf : curl_easy_strerror(code));
    return r;
  }
  r.ok = true;
  r.text = std::move(body.text);
  return r;
}

// Relaxed order is enough here: the number itself is the whole message and no other data is
// published with it.
void RemoteConfigFetcher::CancelTransfers() { g_cancelEpoch.fetch_add(1, std::memory_order_relaxed); }
uint64_t RemoteConfigFetcher::Generation() { return g_cancelEpoch.load(std::memory_order_relaxed); }


}  // namespace tt
