/*
 * Checks which links may be passed to the system, what an accepted or a refused link leaves in the
 * log and in lastOpened, and how free text is made fit for a link. IsAllowed judges the link as
 * written and repairs nothing, so text has to go through Escape before it is joined to a URL.
 */
#include <gtest/gtest.h>

#include "platform/UrlOpener.h"
#include "support/LogCapture.h"

namespace {

using tt::UrlOpener;

TEST(UrlOpener, OpensOnlyWebAndMailLinks) {
  // The scheme may be in any letter case, but web links need "//" and a host, and a mail link
  // needs something after the colon.
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.com/app?id=1&x=%20y", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/#top", true},
      {"mailto:help@example.com?subject=Hi%20there&body=%0A%0ALevel%3A%203", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"ftp://example.com/x", false},
      {"/usr/bin/xterm", false},
      {"example.com", false},
      {"https:/example.com", false},
      {"https://", false},
      {"mailto:", false},
      {"https://example.com/a b", false},            // a raw space
      {"https://example.com/\n--arg", false},        // a control character
      {"https://example.com/\"quoted\"", false},
      {"https://example.com/%zz", false},            // a broken escape
      {"https://example.com/caf\xc3\xa9", false},    // must arrive percent-encoded
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.allowed) << c.url;
}

TEST(UrlOpener, HeadlessLogsAllowedLinksAndRefusesOthersWithAWarning) {
  tt::test::LogCapture log;
  EXPECT_TRUE(UrlOpener::OpenURL("https://example.com/store"));
  EXPECT_EQ(UrlOpener::lastOpened(), "https://example.com/store");
  EXPECT_EQ(log.Count(eng::LogLevel::Info, "https://example.com/store"), 1u);

  // The link has a refused scheme, so OpenURL returns false and lastOpened keeps the earlier link.
  EXPECT_FALSE(UrlOpener::OpenURL("file:///home/player/.ssh/id_rsa"));
  EXPECT_EQ(UrlOpener::lastOpened(), "https://example.com/store") << "a refused link is never handed on";
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "url refused"), 1u);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "id_rsa"), 0u) << "the refused link is not echoed";
}

TEST(UrlOpener, EscapeMakesAnyTextSafeForALink) {
  EXPECT_EQ(UrlOpener::Escape("Trinket Tray - Feedback"), "Trinket%20Tray%20-%20Feedback");
  // Escaping works byte by byte, so the two bytes of the accented letter become %C3%A9. Turning &
  // and = into %26 and %3D keeps the text from starting another parameter.
  EXPECT_EQ(UrlOpener::Escape("\n\nLevel: 3&x=caf\xc3\xa9"), "%0A%0ALevel%3A%203%26x%3Dcaf%C3%A9");
  // Holds a quote, control characters and a byte that is not valid UTF-8, which IsAllowed would
  // refuse in raw form.
  const std::string text = "any text\t\"<>\n\x01\xff";
  EXPECT_TRUE(UrlOpener::IsAllowed("mailto:a@b.c?body=" + UrlOpener::Escape(text)));
}

}  // namespace
