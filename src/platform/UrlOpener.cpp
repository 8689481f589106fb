/*
 * Checks a link against a short list of schemes and a strict character set before handing it to
 * the system shell, and remembers the last one accepted there. Escape prepares text for use inside
 * such a link. The remembered link is cleared by a StaticState reset.
 */
#include "platform/UrlOpener.h"

#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/Strings.h"
#include "engine/device/SystemShell.h"

namespace tt {
namespace {

struct OpenerState {
  std::string last;
  void Reset() { last.clear(); }
};
OpenerState& S() {
  static OpenerState s;
  return s;
}
const bool registered = eng::StaticState::Register([] { S().Reset(); });

constexpr size_t kMaxUrl = 8192;

bool Unreserved(unsigned char c) { return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~'; }

// RFC 3986 characters that may stand unencoded in a link.
bool UrlChar(unsigned char c) {
  // The bound comes first because isprint depends on the locale for bytes from 0x80 up. A space is
  // printable but not in the list below, so it is refused too.
  if (c >= 0x80 || !std::isprint(c)) return false;
  return Unreserved(c) || std::string_view(":/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
  if (url.empty() || url.size() > kMaxUrl) return false;
  for (size_t i = 0; i < url.size(); ++i) {
    if (!UrlChar(static_cast<unsigned char>(url[i]))) return false;
    // A percent sign needs two hex digits after it. In "a%4" the sign is at index 1 and 1 + 2
    // reaches the size 3, so the link is refused before reading past the end.
    if (url[i] == '%' && (i + 2 >= url.size() || !IsHex(url[i + 1]) || !IsHex(url[i + 2]))) return false;
  }
  const size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  const std::string scheme = Lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    // A host must follow: "https://x", never "https:/path" or "https://".
    return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/' && rest[2] != '?' && rest[2] != '#';
  }
  if (scheme == "mailto") return !rest.empty() && rest[0] != '/';
  return false;
}

bool UrlOpener::OpenURL(std::string_view url) {
  (void)registered;
  if (!IsAllowed(url)) {
    // Never echo the whole link: it may be long or carry control characters.
    eng::Log::Warning(eng::Concat("url refused (", url.size(), " bytes, scheme not http, https or mailto, or bad characters)"));
    return false;
  }
  const std::string link(url);
  switch (eng::SystemShell::OpenUrl(link)) {
    case eng::SystemShell::Result::Done: break;
    case eng::SystemShell::Result::Headless: eng::Log::Info(eng::Concat("open url: ", link)); break;
    case eng::SystemShell::Result::Failed:
      eng::Log::Warning(eng::Concat("open url failed: ", link));
      return false;
  }
  // Reached when the link was opened or, headless, only logged; both count as success. A refused
  // or failed link keeps the previous value.
  S().last = link;
  return true;
}

// Meant for one piece of a link, such as a query value: "a b&c" becomes "a%20b%26c". A whole link
// would lose its meaning, since ':' and '/' are encoded as well.
std::string UrlOpener::Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // The worst case is three characters per byte, so the string does not have to grow in the loop.
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (Unreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // The high four bits give the first digit and the low four the second: '/' is 0x2F and
      // becomes "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

const std::string& UrlOpener::lastOpened() { return S().last; }

}  // namespace tt
