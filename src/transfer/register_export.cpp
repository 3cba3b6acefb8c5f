#include "transfer/register_export.h"

#include <array>
#include <random>

#include "store/profile_document.h"
#include "text/gbk_codec.h"
#include "text/gbk_literal.h"
#include "text/text_primitives.h"
#include "transfer/csv_writer.h"

namespace molvane {

namespace {

// The standard KeePass fields after the title, in the order KeePass writes them.
constexpr std::array<std::string_view, 4> kKeePassStandardOrder = {"UserName", "Password", "URL",
                                                                   "Notes"};

// A value in UTF-8; a several-line field with its stored line breaks made
// real, as the remarks window shows them.
std::string ValueOut(std::size_t field, std::string_view value, std::string_view line_break) {
  if (kEntryFields[field].lines == FieldLines::kOne) return GbkToUtf8(value);
  return GbkToUtf8(ReplaceText(value, kStoredLineBreak, line_break));
}

}  // namespace

std::vector<RegisterEntry> EntriesIn(std::string_view plain) {
  const ProfileDocument document{std::string(plain)};
  std::vector<RegisterEntry> entries;
  for (std::string& title : document.SectionNames()) {
    RegisterEntry entry;
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i)
      entry.values[i] = document.Value(title, kFieldKeys[i]).value_or(std::string_view());
    entry.title = std::move(title);
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::string ExportCsv(const std::vector<RegisterEntry>& entries) {
  CsvWriter csv;
  std::vector<std::string> record{GbkToUtf8(u8"标题"_gbk)};
  for (const std::string_view key : kFieldKeys) record.push_back(GbkToUtf8(key));
  csv.AddRecord(record);
  for (const RegisterEntry& entry : entries) {
    record[0] = GbkToUtf8(entry.title);
    for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
      record[i + 1] = ValueOut(i, entry.values[i], "\r\n");
    }
    csv.AddRecord(record);
  }
  return csv.Text();
}

XmlExport ExportKeePassXml(const std::vector<RegisterEntry>& entries,
                           const std::function<KeePassUuid()>& new_uuid) {
  // Each field's name in the XML and its place among the values: the
  // standard fields first, then the custom ones under their keys.
  std::vector<std::string> names;
  std::vector<std::size_t> places;
  for (const std::string_view name : kKeePassStandardOrder) {
    const std::size_t i = FieldIndexOfKeePassName(name);
    if (i == kEntryFields.size()) continue;
    names.emplace_back(name);
    places.push_back(i);
  }
  for (std::size_t i = 0; i < kEntryFields.size(); ++i) {
    if (!kEntryFields[i].keepass_name.empty()) continue;
    names.push_back(GbkToUtf8(kEntryFields[i].key));
    places.push_back(i);
  }
  XmlExport out;
  KeePassXmlWriter writer(new_uuid(), "Molvane");
  for (const RegisterEntry& entry : entries) {
    const std::string title = GbkToUtf8(entry.title);
    std::vector<std::string> values;
    values.reserve(places.size());
    for (const std::size_t i : places) values.push_back(ValueOut(i, entry.values[i], "\n"));

    std::vector<KeePassField> fields = {{"Title", title}};
    for (std::size_t f = 0; f < names.size(); ++f) fields.push_back({names[f], values[f]});
    for (const std::string_view key : writer.AddEntry(new_uuid(), fields)) {
      out.notes.push_back(entry.title + ": " + Utf8ToGbk(key) +
                          ": control characters became blanks");
    }
  }
  out.xml = writer.Finish();
  return out;
}

KeePassUuid RandomUuid() {
  std::random_device source;
  std::uniform_int_distribution<int> byte(0, 255);
  KeePassUuid uuid;
  for (auto& b : uuid) b = static_cast<std::uint8_t>(byte(source));
  uuid[6] = static_cast<std::uint8_t>((uuid[6] & 0x0F) | 0x40);  // version 4
  uuid[8] = static_cast<std::uint8_t>((uuid[8] & 0x3F) | 0x80);  // the standard's variant
  return uuid;
}

}  // namespace molvane
