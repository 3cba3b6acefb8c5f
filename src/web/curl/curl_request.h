#pragma once
// The request object over libcurl. One easy handle per object, so a caller
// who keeps the object also keeps its open connections between requests.
//
// What goes on the wire is what the caller set: the request line, Host,
// the caller's header lines in the order they were set, and Content-Length
// when there is a body. curl adds nothing of its own: no Accept, no
// Content-Type, no "Expect: 100-continue", no Proxy-Connection; responses
// are asked for over HTTP/1.1, so header lines keep their order and case.

#include <curl/curl.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "web/request_object_base.h"

namespace molvane {

class CurlRequestObject final : public RequestObjectBase {
 public:
  // Null when curl cannot be initialised or gives no handle.
  [[nodiscard]] static std::shared_ptr<CurlRequestObject> Create();

  explicit CurlRequestObject(CURL* handle);
  ~CurlRequestObject() override;
  CurlRequestObject(const CurlRequestObject&) = delete;
  CurlRequestObject& operator=(const CurlRequestObject&) = delete;

 private:
  struct HeaderListFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };
  using HeaderList = std::unique_ptr<curl_slist, HeaderListFree>;
  using Clock = std::chrono::steady_clock;

  bool Exchange(std::string_view body) override;
  [[nodiscard]] bool Configure(std::string_view body, HeaderList& server_headers,
                               HeaderList& proxy_headers);
  [[nodiscard]] bool BuildHeaderLists(HeaderList& server_headers, HeaderList& proxy_headers) const;

  static size_t KeepBody(char* data, size_t size, size_t count, void* self);
  static size_t KeepHeaderLine(char* data, size_t size, size_t count, void* self);
  static int WatchForStall(void* self, curl_off_t download_total, curl_off_t download_now,
                           curl_off_t upload_total, curl_off_t upload_now);

  CURL* handle_;

  // The header lines of the response being read.
  std::vector<std::string> response_header_lines_;

  // Progress seen during the exchange, to notice a stalled send or receive.
  Clock::time_point last_progress_;
  curl_off_t downloaded_ = 0;
  curl_off_t uploaded_ = 0;
};

}  // namespace molvane
