#pragma once
// UrlOpener: the operating system's link opener, for the feedback e-mail and store links.
// Only web and mail links are opened — schemes http, https and mailto — and only when the
// whole link is made of URL characters (anything else must arrive percent-encoded; see
// Escape). Other links (file:, javascript:, intent:, a bare path, a link with spaces or
// control characters) are refused with a warning and never reach the system. Headless, an
// allowed link is written as an information line instead of being opened.
//
//   std::string body = tt::UrlOpener::Escape("Level: 3\nModel: PC");
//   tt::UrlOpener::OpenURL("mailto:help@example.com?subject=Hi&body=" + body);
#include <string>
#include <string_view>

namespace tt {

class UrlOpener {
 public:
  // True when the link was handed on (opened, or logged headless); false when refused or
  // the system could not open it.
  static bool OpenURL(std::string_view url);
  static bool IsAllowed(std::string_view url);
  // UTF-8 percent-encoding of everything but unreserved characters (space becomes %20).
  static std::string Escape(std::string_view text);
  // The last link handed on since the last StaticState reset (tests); empty when none.
  static const std::string& lastOpened();
};

}  // namespace tt
