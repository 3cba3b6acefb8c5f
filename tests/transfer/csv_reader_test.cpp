#include "transfer/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace molvane {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows FieldsOf(const CsvTable& table) {
  Rows rows;
  for (const CsvRecord& record : table.records) rows.push_back(record.fields);
  return rows;
}

// Spellings of one table that must read the same: byte order mark or not,
// CR LF, LF, lone CR or a mix, a final line end or none, empty lines.
TEST(CsvReader, LineEndsByteOrderMarkAndQuotingDoNotChangeTheRecords) {
  const Rows expected = {{"a", "b c", ""}, {"1", "x,y", "say \"hi\""}};
  const char* const spellings[] = {
      "a,b c,\r\n1,\"x,y\",\"say \"\"hi\"\"\"\r\n",
      "a,b c,\n1,\"x,y\",\"say \"\"hi\"\"\"\n",
      "a,b c,\r1,\"x,y\",\"say \"\"hi\"\"\"\r",
      "a,b c,\n1,\"x,y\",\"say \"\"hi\"\"\"",
      "\xEF\xBB\xBF" "a,b c,\r\n1,\"x,y\",\"say \"\"hi\"\"\"",
      "\"a\",\"b c\",\"\"\r\n\"1\",\"x,y\",\"say \"\"hi\"\"\"\r\n",
      "a,b c,\n\r\n\n1,\"x,y\",\"say \"\"hi\"\"\"\r\n\r\n",
  };
  for (const char* spelling : spellings) {
    SCOPED_TRACE(::testing::PrintToString(std::string(spelling)));
    const CsvTable table = ReadCsv(spelling);
    ASSERT_TRUE(table.ok()) << table.error;
    EXPECT_EQ(FieldsOf(table), expected);
  }
}

TEST(CsvReader, QuotedFieldsKeepTheirLineEndsByteForByteAndLinesAreCounted) {
  const CsvTable table = ReadCsv("t,n\r\nx,\"one\r\ntwo\nthree\rfour\"\r\ny,\"\"\n\"z\"\",q\",\"\"\"\"");
  ASSERT_TRUE(table.ok()) << table.error;
  const Rows expected = {
      {"t", "n"}, {"x", "one\r\ntwo\nthree\rfour"}, {"y", ""}, {"z\",q", "\""}};
  EXPECT_EQ(FieldsOf(table), expected);
  std::vector<std::size_t> lines;
  for (const CsvRecord& record : table.records) lines.push_back(record.line);
  EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 6, 7}));
}

TEST(CsvReader, AQuoteInsideAnUnquotedFieldAndHighBytesAreText) {
  const CsvTable table = ReadCsv("ab\"c,\xE7\xBD\x91\xE5\x9D\x80, d \r\n");
  ASSERT_TRUE(table.ok()) << table.error;
  EXPECT_EQ(FieldsOf(table), (Rows{{"ab\"c", "\xE7\xBD\x91\xE5\x9D\x80", " d "}}));
}

TEST(CsvReader, BrokenFilesAreRefusedWithTheLineOfTheFault) {
  struct Broken {
    const char* name;
    std::string bytes;
    std::size_t line;
    const char* says;
  };
  const Broken cases[] = {
      {"ZeroByte", std::string("a,b\r\nc,d\ne") + '\0' + "f\r\n", 3,
       "zero byte"},
      {"Utf16", std::string("\xFF\xFE" "a\0,\0b\0", 8), 1, "zero byte"},
      {"InvalidUtf8", "a,b\r\nc,\"d\ne\"\r\nx,\xFF\xFE\xC3\x28\r\n", 4, "not UTF-8"},
      {"Utf8CutShort", "a,\xE4\xB8", 1, "not UTF-8"},
      {"GbkFile", "a\r\n\xCD\xF8\xD6\xB7\r\n", 2, "not UTF-8"},
      {"UnclosedQuote", "a,b\r\nc,\"d\r\ne,f\r\n", 2, "never closed"},
      {"UnclosedAtTheEnd", "a,\"", 1, "never closed"},
      {"TextAfterClosingQuote", "a,b\n\"c\"d,e\n", 2, "after the closing quote"},
      {"QuoteAfterClosingQuoteAcrossLines", "x\n\"c\nd\"e", 3, "after the closing quote"},
  };
  for (const Broken& c : cases) {
    SCOPED_TRACE(c.name);
    const CsvTable table = ReadCsv(c.bytes);
    EXPECT_FALSE(table.ok());
    EXPECT_TRUE(table.records.empty());
    EXPECT_NE(table.error.find(c.says), std::string::npos) << table.error;
    EXPECT_EQ(table.error_line, c.line);
  }
}

TEST(CsvReader, EmptyInputHasNoRecords) {
  for (const char* bytes : {"", "\xEF\xBB\xBF", "\r\n\n\r"}) {
    const CsvTable table = ReadCsv(bytes);
    EXPECT_TRUE(table.ok());
    EXPECT_TRUE(table.records.empty());
  }
}

// A field far larger than any line buffer, quoted and with line breaks, read
// in linear time and whole.
TEST(CsvReader, AFiftyMegabyteFieldIsReadWhole) {
  std::string big(50u << 20, 'x');
  for (std::size_t i = 1000; i < big.size(); i += 100000) big[i] = '\n';
  big[7] = '"';
  std::string quoted;
  for (const char c : big) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  const CsvTable table = ReadCsv("a,b\r\n1,\"" + quoted + "\"\r\n2,z\r\n");
  ASSERT_TRUE(table.ok()) << table.error;
  ASSERT_EQ(table.records.size(), 3u);
  EXPECT_EQ(table.records[1].fields[1], big);
  EXPECT_EQ(table.records[2].fields, (std::vector<std::string>{"2", "z"}));
  EXPECT_EQ(table.records[2].line, 3 + (big.size() - 1000 + 99999) / 100000);
}

}  // namespace
}  // namespace molvane
