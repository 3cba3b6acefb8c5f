// The response side of the web routine. WebRequest runs over a request
// object that answers with the fuzzer's status, header block and body, so
// the real steps that read the headers, collect the cookies and merge them
// run; the text helpers and the cookie merge also run on their own. Results
// must stay pieces of the input where the routines promise it, and a merge
// with new cookies must give no pair with an empty name or value.
//
// Input: a flag byte (bits 0..2: the method; bit 3: the caller supplies
// cookies; bit 4: no automatic merge; bit 5: case-insensitive markers; bit
// 6: the caller's request object holds none; bit 7: through a proxy, its
// address and user being the two markers, and with the body sent as bytes),
// a 32-bit status, a 16-bit start position (also the timeout), then,
// separated by 0x1F bytes: the URL, the request header lines, the cookies
// sent, the response header block, a left marker, a right marker and the
// response body.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "text/text_primitives.h"
#include "web/cookie_merge.h"
#include "web/request_object.h"
#include "web/web_request.h"
#include "web/web_text.h"

namespace molvane {
namespace {

using fuzz::EqualFoldingCase;
using fuzz::ExactCopy;
using fuzz::Require;

// Answers every exchange with a fixed response and accepts every setting.
class FixedResponse final : public HttpRequestObject {
 public:
  FixedResponse(int status, std::string headers, Bytes body)
      : status_(status), headers_(std::move(headers)), body_(std::move(body)) {}

  bool SetTimeouts(int, int, int, int) override { return true; }
  bool SetProxy(int, std::string_view) override { return true; }
  bool SetRequestHeader(std::string_view name, std::string_view) override {
    if (!opened_) names_before_open_.emplace_back(name);
    return true;
  }
  bool Open(std::string_view, std::string_view, bool) override {
    opened_ = true;
    return true;
  }
  bool Option(int, int) override { return true; }
  bool SendText(std::string_view) override { return true; }
  bool SendBytes(const Bytes&) override { return true; }
  [[nodiscard]] Bytes ResponseBody() const override { return body_; }
  [[nodiscard]] std::string GetallResponseHeaders() const override { return headers_; }
  [[nodiscard]] int Status() const override { return status_; }

  // Whether a header of this name was set before the request was opened,
  // where only the proxy credentials are.
  [[nodiscard]] bool HadHeaderBeforeOpen(std::string_view name) const {
    return std::find(names_before_open_.begin(), names_before_open_.end(), name) !=
           names_before_open_.end();
  }

 private:
  int status_;
  bool opened_ = false;
  std::vector<std::string> names_before_open_;
  std::string headers_;
  Bytes body_;
};

struct Exchange {
  std::string url;
  int method;
  std::string request_headers;
  std::string cookies;
  bool send_cookies;
  bool auto_merge;
  bool without_object;
  bool through_proxy;
  std::string proxy_address;
  std::string proxy_user;
  int timeout_seconds;
};

// Pieces of `text` between occurrences of `separator`, compared bytewise.
std::vector<std::string_view> BytewiseParts(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> parts;
  for (std::size_t end; (end = text.find(separator)) != std::string_view::npos;
       text.remove_prefix(end + separator.size())) {
    parts.push_back(text.substr(0, end));
  }
  parts.push_back(text);
  return parts;
}

void CheckMerge(std::string_view old_text, std::string_view new_text) {
  std::string old_cookies(old_text);
  std::string new_cookies(new_text);
  const std::string merged = MergeCookies(old_cookies, new_cookies);
  Require(new_cookies == RemoveSpaces(new_text), "the merge kept spaces in the new cookies");
  Require(old_cookies == merged, "the merge did not leave its result in the old cookies");
  if (new_cookies.empty()) {
    Require(merged == RemoveSpaces(old_text), "a merge of nothing changed more than spaces");
    return;
  }
  Require(merged.empty() || merged.back() == ';', "merged cookies do not end in ';'");
  Require(RemoveSpaces(merged) == merged, "merged cookies hold a space");
  for (const std::string& pair : SplitText(merged, ";")) {
    Require(!CookieName(pair).empty() && !CookieValue(pair).empty(),
            "a merge gave a pair with an empty name or value");
  }
}

// Whether `piece` stands in `text` right behind `left` and right before `right`.
bool StandsBetween(std::string_view text, std::string_view piece, std::string_view left,
                   std::string_view right, bool case_insensitive) {
  const auto same = [&](std::string_view a, std::string_view b) {
    return case_insensitive ? EqualFoldingCase(a, b) : a == b;
  };
  for (std::size_t k = text.find(piece); k != std::string_view::npos; k = text.find(piece, k + 1)) {
    if (k >= left.size() && same(text.substr(k - left.size(), left.size()), left) &&
        same(text.substr(k + piece.size(), right.size()), right)) {
      return true;
    }
  }
  return false;
}

void CheckTextBetween(std::string_view text, std::string_view left, std::string_view right,
                      int start, bool case_insensitive) {
  const std::string between = TextBetween(text, left, right, start, case_insensitive);
  Require(text.find(between) != std::string_view::npos, "TextBetween gave no piece of the text");
  // A marker holding '#' may hold the double-quote placeholder and so be
  // searched for in another spelling.
  const bool as_given =
      left.find('#') == std::string_view::npos && right.find('#') == std::string_view::npos;
  if (as_given && !between.empty()) {
    Require(StandsBetween(text, between, left, right, case_insensitive),
            "TextBetween gave a piece that is not between the markers");
  }
}

void CheckLineHelpers(std::string_view line) {
  const ExactCopy copy(line);
  const std::string_view exact = copy.view();
  const std::string name = HeaderName(exact);
  const std::string value = HeaderValue(exact);
  Require(exact.find(name) != std::string_view::npos && exact.find(value) != std::string_view::npos,
          "a header name or value is no piece of its line");
  Require(FindText(name, ":") == -1, "a header name holds the colon");
  if (exact.find(':') == std::string_view::npos)
    Require(name.empty() && value.empty(), "no colon, yet a header");

  const std::string cookie_name = CookieName(exact);
  const std::string cookie_value = CookieValue(exact);
  Require(exact.find(cookie_name) != std::string_view::npos,
          "a cookie name is no piece of its pair");
  Require(exact.ends_with(cookie_value), "a cookie value is not the end of its pair");
  Require(FindText(cookie_name, "=") == -1, "a cookie name holds the equals sign");
  if (exact.find('=') == std::string_view::npos) {
    Require(cookie_value.empty() && cookie_name == TrimSpaces(exact),
            "no equals sign, yet a value");
  }
}

// The value of one Base64 character, or 64 for none.
unsigned Base64Value(char c) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  const std::size_t at = kAlphabet.find(c);
  return at == std::string_view::npos ? 64 : static_cast<unsigned>(at);
}

void CheckBase64(std::string_view bytes) {
  const std::string encoded = Base64Encode(ExactCopy(bytes).view());
  Require(encoded.size() == (bytes.size() + 2) / 3 * 4, "Base64 of the wrong length");
  const std::size_t padding = (3 - bytes.size() % 3) % 3;
  std::string decoded;
  unsigned bits = 0;
  int held = 0;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (i >= encoded.size() - padding) {
      Require(encoded[i] == '=', "Base64 padding missing");
      continue;
    }
    const unsigned value = Base64Value(encoded[i]);
    Require(value < 64, "Base64 outside its alphabet");
    bits = (bits << 6 | value) & 0xFFFFFFu;
    held += 6;
    if (held >= 8) {
      held -= 8;
      decoded += static_cast<char>(bits >> held & 0xFFu);
    }
  }
  Require(decoded == bytes, "Base64 does not decode to its bytes");
}

// One WebRequest over the fixed response, or over a request object that
// holds none; the object is always the caller's, so nothing goes to the
// network.
void CheckResponse(std::string_view headers_answered, std::string_view body_answered,
                   int status_answered, const Exchange& exchange) {
  std::string request_headers = exchange.request_headers;
  std::string cookies = exchange.cookies;
  std::string response_headers;
  std::string returned_cookies;
  int status_code = -1;
  WebRequestParameters parameters{.Url = exchange.url};
  parameters.Method = exchange.method;
  parameters.Headers = &request_headers;
  parameters.SendCookies = exchange.send_cookies ? &cookies : nullptr;
  parameters.ReturnedCookies = &returned_cookies;
  parameters.ResponseHeaders = &response_headers;
  parameters.StatusCode = &status_code;
  parameters.AutoMergeCookies = exchange.auto_merge;
  if (exchange.through_proxy) {
    parameters.ProxyAddress = exchange.proxy_address;
    parameters.ProxyUser = exchange.proxy_user;
    parameters.ProxyPassword = exchange.url;
    parameters.TimeoutSeconds = exchange.timeout_seconds;
    parameters.NoRedirect = true;
    parameters.SendBytes = Bytes(body_answered);
  }
  const auto answering = std::make_shared<FixedResponse>(
      status_answered, std::string(headers_answered), Bytes(body_answered));
  parameters.RequestObject = answering;
  if (exchange.without_object) parameters.RequestObject = std::shared_ptr<HttpRequestObject>();
  const Bytes body = WebRequest(parameters);

  // A request object that holds none fails every step: an empty response.
  const std::string_view headers_in = exchange.without_object ? "" : headers_answered;
  const std::string_view body_in = exchange.without_object ? "" : body_answered;
  const int status = exchange.without_object ? 0 : status_answered;
  Require(body == body_in, "the body changed on its way");
  Require(status_code == status, "the status changed on its way");
  Require(answering->HadHeaderBeforeOpen("Proxy-Authorization") ==
              (exchange.through_proxy && !exchange.without_object &&
               !exchange.proxy_address.empty() && !exchange.proxy_user.empty()),
          "proxy credentials sent when they should not be, or not sent");
  Require(request_headers.starts_with(exchange.request_headers),
          "the caller's header lines were changed");
  for (const std::string_view name : {"Accept:", "Referer:", "Accept-Language:", "User-Agent:"}) {
    Require(FindText(request_headers, name) != -1, "a default header is missing");
  }
  // Only the letter case of "Set-Cookie" is changed in the response headers.
  Require(EqualFoldingCase(response_headers, headers_in),
          "the response headers changed beyond letter case");
  Require(
      FindText(response_headers, "set-cookie", 1, true) == FindText(response_headers, "Set-Cookie"),
      "a \"Set-Cookie\" kept another letter case");

  const bool merged = exchange.send_cookies && exchange.auto_merge;
  if (merged) {
    Require(returned_cookies == cookies, "the merged cookies differ from the cookies sent next");
    return;
  }
  const std::vector<std::string> lines = SplitText(response_headers, "\r\n");
  bool any_cookie = false;
  bool all_cut = true;  // every cookie cut between "Set-Cookie:" and ";"
  for (const std::string& line : lines) {
    if (FindText(line, "Set-Cookie") == -1) continue;
    any_cookie = true;
    all_cut = all_cut && FindText(line, ";") != -1;
  }
  if (!any_cookie) Require(returned_cookies.empty(), "cookies without a Set-Cookie line");
  if (all_cut) {
    for (const std::string_view part : BytewiseParts(returned_cookies, "; ")) {
      Require(response_headers.find(part) != std::string::npos,
              "a returned cookie is no piece of the headers");
    }
  }
  CheckMerge(exchange.cookies, returned_cookies);
}

}  // namespace
}  // namespace molvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  molvane::fuzz::FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const int status = input.Int32();
  const int start = input.Int16();
  const std::string url(input.Piece());
  const std::string request_headers(input.Piece());
  const std::string cookies(input.Piece());
  const molvane::fuzz::ExactCopy headers(input.Piece());
  const molvane::fuzz::ExactCopy left(input.Piece());
  const molvane::fuzz::ExactCopy right(input.Piece());
  const molvane::fuzz::ExactCopy body(input.Rest());
  const bool case_insensitive = (flags & 32) != 0;
  const molvane::Exchange exchange{.url = url,
                                   .method = flags & 7,
                                   .request_headers = request_headers,
                                   .cookies = cookies,
                                   .send_cookies = (flags & 8) != 0,
                                   .auto_merge = (flags & 16) == 0,
                                   .without_object = (flags & 64) != 0,
                                   .through_proxy = (flags & 128) != 0,
                                   .proxy_address = std::string(left.view()),
                                   .proxy_user = std::string(right.view()),
                                   .timeout_seconds = start};

  molvane::CheckResponse(headers.view(), body.view(), status, exchange);
  for (const std::string_view line : molvane::BytewiseParts(headers.view(), "\r\n")) {
    molvane::CheckLineHelpers(line);
    molvane::CheckTextBetween(line, "Set-Cookie:", ";", 1, false);
  }
  molvane::CheckTextBetween(body.view(), left.view(), right.view(), start, case_insensitive);
  molvane::CheckBase64(body.view());
  molvane::CheckMerge(exchange.cookies, headers.view());
  return 0;
}
