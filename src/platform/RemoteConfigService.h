#pragma once
// RemoteConfigService: the stand-in for the phone build's remote-configuration service. It
// keeps registered defaults, fetches a values document from the source named by the setting
// "remote_values_source" (a local JSON file or an http(s) URL), activates the fetched values
// and caches the activated ones in the save folder, so a later run whose fetch fails still
// reads them. Lookups fall back from activated values to defaults to an empty static value.
//
//   RemoteConfigService::SetDefaults({{"CoinToContinue", 100}, {"EnableCollection", false}});
//   RemoteConfigService::FetchAsync([](const FetchResult& r) {       // on the main thread
//     if (r.ok()) RemoteConfigService::Activate();
//     int coins = int(RemoteConfigService::GetValue("CoinToContinue").LongValue());
//   });
//
// A values document is one JSON object: key -> string, number, boolean, or an object/array
// (kept as its compact JSON text). Anything else (not JSON, not an object, a null value, a
// document nested deeper than BoundedJson's limit) makes the fetch fail and nothing of it is
// used. Sources and the cache are read as regular files only (AtomicFile::Read).
//
// The fetch runs on a worker thread; its completion reaches the caller through
// eng::MainThread, so every other call and all state stay on the main thread. With no source
// set the service is off: fetches fail at once and no cached values are read. A StaticState
// reset waits for a running fetch (at most its time-out) and drops its result.
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/RemoteConfigValue.h"

namespace tt {

class RemoteConfigService {
 public:
  using Values = std::map<std::string, std::string, std::less<>>;
  static constexpr double kDefaultFetchTimeoutSeconds = 3.0;
  static constexpr const char* kCacheFileName = "remote_values.json";

  struct FetchResult {
    // NoSource: no source is set, so there was nothing to fetch (not a fault; defaults apply).
    enum class Status { Success, Failure, NoSource };
    Status status = Status::Failure;
    std::string error;  // why the fetch failed (one line)
    bool ok() const { return status == Status::Success; }
  };

  // Time-out of a fetch in seconds; 0 (or less) means the default, 3 s. Never longer than 3 s.
  static void SetConfigSettings(double fetchTimeoutSeconds);
  // Replaces the defaults with the members of a JSON object (values as in a document).
  static void SetDefaults(const nlohmann::ordered_json& defaults);
  // Starts a fetch; `done` runs on the main thread when it ends (never synchronously).
  static void FetchAsync(std::function<void(const FetchResult&)> done);
  // Makes the last fetched values the active ones and caches them. False when there was
  // nothing new to activate.
  static bool Activate();
  static RemoteConfigValue GetValue(std::string_view key);
  static bool fetchInFlight();

  // The values reader: a document's text to key -> text, or nullopt (with `why`).
  static std::optional<Values> ParseValues(std::string_view text, std::string* why = nullptr);
  // <save folder>/remote_values.json, or empty before the save folder is set.
  static std::filesystem::path CacheFile();
  // Blocks until a running fetch's worker has finished (its completion is still queued).
  static void JoinWorker();

  // For replays. A fetch's answer as it reached the game: the result and, when it succeeded,
  // the document's text.
  struct Answer {
    FetchResult result;
    std::string text;
  };
  // Told every answer of a fetch from a source as it is applied (on the main thread): a
  // recording writes it down. Null: nobody.
  static void SetAnswerObserver(std::function<void(const Answer&)> observer);
  // While held, a fetch from a source reaches for nothing (no file, no network): it stays in
  // flight until Deliver hands it the recorded answer (the oldest held fetch first). Off at
  // a StaticState reset.
  static void HoldFetches(bool hold);
  // Posts `answer` to the oldest held fetch (it applies at the next eng::MainThread drain);
  // false when no fetch is held.
  static bool Deliver(const Answer& answer);
};

}  // namespace tt
