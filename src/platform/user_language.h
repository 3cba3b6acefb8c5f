#pragma once
// The language the user reads, as the system tells it: the companion gives
// its texts in Chinese to a user whose language is Chinese, in English to
// everyone else.

#include <string_view>

namespace molvane {

enum class UserLanguage { kEnglish, kChinese };

// The user's language: on Linux the language of the locale's messages (the
// first of LC_ALL, LC_MESSAGES and LANG that is set and not empty), on
// Windows the user's display language.
[[nodiscard]] UserLanguage CurrentUserLanguage();

// The language that a locale name stands for: Chinese for "zh" and any
// "zh_..." or "zh-..." (zh_CN.UTF-8, zh_TW, zh-Hans), English for any other
// name ("C", "POSIX", "en_US.UTF-8", "") .
[[nodiscard]] UserLanguage LanguageOfLocale(std::string_view locale);

// The language that the locale variables give, each as its value or null
// when unset: the first that is set and not empty decides, as in the C
// library's choice of the messages' locale.
[[nodiscard]] UserLanguage LanguageOfLocaleVariables(const char* lc_all, const char* lc_messages,
                                                     const char* lang);

}  // namespace molvane
