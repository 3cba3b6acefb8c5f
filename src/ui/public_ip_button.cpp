#include "ui/public_ip_button.h"

#include <string_view>

#include "text/gbk_literal.h"
#include "toolkit/toolkit.h"
#include "toolkit/window.h"
#include "ui/main_window_names.h"
#include "web/public_ip.h"

namespace molvane {

namespace {

constexpr std::string_view kFailureText = u8"获取IP失败请重试."_gbk;

}  // namespace

// The failure text is chosen by what the box holds after the address went
// in, not by the address itself: a one-line box keeps only the text before
// a line break, and an address that leaves the box empty is no address.
void LookUpPublicIp(App& app, const toolkit::Event& event) {
  toolkit::Button& button = event.window.ButtonNamed(kIpButton);
  button.SetEnabled(false);
  toolkit::EditBox& box = event.window.Edit(kIpBox);
  {
    // The request holds the window until the server answers or times out.
    const toolkit::BusyScope busy(app.toolkit);
    box.SetText(FetchPublicIp(app.services.ip_lookup_url));
  }
  if (box.Text().empty()) box.SetText(kFailureText);
  button.SetEnabled(true);
}

}  // namespace molvane
