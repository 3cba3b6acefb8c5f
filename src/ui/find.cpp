#include "ui/find.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "app/dialogs.h"
#include "text/gbk_literal.h"
#include "text/text_primitives.h"
#include "ui/entry_workflow.h"
#include "ui/main_window_form.h"
#include "ui/main_window_names.h"

namespace molvane {

namespace {

constexpr std::string_view kPrompt =
    u8"请输入欲查找的项目标题：\r\n注：支持模糊查找，返回第一个符合条件的项目"_gbk;
constexpr std::string_view kPromptTitle = u8"查找项目："_gbk;
constexpr std::string_view kNotFound = u8"未找到符合条件的项目！"_gbk;
// How far right and down of the place asked for the popup menu opens.
constexpr int kMenuOffset = 3;

// The menu item follows Active, so the two are always changed together.
void SetActive(App& app, toolkit::Window& window, bool active) {
  app.find.Active = active;
  window.Menu(kFindNextItem).SetEnabled(active);
}

// A plain, case-sensitive substring test that tries only character starts,
// so a pattern never matches across the halves of double-byte characters.
bool TitleHolds(std::string_view title, std::string_view pattern) {
  return FindText(title, pattern) != -1;
}

// A hit is shown as the user's own selection of it would show it, so that
// what is selected, and what Delete deletes, is what the boxes show.
void SelectHit(App& app, toolkit::Window& window, int index) {
  window.List(kTitleList).SetSelection(index);
  ShowSelectedEntry(app, window);
}

// The menu's top-left corner: a little right of the list's left edge, below
// the selected row as far as the list shows it, else at the list's top.
void OpenMenuAtSelection(App& app, toolkit::Window& window) {
  SetActive(app, window, app.find.Active);
  const toolkit::ControlForm& place =
      *std::ranges::find(kMainWindowForm.controls, kTitleList, &toolkit::ControlForm::name);
  const toolkit::ListBox& list = window.List(kTitleList);
  const int selection = list.Selection();
  const int top = place.y;
  const int y =
      selection < 0 ? top : std::clamp(list.RowBottom(selection), top, top + place.height);
  window.PopupMenuAt(place.x + kMenuOffset, y);
}

// The Menu key, or Shift+F10, the keyboard's right button.
bool AsksForMenu(const toolkit::Event& event) {
  return event.key == toolkit::kKeyApps ||
         (event.key == toolkit::kKeyF10 && event.shift == toolkit::kShift);
}

void ReportNoHit(App& app, toolkit::Window& window) {
  SetActive(app, window, false);
  ShowMessage(app.toolkit, kNotFound, toolkit::MessageButtons::Ok);
}

}  // namespace

void OnFindSelected(App& app, const toolkit::Event& event) {
  std::string pattern;
  if (!ShowInputBox(app.toolkit, kPrompt, kPromptTitle, pattern)) return;

  SetActive(app, event.window, true);
  toolkit::ListBox& list = event.window.List(kTitleList);
  for (int i = 0; i < list.Count(); ++i) {
    if (TitleHolds(list.ItemText(i), pattern)) {
      app.find.NextIndex = i + 1;
      app.find.Pattern = std::move(pattern);
      SelectHit(app, event.window, i);
      return;
    }
  }
  // NextIndex and Pattern keep the last search that hit.
  ReportNoHit(app, event.window);
}

// The stored index is not adjusted when titles are added or deleted: the
// search goes on from it in the list as it is now.
void OnFindNextSelected(App& app, const toolkit::Event& event) {
  toolkit::ListBox& list = event.window.List(kTitleList);
  while (app.find.NextIndex < list.Count()) {
    const int index = app.find.NextIndex++;
    if (TitleHolds(list.ItemText(index), app.find.Pattern)) {
      SelectHit(app, event.window, index);
      return;
    }
  }
  ReportNoHit(app, event.window);
}

// Ctrl+Shift+F and Ctrl+F3 do nothing; F3 with Shift or Alt does find next.
void OnListKeyDown(App& app, const toolkit::Event& event) {
  if (event.shift == toolkit::kCtrl && event.key == toolkit::kKeyF) {
    OnFindSelected(app, event);
  } else if (event.shift != toolkit::kCtrl && event.key == toolkit::kKeyF3 &&
             event.window.Menu(kFindNextItem).Enabled()) {
    OnFindNextSelected(app, event);
  } else if (AsksForMenu(event)) {
    OpenMenuAtSelection(app, event.window);
  }
}

void OnListRightButtonUp(App& app, const toolkit::Event& event) {
  SetActive(app, event.window, app.find.Active);
  event.window.PopupMenuAtCursor(kMenuOffset, kMenuOffset);
}

}  // namespace molvane
