// HTTP on the web: the browser's fetch, awaited (the frame loop yields to the browser
// meanwhile), with the same time-out, size cap and failure rules as the desktop's.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Strings.h"
#include "platform/RemoteConfigFetcher.h"

namespace tt {
namespace {

// Returns a malloc'ed text: "1" then the body, or "0" then the one-line error.
EM_ASYNC_JS(char*, FetchText, (const char* url, double timeoutMs, double maxBytes, int epoch), {
  const u = UTF8ToString(url);
  let out;
  try {
    // One timer covers both the wait for the headers and the reading of the body, as the signal
    // stays attached to the response.
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    try {
      const r = await fetch(u, {signal: abort.signal, redirect: 'follow', cache: 'no-store'});
      // The browser's fetch resolves normally for a 404 or 500, so the status has to be turned
      // into a failure by hand.
      if (!r.ok) throw new Error('HTTP ' + r.status);
      const body = await r.text();
      if (body.length > maxBytes) throw new Error('answer is larger than ' + maxBytes + ' bytes');
      out = '1' + body;
    } finally {
      clearTimeout(timer);
    }
    // Checked once the body is in: a cancel made during the await replaces the finished answer
    // with an error.
    if (Module.ttFetchEpoch !== undefined && Module.ttFetchEpoch !== epoch) out = '0cancelled: shutting down';
  } catch (e) {
    out = '0' + (e && e.name === 'AbortError' ? 'timed out' : String(e && e.message || e));
  }
  const n = lengthBytesUTF8(out) + 1;
  const p = _malloc(n);
  stringToUTF8(out, p, n);
  return p;
});

// Reads the counter with 0 and advances it with 1. It lives on Module, where FetchText can compare
// it without calling back into C++.
EM_JS(int, FetchEpoch, (int bump), {
  if (Module.ttFetchEpoch === undefined) Module.ttFetchEpoch = 0;
  if (bump) Module.ttFetchEpoch++;
  return Module.ttFetchEpoch;
});

}  // namespace

RemoteConfigFetcher::Result RemoteConfigFetcher::Http(std::string_view url, double timeoutSeconds, uint64_t startedAt) {
  const std::string u(url);
  // This call also creates the counter if it is not there yet, before FetchText looks at it.
  if (static_cast<uint64_t>(FetchEpoch(0)) != startedAt) return {false, {}, eng::Concat("cancelled fetching ", eng::Quoted(u), ": shutting down")};
  const double timeoutMs = timeoutSeconds * 1000.0 < 1.0 ? 1.0 : timeoutSeconds * 1000.0;
  // Suspends here until the browser answers; u is a local copy, so the URL text outlives the wait.
  char* raw = FetchText(u.c_str(), timeoutMs, static_cast<double>(kMaxBytes), static_cast<int>(startedAt));
  Result r;
  // The first character is the verdict: "1{}" gives the text "{}", and "0HTTP 404" gives an error
  // ending in "HTTP 404".
  if (raw && raw[0] == '1') {
    r.ok = true;
    r.text.assign(raw + 1);
  } else {
    r.error = eng::Concat("cannot fetch ", eng::Quoted(u), ": ", raw ? raw + 1 : "no answer");
  }
  // Pairs with the _malloc in FetchText; free accepts null.
  std::free(raw);
  return r;
}

void RemoteConfigFetcher::CancelTransfers() { FetchEpoch(1); }
uint64_t RemoteConfigFetcher::Generation() { return static_cast<uint64_t>(FetchEpoch(0)); }

}  // namespace tt
