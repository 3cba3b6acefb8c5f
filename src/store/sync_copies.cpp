#include "store/sync_copies.h"

#include <algorithm>
#include <cstddef>

#include "platform/file_services.h"

namespace molvane {

namespace {

// "冲突" in UTF-8, as file names are held on Windows and by most Linux systems.
constexpr std::string_view kConflictInChinese = "\xE5\x86\xB2\xE7\xAA\x81";

// The ASCII lower case of `text`; other bytes stay.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `mark`, what follows the stem, is one a sync client appends.
bool IsCopyMark(std::string_view mark) {
  if (mark.starts_with(".sync-conflict-") || mark.starts_with("_conflict-")) return true;
  if (mark.starts_with(" (") && mark.ends_with(")")) {
    const std::string_view inside = mark.substr(2, mark.size() - 3);
    return AllDigits(inside) || inside.find("conflict") != std::string_view::npos ||
           inside.find(kConflictInChinese) != std::string_view::npos;
  }
  return mark.size() > 1 && mark.starts_with("-");
}

}  // namespace

bool IsSyncCopyOf(std::string_view name, std::string_view register_name) {
  const std::string wanted = Lowered(register_name);
  const std::size_t dot = wanted.rfind('.');
  const std::string_view stem = std::string_view(wanted).substr(0, dot);
  const std::string_view extension =
      dot == std::string::npos ? std::string_view() : std::string_view(wanted).substr(dot);
  const std::string candidate = Lowered(name);
  if (candidate.size() <= wanted.size() || !candidate.starts_with(stem) ||
      !candidate.ends_with(extension)) {
    return false;
  }
  return IsCopyMark(std::string_view(candidate).substr(
      stem.size(), candidate.size() - stem.size() - extension.size()));
}

std::optional<std::vector<std::string>> SyncCopiesIn(std::string_view folder,
                                                     std::string_view register_name) {
  std::optional<std::vector<std::string>> copies = FileNamesIn(folder);
  if (!copies) return std::nullopt;
  std::erase_if(*copies,
                [&](const std::string& name) { return !IsSyncCopyOf(name, register_name); });
  std::sort(copies->begin(), copies->end());
  return copies;
}

}  // namespace molvane
