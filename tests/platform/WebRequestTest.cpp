// Web requests: only http(s) leaves the machine (https only when asked), a refused URL is done
// at once, and a real transfer finishes on its worker while the caller polls.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/WebRequest.h"
#include "support/GameHarness.h"

namespace tt {
namespace {

TEST(WebRequestTest, RefusesOtherSchemesAndPlainHttpWhenTlsIsRequired) {
  test::GameHarness h;
  int asked = 0;
  WebRequest::SetResponder([&](std::string_view) {
    ++asked;
    return WebRequest::Result{true, "{}", ""};
  });
  for (const char* url : {"file:///etc/passwd", "ftp://host/x", "/etc/passwd", "gopher://x"}) {
    auto r = WebRequest::Get(url);
    ASSERT_TRUE(r->isDone()) << url;
    EXPECT_FALSE(r->result().ok) << url;
  }
  EXPECT_FALSE(WebRequest::Get("http://time.example/api/ip", 1.0, /*requireTls=*/true)->result().ok);
  EXPECT_TRUE(WebRequest::Get("HTTPS://time.example/api/ip", 1.0, /*requireTls=*/true)->result().ok);
  EXPECT_TRUE(WebRequest::Get("http://time.example/api/ip")->result().ok);
  EXPECT_EQ(asked, 2);
}

TEST(WebRequestTest, RealTransferFinishesOnItsWorker) {
  test::GameHarness h;
  auto r = WebRequest::Get("http://127.0.0.1:1/json", 2.0);  // nothing listens on port 1
  // The transfer's own time-out ends it; this bound only keeps a broken worker from hanging
  // the test, with room for a loaded machine.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!r->isDone() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(r->isDone());
  EXPECT_FALSE(r->result().ok);
  EXPECT_NE(r->result().error.find("127.0.0.1"), std::string::npos);
}

}  // namespace
}  // namespace tt
