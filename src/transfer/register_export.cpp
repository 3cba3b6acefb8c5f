#include "transfer/register_export.h"

#include <random>

#include "store/profile_document.h"
#include "text/gbk_codec.h"
#include "text/gbk_literal.h"
#include "text/text_primitives.h"
#include "transfer/csv_writer.h"
#include "transfer/entry_fields.h"

namespace molvane {

namespace {

using namespace entry_fields;

// The remarks in UTF-8 with their escaped line breaks made real, as the
// remarks window shows them.
std::string RemarksOut(std::string_view remarks, std::string_view line_break) {
  return GbkToUtf8(ReplaceText(remarks, kRemarksLineBreak, line_break));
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
      record[i + 1] =
          i == kRemarks ? RemarksOut(entry.values[i], "\r\n") : GbkToUtf8(entry.values[i]);
    }
    csv.AddRecord(record);
  }
  return csv.Text();
}

XmlExport ExportKeePassXml(const std::vector<RegisterEntry>& entries,
                           const std::function<KeePassUuid()>& new_uuid) {
  // The custom fields' names, and each field's place among the values.
  std::vector<std::string> custom_keys;
  std::vector<std::size_t> custom_at;
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
    if (i == kSite || i == kAccount || i == kPassword || i == kRemarks) continue;
    custom_keys.push_back(GbkToUtf8(kFieldKeys[i]));
    custom_at.push_back(i);
  }
  XmlExport out;
  KeePassXmlWriter writer(new_uuid(), "Molvane");
  for (const RegisterEntry& entry : entries) {
    const std::string title = GbkToUtf8(entry.title);
    const std::string account = GbkToUtf8(entry.values[kAccount]);
    const std::string password = GbkToUtf8(entry.values[kPassword]);
    const std::string site = GbkToUtf8(entry.values[kSite]);
    const std::string notes = RemarksOut(entry.values[kRemarks], "\n");
    std::vector<std::string> custom_values;
    for (const std::size_t i : custom_at) custom_values.push_back(GbkToUtf8(entry.values[i]));

    std::vector<KeePassField> fields = {
        {"Title", title}, {"UserName", account}, {"Password", password},
        {"URL", site},    {"Notes", notes},
    };
    for (std::size_t c = 0; c < custom_keys.size(); ++c)
      fields.push_back({custom_keys[c], custom_values[c]});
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
