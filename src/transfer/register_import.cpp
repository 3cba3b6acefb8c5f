#include "transfer/register_import.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

#include "store/profile_document.h"
#include "store/profile_lines.h"

namespace molvane {

namespace {

// The titles in use, by the register's name matching, and the next
// number to try when a title of that name is renamed.
class TakenTitles {
 public:
  TakenTitles(const std::vector<std::string>& titles, profile::Charset charset)
      : charset_(charset) {
    for (const std::string& title : titles) taken_.insert(profile::NameKey(title, charset_));
  }

  [[nodiscard]] bool Has(std::string_view title) const {
    return taken_.contains(profile::NameKey(title, charset_));
  }

  void Add(std::string_view title) { taken_.insert(profile::NameKey(title, charset_)); }

  // "title (n)" for the smallest n from 2 that is free. Numbers tried once
  // for a name are not tried again, so many entries of one title take
  // linear time.
  std::string FreeVariant(const std::string& title) {
    std::size_t& next =
        next_number_.try_emplace(profile::NameKey(title, charset_), 2).first->second;
    for (;; ++next) {
      std::string candidate = title + " (" + std::to_string(next) + ")";
      if (!Has(candidate)) return candidate;
    }
  }

 private:
  profile::Charset charset_;
  std::unordered_set<std::string> taken_;
  std::unordered_map<std::string, std::size_t> next_number_;
};

std::string Where(const ImportedEntry& entry, std::string_view title) {
  return "line " + std::to_string(entry.line) + ", " + std::string(title) + ": ";
}

std::array<ProfileSetting, kFieldKeys.size()> SettingsOf(const ImportedEntry& entry) {
  std::array<ProfileSetting, kFieldKeys.size()> settings;
  for (std::size_t i = 0; i < settings.size(); ++i) settings[i] = {kFieldKeys[i], entry.values[i]};
  return settings;
}

// Appends a new section. The first goes through the profile document, which
// knows how to join it to whatever the register ends with; after that the
// register ends with a whole key line, and the rest are appended as the
// document appends one, without copying the register each time.
class RegisterAppender {
 public:
  explicit RegisterAppender(std::string_view plain) : document_(std::string(plain)) {}

  [[nodiscard]] std::vector<std::string> Titles() const { return document_.SectionNames(); }
  [[nodiscard]] profile::Charset NameCharset() const { return document_.NameCharset(); }

  void Append(std::string_view title, const ImportedEntry& entry) {
    const auto settings = SettingsOf(entry);
    if (!started_) {
      // Imported entries are settled: one-line values and a title that is not blank.
      plain_ = document_.WithSettings(title, settings).value_or(document_.Bytes());
      started_ = true;
      return;
    }
    plain_.append("[").append(title).append("]").append(profile::kLineEnd);
    for (const ProfileSetting& s : settings)
      plain_.append(s.key).append("=").append(s.value).append(profile::kLineEnd);
  }

  [[nodiscard]] std::string Take() { return started_ ? std::move(plain_) : document_.Bytes(); }

 private:
  ProfileDocument document_;
  std::string plain_;
  bool started_ = false;
};

}  // namespace

ImportOutcome AddEntries(std::string_view plain, std::span<const ImportedEntry> entries,
                         TakenTitle taken) {
  ImportOutcome outcome;
  RegisterAppender appender(plain);
  TakenTitles titles(appender.Titles(), appender.NameCharset());
  for (const ImportedEntry& entry : entries) {
    std::string title = entry.title;
    if (titles.Has(title)) {
      if (taken == TakenTitle::kSkip) {
        ++outcome.skipped;
        outcome.notes.push_back(Where(entry, title) + "the title is taken: skipped");
        continue;
      }
      title = titles.FreeVariant(entry.title);
      ++outcome.renamed;
      outcome.notes.push_back(Where(entry, entry.title) + "the title is taken: added as " + title);
    }
    titles.Add(title);
    appender.Append(title, entry);
    ++outcome.added;
    outcome.titles.push_back(title);
    for (const std::string& change : entry.changes) {
      outcome.notes.push_back(Where(entry, title) + change);
      ++outcome.changes;
    }
  }
  outcome.plain = appender.Take();
  return outcome;
}

}  // namespace molvane
