// The codec's own GB18030 table against the C library's GB18030 converter,
// over every one-, two- and four-byte code and every Unicode character: the
// codec must read and write exactly what iconv reads and writes.

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "text/gbk_codec.h"

namespace molvane {
namespace {

class Iconv {
 public:
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (Opened()) iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  [[nodiscard]] bool Opened() const {
    return cd_ != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
  }

  // All of `in` converted, or nothing when any part of it does not convert.
  std::optional<std::string> Convert(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char out[32];
    char* in_ptr = const_cast<char*>(in.data());
    std::size_t in_left = in.size();
    char* out_ptr = out;
    std::size_t out_left = sizeof out;
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) != 0 || in_left != 0) {
      return std::nullopt;
    }
    return std::string(out, sizeof out - out_left);
  }

 private:
  iconv_t cd_;
};

std::string Hex(std::string_view bytes) {
  std::ostringstream text;
  for (const char c : bytes) {
    text << std::hex << std::setw(2) << std::setfill('0') << (static_cast<unsigned>(c) & 0xFF);
  }
  return text.str();
}

// How the codec carries a byte that is not part of a GB18030 code:
// U+F780 + byte - 0x80, written EF 9E xx or EF 9F xx.
std::string Escaped(unsigned byte) {
  const unsigned cp = 0xF780 + byte - 0x80;
  return {static_cast<char>(0xEF), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

bool IsEscapeCharacter(std::string_view utf8) {
  return utf8.size() == 3 && utf8[0] == '\xEF' && (utf8[1] == '\x9E' || utf8[1] == '\x9F');
}

// Where the codec knows more than the C library: the 24 private-use
// characters that the current edition of GB18030 moved to four-byte codes,
// and that the library leaves without any (GB18030-2022, the swapped pairs
// of A6D9..A6F3, FE59..FEA0 and FE51..FE91).
const std::map<char32_t, std::string> kPrivateUseCodes = {
    {0xE78D, "\x84\x31\x82\x36"},
    {0xE78E, "\x84\x31\x82\x38"},
    {0xE78F, "\x84\x31\x82\x37"},
    {0xE790, "\x84\x31\x82\x39"},
    {0xE791, "\x84\x31\x83\x30"},
    {0xE792, "\x84\x31\x83\x31"},
    {0xE793, "\x84\x31\x83\x32"},
    {0xE794, "\x84\x31\x83\x33"},
    {0xE795, "\x84\x31\x83\x34"},
    {0xE796, "\x84\x31\x83\x35"},
    {0xE81E, "\x82\x35\x90\x37"},
    {0xE826, "\x82\x35\x90\x38"},
    {0xE82B, "\x82\x35\x90\x39"},
    {0xE82C, "\x82\x35\x91\x30"},
    {0xE832, "\x82\x35\x91\x31"},
    {0xE843, "\x82\x35\x91\x32"},
    {0xE854, "\x82\x35\x91\x33"},
    {0xE864, "\x82\x35\x91\x34"},
    {0xE816, "\x95\x32\x90\x31"},
    {0xE817, "\x95\x32\x90\x33"},
    {0xE818, "\x95\x32\x97\x30"},
    {0xE831, "\x95\x36\xB9\x37"},
    {0xE83B, "\x96\x30\xBA\x35"},
    {0xE855, "\x96\x35\xB6\x30"},
};

std::string Utf8Of(char32_t cp) {
  return {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
          static_cast<char>(0x80 | (cp & 0x3F))};
}

std::optional<std::string> PrivateUseCharacterOf(const std::string& code) {
  for (const auto& [cp, bytes] : kPrivateUseCodes) {
    if (bytes == code) return Utf8Of(cp);
  }
  return std::nullopt;
}

class GbkCodecAgainstIconv : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(to_utf8_.Opened() && to_gb_.Opened() && utf32_to_utf8_.Opened() &&
                utf32_to_gb_.Opened());
  }

  // What the codec must make of `code`: iconv's character when the code
  // names exactly one that is no escape character and converts back to the
  // same bytes, or the private-use character the library leaves out;
  // otherwise `otherwise`, the code's bytes escaped one by one (ASCII bytes
  // stay themselves).
  void Check(const std::string& code, const std::string& otherwise) {
    std::optional<std::string> utf8 = PrivateUseCharacterOf(code);
    bool converts = utf8.has_value();
    if (!converts) {
      utf8 = to_utf8_.Convert(code);
      converts =
          utf8 && !utf8->empty() && !IsEscapeCharacter(*utf8) && to_gb_.Convert(*utf8) == code;
    }
    const std::string& expected = converts ? *utf8 : otherwise;
    const std::string actual = GbkToUtf8(code);
    if (actual != expected && ++mismatches_ <= kReported) {
      ADD_FAILURE() << "GB18030 " << Hex(code) << ": codec " << Hex(actual) << ", expected "
                    << Hex(expected);
    }
    if (converts) {
      const std::string back = Utf8ToGbk(*utf8);
      if (back != code && ++mismatches_ <= kReported) {
        ADD_FAILURE() << "back to GB18030 " << Hex(code) << ": codec " << Hex(back);
      }
    }
  }

  static std::string Byte(unsigned b) {
    return b < 0x80 ? std::string(1, static_cast<char>(b)) : Escaped(b);
  }

  static constexpr int kReported = 10;
  int mismatches_ = 0;
  Iconv to_utf8_{"UTF-8", "GB18030"};
  Iconv to_gb_{"GB18030", "UTF-8"};
  Iconv utf32_to_utf8_{"UTF-8", "UTF-32LE"};
  Iconv utf32_to_gb_{"GB18030", "UTF-32LE"};
};

TEST_F(GbkCodecAgainstIconv, EveryOneAndTwoByteSequence) {
  for (unsigned first = 0; first <= 0xFF; ++first) {
    Check(std::string(1, static_cast<char>(first)), Byte(first));
  }
  for (unsigned lead = 0x80; lead <= 0xFF; ++lead) {
    for (unsigned second = 0; second <= 0xFF; ++second) {
      Check({static_cast<char>(lead), static_cast<char>(second)}, Escaped(lead) + Byte(second));
    }
  }
  EXPECT_EQ(mismatches_, 0);
}

TEST_F(GbkCodecAgainstIconv, EveryFourByteSequence) {
  for (unsigned b1 = 0x81; b1 <= 0xFE; ++b1) {
    for (unsigned b2 = 0x30; b2 <= 0x39; ++b2) {
      for (unsigned b3 = 0x81; b3 <= 0xFE; ++b3) {
        for (unsigned b4 = 0x30; b4 <= 0x39; ++b4) {
          const std::string code = {static_cast<char>(b1), static_cast<char>(b2),
                                    static_cast<char>(b3), static_cast<char>(b4)};
          Check(code, Escaped(b1) + Byte(b2) + Escaped(b3) + Byte(b4));
        }
      }
    }
  }
  EXPECT_EQ(mismatches_, 0);
}

// From UTF-8: iconv's code for every character it has one for, the byte
// itself for an escape character, and the UTF-8 bytes unchanged for a
// character iconv cannot convert.
TEST_F(GbkCodecAgainstIconv, EveryUnicodeCharacter) {
  for (std::uint32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf32 = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                               static_cast<char>((cp >> 16) & 0xFF), '\0'};
    const std::optional<std::string> utf8 = utf32_to_utf8_.Convert(utf32);
    ASSERT_TRUE(utf8) << std::hex << cp;
    std::optional<std::string> expected = utf32_to_gb_.Convert(utf32);
    if (cp >= 0xF780 && cp <= 0xF7FF) expected = std::string(1, static_cast<char>(cp - 0xF700));
    if (kPrivateUseCodes.contains(cp)) expected = kPrivateUseCodes.at(cp);
    const std::string actual = Utf8ToGbk(*utf8);
    if (actual != expected.value_or(*utf8) && ++mismatches_ <= kReported) {
      ADD_FAILURE() << "U+" << std::hex << cp << ": codec " << Hex(actual) << ", expected "
                    << Hex(expected.value_or(*utf8));
    }
  }
  EXPECT_EQ(mismatches_, 0);
}

}  // namespace
}  // namespace molvane
