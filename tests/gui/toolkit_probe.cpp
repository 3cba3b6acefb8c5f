// A small program on the FLTK backend for the GUI tests: it shows one
// dialog, or one window of a test form, and writes what happened to its
// standard output, one line per answer or event.
//
//   toolkit_probe prompt     the input dialog with a two-line prompt
//   toolkit_probe plain      the input dialog without prompt, titled "查找"
//   toolkit_probe okcancel   a message box with OK and Cancel
//   toolkit_probe ok         a message box with OK alone
//   toolkit_probe window     the test form below, logging its events
//   toolkit_probe end        the test form, whose Created handler ends the
//                            program with code 3
//   toolkit_probe list       the test form with 30 list items "0" to "29",
//                            nothing selected, logging its events
//   toolkit_probe remarks [readonly]
//                            the test form, whose edit box opens the remarks
//                            window modally the first time it gets the focus

#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/dialogs.h"
#include "text/gbk_literal.h"
#include "toolkit/toolkit.h"
#include "ui/remarks_window_form.h"

namespace {

using namespace molvane;
using namespace molvane::toolkit;

// The answer as the GUI tests read it: 0 for OK, 1 for Cancel.
std::string AnswerText(MessageAnswer answer) { return answer == MessageAnswer::Ok ? "0" : "1"; }

void Print(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// clang-format off
constexpr std::array kControls{
  ControlForm{ControlKind::ListBox, u8"列表"_gbk, 5,   5,  200, 100, ""},
  ControlForm{ControlKind::Label,   u8"标签"_gbk, 5,   112, 40, 20,  u8"标签："_gbk},
  ControlForm{ControlKind::EditBox, u8"编辑"_gbk, 50,  112, 150, 20, u8"第一行\r\n第二行"_gbk},
  ControlForm{ControlKind::Button,  u8"按钮"_gbk, 5,   140, 60,  25, u8"按钮"_gbk},
};
constexpr std::array kMenu{
  MenuItemForm{u8"菜单_甲"_gbk, u8"甲(&A)"_gbk, "Ctrl+F", true},
  MenuItemForm{u8"菜单_乙"_gbk, u8"乙(&B)"_gbk, "F3", false},
};
constexpr WindowForm kTestForm{u8"测试窗口"_gbk, "Probe", 222, 200, Frame::FixedSingle,
                               kControls, u8"菜单"_gbk, kMenu};
// clang-format on

std::string Describe(const Event& event) {
  return " key=" + std::to_string(event.key) + " shift=" + std::to_string(event.shift);
}

// The text with its line breaks made visible.
std::string Escaped(std::string_view text) {
  std::string shown;
  for (char c : text) {
    if (c == '\r') {
      shown += "\\r";
    } else if (c == '\n') {
      shown += "\\n";
    } else {
      shown += c;
    }
  }
  return shown;
}

Bindings RemarksBindings(bool read_only) {
  return {
      {"", EventKind::Created,
       [read_only](const Event& event) {
         EditBox& box = event.window.Edit(u8"编辑框_备注信息"_gbk);
         box.SetText("ab\r\ncd");
         box.SetReadOnly(read_only);
         Print("remarks created");
       }},
      {u8"按钮_确定"_gbk, EventKind::Clicked,
       [](const Event& event) {
         Print("remarks ok text=" + Escaped(event.window.Edit(u8"编辑框_备注信息"_gbk).Text()));
         event.window.Close();
       }},
      {"", EventKind::Destroying, [](const Event&) { Print("remarks destroying"); }},
  };
}

Bindings TestBindings(Toolkit& toolkit, Handler on_edit_focus) {
  auto log = [](std::string text) { return [text](const Event&) { Print(text); }; };
  return {
      {"", EventKind::Created,
       [](const Event& event) {
         ListBox& list = event.window.List(u8"列表"_gbk);
         for (const char* item : {u8"甲"_gbk, u8"乙"_gbk, u8"丙"_gbk}) list.AddItem(item);
         list.SetSelection(1);  // a selection by the program: no event
         Print("created text=" + event.window.Edit(u8"编辑"_gbk).Text());
       }},
      {"", EventKind::Destroying, log("destroying")},
      {u8"列表"_gbk, EventKind::ItemSelected,
       [](const Event& event) {
         Print("selected " + std::to_string(event.window.List(u8"列表"_gbk).Selection()));
       }},
      {u8"列表"_gbk, EventKind::KeyDown, [](const Event& event) { Print("keydown" + Describe(event)); }},
      {u8"列表"_gbk, EventKind::RightButtonUp,
       [](const Event& event) {
         Print("rightbuttonup x=" + std::to_string(event.x) + " y=" + std::to_string(event.y) +
               Describe(event));
         event.window.PopupMenuAtCursor(0, 0);
       }},
      {u8"菜单_甲"_gbk, EventKind::MenuSelected, log(u8"menu 甲"_gbk)},
      {u8"菜单_乙"_gbk, EventKind::MenuSelected, log(u8"menu 乙"_gbk)},
      {u8"按钮"_gbk, EventKind::Clicked,
       [&toolkit](const Event& event) {
         Print("clicked text=" + event.window.Edit(u8"编辑"_gbk).Text());
         Print("answer " + AnswerText(ShowMessage(toolkit, u8"按钮"_gbk, MessageButtons::Ok)));
       }},
      {u8"标签"_gbk, EventKind::DoubleClicked, log("label doubleclicked")},
      {u8"编辑"_gbk, EventKind::DoubleClicked, log("edit doubleclicked")},
      {u8"编辑"_gbk, EventKind::GotFocus, std::move(on_edit_focus)},
  };
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  const auto toolkit = MakeToolkit();
  std::string variable = "keep";
  if (mode == "prompt" || mode == "plain") {
    const bool confirmed = mode == "prompt"
                               ? ShowInputBox(*toolkit, u8"第一行\r\n第二行"_gbk, "", variable)
                               : ShowInputBox(*toolkit, "", u8"查找"_gbk, variable);
    Print((confirmed ? "confirmed " : "cancelled ") + variable);
  } else if (mode == "okcancel" || mode == "ok") {
    Print("answer " +
          AnswerText(ShowMessage(*toolkit, u8"删除这个项目吗？"_gbk,
                                 mode == "ok" ? MessageButtons::Ok : MessageButtons::OkCancel)));
  } else if (mode == "window") {
    toolkit->SetExitRoutine([] { Print("exit routine"); });
    toolkit->Load(kTestForm, TestBindings(*toolkit, [](const Event& event) {
                    Print("edit gotfocus text=" + event.window.Edit(u8"编辑"_gbk).Text());
                  }));
    toolkit->RunEventLoop();
    Print("loop ended");
  } else if (mode == "list") {
    Bindings bindings = TestBindings(*toolkit, [](const Event&) {});
    bindings.front().handler = [](const Event& event) {
      ListBox& list = event.window.List(u8"列表"_gbk);
      for (int i = 0; i < 30; ++i) list.AddItem(std::to_string(i));
      Print("created");
    };
    toolkit->Load(kTestForm, std::move(bindings));
    toolkit->RunEventLoop();
  } else if (mode == "end") {
    toolkit->SetExitRoutine([] { Print("exit routine"); });
    Toolkit& kit = *toolkit;
    Bindings bindings = {{"", EventKind::Created, [&kit](const Event&) { kit.EndProgram(3); }},
                         {"", EventKind::Destroying, [](const Event&) { Print("destroying"); }}};
    toolkit->Load(kTestForm, std::move(bindings));
    Print("not reached");
  } else if (mode == "remarks") {
    const bool read_only = argc > 2 && std::string_view(argv[2]) == "readonly";
    Toolkit& kit = *toolkit;
    auto open_remarks = [&kit, read_only, opened = false](const Event& event) mutable {
      Print("edit gotfocus");
      if (opened) return;  // the focus given back after the modal window
      opened = true;
      kit.RunModal(kRemarksWindowForm, RemarksBindings(read_only), event.window);
      Print("modal returned");
    };
    toolkit->Load(kTestForm, TestBindings(kit, open_remarks));
    toolkit->RunEventLoop();
  } else {
    return 2;
  }
  return 0;
}
