#include "transfer/csv_writer.h"

#include <string_view>

namespace molvane {

namespace {

void AppendField(std::string& text, std::string_view field) {
  if (field.find_first_of(std::string_view(",\"\r\n", 4)) == std::string_view::npos) {
    text.append(field);
    return;
  }
  text += '"';
  for (const char c : field) {
    if (c == '"') text += '"';
    text += c;
  }
  text += '"';
}

}  // namespace

CsvWriter::CsvWriter() : text_("\xEF\xBB\xBF") {}

void CsvWriter::AddRecord(std::span<const std::string> fields) {
  // A record of one empty field would be an empty line, which is no record.
  if (fields.size() == 1 && fields[0].empty()) {
    text_.append("\"\"\r\n");
    return;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) text_ += ',';
    AppendField(text_, fields[i]);
  }
  text_.append("\r\n");
}

}  // namespace molvane
