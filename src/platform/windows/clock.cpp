#include "platform/clock.h"

#include <windows.h>

namespace molvane {

double NowAsAutomationDate() {
  SYSTEMTIME local{};
  GetLocalTime(&local);
  return AutomationDate(local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute,
                        local.wSecond);
}

}  // namespace molvane
