/*
 * Sorts a source by its scheme and reads it, handing http(s) to the platform's Http and reading
 * files here through AtomicFile. Failures come back in Result::error.
 */
#include "platform/RemoteConfigFetcher.h"

#include <algorithm>
#include <cctype>

#include "engine/core/AtomicFile.h"
#include "engine/core/Strings.h"

namespace tt {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

RemoteConfigFetcher::Kind RemoteConfigFetcher::KindOf(std::string_view source) {
  const size_t colon = source.find("://");
  if (colon == std::string_view::npos) return Kind::File;
  const std::string scheme = Lower(source.substr(0, colon));
  return scheme == "http" || scheme == "https" ? Kind::Http : Kind::Refused;
}

RemoteConfigFetcher::Result RemoteConfigFetcher::Load(std::string_view source, double timeoutSeconds, uint64_t startedAt) {
  switch (KindOf(source)) {
    case Kind::Http: return Http(source, timeoutSeconds, startedAt);
    case Kind::Refused: return {false, {}, eng::Concat("refused remote values source ", eng::Quoted(source), ": only http(s) URLs and files")};
    case Kind::File: break;
  }
  Result r;
  std::string error;
  // The size cap is the one the HTTP paths use, so a source cannot grow past it by being local.
  if (auto text = eng::AtomicFile::Read(std::string(source), kMaxBytes, &error)) {
    r.ok = true;
    r.text = std::move(*text);
  } else {
    r.error = error;
  }
  return r;
}

}  // namespace tt
