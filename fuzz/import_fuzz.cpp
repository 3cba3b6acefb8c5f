// Feeds arbitrary bytes to the CSV reader and the import built on it, and
// checks what their contracts promise: records that a writer gives back
// whole, entries that a Save could have stored, and a register that holds
// exactly the entries added, each value reading back as imported.
// Input: one byte of flags (bit 0: rename taken titles; bit 1: import into
// a register that holds entries already), then the file's bytes.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "store/profile_document.h"
#include "store/profile_lines.h"
#include "text/gbk_literal.h"
#include "transfer/csv_reader.h"
#include "transfer/csv_writer.h"
#include "transfer/import_source.h"
#include "transfer/register_import.h"

namespace molvane {
namespace {

using fuzz::Require;

constexpr std::size_t kEntriesChecked = 64;
const std::string kRegister =
    std::string("\xEF\xBB\xBF") + u8"; kept as it is\r\n[QQ]\r\n网址=qq.com\r\n[无标题]\r\n网址=x"_gbk;

void CheckRecords(const CsvTable& table, std::size_t input_size) {
  if (!table.ok()) {
    Require(table.records.empty() && table.error_line >= 1, "a refusal without its line");
    return;
  }
  std::size_t bytes = 0;
  std::size_t line = 1;
  for (const CsvRecord& record : table.records) {
    Require(!record.fields.empty(), "a record without fields");
    Require(record.line >= line, "records out of line order");
    line = record.line;
    for (const std::string& field : record.fields) bytes += field.size();
  }
  Require(bytes <= input_size, "fields hold more bytes than the input");
  CsvWriter writer;
  for (const CsvRecord& record : table.records) writer.AddRecord(record.fields);
  const CsvTable again = ReadCsv(writer.Text());
  Require(again.ok() && again.records.size() == table.records.size(),
          "written records do not read back");
  for (std::size_t i = 0; i < again.records.size(); ++i)
    Require(again.records[i].fields == table.records[i].fields, "a written field changed");
}

bool IsStorable(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7F) return false;
  }
  return !text.empty();
}

void CheckEntries(const ImportSource& source) {
  if (!source.ok()) {
    Require(source.entries.empty() && source.error_line >= 1, "a refusal without its line");
    return;
  }
  for (const ImportedEntry& entry : source.entries) {
    Require(entry.line >= 2, "an entry on the header line");
    Require(IsStorable(entry.title) && !profile::TrimBlanks(entry.title).empty(),
            "a title a Save would refuse");
    for (const std::string& value : entry.values)
      Require(IsStorable(value), "a value that is empty or not one line");
  }
}

void CheckRegister(std::string_view plain, const ImportSource& source, const ImportOutcome& outcome) {
  Require(outcome.added + outcome.skipped == source.entries.size(), "entries lost in the count");
  Require(outcome.renamed <= outcome.added, "more renamed than added");
  const std::vector<std::string> before = ProfileDocument(std::string(plain)).SectionNames();
  const ProfileDocument after(outcome.plain);
  const std::vector<std::string> titles = after.SectionNames();
  Require(titles.size() == before.size() + outcome.added, "the register lost or gained titles");
  Require(std::equal(before.begin(), before.end(), titles.begin()), "an old title moved");
  Require(outcome.plain.starts_with(plain), "the old bytes changed");
  if (outcome.renamed != 0 || outcome.skipped != 0) return;
  // Without renames or skips the new titles are the entries' own, in order.
  for (std::size_t i = 0; i < std::min(source.entries.size(), kEntriesChecked); ++i) {
    const ImportedEntry& entry = source.entries[i];
    Require(titles[before.size() + i] == entry.title, "an entry came in under another title");
    for (std::size_t k = 0; k < kFieldKeys.size(); ++k)
      Require(after.Value(entry.title, kFieldKeys[k]) == entry.values[k], "a value does not read back");
  }
}

}  // namespace
}  // namespace molvane

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace molvane;
  fuzz::FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const fuzz::ExactCopy file(input.Rest());

  CheckRecords(ReadCsv(file.view()), file.view().size());
  const ImportSource source = ReadImportSource(file.view());
  CheckEntries(source);
  if (!source.ok()) return 0;
  const fuzz::ExactCopy plain((flags & 2) != 0 ? kRegister : std::string_view());
  const ImportOutcome outcome = AddEntries(
      plain.view(), source.entries, (flags & 1) != 0 ? TakenTitle::kRename : TakenTitle::kSkip);
  CheckRegister(plain.view(), source, outcome);
  return 0;
}
