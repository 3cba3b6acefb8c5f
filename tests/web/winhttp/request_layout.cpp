#include "web/request_layout.h"

namespace molvane {

// WinHTTP writes its own lines behind the caller's: Host, Content-Length,
// and "Connection: Keep-Alive", which it adds to every request and which
// cannot be switched off without giving up kept connections.
std::vector<std::string> HeaderLinesOnTheWire(const std::string& host_line,
                                              const std::vector<std::string>& caller_lines,
                                              const std::string& content_length_line) {
  std::vector<std::string> lines = caller_lines;
  lines.push_back(host_line);
  if (!content_length_line.empty()) lines.push_back(content_length_line);
  lines.push_back("Connection: Keep-Alive");
  return lines;
}

// WinHTTP keeps the space behind the colon.
std::string EmptyHeaderLine(const std::string& name) { return name + ": "; }

// WinHTTP names the port even where it is the scheme's own.
std::string ProxyRequestTarget(const std::string& url) {
  const std::size_t host = url.find("://") + 3;
  const std::size_t path = url.find('/', host);
  const std::string authority = url.substr(host, path - host);
  if (authority.find(':') != std::string::npos) return url;
  return url.substr(0, path) + (url.starts_with("https:") ? ":443" : ":80") + url.substr(path);
}

}  // namespace molvane
