#include "platform/user_language.h"

namespace molvane {

UserLanguage LanguageOfLocale(std::string_view locale) {
  const bool chinese =
      locale.starts_with("zh") && (locale.size() == 2 || locale[2] == '_' || locale[2] == '-' ||
                                   locale[2] == '.' || locale[2] == '@');
  return chinese ? UserLanguage::kChinese : UserLanguage::kEnglish;
}

UserLanguage LanguageOfLocaleVariables(const char* lc_all, const char* lc_messages,
                                       const char* lang) {
  for (const char* value : {lc_all, lc_messages, lang}) {
    if (value != nullptr && *value != '\0') return LanguageOfLocale(value);
  }
  return UserLanguage::kEnglish;
}

}  // namespace molvane
