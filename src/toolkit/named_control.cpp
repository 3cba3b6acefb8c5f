#include "toolkit/named_control.h"

#include <cstdio>
#include <cstdlib>

#include "text/gbk_codec.h"

namespace molvane::toolkit {

void NoControlNamed(std::string_view kind, std::string_view name) {
  std::fprintf(stderr, "molvane: the form has no %.*s named \"%s\"\n",
               static_cast<int>(kind.size()), kind.data(), GbkToUtf8(name).c_str());
  std::abort();
}

}  // namespace molvane::toolkit
