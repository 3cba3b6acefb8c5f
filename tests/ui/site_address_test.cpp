#include "ui/site_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "text/gbk_literal.h"

namespace molvane {
namespace {

struct Case {
  const char* text;
  std::optional<std::string> opened;
};

const std::optional<std::string> kNothing;

// clang-format off
const Case kCases[] = {
  // Web addresses open as they are, blanks at the ends left out.
  {"http://example.com",            "http://example.com"},
  {"https://example.com/a?b=1&c=2", "https://example.com/a?b=1&c=2"},
  {"HTTP://Example.com",            "HTTP://Example.com"},
  {"hTtPs://example.com",           "hTtPs://example.com"},
  {"  http://example.com  ",        "http://example.com"},
  {"\t http://example.com\r\n",     "http://example.com"},
  {u8"　http://example.com　"_gbk,        "http://example.com"},  // full-width spaces
  {u8"http://例子.中国/登录"_gbk,          u8"http://例子.中国/登录"_gbk},
  {"http://example.com/a b",        "http://example.com/a b"},
  // Without a scheme, http:// is put in front.
  {"www.example.com",               "http://www.example.com"},
  {"example.com/login",             "http://example.com/login"},
  {" example.com ",                 "http://example.com"},
  {u8"例子.com"_gbk,                      u8"http://例子.com"_gbk},
  {"localhost:8080",                "http://localhost:8080"},
  {"file:/etc/passwd",              "http://file:/etc/passwd"},
  {"mailto:someone@example.com",    "http://mailto:someone@example.com"},
  // 取 followed by a stray lead byte A1: its trail byte A1 and the stray byte
  // are no full-width space, so nothing is cut.
  {"x\xC8\xA1\xA1",                 "http://x\xC8\xA1\xA1"},
  // Any other scheme opens nothing.
  {"ftp://example.com",             kNothing},
  {"file:///etc/passwd",            kNothing},
  {"FILE://C:/Windows/notepad.exe", kNothing},
  {"javascript://%0Aalert(1)",      kNothing},
  {"httpx://example.com",           kNothing},
  {"example.com/?next=ftp://x",     kNothing},
  // Paths open nothing.
  {"/usr/bin/xterm",                kNothing},
  {"\\\\server\\share\\run.exe",    kNothing},
  {"~/bin/script",                  kNothing},
  {"./run.sh",                      kNothing},
  {"../run.sh",                     kNothing},
  {".profile",                      kNothing},
  {"C:\\Windows\\notepad.exe",      kNothing},
  {"c:",                            kNothing},
  {"  /bin/sh",                     kNothing},
  // Nothing to open.
  {"",                              kNothing},
  {"   ",                           kNothing},
  {u8"　"_gbk,                            kNothing},
  // Text a launcher could read as an option, and text holding control characters.
  {"-e",                            kNothing},
  {"--help",                        kNothing},
  {" -x.example.com",               kNothing},
  {"http://a.com\nfile:///etc",     kNothing},
  {"example.com\x1b[31m",           kNothing},
  {"example\x7F.com",               kNothing},
  {"exa\tmple.com",                 kNothing},
};
// clang-format on

TEST(WebAddressToOpen, Cases) {
  for (const Case& c : kCases) {
    EXPECT_EQ(WebAddressToOpen(c.text), c.opened) << "text: " << c.text;
  }
}

}  // namespace
}  // namespace molvane
