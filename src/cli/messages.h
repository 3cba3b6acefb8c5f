#pragma once
// Every text that molvane-vault shows (its usage, prompts and messages), in
// English and in Chinese: one table, from which each text is given in the
// user's language (platform/user_language.h). A new command adds its texts
// to the enumeration and to the table, in both languages.

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/user_language.h"

namespace molvane {

enum class Text {
  kUsage,
  // Prompts, shown on a terminal only.
  kPasswordPrompt,
  kPasswordAgainPrompt,
  kCurrentPasswordPrompt,
  kNewPasswordPrompt,
  kNewPasswordAgainPrompt,
  kTargetPasswordPrompt,
  kSourcePasswordPrompt,
  // Messages; {1}, {2}... stand for the arguments given with the text.
  kCannotReadPassword,
  kPasswordsDiffer,
  kNoSuchInput,
  kInputEmpty,
  kInputTooLarge,
  kCannotRead,
  kAlreadyPlain,
  kWrongPassword,
  kCannotWrite,
  kCannotKeepBackup,
  kInUse,
  kLockRefused,
  kSameFile,
  kOpenedToNonPlain,
  kSealedAlready,
  kNotPlainRegister,
  kCannotSeal,
  kTitlesOfNonPlain,
  kStrongForm,
  kLegacyForm,
  kInFormAlready,
  kCannotSealInForm,
  kCannotSealUnchanged,
  kPasswordChanged,
  kExportIsPlain,
  kImportRefused,
  kImportIntoNonPlain,
  kImportSummary,
  kMergeIntoNonPlain,
  kMergeRefused,
  kMergeConflictSkipped,
  kMergeConflictRenamed,
  kMergeSummary,
  kCannotReadFolder,
};

// How many texts there are: one more than the last.
inline constexpr int kTextCount = static_cast<int>(Text::kCannotReadFolder) + 1;

// The text as written in the table, in `language`: UTF-8 for English, GBK
// (the program's own bytes) for Chinese, placeholders not yet filled.
[[nodiscard]] std::string_view TextIn(UserLanguage language, Text text);

// The text in `language` as UTF-8, each {n} replaced by the n-th argument.
[[nodiscard]] std::string Say(UserLanguage language, Text text,
                              std::initializer_list<std::string_view> arguments = {});

// Say in the user's language (CurrentUserLanguage, asked once).
[[nodiscard]] std::string Say(Text text, std::initializer_list<std::string_view> arguments = {});

}  // namespace molvane
