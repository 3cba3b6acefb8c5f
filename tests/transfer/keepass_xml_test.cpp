#include "transfer/keepass_xml.h"

#include <gtest/gtest.h>

#include <string>

namespace molvane {
namespace {

TEST(KeePassXml, TextIsEscapedAndWhatXmlForbidsBecomesABlank) {
  struct Case {
    std::string text;
    std::string xml;
    std::size_t replaced;
  };
  const Case cases[] = {
      {"a & b < c > d \"e\" 'f'", "a &amp; b &lt; c &gt; d &quot;e&quot; &apos;f&apos;", 0},
      {"tab\tlf\ncr\r", "tab\tlf\ncr&#13;", 0},
      {"\xE7\xBD\x91\xF0\x9F\x94\x91", "\xE7\xBD\x91\xF0\x9F\x94\x91", 0},  // 网 and an emoji
      {std::string("nul\0bel\a\x1F", 9), "nul bel  ", 3},
      {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "  \xEF\xBF\xBD", 2},  // U+FFFE U+FFFF U+FFFD
      {"\xC0\xAF|\xED\xA0\x80|\xE7\xBD|\xFF", "  |   |  | ", 8},  // overlong, surrogate, cut, bad
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    std::string xml = "<";
    EXPECT_EQ(AppendXmlText(xml, c.text), c.replaced);
    EXPECT_EQ(xml, "<" + c.xml);
  }
}

TEST(KeePassXml, EntriesSitInOneRootGroupWithTheirIdentityAndFields) {
  const KeePassUuid group = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  KeePassUuid entry = group;
  entry[0] = 0xFF;
  KeePassXmlWriter writer(group, "R&D");
  const KeePassField fields[] = {{"Title", "t<1>"}, {"Password", "p\x01w"}, {"Mobile", "1.2"}};
  const auto blanked = writer.AddEntry(entry, fields);
  EXPECT_EQ(blanked, (std::vector<std::string_view>{"Password"}));
  EXPECT_EQ(writer.Finish(),
            "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n"
            "<KeePassFile>\n"
            "\t<Meta>\n\t\t<Generator>Molvane</Generator>\n\t</Meta>\n"
            "\t<Root>\n\t\t<Group>\n"
            "\t\t\t<UUID>AAECAwQFBgcICQoLDA0ODw==</UUID>\n"
            "\t\t\t<Name>R&amp;D</Name>\n"
            "\t\t\t<Entry>\n"
            "\t\t\t\t<UUID>/wECAwQFBgcICQoLDA0ODw==</UUID>\n"
            "\t\t\t\t<String><Key>Title</Key><Value>t&lt;1&gt;</Value></String>\n"
            "\t\t\t\t<String><Key>Password</Key><Value ProtectInMemory=\"True\">p w</Value>"
            "</String>\n"
            "\t\t\t\t<String><Key>Mobile</Key><Value>1.2</Value></String>\n"
            "\t\t\t</Entry>\n"
            "\t\t</Group>\n\t</Root>\n</KeePassFile>\n");
}

}  // namespace
}  // namespace molvane
