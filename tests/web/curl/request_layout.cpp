#include "web/request_layout.h"

namespace molvane {

// curl writes Host first and Content-Length last, and nothing else.
std::vector<std::string> HeaderLinesOnTheWire(const std::string& host_line,
                                              const std::vector<std::string>& caller_lines,
                                              const std::string& content_length_line) {
  std::vector<std::string> lines = {host_line};
  lines.insert(lines.end(), caller_lines.begin(), caller_lines.end());
  if (!content_length_line.empty()) lines.push_back(content_length_line);
  return lines;
}

std::string EmptyHeaderLine(const std::string& name) { return name + ":"; }

std::string ProxyRequestTarget(const std::string& url) { return url; }

}  // namespace molvane
