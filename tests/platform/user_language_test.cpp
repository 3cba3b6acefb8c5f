#include "platform/user_language.h"

#include <gtest/gtest.h>

namespace molvane {
namespace {

TEST(UserLanguage, ChineseLocaleNamesAndNoOthers) {
  struct Case {
    const char* locale;
    UserLanguage language;
  };
  // clang-format off
  const Case cases[] = {
      {"zh_CN.UTF-8",  UserLanguage::kChinese}, {"zh_CN.GB18030", UserLanguage::kChinese},
      {"zh_TW.Big5",   UserLanguage::kChinese}, {"zh",            UserLanguage::kChinese},
      {"zh-Hans",      UserLanguage::kChinese}, {"zh.UTF-8",      UserLanguage::kChinese},
      {"zh_HK@latin",  UserLanguage::kChinese},
      {"en_US.UTF-8",  UserLanguage::kEnglish}, {"C",             UserLanguage::kEnglish},
      {"C.UTF-8",      UserLanguage::kEnglish}, {"POSIX",         UserLanguage::kEnglish},
      {"",             UserLanguage::kEnglish}, {"zu_ZA.UTF-8",   UserLanguage::kEnglish},
      {"zha_CN",       UserLanguage::kEnglish}, {"ZH_cn",         UserLanguage::kEnglish},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    EXPECT_EQ(LanguageOfLocale(c.locale), c.language);
  }
}

// The first variable that is set and not empty decides, as the C library
// picks the messages' locale.
TEST(UserLanguage, TheFirstLocaleVariableSetDecides) {
  constexpr auto kChinese = UserLanguage::kChinese;
  constexpr auto kEnglish = UserLanguage::kEnglish;
  EXPECT_EQ(LanguageOfLocaleVariables("zh_CN.UTF-8", "C", "en_US.UTF-8"), kChinese);
  EXPECT_EQ(LanguageOfLocaleVariables("C", "zh_CN.UTF-8", "zh_CN.UTF-8"), kEnglish);
  EXPECT_EQ(LanguageOfLocaleVariables("", "zh_CN.UTF-8", "C"), kChinese);
  EXPECT_EQ(LanguageOfLocaleVariables(nullptr, nullptr, "zh_TW.UTF-8"), kChinese);
  EXPECT_EQ(LanguageOfLocaleVariables(nullptr, "", "en_GB.UTF-8"), kEnglish);
  EXPECT_EQ(LanguageOfLocaleVariables(nullptr, nullptr, nullptr), kEnglish);
}

}  // namespace
}  // namespace molvane
