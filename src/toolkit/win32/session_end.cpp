#include "toolkit/win32/session_end.h"

#include <cstdlib>

#include "text/gbk_literal.h"
#include "toolkit/win32/win32_text.h"

namespace molvane::toolkit::win32 {

namespace {

std::function<void()>& SessionEndRoutine() {
  static std::function<void()> routine;
  return routine;
}

}  // namespace

void SetSessionEndRoutine(std::function<void()> routine) {
  SessionEndRoutine() = std::move(routine);
}

void EndWithSession(HWND window) {
  // Some systems do not implement the reason (Wine among them): the
  // routine runs all the same.
  static_cast<void>(
      ShutdownBlockReasonCreate(window, ToWide(u8"正在加密注册信息文件，请稍候。"_gbk).c_str()));
  if (SessionEndRoutine()) SessionEndRoutine()();
  static_cast<void>(ShutdownBlockReasonDestroy(window));
  std::exit(1);
}

}  // namespace molvane::toolkit::win32
