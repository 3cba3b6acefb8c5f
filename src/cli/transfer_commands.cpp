#include "cli/transfer_commands.h"

#include <cstdio>
#include <string_view>

#include "cli/command_support.h"
#include "cli/messages.h"
#include "cli/password_input.h"
#include "platform/file_services.h"
#include "store/plain_register.h"
#include "store/sealed_backups.h"
#include "text/gbk_codec.h"
#include "transfer/import_source.h"
#include "transfer/register_export.h"
#include "vault/secret_bytes.h"
#include "vault/vault_format.h"

namespace molvane {

namespace {

// A note made inside the program (GBK) on standard error (UTF-8).
void Tell(std::string_view gbk) { Complain(GbkToUtf8(gbk)); }

}  // namespace

int ChangePassword(const std::string& path) {
  OpenedRegister opened;
  if (!OpenRegister(path, opened, Text::kCurrentPasswordPrompt)) return kExitFailure;
  SecretBytes fresh;
  if (!ReadNewPassword(fresh, Confirmation::kAlways, Text::kNewPasswordPrompt,
                       Text::kNewPasswordAgainPrompt)) {
    return kExitFailure;
  }
  if (!ReplaceRegister(path, opened.sealed.get(), opened.plain.get(), fresh.get(), opened.form)) {
    return kExitFailure;
  }
  Complain(Say(Text::kPasswordChanged, {path, BackupPath(path, 1)}));
  return kExitSuccess;
}

int ExportRegister(const std::string& path, const std::string& output_path, ExportFormat format) {
  OpenedRegister opened;
  if (!OpenRegister(path, opened)) return kExitFailure;
  const std::vector<RegisterEntry> entries = EntriesIn(opened.plain.get());
  SecretBytes text;
  if (format == ExportFormat::kCsv) {
    text.get() = ExportCsv(entries);
  } else {
    XmlExport xml = ExportKeePassXml(entries, RandomUuid);
    for (const std::string& note : xml.notes) Tell(note);
    text.get() = std::move(xml.xml);
  }
  if (!WriteOutput(output_path, text.get(), OwnerOnly())) return kExitFailure;
  Complain(Say(Text::kExportIsPlain, {output_path}));
  return kExitSuccess;
}

int ImportEntries(const std::string& path, const std::string& source_path, TakenTitle taken) {
  // The source is read whole first: a file that cannot be used asks for no password.
  SecretBytes source_bytes;
  if (!ReadInput(source_path, source_bytes)) return kExitFailure;
  const ImportSource source = ReadImportSource(source_bytes.get());
  if (!source.ok()) {
    Complain(Say(Text::kImportRefused,
                 {source_path, std::to_string(source.error_line), source.error}));
    return kExitFailure;
  }

  const bool exists = FileSizeOf(path) >= 0;
  OpenedRegister opened;
  if (exists) {
    if (!OpenRegister(path, opened)) return kExitFailure;
    if (!IsPlainRegister(opened.plain.get())) {
      Complain(Say(Text::kImportIntoNonPlain, {path}));
      return kExitFailure;
    }
  } else {
    if (!ReadNewPassword(opened.password, Confirmation::kAlways, Text::kNewPasswordPrompt,
                         Text::kNewPasswordAgainPrompt)) {
      return kExitFailure;
    }
    opened.form = SealedForm{};
  }
  ImportOutcome outcome = AddEntries(opened.plain.get(), source.entries, taken);
  const SecretBytes plain(std::move(outcome.plain));
  for (const std::string& note : outcome.notes) Tell(note);
  if (outcome.added > 0) {
    if (!ReplaceRegister(path, opened.sealed.get(), plain.get(), opened.password.get(),
                         opened.form)) {
      return kExitFailure;
    }
  }
  Complain(Say(Text::kImportSummary,
               {std::to_string(outcome.added), std::to_string(outcome.skipped),
                std::to_string(outcome.renamed), std::to_string(outcome.changes)}));
  return kExitSuccess;
}

}  // namespace molvane
