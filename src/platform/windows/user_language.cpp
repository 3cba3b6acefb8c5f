#include "platform/user_language.h"

#include <windows.h>

namespace molvane {

// The display language the user chose, whichever code page the system
// uses for programs that are not Unicode.
UserLanguage CurrentUserLanguage() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_CHINESE ? UserLanguage::kChinese
                                                                   : UserLanguage::kEnglish;
}

}  // namespace molvane
