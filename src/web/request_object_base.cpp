#include "web/request_object_base.h"

#include <algorithm>

#include "web/request_header_rules.h"

namespace molvane {

bool RequestObjectBase::SetTimeouts(int resolve_ms, int connect_ms, int send_ms, int receive_ms) {
  if (std::min({resolve_ms, connect_ms, send_ms, receive_ms}) < 0) return false;
  resolve_ms_ = resolve_ms;
  connect_ms_ = connect_ms;
  send_ms_ = send_ms;
  receive_ms_ = receive_ms;
  return true;
}

bool RequestObjectBase::SetProxy(int setting, std::string_view server) {
  const bool known = setting == kProxyDefault || setting == kProxyDirect ||
                     (setting == kProxyNamed && !server.empty());
  if (!known) return false;
  proxy_setting_ = setting;
  proxy_server_ = setting == kProxyNamed ? std::string(server) : std::string();
  return true;
}

bool RequestObjectBase::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!ValidHeaderName(name) || !ValidHeaderValue(value)) return false;
  headers_.push_back({std::string(name), std::string(value)});
  return true;
}

bool RequestObjectBase::Open(std::string_view verb, std::string_view url, bool async) {
  if (async || verb.empty() || url.empty()) return false;
  verb_ = verb;
  url_ = url;
  opened_ = true;
  ForgetResponse();
  return true;
}

bool RequestObjectBase::Option(int number, int value) {
  switch (number) {
    case kOptionAutomaticRedirects:
      follow_redirects_ = value != 0;
      return true;
    case kOptionIgnoreCertificateErrors:
      ignored_certificate_errors_ = value;
      return true;
    default:
      return false;
  }
}

bool RequestObjectBase::SendText(std::string_view text) { return Perform(text); }

bool RequestObjectBase::SendBytes(const Bytes& body) { return Perform(body); }

Bytes RequestObjectBase::ResponseBody() const { return body_; }

std::string RequestObjectBase::GetallResponseHeaders() const { return response_headers_; }

int RequestObjectBase::Status() const { return status_; }

bool RequestObjectBase::HasHeader(std::string_view name) const {
  return std::ranges::any_of(
      headers_, [&](const HeaderLine& header) { return SameHeaderName(header.name, name); });
}

// The header lines set for the request are used up whatever the outcome;
// a failed exchange leaves no partial response.
bool RequestObjectBase::Perform(std::string_view body) {
  if (!opened_) return false;
  ForgetResponse();
  const bool sent = Exchange(body);
  headers_.clear();
  opened_ = false;
  if (!sent) ForgetResponse();
  return sent;
}

void RequestObjectBase::ForgetResponse() {
  body_.clear();
  response_headers_.clear();
  status_ = 0;
}

}  // namespace molvane
