#include "cli/merge_commands.h"

#include <optional>
#include <string_view>
#include <vector>

#include "cli/command_support.h"
#include "cli/messages.h"
#include "platform/console.h"
#include "store/plain_register.h"
#include "store/sync_copies.h"
#include "text/gbk_codec.h"
#include "transfer/register_merge.h"
#include "vault/secret_bytes.h"

namespace molvane {

namespace {

// The register beside the program, whose copies `conflicts` looks for.
constexpr std::string_view kRegisterName = "RegInfo.dat";

// Opens the sealed register at `path`, asking for its password with
// `prompt`, and checks that it holds a plain register.
bool OpenPlainRegister(const std::string& path, OpenedRegister& opened, Text prompt) {
  if (!OpenRegister(path, opened, prompt)) return false;
  if (IsPlainRegister(opened.plain.get())) return true;
  Complain(Say(Text::kMergeIntoNonPlain, {path}));
  return false;
}

// One line per conflict: its title and the keys whose values differ, never the values.
void ListConflicts(const std::vector<MergeConflict>& conflicts) {
  for (const MergeConflict& conflict : conflicts) {
    std::string fields;
    for (const std::string_view key : conflict.fields)
      fields += (fields.empty() ? "" : ", ") + GbkToUtf8(key);
    const std::string title = GbkToUtf8(conflict.title);
    Complain(conflict.added_as.empty()
                 ? Say(Text::kMergeConflictSkipped, {title, fields})
                 : Say(Text::kMergeConflictRenamed, {title, fields, GbkToUtf8(conflict.added_as)}));
  }
}

}  // namespace

int MergeRegister(const std::string& target_path, const std::string& source_path,
                  TakenTitle taken) {
  OpenedRegister target;
  OpenedRegister source;
  if (!OpenPlainRegister(target_path, target, Text::kTargetPasswordPrompt) ||
      !OpenPlainRegister(source_path, source, Text::kSourcePasswordPrompt))
    return kExitFailure;
  MergeOutcome outcome = MergePlainRegisters(target.plain.get(), source.plain.get(), taken);
  const SecretBytes merged(std::move(outcome.plain));
  if (!outcome.verified) {
    Complain(Say(Text::kMergeRefused, {source_path, target_path}));
    return kExitFailure;
  }
  ListConflicts(outcome.conflicts);
  // The backup is kept, and what is written checked to open to the merged
  // text, before TARGET is replaced.
  if (outcome.added > 0 && !ReplaceRegister(target_path, target.sealed.get(), merged.get(),
                                            target.password.get(), target.form)) {
    return kExitFailure;
  }
  Complain(Say(Text::kMergeSummary,
               {std::to_string(outcome.added), std::to_string(outcome.identical),
                std::to_string(outcome.conflicts.size()), std::to_string(outcome.renamed)}));
  return kExitSuccess;
}

int ListSyncCopies(const std::string& folder) {
  const std::optional<std::vector<std::string>> copies = SyncCopiesIn(folder, kRegisterName);
  if (!copies) {
    Complain(Say(Text::kCannotReadFolder, {folder}));
    return kExitFailure;
  }
  std::string lines;
  for (const std::string& name : *copies) lines += name + "\n";
  return WriteText(OutputStream::kStandardOutput, lines) ? kExitSuccess : kExitFailure;
}

}  // namespace molvane
