#pragma once
// The password of the command-line companion: one line of standard input,
// never an argument (which any user could read from the process list).

#include "cli/messages.h"
#include "vault/secret_bytes.h"

namespace molvane {

// Reads one line of standard input into `password`, without its line end
// (LF or CR LF); the end of input also ends the line, so empty input is the
// empty password. From a terminal or console it asks on standard error and
// does not echo. The line is taken as text (the characters typed on a
// console, UTF-8 from a terminal, a pipe or a file) and turned into the
// program's GBK bytes, as the program's own entry boxes do. False when
// standard input cannot be read, after saying so on standard error.
// `prompt` names the password asked for.
[[nodiscard]] bool ReadPassword(SecretBytes& password, Text prompt = Text::kPasswordPrompt);

enum class Confirmation {
  kOnTerminal,  // a terminal asks twice; a pipe gives one line
  kAlways,      // two lines from a pipe too, as `passwd` reads them
};

// A new password, as ReadPassword reads it, asked for twice as `confirm`
// says; two different entries give false (after saying so), so that a typo
// never seals a register under a password nobody knows. `prompt` and
// `again` ask for the first and the second entry.
[[nodiscard]] bool ReadNewPassword(SecretBytes& password,
                                   Confirmation confirm = Confirmation::kOnTerminal,
                                   Text prompt = Text::kPasswordPrompt,
                                   Text again = Text::kPasswordAgainPrompt);

}  // namespace molvane
