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

#include "web/request_object_base.h"

namespace molvane {

class WinHttpRequestObject final : public RequestObjectBase {
 public:
  struct HandleClose {
    void operator()(HINTERNET handle) const { WinHttpCloseHandle(handle); }
  };
  using Handle = std::unique_ptr<void, HandleClose>;

  // Null when WinHTTP gives no session.
  [[nodiscard]] static std::shared_ptr<WinHttpRequestObject> Create();

  explicit WinHttpRequestObject(Handle session);

 private:
  [[nodiscard]] static Handle OpenSession(int setting, std::string_view server);
  bool Exchange(std::string_view body) override;
  [[nodiscard]] bool UseProxySetting();
  [[nodiscard]] Handle OpenRequest(Handle& connection) const;
  [[nodiscard]] bool Configure(HINTERNET request) const;
  [[nodiscard]] bool AddHeaders(HINTERNET request, bool secure) const;
  [[nodiscard]] bool ReadResponse(HINTERNET request);

  // The session, and the proxy setting it was opened with.
  Handle session_;
  int session_proxy_setting_ = kProxyDefault;
  std::string session_proxy_server_;
};

}  // namespace molvane
