#include "text/gbk_literal.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/gbk_codec.h"

namespace molvane {
namespace {

// The compile-time conversion gives what the run-time codec gives, for texts
// of the program's kinds: captions, punctuation, mixed ASCII, full-width
// forms.
TEST(GbkLiteral, AgreesWithTheCodec) {
  const struct {
    std::string_view gbk;
    std::u8string_view utf8;
  } cases[] = {
      {u8"信息："_gbk, u8"信息："},
      {u8"按钮_新建项"_gbk, u8"按钮_新建项"},
      {u8"获取IP失败请重试"_gbk, u8"获取IP失败请重试"},
      {u8"备注信息"_gbk, u8"备注信息"},
      {u8"（）【】、。·—…"_gbk, u8"（）【】、。·—…"},
      {u8"ＡＢＣ１２３"_gbk, u8"ＡＢＣ１２３"},
      {u8"plain ASCII"_gbk, u8"plain ASCII"},
      {u8""_gbk, u8""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(GbkToUtf8(c.gbk));
    EXPECT_EQ(GbkToUtf8(c.gbk), std::string(c.utf8.begin(), c.utf8.end()));
  }
}

// It stands where a plain literal stood.
TEST(GbkLiteral, IsAZeroTerminatedCharArray) {
  const char* pointer = u8"无"_gbk;
  const std::string text = u8"未知"_gbk;
  EXPECT_STREQ(pointer, "\xCE\xDE");
  EXPECT_EQ(text, "\xCE\xB4\xD6\xAA");
  EXPECT_EQ(sizeof u8"无"_gbk, 3u);
}

}  // namespace
}  // namespace molvane
