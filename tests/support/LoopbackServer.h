#pragma once
// An HTTP server on the loopback interface for tests of what the game fetches: it answers every
// request with one whole response, after a delay if asked, and counts the requests; made with
// no response it takes connections (the kernel's backlog does) and never answers. Its
// destructor stops it and joins its thread.
//
//   LoopbackServer server(LoopbackServer::Reply("200 OK", R"({"a":1})"));
//   Fetch(server.Url());  ...  EXPECT_EQ(server.requests, 1);
//   LoopbackServer silent;  // a fetch from it waits out its time-out

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tt {

class LoopbackServer {
 public:
  LoopbackServer() { Listen(); }
  explicit LoopbackServer(std::string reply, std::chrono::milliseconds delay = {}) {
    Listen();
    thread_ = std::thread([this, reply = std::move(reply), delay] {
      for (;;) {
        const int c = ::accept(fd_, nullptr, nullptr);
        if (c < 0) return;
        ++requests;
        char buf[4096];
        (void)::recv(c, buf, sizeof buf, 0);
        std::this_thread::sleep_for(delay);
        (void)::send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(c);
      }
    });
  }
  ~LoopbackServer() {
    ::shutdown(fd_, SHUT_RDWR);
    ::close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // A whole response with a JSON body.
  static std::string Reply(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  }

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/values.json"; }
  std::atomic<int> requests{0};

 private:
  void Listen() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(fd_, 8);
  }

  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace tt
