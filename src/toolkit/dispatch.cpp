#include "toolkit/dispatch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/gbk_codec.h"

namespace molvane::toolkit {

namespace {

std::string_view EventName(EventKind kind) {
  switch (kind) {
    case EventKind::Created:
      return "Created";
    case EventKind::Destroying:
      return "Destroying";
    case EventKind::ItemSelected:
      return "ItemSelected";
    case EventKind::RightButtonUp:
      return "RightButtonUp";
    case EventKind::KeyDown:
      return "KeyDown";
    case EventKind::MenuSelected:
      return "MenuSelected";
    case EventKind::Clicked:
      return "Clicked";
    case EventKind::DoubleClicked:
      return "DoubleClicked";
    case EventKind::GotFocus:
      return "GotFocus";
  }
  return "an unknown event";
}

bool IsEdit(ControlKind kind) {
  return kind == ControlKind::EditBox || kind == ControlKind::MultiLineEditBox;
}

// The events each kind of control raises.
bool Raises(ControlKind kind, EventKind event) {
  switch (event) {
    case EventKind::ItemSelected:
    case EventKind::RightButtonUp:
    case EventKind::KeyDown:
      return kind == ControlKind::ListBox;
    case EventKind::Clicked:
      return kind == ControlKind::Button;
    case EventKind::DoubleClicked:
      return kind == ControlKind::Label || IsEdit(kind);
    case EventKind::GotFocus:
      return IsEdit(kind);
    case EventKind::Created:
    case EventKind::Destroying:
    case EventKind::MenuSelected:
      return false;
  }
  return false;
}

// Whether the source of `binding` raises its event; false for a name that
// the form does not hold.
bool SourceRaises(const WindowForm& form, const Binding& binding) {
  if (binding.source.empty()) {
    return binding.kind == EventKind::Created || binding.kind == EventKind::Destroying;
  }
  const auto control = std::ranges::find(form.controls, binding.source, &ControlForm::name);
  if (control != form.controls.end()) return Raises(control->kind, binding.kind);
  const auto item = std::ranges::find(form.menu_items, binding.source, &MenuItemForm::name);
  if (item != form.menu_items.end()) return binding.kind == EventKind::MenuSelected;
  return false;
}

bool HoldsName(const WindowForm& form, std::string_view name) {
  return name.empty() ||
         std::ranges::find(form.controls, name, &ControlForm::name) != form.controls.end() ||
         std::ranges::find(form.menu_items, name, &MenuItemForm::name) != form.menu_items.end();
}

// Built by appending: GCC 12 at -O3 warns falsely about overlapping copies
// in "\"" + text.
std::string Quoted(std::string_view gbk) {
  std::string quoted = "\"";
  quoted += GbkToUtf8(gbk);
  quoted += '"';
  return quoted;
}

std::string SourceText(const Binding& binding) {
  return binding.source.empty() ? std::string("the window itself") : Quoted(binding.source);
}

// What is wrong with `binding`, the one at `index` of `bindings`; empty
// when nothing is.
std::string FaultOf(const WindowForm& form, const Bindings& bindings, std::size_t index) {
  const Binding& binding = bindings[index];
  const std::string event(EventName(binding.kind));
  if (!HoldsName(form, binding.source)) {
    return "no control or menu item is named " + Quoted(binding.source) + " (bound to " + event +
           ")";
  }
  if (!SourceRaises(form, binding)) return SourceText(binding) + " never raises " + event;
  if (!binding.handler) return event + " of " + SourceText(binding) + " is bound to no handler";
  const auto same = [&](const Binding& other) {
    return other.source == binding.source && other.kind == binding.kind;
  };
  if (std::any_of(bindings.begin(), bindings.begin() + static_cast<std::ptrdiff_t>(index), same)) {
    return event + " of " + SourceText(binding) + " is bound twice";
  }
  return {};
}

}  // namespace

EventTable CheckBindings(const WindowForm& form, Bindings bindings) {
  for (std::size_t index = 0; index < bindings.size(); ++index) {
    const std::string fault = FaultOf(form, bindings, index);
    if (fault.empty()) continue;
    std::fprintf(stderr, "molvane: window %s: %s\n", Quoted(form.name).c_str(), fault.c_str());
    std::abort();
  }
  return std::make_shared<const Bindings>(std::move(bindings));
}

void Deliver(EventTable table, WindowPhase phase, std::string_view source, EventKind kind,
             const Event& event) {
  if (phase == WindowPhase::kClosing && kind != EventKind::Destroying) return;
  // The table was checked at load: at most one binding matches.
  const auto bound = std::ranges::find_if(*table, [&](const Binding& binding) {
    return binding.kind == kind && binding.source == source;
  });
  if (bound != table->end()) bound->handler(event);
}

}  // namespace molvane::toolkit
