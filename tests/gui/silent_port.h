#pragma once
// A loopback port that takes connections and never answers: a request to
// it waits until its own time runs out, as against a server that hangs.

namespace molvane::gui_test {

class SilentPort {
 public:
  SilentPort();  // check port() before use: 0 when no socket could listen
  ~SilentPort();
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  [[nodiscard]] int port() const { return port_; }

 private:
  int socket_;
  int port_ = 0;
};

}  // namespace molvane::gui_test
