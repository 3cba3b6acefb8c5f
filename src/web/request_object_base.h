#pragma once
// What every request object keeps the same way, whatever HTTP layer is
// under it: the settings that stay from one request to the next, the
// request being prepared, and the last response. A subclass brings the
// exchange itself.

#include <string>
#include <string_view>
#include <vector>

#include "web/request_object.h"

namespace molvane {

class RequestObjectBase : public HttpRequestObject {
 public:
  bool SetTimeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms) override;
  bool SetProxy(int setting, std::string_view server) override;
  bool SetRequestHeader(std::string_view name, std::string_view value) override;
  bool Open(std::string_view verb, std::string_view url, bool async) override;
  bool Option(int number, int value) override;
  // A text body goes out as its bytes, unconverted.
  bool SendText(std::string_view text) override;
  bool SendBytes(const Bytes& body) override;
  [[nodiscard]] Bytes ResponseBody() const override;
  [[nodiscard]] std::string GetallResponseHeaders() const override;
  [[nodiscard]] int Status() const override;

 protected:
  struct HeaderLine {
    std::string name;
    std::string value;
  };

  // Runs the opened request once with `body`, filling body_,
  // response_headers_ and status_; false when the exchange failed.
  virtual bool Exchange(std::string_view body) = 0;

  [[nodiscard]] bool HasHeader(std::string_view name) const;

  // Settings that stay from one request to the next. The timeouts start as
  // the usual defaults of a request object: no limit for resolving, a minute
  // to connect, half a minute for sending and for each wait for data.
  int resolve_ms_ = 0;
  int connect_ms_ = 60000;
  int send_ms_ = 30000;
  int receive_ms_ = 30000;
  int proxy_setting_ = kProxyDefault;
  std::string proxy_server_;
  bool follow_redirects_ = true;
  int ignored_certificate_errors_ = 0;

  // The request being prepared; its header lines are used by one Send.
  std::string verb_;
  std::string url_;
  std::vector<HeaderLine> headers_;

  // The last response.
  Bytes body_;
  std::string response_headers_;  // header lines separated by CR LF
  int status_ = 0;

 private:
  bool Perform(std::string_view body);
  void ForgetResponse();

  bool opened_ = false;
};

}  // namespace molvane
