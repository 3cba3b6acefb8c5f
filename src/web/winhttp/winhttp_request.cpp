#include "web/winhttp/winhttp_request.h"

#include <algorithm>
#include <array>

#include "text/gbk_codec.h"
#include "web/request_header_rules.h"

namespace molvane {
namespace {

constexpr int kIgnorableCertificateErrors =
    HttpRequestObject::kIgnoreUnknownAuthority | HttpRequestObject::kIgnoreWrongUsage |
    HttpRequestObject::kIgnoreInvalidCommonName | HttpRequestObject::kIgnoreInvalidDate;
static_assert(HttpRequestObject::kIgnoreUnknownAuthority == SECURITY_FLAG_IGNORE_UNKNOWN_CA &&
              HttpRequestObject::kIgnoreWrongUsage == SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE &&
              HttpRequestObject::kIgnoreInvalidCommonName == SECURITY_FLAG_IGNORE_CERT_CN_INVALID &&
              HttpRequestObject::kIgnoreInvalidDate == SECURITY_FLAG_IGNORE_CERT_DATE_INVALID);

// The program's texts are GBK; WinHTTP takes UTF-16.
std::wstring Wide(std::string_view gbk) {
  const std::string utf8 = GbkToUtf8(gbk);
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return Utf8ToGbk(utf8);
}

bool SetNumber(HINTERNET handle, DWORD option, DWORD value) {
  return WinHttpSetOption(handle, option, &value, sizeof value) != FALSE;
}

// WinHTTP reads 0 as "no limit" in WinHttpSetTimeouts, but not in the
// option that limits the wait for the response.
DWORD ResponseWait(int ms) { return ms == 0 ? INFINITE : static_cast<DWORD>(ms); }

// The header text of the final response as WinHTTP keeps it: the status
// line, the header lines, and an empty line, each ended by CR LF.
std::string RawHeaders(HINTERNET request) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                      WINHTTP_NO_OUTPUT_BUFFER, &size, WINHTTP_NO_HEADER_INDEX);
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size == 0) return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX,
                           text.data(), &size, WINHTTP_NO_HEADER_INDEX)) {
    return {};
  }
  text.resize(size / sizeof(wchar_t));
  return Narrow(text);
}

// The header lines alone, separated by CR LF.
std::string HeaderLines(std::string_view raw) {
  const std::size_t first = raw.find("\r\n");
  if (first == std::string_view::npos) return {};
  raw.remove_prefix(first + 2);
  while (raw.ends_with("\r\n")) raw.remove_suffix(2);
  return std::string(raw);
}

}  // namespace

std::shared_ptr<WinHttpRequestObject> WinHttpRequestObject::Create() {
  // No agent name: WinHTTP would otherwise send it as a User-Agent line of
  // its own, even an empty one.
  Handle session(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, 0));
  if (!session) return nullptr;
  return std::make_shared<WinHttpRequestObject>(std::move(session));
}

WinHttpRequestObject::WinHttpRequestObject(Handle session) : session_(std::move(session)) {}

bool WinHttpRequestObject::SetTimeouts(int resolve_ms, int connect_ms, int send_ms,
                                       int receive_ms) {
  if (std::min({resolve_ms, connect_ms, send_ms, receive_ms}) < 0) return false;
  resolve_ms_ = resolve_ms;
  connect_ms_ = connect_ms;
  send_ms_ = send_ms;
  receive_ms_ = receive_ms;
  return true;
}

bool WinHttpRequestObject::SetProxy(int setting, std::string_view server) {
  const bool known = setting == kProxyDefault || setting == kProxyDirect ||
                     (setting == kProxyNamed && !server.empty());
  if (!known) return false;
  proxy_setting_ = setting;
  proxy_server_ = setting == kProxyNamed ? std::string(server) : std::string();
  return true;
}

bool WinHttpRequestObject::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!ValidHeaderName(name) || !ValidHeaderValue(value)) return false;
  headers_.push_back({std::string(name), std::string(value)});
  return true;
}

bool WinHttpRequestObject::Open(std::string_view verb, std::string_view url, bool async) {
  if (async || verb.empty() || url.empty()) return false;
  verb_ = verb;
  url_ = url;
  opened_ = true;
  ForgetResponse();
  return true;
}

bool WinHttpRequestObject::Option(int number, int value) {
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

// A text body goes out as its bytes, unconverted.
bool WinHttpRequestObject::SendText(std::string_view text) { return Perform(text); }

bool WinHttpRequestObject::SendBytes(const Bytes& body) { return Perform(body); }

Bytes WinHttpRequestObject::ResponseBody() const { return body_; }

std::string WinHttpRequestObject::GetallResponseHeaders() const { return response_headers_; }

int WinHttpRequestObject::Status() const { return status_; }

// Runs the opened request once. The header lines set for it are used up
// whatever the outcome; a failed exchange leaves no partial response.
bool WinHttpRequestObject::Perform(std::string_view body) {
  if (!opened_) return false;
  ForgetResponse();
  Handle connection;
  const Handle request = OpenRequest(connection);
  const bool sent = request && Exchange(request.get(), body);
  headers_.clear();
  opened_ = false;
  if (!sent) ForgetResponse();
  return sent;
}

// A connection to the URL's server and a request on it, with every setting
// of this object applied; null when the URL is not an http or https URL or
// WinHTTP refuses a step.
WinHttpRequestObject::Handle WinHttpRequestObject::OpenRequest(Handle& connection) const {
  const std::wstring url = Wide(url_);
  std::array<wchar_t, 256> host{};
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host.data();
  parts.dwHostNameLength = static_cast<DWORD>(host.size());
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) return nullptr;
  const bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  if (!secure && parts.nScheme != INTERNET_SCHEME_HTTP) return nullptr;

  connection.reset(WinHttpConnect(session_.get(), host.data(), parts.nPort, 0));
  if (!connection) return nullptr;
  std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
  target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (target.empty()) target = L"/";
  Handle request(WinHttpOpenRequest(connection.get(), Wide(verb_).c_str(), target.c_str(), nullptr,
                                    WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                    secure ? WINHTTP_FLAG_SECURE : 0));
  if (!request || !Configure(request.get()) || !AddHeaders(request.get(), secure)) return nullptr;
  return request;
}

bool WinHttpRequestObject::Configure(HINTERNET request) const {
  bool ok = WinHttpSetTimeouts(request, resolve_ms_, connect_ms_, send_ms_, receive_ms_) != FALSE;
  // The timeouts above do not limit the wait for the response's head.
  ok = ok && SetNumber(request, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, ResponseWait(receive_ms_));
  // The caller merges cookies itself; WinHTTP's own store would add lines.
  ok = ok && SetNumber(request, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_COOKIES);
  ok = ok && SetNumber(request, WINHTTP_OPTION_REDIRECT_POLICY,
                       follow_redirects_ ? WINHTTP_OPTION_REDIRECT_POLICY_ALWAYS
                                         : WINHTTP_OPTION_REDIRECT_POLICY_NEVER);
  ok = ok && SetNumber(request, WINHTTP_OPTION_SECURITY_FLAGS,
                       static_cast<DWORD>(ignored_certificate_errors_ & kIgnorableCertificateErrors));
  if (proxy_setting_ != kProxyDefault) {
    std::wstring server = Wide(proxy_server_);
    WINHTTP_PROXY_INFO proxy{};
    proxy.dwAccessType =
        proxy_setting_ == kProxyNamed ? WINHTTP_ACCESS_TYPE_NAMED_PROXY : WINHTTP_ACCESS_TYPE_NO_PROXY;
    proxy.lpszProxy = proxy_setting_ == kProxyNamed ? server.data() : WINHTTP_NO_PROXY_NAME;
    ok = ok && WinHttpSetOption(request, WINHTTP_OPTION_PROXY, &proxy, sizeof proxy) != FALSE;
  }
  return ok;
}

// The caller's lines in their order. Proxy-Authorization goes only to a
// named proxy, and only in a plain request through it: in an HTTPS request
// WinHTTP would send it inside the tunnel, to the site.
bool WinHttpRequestObject::AddHeaders(HINTERNET request, bool secure) const {
  const bool to_proxy = proxy_setting_ == kProxyNamed && !secure;
  for (const HeaderLine& header : headers_) {
    if (SameHeaderName(header.name, "Proxy-Authorization") && !to_proxy) continue;
    const std::wstring line = Wide(header.name + ": " + header.value);
    if (!WinHttpAddRequestHeaders(request, line.c_str(), static_cast<DWORD>(line.size()),
                                  WINHTTP_ADDREQ_FLAG_ADD)) {
      return false;
    }
  }
  return true;
}

bool WinHttpRequestObject::Exchange(HINTERNET request, std::string_view body) {
  const auto size = static_cast<DWORD>(body.size());
  void* data = size == 0 ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(body.data());
  if (!WinHttpSendRequest(request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, size, size, 0) ||
      !WinHttpReceiveResponse(request, nullptr)) {
    return false;
  }
  DWORD status = 0;
  DWORD status_size = sizeof status;
  if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &status_size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return false;
  }
  std::array<char, 16384> buffer;
  for (;;) {
    DWORD read = 0;
    if (!WinHttpReadData(request, buffer.data(), static_cast<DWORD>(buffer.size()), &read)) {
      return false;
    }
    if (read == 0) break;
    body_.append(buffer.data(), read);
  }
  response_headers_ = HeaderLines(RawHeaders(request));
  status_ = static_cast<int>(status);
  return true;
}

void WinHttpRequestObject::ForgetResponse() {
  body_.clear();
  response_headers_.clear();
  status_ = 0;
}

std::shared_ptr<HttpRequestObject> CreateHttpRequestObject() {
  return WinHttpRequestObject::Create();
}

}  // namespace molvane
