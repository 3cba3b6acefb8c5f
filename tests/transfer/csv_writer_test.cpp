#include "transfer/csv_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transfer/csv_reader.h"

namespace molvane {
namespace {

TEST(CsvWriter, QuotesOnlyWhatNeedsItAndEndsEveryRecordWithCrLf) {
  CsvWriter csv;
  csv.AddRecord(std::vector<std::string>{"plain", " blanks ", "", "\xE7\xBD\x91"});
  csv.AddRecord(std::vector<std::string>{"a,b", "say \"hi\"", "two\r\nlines", "lf\nonly", "cr\r"});
  EXPECT_EQ(csv.Text(),
            "\xEF\xBB\xBF"
            "plain, blanks ,,\xE7\xBD\x91\r\n"
            "\"a,b\",\"say \"\"hi\"\"\",\"two\r\nlines\",\"lf\nonly\",\"cr\r\"\r\n");
}

TEST(CsvWriter, TheReaderGivesBackEveryFieldWritten) {
  const std::vector<std::vector<std::string>> rows = {
      {"\"", "\"\"", ",", "\r\n", "\n\r", "\r", "x\"y,z\r\nw"},
      {"", "", "", "", "", "", ""},
      {"\xEF\xBB\xBF", "\t", "#", "=1+1", "'", "a b", "\xE6\x97\xA0"},
      {""},
      {"", ""},
  };
  CsvWriter csv;
  for (const auto& row : rows) csv.AddRecord(row);
  const CsvTable table = ReadCsv(csv.Text());
  ASSERT_TRUE(table.ok()) << table.error;
  ASSERT_EQ(table.records.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(table.records[i].fields, rows[i]);
}

}  // namespace
}  // namespace molvane
