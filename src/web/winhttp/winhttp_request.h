#pragma once
// The request object over the flat C interface of winhttp.dll. One WinHTTP
// session per object, so a caller who keeps the object also keeps its pool
// of open connections between requests.
//
// What goes on the wire is what the caller set: the request line, Host,
// the caller's header lines in the order they were set, and Content-Length
// when there is a body. WinHTTP is told to add nothing of its own: no
// User-Agent (the session has no agent name), no Accept, no Cookie lines
// from its own cookie store. It does add "Connection: Keep-Alive", which
// cannot be switched off without giving up connections kept between
// requests.

#include <windows.h>
#include <winhttp.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "web/request_object.h"

namespace molvane {

class WinHttpRequestObject final : public HttpRequestObject {
 public:
  // Null when WinHTTP gives no session.
  [[nodiscard]] static std::shared_ptr<WinHttpRequestObject> Create();

  struct HandleClose {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
  };
  using Handle = std::unique_ptr<void, HandleClose>;

  explicit WinHttpRequestObject(Handle session);

  bool SetTimeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms) override;
  bool SetProxy(int setting, std::string_view server) override;
  bool SetRequestHeader(std::string_view name, std::string_view value) override;
  bool Open(std::string_view verb, std::string_view url, bool async) override;
  bool Option(int number, int value) override;
  bool SendText(std::string_view text) override;
  bool SendBytes(const Bytes& body) override;
  [[nodiscard]] Bytes ResponseBody() const override;
  [[nodiscard]] std::string GetallResponseHeaders() const override;
  [[nodiscard]] int Status() const override;

 private:
  struct HeaderLine {
    std::string name;
    std::string value;
  };

  bool Perform(std::string_view body);
  [[nodiscard]] Handle OpenRequest(Handle& connection) const;
  [[nodiscard]] bool Configure(HINTERNET request) const;
  [[nodiscard]] bool AddHeaders(HINTERNET request, bool secure) const;
  [[nodiscard]] bool Exchange(HINTERNET request, std::string_view body);
  void ForgetResponse();

  Handle session_;

  // Settings that stay from one request to the next, starting as WinHTTP's
  // own defaults: no limit for resolving, a minute to connect, half a
  // minute for sending and for each wait for data.
  int resolve_ms_ = 0;
  int connect_ms_ = 60000;
  int send_ms_ = 30000;
  int receive_ms_ = 30000;
  int proxy_setting_ = kProxyDefault;
  std::string proxy_server_;
  bool follow_redirects_ = true;
  int ignored_certificate_errors_ = 0;

  // The request being prepared; its header lines are used by one Send.
  bool opened_ = false;
  std::string verb_;
  std::string url_;
  std::vector<HeaderLine> headers_;

  // The last response.
  Bytes body_;
  std::string response_headers_;
  int status_ = 0;
};

}  // namespace molvane
