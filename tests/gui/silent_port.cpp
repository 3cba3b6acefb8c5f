#include "gui/silent_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace molvane::gui_test {

// The kernel completes the connections of a listening socket's backlog by
// itself; nothing ever accepts or reads them.
SilentPort::SilentPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  auto* place = reinterpret_cast<sockaddr*>(&address);
  if (socket_ < 0 || ::bind(socket_, place, length) != 0 || ::listen(socket_, 8) != 0 ||
      ::getsockname(socket_, place, &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
}

SilentPort::~SilentPort() {
  if (socket_ >= 0) ::close(socket_);
}

}  // namespace molvane::gui_test
