#include "transfer/register_merge.h"

#include <unordered_map>
#include <utility>

#include "store/profile_lines.h"
#include "store/record_store.h"
#include "transfer/register_export.h"

namespace molvane {

namespace {

std::vector<std::string_view> DifferingFields(const EntryValues& a, const EntryValues& b) {
  std::vector<std::string_view> fields;
  for (std::size_t i = 0; i < kFieldKeys.size(); ++i) {
    if (a[i] != b[i]) fields.push_back(kFieldKeys[i]);
  }
  return fields;
}

// Whether `merged` reads as `before` followed by `added` under the titles
// they were given: the append lost or changed nothing.
bool ReadsBack(std::string_view merged, const std::vector<RegisterEntry>& before,
               const std::vector<ImportedEntry>& added, const std::vector<std::string>& titles) {
  const std::vector<RegisterEntry> after = EntriesIn(merged);
  if (after.size() != before.size() + added.size() || titles.size() != added.size()) return false;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (after[i].title != before[i].title || after[i].values != before[i].values) return false;
  }
  for (std::size_t i = 0; i < added.size(); ++i) {
    const RegisterEntry& entry = after[before.size() + i];
    if (entry.title != titles[i] || entry.values != added[i].values) return false;
  }
  return true;
}

}  // namespace

MergeOutcome MergePlainRegisters(std::string_view target, std::string_view source,
                                 TakenTitle taken) {
  MergeOutcome outcome;
  const std::vector<RegisterEntry> existing = EntriesIn(target);
  // The values each title stands for, by the register's name matching; the
  // first section of a name is the one the program reads.
  std::unordered_map<std::string, const EntryValues*> known;
  for (const RegisterEntry& entry : existing)
    known.try_emplace(profile::NameKey(entry.title), &entry.values);

  const std::vector<RegisterEntry> incoming = EntriesIn(source);
  // The entries with a free title go first and keep it; the conflicting
  // ones follow, so that a "title (2)" the source has is never taken from
  // it by a renamed conflict.
  std::vector<ImportedEntry> to_add;
  std::vector<ImportedEntry> to_rename;
  for (std::size_t i = 0; i < incoming.size(); ++i) {
    const RegisterEntry& entry = incoming[i];
    const auto [found, fresh] = known.try_emplace(profile::NameKey(entry.title), &entry.values);
    ImportedEntry added{i + 1, entry.title, entry.values, {}};
    if (fresh) {
      to_add.push_back(std::move(added));
      continue;
    }
    std::vector<std::string_view> fields = DifferingFields(*found->second, entry.values);
    if (fields.empty()) {
      ++outcome.identical;
      continue;
    }
    outcome.conflicts.push_back({entry.title, std::move(fields), {}});
    if (taken == TakenTitle::kRename) to_rename.push_back(std::move(added));
  }
  const std::size_t kept_titles = to_add.size();
  to_add.insert(to_add.end(), to_rename.begin(), to_rename.end());
  if (to_add.empty()) {
    outcome.plain = std::string(target);
    return outcome;
  }

  ImportOutcome appended = AddEntries(target, to_add, TakenTitle::kRename);
  outcome.verified = ReadsBack(appended.plain, existing, to_add, appended.titles);
  outcome.plain = std::move(appended.plain);
  outcome.added = appended.added;
  outcome.renamed = appended.renamed;
  // With kRename every conflict was added, in conflict order.
  for (std::size_t i = kept_titles; i < appended.titles.size(); ++i)
    outcome.conflicts[i - kept_titles].added_as = appended.titles[i];
  return outcome;
}

}  // namespace molvane
