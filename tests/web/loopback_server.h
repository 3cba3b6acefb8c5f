#pragma once
// The loopback HTTP and HTTPS server of tests/web/loopback_server.py, as
// one test sees it. CTest starts the server before the tests that need it
// (the fixture "molvane_loopback") and stops it after them; a test only
// reads the server's ports and its own requests from files, so the same
// test runs as a Linux program or as a Windows program under Wine.
//
// Tests run in parallel against one server: each LoopbackServer claims a
// token of its own, which starts the path of each URL it gives out, and
// reads back only the requests that came in on those paths.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace molvane {

// One request as the server read it.
struct RawRequest {
  std::string request_line;
  std::vector<std::string> header_lines;  // in the order received
  std::string body;
};

class LoopbackServer {
 public:
  LoopbackServer();  // check started() before use

  [[nodiscard]] bool started() const { return https_port_ != 0 && !folder_.empty(); }
  [[nodiscard]] int http_port() const { return http_port_; }
  // "/<token>" + path: the path that HttpUrl(path) and HttpsUrl(path) ask.
  [[nodiscard]] std::string Path(const std::string& path) const;
  [[nodiscard]] std::string HttpUrl(const std::string& path) const;
  [[nodiscard]] std::string HttpsUrl(const std::string& path) const;
  [[nodiscard]] std::string HostLine() const;  // "Host: 127.0.0.1:<http port>"

  // Serves `body` at HttpUrl("/pages/" + name) and HttpsUrl("/pages/" + name).
  void AddPage(const std::string& name, std::string_view body) const;

  // Every request read so far on this object's paths, oldest first.
  [[nodiscard]] std::vector<RawRequest> Requests() const;

 private:
  std::string token_;
  std::filesystem::path folder_;
  int http_port_ = 0;
  int https_port_ = 0;
};

// A loopback port where nothing listens, for as long as the server runs:
// a connection attempt is refused.
class RefusingPort {
 public:
  RefusingPort();
  [[nodiscard]] int port() const { return port_; }

 private:
  int port_ = 0;
};

}  // namespace molvane
