#pragma once
// Handing a web address to the user's default browser.

#include <string>

namespace molvane {

// Asks the system to open `address` (GBK bytes, handed over as Unicode text)
// in the user's default browser, as one argument that no command shell
// interprets. Returns at once without waiting for the browser; whether it
// opens is not reported. An address holding a zero byte is not handed over,
// as it would arrive cut short.
void OpenInBrowser(const std::string& address);

}  // namespace molvane
