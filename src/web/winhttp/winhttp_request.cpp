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
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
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
  Handle session = OpenSession(kProxyDefault, "");
  if (!session) return nullptr;
  return std::make_shared<WinHttpRequestObject>(std::move(session));
}

WinHttpRequestObject::WinHttpRequestObject(Handle session) : session_(std::move(session)) {}

// A session with its proxy setting: WinHTTP takes the proxy from the
// session (a proxy set on a request is not used everywhere). No agent
// name: WinHTTP would otherwise send it as a User-Agent line of its own,
// even an empty one.
WinHttpRequestObject::Handle WinHttpRequestObject::OpenSession(int setting,
                                                               std::string_view server) {
  const std::wstring name = Wide(server);
  switch (setting) {
    case kProxyDirect:
      return Handle(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NO_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0));
    case kProxyNamed:
      return Handle(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_NAMED_PROXY, name.c_str(),
                                WINHTTP_NO_PROXY_BYPASS, 0));
    default:
      return Handle(WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                WINHTTP_NO_PROXY_BYPASS, 0));
  }
}

bool WinHttpRequestObject::Exchange(std::string_view body) {
  if (!UseProxySetting()) return false;
  Handle connection;
  const Handle request = OpenRequest(connection);
  if (!request) return false;
  const auto size = static_cast<DWORD>(body.size());
  void* data = size == 0 ? WINHTTP_NO_REQUEST_DATA : const_cast<char*>(body.data());
  return WinHttpSendRequest(request.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, data, size, size, 0) &&
         WinHttpReceiveResponse(request.get(), nullptr) && ReadResponse(request.get());
}

// A new proxy setting needs a new session; the connections kept by the old
// one are closed with it.
bool WinHttpRequestObject::UseProxySetting() {
  if (proxy_setting_ == session_proxy_setting_ && proxy_server_ == session_proxy_server_) {
    return true;
  }
  Handle session = OpenSession(proxy_setting_, proxy_server_);
  if (!session) return false;
  session_ = std::move(session);
  session_proxy_setting_ = proxy_setting_;
  session_proxy_server_ = proxy_server_;
  return true;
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
  ok = ok &&
       SetNumber(request, WINHTTP_OPTION_SECURITY_FLAGS,
                 static_cast<DWORD>(ignored_certificate_errors_ & kIgnorableCertificateErrors));
  return ok;
}

// The caller's lines in their order, Proxy-Authorization last. It goes
// only to a named proxy, and only in a plain request through it: in an
// HTTPS request WinHTTP would send it inside the tunnel, to the site.
bool WinHttpRequestObject::AddHeaders(HINTERNET request, bool secure) const {
  const auto add = [&](const HeaderLine& header) {
    const std::string text =
        header.value.empty() ? header.name + ":" : header.name + ": " + header.value;
    const std::wstring line = Wide(text);
    return WinHttpAddRequestHeaders(request, line.c_str(), static_cast<DWORD>(line.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD) != FALSE;
  };
  const auto for_proxy = [](const HeaderLine& header) {
    return SameHeaderName(header.name, "Proxy-Authorization");
  };
  for (const HeaderLine& header : headers_) {
    if (!for_proxy(header) && !add(header)) return false;
  }
  if (proxy_setting_ != kProxyNamed || secure) return true;
  return std::ranges::all_of(
      headers_, [&](const HeaderLine& header) { return !for_proxy(header) || add(header); });
}

bool WinHttpRequestObject::ReadResponse(HINTERNET request) {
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

std::shared_ptr<HttpRequestObject> CreateHttpRequestObject() {
  return WinHttpRequestObject::Create();
}

}  // namespace molvane
