#include "toolkit/fltk/fltk_controls.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "text/gbk_codec.h"
#include "toolkit/fltk/desktop_scale.h"
#include "toolkit/fltk/fltk_text.h"
#include "toolkit/fltk/key_codes.h"
#include "toolkit/list_keys.h"

namespace molvane::toolkit::fltk {

namespace {

// The native boxes' measures at 96 DPI, as the Windows window shows them
// with a Chinese GUI font (their exact size follows that font): a list row
// is 16 pixels high, and a one-line box's text starts 2 pixels inside its
// frame. The frame itself stays 2 pixels wide at every DPI, as the
// system's edge does.
constexpr Fl_Fontsize kTextSize = 12;
constexpr int kListRowHeight = 16;
constexpr int kEditTextMargin = 2;
constexpr int kEdgeWidth = 2;

Fl_Fontsize TextSize() { return static_cast<Fl_Fontsize>(Scaled(kTextSize)); }

// The sunken two-line frame of a native list or edit box, darker above and
// to the left, filled with the box's background. Disabled, it keeps its
// colours, as the native frame does.
void DrawClientEdge(int x, int y, int w, int h, Fl_Color background) {
  fl_color(background);
  fl_rectf(x, y, w, h);
  const int right = x + w - 1;
  const int bottom = y + h - 1;
  fl_color(fl_rgb_color(0xA0, 0xA0, 0xA0));
  fl_xyline(x, y, right - 1);
  fl_yxline(x, y, bottom - 1);
  fl_color(FL_WHITE);
  fl_xyline(x, bottom, right);
  fl_yxline(right, y, bottom);
  fl_color(fl_rgb_color(0x69, 0x69, 0x69));
  fl_xyline(x + 1, y + 1, right - 2);
  fl_yxline(x + 1, y + 1, bottom - 2);
  fl_color(fl_rgb_color(0xE3, 0xE3, 0xE3));
  fl_xyline(x + 1, bottom - 1, right - 1);
  fl_yxline(right - 1, y + 1, bottom - 1);
}

Fl_Boxtype RegisteredEdge(int offset, int left_margin) {
  const auto type = static_cast<Fl_Boxtype>(FL_FREE_BOXTYPE + offset);
  Fl::set_boxtype(type, DrawClientEdge, static_cast<uchar>(kEdgeWidth + left_margin),
                  static_cast<uchar>(kEdgeWidth), static_cast<uchar>(2 * kEdgeWidth + left_margin),
                  static_cast<uchar>(2 * kEdgeWidth));
  return type;
}

// The frame of the list and the multi-line box.
Fl_Boxtype ClientEdge() {
  static const Fl_Boxtype type = RegisteredEdge(0, 0);
  return type;
}

// The frame of a one-line box, whose text area starts a margin inside it.
Fl_Boxtype EditEdge() {
  static const Fl_Boxtype type = RegisteredEdge(1, Scaled(kEditTextMargin));
  return type;
}

void SetActive(Fl_Widget& widget, bool enabled) {
  if (enabled) {
    widget.activate();
  } else {
    widget.deactivate();
  }
}

}  // namespace

// --- shared pieces ----------------------------------------------------------

bool ControlEvents::Focused(Fl_Widget& self) {
  if (has_focus_) return true;
  has_focus_ = true;
  // FLTK may ask a widget to take the focus before it records it as the
  // focus; record it first, so a handler that opens a modal window sees the
  // focus where the user put it.
  if (Fl::focus() != &self) Fl::focus(&self);
  Fl_Widget_Tracker alive(&self);
  Raise(EventKind::GotFocus);
  return alive.exists() && Fl::focus() == &self;
}

bool IsDoubleClick() { return Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() % 2 == 1; }

namespace {

// What both edit boxes add to their widget's own handling of `event`:
// GotFocus when the focus arrives, and DoubleClicked after a press that
// completes a double-click, unless the press's handler deleted the box.
template <class WidgetHandler>
int HandleEditEvent(Fl_Widget& self, ControlEvents& events, int event, WidgetHandler widget) {
  switch (event) {
    case FL_FOCUS: {
      const int used = widget(event);
      // A handler that gave the focus to another control keeps it there:
      // FLTK would otherwise take it back for this box.
      return events.Focused(self) ? used : 0;
    }
    case FL_UNFOCUS:
      events.Unfocused();
      return widget(event);
    case FL_PUSH: {
      Fl_Widget_Tracker alive(&self);
      // A click gives the box the focus first, as a native box takes it;
      // when its handler sent the focus elsewhere (a modal window opened
      // and closed), the click is done.
      if (Fl::focus() != &self && (self.take_focus() == 0 || !alive.exists())) return 1;
      const int used = widget(event);
      if (alive.exists() && IsDoubleClick()) events.Raise(EventKind::DoubleClicked);
      return used;
    }
    default:
      return widget(event);
  }
}

}  // namespace

Fl_Color ToFltkColour(Colour colour) {
  if (colour == kDefaultBackground) return FL_BACKGROUND_COLOR;
  return fl_rgb_color(static_cast<uchar>(colour & 0xFF), static_cast<uchar>((colour >> 8) & 0xFF),
                      static_cast<uchar>((colour >> 16) & 0xFF));
}

// --- one-line input ---------------------------------------------------------

// No length limit: FLTK would stop typing and pasting at 32,767 characters.
OneLineInput::OneLineInput(int x, int y, int width, int height) : Fl_Input(x, y, width, height) {
  textfont(FL_HELVETICA);
  textsize(TextSize());
  maximum_size(std::numeric_limits<int>::max());
}

int OneLineInput::handle(int event) {
  if (event != FL_PASTE || readonly() || !Fl::event_text()) return Fl_Input::handle(event);
  const std::string line(
      FirstLine(std::string_view(Fl::event_text(), static_cast<std::size_t>(Fl::event_length()))));
  replace(position(), mark(), line.c_str(), static_cast<int>(line.size()));
  return 1;
}

void OneLineInput::PlaceCaretAtMouse(bool extend) {
  const Fl_Boxtype frame = box();
  Fl_Input_::handle_mouse(x() + Fl::box_dx(frame), y() + Fl::box_dy(frame), w() - Fl::box_dw(frame),
                          h() - Fl::box_dh(frame), extend ? 1 : 0);
}

// --- edit box ---------------------------------------------------------------

FltkEditBox::FltkEditBox(EventSink& sink, const ControlForm& form)
    : OneLineInput(Scaled(form.x), Scaled(form.y), Scaled(form.width), Scaled(form.height)),
      events_(sink, form.name),
      background_(form.background) {
  box(EditEdge());
  color(ToFltkColour(background_));
  SetText(form.text);
  SetActive(*this, form.enabled);
}

int FltkEditBox::handle(int event) {
  if (HandleFocusingClick(event)) return 1;
  return HandleEditEvent(*this, events_, event,
                         [this](int widget_event) { return OneLineInput::handle(widget_event); });
}

// FLTK gives the focus first and places the caret after, inside the press;
// its press would also treat a click inside the new selection as the start
// of a drag and drop the selection on release. A drag that goes beyond a
// click selects from the selection's anchor on, as the native box does.
bool FltkEditBox::HandleFocusingClick(int event) {
  switch (event) {
    case FL_PUSH: {
      if (Fl::focus() == this || Fl::event_button() != FL_LEFT_MOUSE) return false;
      Fl_Widget_Tracker alive(this);
      PlaceCaretAtMouse(false);
      if (take_focus() == 0 || !alive.exists()) return true;
      // A handler that sent the focus elsewhere (a modal window opened and
      // closed) ends the click here.
      focusing_click_ = Fl::focus() == this;
      return true;
    }
    case FL_DRAG:
      if (!focusing_click_) return false;
      if (Fl::event_is_click() == 0) PlaceCaretAtMouse(true);
      return true;
    case FL_RELEASE:
      if (!focusing_click_) return false;
      focusing_click_ = false;
      return true;
    default:
      return false;
  }
}

void FltkEditBox::SetEnabled(bool enabled) { SetActive(*this, enabled); }

std::string FltkEditBox::Text() const { return FromWidget(value()); }

// A text set by the program shows its start, as a native box shows it;
// FLTK would put the cursor, and the view, at its end.
void FltkEditBox::SetText(std::string_view text) {
  value(GbkToUtf8(FirstLine(text)).c_str());
  position(0);
}

void FltkEditBox::SetBackground(Colour colour) {
  background_ = colour;
  color(ToFltkColour(colour));
  redraw();
}

void FltkEditBox::SelectAll() { position(size(), 0); }

// --- multi-line edit box ----------------------------------------------------

FltkMultiLineEditBox::FltkMultiLineEditBox(EventSink& sink, const ControlForm& form)
    : Fl_Text_Editor(Scaled(form.x), Scaled(form.y), Scaled(form.width), Scaled(form.height)),
      events_(sink, form.name),
      background_(form.background) {
  Fl_Text_Editor::buffer(&text_buffer);
  box(ClientEdge());
  textfont(FL_HELVETICA);
  textsize(TextSize());
  wrap_mode(WRAP_AT_BOUNDS, 0);
  color(ToFltkColour(background_));
  SetText(form.text);
  SetActive(*this, form.enabled);
}

bool FltkMultiLineEditBox::AllowedWhileReadOnly(int event) const {
  switch (event) {
    case FL_PASTE:
    case FL_DND_ENTER:
    case FL_DND_DRAG:
    case FL_DND_RELEASE:
      return false;
    case FL_KEYBOARD:
      break;
    default:
      return true;
  }
  switch (Fl::event_key()) {
    case FL_Left:
    case FL_Right:
    case FL_Up:
    case FL_Down:
    case FL_Home:
    case FL_End:
    case FL_Page_Up:
    case FL_Page_Down:
      return true;
    case 'a':
    case 'c':
    case FL_Insert:  // Ctrl+Insert copies
      return Fl::event_state(FL_CTRL) != 0;
    default:
      return false;
  }
}

int FltkMultiLineEditBox::handle(int event) {
  if (read_only_ && !AllowedWhileReadOnly(event)) {
    // Tab still moves the focus on and Esc reaches the window; other keys
    // and drops are swallowed.
    const bool passed_on =
        event == FL_KEYBOARD && (Fl::event_key() == FL_Tab || Fl::event_key() == FL_Escape);
    return passed_on ? 0 : 1;
  }
  return HandleEditEvent(*this, events_, event,
                         [this](int widget_event) { return Fl_Text_Editor::handle(widget_event); });
}

void FltkMultiLineEditBox::SetEnabled(bool enabled) { SetActive(*this, enabled); }

std::string FltkMultiLineEditBox::Text() const {
  char* utf8 = text_buffer.text();
  std::string text = ToCrLfLines(FromWidget(utf8));
  std::free(utf8);
  return text;
}

void FltkMultiLineEditBox::SetText(std::string_view text) {
  text_buffer.text(GbkToUtf8(ToLfLines(text)).c_str());
  insert_position(0);
  show_insert_position();
}

void FltkMultiLineEditBox::SetBackground(Colour colour) {
  background_ = colour;
  color(ToFltkColour(colour));
  redraw();
}

void FltkMultiLineEditBox::SelectAll() { text_buffer.select(0, text_buffer.length()); }

// --- list box ---------------------------------------------------------------

FltkListBox::FltkListBox(EventSink& sink, const ControlForm& form)
    : Fl_Hold_Browser(Scaled(form.x), Scaled(form.y), Scaled(form.width), Scaled(form.height)),
      events_(sink, form.name) {
  box(ClientEdge());
  color(FL_WHITE);
  textfont(FL_HELVETICA);
  textsize(TextSize());
  has_scrollbar(VERTICAL);
  // Item texts are shown as they are: no byte of UTF-8 text is 0xFF, so
  // neither formatting codes nor column breaks are ever recognised.
  format_char(static_cast<char>(0xFF));
  column_char(static_cast<char>(0xFF));
  when(FL_WHEN_CHANGED);
  callback(OnChanged);
  SetActive(*this, form.enabled);
}

void FltkListBox::OnChanged(Fl_Widget* widget, void*) {
  auto* list = static_cast<FltkListBox*>(widget);
  if (list->value() > 0) list->events_.Raise(EventKind::ItemSelected);
}

int FltkListBox::handle(int event) {
  switch (event) {
    case FL_KEYBOARD: {
      Fl_Widget_Tracker alive(this);
      const int key = VirtualKeyCode(Fl::event_key());
      if (key != 0) {
        events_.Raise(EventKind::KeyDown, key, ShiftState(Fl::event_state(), Fl::event_key()));
      }
      if (!alive.exists()) return 1;
      if (const auto target = SelectionAfterKey(key, Selection(), Count(), PageRows())) {
        SelectAsUser(*target);
        return 1;
      }
      return Fl_Hold_Browser::handle(event);
    }
    case FL_MOUSEWHEEL:
      ScrollRows(Fl::event_dy() * kWheelRows);
      return 1;
    case FL_PUSH:
    case FL_DRAG:
    case FL_RELEASE:
      if (Fl::event_button() == FL_RIGHT_MOUSE) return HandleRightButton(event);
      // A click below the last item keeps the selection, as a list box does.
      if (event != FL_RELEASE && InItemArea() && find_item(Fl::event_y()) == nullptr) {
        if (event == FL_PUSH) take_focus();
        return 1;
      }
      return Fl_Hold_Browser::handle(event);
    default:
      return Fl_Hold_Browser::handle(event);
  }
}

int FltkListBox::PageRows() const {
  int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
  bbox(area_x, area_y, area_w, area_h);
  return std::max(1, area_h / std::max(1, incr_height()));
}

// FLTK's own keys scroll without selecting; a list box selects, and that
// is the user's selection.
void FltkListBox::SelectAsUser(int index) {
  const int before = Selection();
  SetSelection(index);
  if (Selection() != before) events_.Raise(EventKind::ItemSelected);
}

void FltkListBox::ScrollRows(int rows) {
  int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
  bbox(area_x, area_y, area_w, area_h);
  const int bottom = std::max(0, full_height() - area_h);
  position(std::clamp(position() + rows * incr_height(), 0, bottom));
}

int FltkListBox::item_height(void* /*item*/) const { return Scaled(kListRowHeight); }

int FltkListBox::incr_height() const { return Scaled(kListRowHeight); }

int FltkListBox::RowBottom(int index) const {
  int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
  bbox(area_x, area_y, area_w, area_h);
  return Unscaled(area_y + (index + 1) * incr_height() - position());
}

bool FltkListBox::InItemArea() const {
  int area_x = 0, area_y = 0, area_w = 0, area_h = 0;
  bbox(area_x, area_y, area_w, area_h);
  return Fl::event_inside(area_x, area_y, area_w, area_h) != 0;
}

// The right button selects nothing; its release over the list is reported
// in the list's client coordinates.
int FltkListBox::HandleRightButton(int event) {
  if (event == FL_RELEASE) {
    events_.Raise(EventKind::RightButtonUp, 0, ShiftState(Fl::event_state()),
                  Unscaled(Fl::event_x() - x() - Fl::box_dx(box())),
                  Unscaled(Fl::event_y() - y() - Fl::box_dy(box())));
  }
  return 1;
}

void FltkListBox::SetEnabled(bool enabled) { SetActive(*this, enabled); }

std::string FltkListBox::ItemText(int index) const {
  if (index < 0 || index >= size()) return {};
  return FromWidget(text(index + 1));
}

int FltkListBox::AddItem(std::string_view text) {
  add(GbkToUtf8(text).c_str());
  return size() - 1;
}

// The browser appends to a linked list and draws later, so a burst needs
// nothing beyond its adds.
void FltkListBox::AddItems(std::span<const std::string> texts) {
  for (const std::string& text : texts) add(GbkToUtf8(text).c_str());
}

void FltkListBox::DeleteItem(int index) {
  if (index >= 0 && index < size()) remove(index + 1);
}

void FltkListBox::SetSelection(int index) {
  if (index < 0 || index >= size()) {
    deselect();
    return;
  }
  select(index + 1);
  make_visible(index + 1);
}

// --- button -----------------------------------------------------------------

FltkButton::FltkButton(EventSink& sink, const ControlForm& form)
    : Fl_Button(Scaled(form.x), Scaled(form.y), Scaled(form.width), Scaled(form.height)),
      events_(sink, form.name) {
  labelsize(TextSize());
  callback(OnClicked);
  SetCaption(form.text);
  SetActive(*this, form.enabled);
}

void FltkButton::OnClicked(Fl_Widget* widget, void*) {
  static_cast<FltkButton*>(widget)->events_.Raise(EventKind::Clicked);
}

void FltkButton::SetEnabled(bool enabled) { SetActive(*this, enabled); }

void FltkButton::SetCaption(std::string_view caption) {
  caption_ = caption;
  copy_label(LabelText(caption).c_str());
}

// --- label ------------------------------------------------------------------

FltkLabel::FltkLabel(EventSink& sink, const ControlForm& form)
    : Fl_Box(Scaled(form.x), Scaled(form.y), Scaled(form.width), Scaled(form.height)),
      events_(sink, form.name) {
  box(FL_NO_BOX);
  labelsize(TextSize());
  align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  copy_label(LabelText(form.text).c_str());
  SetActive(*this, form.enabled);
}

int FltkLabel::handle(int event) {
  if (event != FL_PUSH) return Fl_Box::handle(event);
  if (IsDoubleClick()) events_.Raise(EventKind::DoubleClicked);
  return 1;
}

// --- menu -------------------------------------------------------------------

void FltkMenuItem::SetEnabled(bool enabled) {
  if (enabled) {
    item_.activate();
  } else {
    item_.deactivate();
  }
}

namespace {

constexpr int kShortcutGap = 24;

std::string_view TextPart(const Fl_Label& label) {
  const std::string_view all(label.value ? label.value : "");
  return all.substr(0, all.find('\t'));
}

std::string_view ShortcutPart(const Fl_Label& label) {
  const std::string_view all(label.value ? label.value : "");
  const std::size_t tab = all.find('\t');
  return tab == std::string_view::npos ? std::string_view() : all.substr(tab + 1);
}

void DrawShortcutTextLabel(const Fl_Label* label, int x, int y, int w, int h, Fl_Align align) {
  fl_font(label->font, label->size);
  fl_color(label->color);
  const std::string text(TextPart(*label));
  const std::string shortcut(ShortcutPart(*label));
  fl_draw(text.c_str(), x, y, w, h, align, nullptr, 0);
  if (!shortcut.empty()) {
    fl_draw(shortcut.c_str(), x, y, w, h, (align & ~FL_ALIGN_LEFT) | FL_ALIGN_RIGHT, nullptr, 0);
  }
}

void MeasureShortcutTextLabel(const Fl_Label* label, int& w, int& h) {
  fl_font(label->font, label->size);
  const std::string text(TextPart(*label));
  const std::string shortcut(ShortcutPart(*label));
  int text_w = 0, text_h = 0, shortcut_w = 0, shortcut_h = 0;
  fl_measure(text.c_str(), text_w, text_h, 0);
  if (!shortcut.empty()) fl_measure(shortcut.c_str(), shortcut_w, shortcut_h, 0);
  w = text_w + (shortcut.empty() ? 0 : Scaled(kShortcutGap) + shortcut_w);
  h = std::max(text_h, shortcut_h);
}

}  // namespace

Fl_Labeltype ShortcutTextLabel() {
  static const Fl_Labeltype type = [] {
    const auto free_type = static_cast<Fl_Labeltype>(FL_FREE_LABELTYPE);
    Fl::set_labeltype(free_type, DrawShortcutTextLabel, MeasureShortcutTextLabel);
    return free_type;
  }();
  return type;
}

}  // namespace molvane::toolkit::fltk
