#pragma once
// How the request object's HTTP layer writes a request where HTTP leaves it
// a choice: where it puts the lines it writes itself (Host, Content-Length,
// and any of its own) among the caller's header lines, and a few spellings.
// One file per request object says it: tests/web/<folder>/.

#include <string>
#include <vector>

namespace molvane {

// The header lines of a request as the server reads them, given its Host
// line, the caller's lines in the order they were set, and its
// Content-Length line ("" for a request without one).
[[nodiscard]] std::vector<std::string> HeaderLinesOnTheWire(
    const std::string& host_line, const std::vector<std::string>& caller_lines,
    const std::string& content_length_line = "");

// How a header line set with an empty value reads on the wire.
[[nodiscard]] std::string EmptyHeaderLine(const std::string& name);

// The request target of a plain HTTP request for `url` sent through a proxy.
[[nodiscard]] std::string ProxyRequestTarget(const std::string& url);

}  // namespace molvane
