#pragma once
// RemoteConfigFetcher: reads the text of a remote-values source, blocking (the service calls
// it on its worker thread). A source is an http:// or https:// URL (fetched with a time-out,
// redirects kept to http/https, answers above 400 count as failures) or a local file path.
// Any other scheme ("file://", "ftp://"...) is refused, so a settings file cannot make the
// game reach for something else.
//
//   auto r = tt::RemoteConfigFetcher::Load("https://cfg.example/values.json", 3.0);
//   if (!r.ok) log(r.error);
//
// It does not parse what it reads (RemoteConfigService does).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tt {

class RemoteConfigFetcher {
 public:
  static constexpr size_t kMaxBytes = 1 << 20;  // remote-value documents are a few KB

  enum class Kind { File, Http, Refused };
  struct Result {
    bool ok = false;
    std::string text;
    std::string error;  // one line, when !ok
  };

  static Kind KindOf(std::string_view source);
  // timeoutSeconds bounds the whole request (connection included); files ignore it.
  // startedAt is Generation() taken where the transfer was asked for: a worker thread must
  // take it on the thread that starts it, so a cancel that comes before the thread runs still
  // reaches the transfer.
  static Result Load(std::string_view source, double timeoutSeconds, uint64_t startedAt);
  static Result Load(std::string_view source, double timeoutSeconds) { return Load(source, timeoutSeconds, Generation()); }
  // Any thread: every HTTP transfer asked for before now (under way or not begun yet) ends
  // soon with an error (shutting down, so the threads waiting on them can be joined at once).
  // Later transfers are not touched.
  static void CancelTransfers();
  static uint64_t Generation();

 private:
  // The platform's HTTP GET (RemoteConfigFetcher.desktop.cpp: curl; .web.cpp: the browser's
  // fetch).
  static Result Http(std::string_view url, double timeoutSeconds, uint64_t startedAt);
};

}  // namespace tt
