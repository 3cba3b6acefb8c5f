#include "platform/user_language.h"

#include <cstdlib>

namespace molvane {

UserLanguage CurrentUserLanguage() {
  return LanguageOfLocaleVariables(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                   std::getenv("LANG"));
}

}  // namespace molvane
