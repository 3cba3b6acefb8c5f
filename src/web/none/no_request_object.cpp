#include "web/request_object.h"

namespace molvane {

// No request object can be created in this build; the web routine answers
// every request as failed.
std::shared_ptr<HttpRequestObject> CreateHttpRequestObject() { return nullptr; }

}  // namespace molvane
