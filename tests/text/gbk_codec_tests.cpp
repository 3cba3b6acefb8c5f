#include <gtest/gtest.h>

#include <clocale>
#include <random>
#include <string>
#include <vector>

#include "text/gbk_codec.h"

namespace molvane {
namespace {

// Whether `text` is well-formed UTF-8: every sequence of the length its lead
// byte gives, no overlong form, no surrogate, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || i + length > text.size()) return false;
    char32_t cp = lead & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      cp = cp << 6 | (next & 0x3Fu);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

struct CodecCase {
  const char* name;
  std::string gbk;
  std::string utf8;
};

// Pairs that convert into each other in both directions.
TEST(GbkCodec, KnownPairs) {
  // clang-format off
  const std::vector<CodecCase> cases = {
      {"empty",                    "",                     ""},
      {"ASCII and controls",       "a\tb\r\n~",            "a\tb\r\n~"},
      {"two-byte GBK",             "\xB0\xA1",             "\xE5\x95\x8A"},          // U+554A
      {"full-width space",         "\xA1\xA1",             "\xE3\x80\x80"},          // U+3000
      {"euro sign",                "\xA2\xE3",             "\xE2\x82\xAC"},          // U+20AC
      {"four-byte emoji",          "\x94\x39\xFC\x36",     "\xF0\x9F\x98\x80"},      // U+1F600
      {"first four-byte code",     "\x81\x30\x81\x30",     "\xC2\x80"},              // U+0080
      {"last BMP four-byte code",  "\x84\x31\xA4\x39",     "\xEF\xBF\xBF"},          // U+FFFF
      {"first beyond the BMP",     "\x90\x30\x81\x30",     "\xF0\x90\x80\x80"},      // U+10000
      {"last beyond the BMP",      "\xE3\x32\x9A\x35",     "\xF4\x8F\xBF\xBF"},      // U+10FFFF
      {"two-byte beyond the BMP",  "\xFE\x51",             "\xF0\xA0\x82\x87"},      // U+20087
      {"swapped pair, two-byte",   "\xA8\xBC",             "\xE1\xB8\xBF"},          // U+1E3F
      {"swapped pair, four-byte",  "\x81\x35\xF4\x37",     "\xEE\x9F\x87"},          // U+E7C7
      {"invalid byte 80",          "\x80",                 "\xEF\x9E\x80"},          // U+F780
      {"invalid byte FF",          "\xFF",                 "\xEF\x9F\xBF"},          // U+F7FF
      {"lone lead byte at end",    "a\xB0",                "a\xEF\x9E\xB0"},         // U+F7B0
      {"lead byte before ASCII",   "\x81 x",               "\xEF\x9E\x81 x"},
      {"broken four-byte shape",   "\x81\x30\x81",         "\xEF\x9E\x81" "0" "\xEF\x9E\x81"},
      {"past the BMP four-byte codes", "\x84\x31\xA5\x30",   "\xEF\x9E\x84" "1" "\xEF\x9E\xA5" "0"},
      {"past U+10FFFF",            "\xE3\x32\x9A\x36",     "\xEF\x9F\xA3" "2" "\xEF\x9E\x9A" "6"},
      // Private-use characters whose old two-byte codes now name standard
      // characters (A6DA is U+FE12, FE51 is U+20087) have four-byte codes.
      {"private use, once A6DA",   "\x84\x31\x82\x38",     "\xEE\x9E\x8E"},         // U+E78E
      {"private use, once FE51",   "\x95\x32\x90\x31",     "\xEE\xA0\x96"},         // U+E816
      {"invalid between valid",    "\xB0\xA1\xFF\xB0\xA1", "\xE5\x95\x8A\xEF\x9F\xBF\xE5\x95\x8A"},
  };
  // clang-format on
  for (const CodecCase& c : cases) {
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.name;
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.name;
  }
}

TEST(GbkCodec, EveryTwoByteSequenceRoundTrips) {
  std::string all;
  std::string all_utf8;
  for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
    for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      std::string unit{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = GbkToUtf8(unit);
      ASSERT_EQ(Utf8ToGbk(utf8), unit) << std::hex << lead << ' ' << trail;
      all += unit;
      all_utf8 += utf8;
    }
  }
  EXPECT_TRUE(IsValidUtf8(all_utf8));
  EXPECT_EQ(GbkToUtf8(all), all_utf8);
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8(all)), all);
}

TEST(GbkCodec, CommonCharactersAreNotEscaped) {
  // GB2312 hanzi (B0A1..F7FE) must come out as real characters, not as the
  // private-use escapes EF 9E xx / EF 9F xx.
  for (unsigned lead = 0xB0; lead <= 0xF7; ++lead) {
    for (unsigned trail = 0xA1; trail <= 0xFE; ++trail) {
      const std::string utf8 =
          GbkToUtf8(std::string{static_cast<char>(lead), static_cast<char>(trail)});
      ASSERT_EQ(utf8.size(), 3u) << std::hex << lead << ' ' << trail;
      ASSERT_FALSE(utf8[0] == '\xEF' && (utf8[1] == '\x9E' || utf8[1] == '\x9F'));
    }
  }
}

TEST(GbkCodec, AnyBytesRoundTripAsValidUtf8) {
  std::mt19937 random(20240607);
  for (int round = 0; round < 50; ++round) {
    std::string bytes(257, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    const std::string utf8 = GbkToUtf8(bytes);
    ASSERT_TRUE(IsValidUtf8(utf8)) << round;
    ASSERT_EQ(Utf8ToGbk(utf8), bytes) << round;
  }
}

// The codec asks nothing of the C library's locale or the system's code
// page: the same bytes give the same text under any of them.
TEST(GbkCodec, SameResultUnderEveryLocale) {
  const std::string gbk = "\xC3\xDC\xC2\xEB\x80\xA2\xE3\x94\x39\xFC\x36";
  const std::string utf8 = GbkToUtf8(gbk);
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  for (const char* locale :
       {"C", "C.UTF-8", "zh_CN.UTF-8", "ja_JP.UTF-8", ".936", ".932", ".1252", ".65001"}) {
    if (std::setlocale(LC_ALL, locale) == nullptr) continue;
    EXPECT_EQ(GbkToUtf8(gbk), utf8) << locale;
    EXPECT_EQ(Utf8ToGbk(utf8), gbk) << locale;
  }
  std::setlocale(LC_ALL, saved.c_str());
  EXPECT_EQ(utf8, "\xE5\xAF\x86\xE7\xA0\x81\xEF\x9E\x80\xE2\x82\xAC\xF0\x9F\x98\x80");
}

TEST(GbkCodec, FourByteCodeOfAnEscapeCharacterStillRoundTrips) {
  // 83 39 D8 37 is the GB18030 code of U+F780 itself; it must not come back
  // as the single byte 80.
  const std::string gbk = "\x83\x39\xD8\x37";
  EXPECT_EQ(Utf8ToGbk(GbkToUtf8(gbk)), gbk);
}

TEST(GbkCodec, UnicodeOutsideGbkRoundTripsFromUtf8) {
  // clang-format off
  const std::vector<std::string> texts = {
      "\xF0\x9F\x98\x80\xF0\x9F\x91\x8D",      // two emoji
      "\xF0\xA0\x80\x80",                      // U+20000, CJK extension B
      "\xC3\xA9\xE2\x82\xAC\xEA\xB0\x80",      // e acute, euro, hangul
      "a\xF4\x8F\xBF\xBF" "b",                 // U+10FFFF
  };
  // clang-format on
  for (const std::string& utf8 : texts) {
    const std::string gbk = Utf8ToGbk(utf8);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
  }
}

TEST(GbkCodec, InvalidUtf8BytesAreKept) {
  // clang-format off
  const std::vector<std::string> texts = {
      "\xC3",                 // lone lead byte
      "a\xC3",                // lone lead byte at the end
      "\xC0\xAF",             // overlong slash
      "\xED\xA0\x80",         // surrogate
      "\xF4\x90\x80\x80",     // above U+10FFFF
      "\xBF" "x",             // stray continuation byte
  };
  // clang-format on
  for (const std::string& utf8 : texts) {
    EXPECT_EQ(Utf8ToGbk(utf8), utf8);
  }
}

}  // namespace
}  // namespace molvane
