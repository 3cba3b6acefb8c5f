#include "web/loopback_server.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace molvane {
namespace {

namespace fs = std::filesystem;

// The server's folder, fixed when the build was configured.
const fs::path kWorkdir = MOLVANE_LOOPBACK_WORKDIR;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// HTTP port, HTTPS port, refusing port; zeros when the server is not running.
std::array<int, 3> Ports() {
  std::istringstream numbers(ReadWhole(kWorkdir / "ports"));
  std::array<int, 3> ports{};
  if (!(numbers >> ports[0] >> ports[1] >> ports[2])) ports = {};
  return ports;
}

RawRequest Parse(const std::string& raw) {
  RawRequest request;
  const size_t head_end = raw.find("\r\n\r\n");
  const std::string head = raw.substr(0, head_end);
  request.body = head_end == std::string::npos ? "" : raw.substr(head_end + 4);
  size_t start = 0;
  bool first = true;
  while (start <= head.size()) {
    size_t end = head.find("\r\n", start);
    if (end == std::string::npos) end = head.size();
    std::string line = head.substr(start, end - start);
    if (first) {
      request.request_line = std::move(line);
      first = false;
    } else {
      request.header_lines.push_back(std::move(line));
    }
    start = end + 2;
  }
  return request;
}

}  // namespace

// A token is claimed by creating its log folder, which only one test can do.
LoopbackServer::LoopbackServer() {
  const std::array<int, 3> ports = Ports();
  if (ports[1] == 0) return;
  for (int number = 1; number < 100000; ++number) {
    const std::string token = std::string("t").append(std::to_string(number));
    std::error_code error;
    if (fs::create_directory(kWorkdir / "log" / token, error)) {
      token_ = token;
      folder_ = kWorkdir / "log" / token;
      http_port_ = ports[0];
      https_port_ = ports[1];
      return;
    }
    if (error) return;
  }
}

std::string LoopbackServer::Path(const std::string& path) const { return "/" + token_ + path; }

std::string LoopbackServer::HttpUrl(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(http_port_) + Path(path);
}

std::string LoopbackServer::HttpsUrl(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(https_port_) + Path(path);
}

std::string LoopbackServer::HostLine() const {
  return "Host: 127.0.0.1:" + std::to_string(http_port_);
}

void LoopbackServer::AddPage(const std::string& name, std::string_view body) const {
  const fs::path pages = folder_ / "pages";
  std::error_code ignored;
  fs::create_directories(pages, ignored);
  std::ofstream(pages / name, std::ios::binary | std::ios::trunc)
      .write(body.data(), static_cast<std::streamsize>(body.size()));
}

std::vector<RawRequest> LoopbackServer::Requests() const {
  std::vector<fs::path> files;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("request-") && !name.ends_with(".tmp")) files.push_back(entry.path());
  }
  std::ranges::sort(files);
  std::vector<RawRequest> requests;
  for (const fs::path& file : files) requests.push_back(Parse(ReadWhole(file)));
  return requests;
}

RefusingPort::RefusingPort() : port_(Ports()[2]) {}

}  // namespace molvane
