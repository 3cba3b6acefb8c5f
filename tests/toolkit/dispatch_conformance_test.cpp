// Every backend delivers events by the one rule of toolkit/dispatch.h. This
// source is linked with each backend built in the tree and drives it
// through MakeToolkit and the toolkit interface alone, so each runs the
// same script: the events that the program itself causes (load, focus,
// close, a modal window), and the tables the load must refuse.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace molvane::toolkit {
namespace {

// Whether the backend needs an X display (the real Linux backend).
constexpr bool kNeedsXDisplay = MOLVANE_NEEDS_X_DISPLAY;

// clang-format off
constexpr ControlForm kControls[] = {
    {ControlKind::ListBox, "list",   8, 8,   200, 100, ""},
    {ControlKind::EditBox, "first",  8, 116, 200, 20,  ""},
    {ControlKind::EditBox, "second", 8, 144, 200, 20,  ""},
    {ControlKind::Label,   "label",  8, 172, 60,  20,  "Label"},
    {ControlKind::Button,  "button", 8, 196, 80,  25,  "Button"},
};
constexpr MenuItemForm kMenu[] = {{"item", "Item", "", true}};
constexpr WindowForm kForm{"conformance", "Conformance", 240, 270, Frame::FixedSingle,
                           kControls, "menu", kMenu};
constexpr WindowForm kModalForm{"modal", "Modal", 200, 120, Frame::ToolWindow, {}, "", {}};
// clang-format on

class DispatchConformance : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kNeedsXDisplay && std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "no X display: run under xvfb-run";
    }
  }

  Handler Log(std::string line) {
    return [this, line](const Event&) { log.push_back(line); };
  }

  std::vector<std::string> log;
};

// Each event reaches its one handler; once the window is closing, what its
// Destroying handler does to a control raises nothing.
TEST_F(DispatchConformance, EachEventReachesItsHandlerAndAClosingWindowOnlyItsDestroying) {
  const auto toolkit = MakeToolkit();
  Window* window =
      toolkit->Load(kForm, {
                               {"", EventKind::Created, Log("created")},
                               {"first", EventKind::GotFocus, Log("first got the focus")},
                               {"second", EventKind::GotFocus, Log("second got the focus")},
                               {"", EventKind::Destroying,
                                [this](const Event& event) {
                                  log.push_back("destroying");
                                  event.window.Edit("second").Focus();
                                }},
                           });
  ASSERT_NE(window, nullptr);
  window->Edit("first").Focus();
  window->Close();
  toolkit->RunEventLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"created", "first got the focus", "destroying"}));
}

// A modal window has its own table; closed by its Created handler, it is
// never shown, raises its Destroying once, and its loader returns.
// A list's items, however they come (one by one or in a burst, as the
// register is listed), are its texts in order; a burst keeps the selection.
// The Win32 list holds its texts itself, so every backend runs this too.
TEST_F(DispatchConformance, AListHoldsItsItemsInTheirOrderWhicheverWayTheyCome) {
  const auto toolkit = MakeToolkit();
  Window* window = toolkit->Load(kForm, {});
  ASSERT_NE(window, nullptr);
  ListBox& list = window->List("list");
  EXPECT_EQ(list.AddItem("one"), 0);
  const std::vector<std::string> burst{"two", "three", "four"};
  list.AddItems(burst);
  list.SetSelection(1);
  list.AddItems(std::vector<std::string>{"five"});
  EXPECT_EQ(list.AddItem("six"), 5);
  list.DeleteItem(3);
  list.AddItems({});
  std::vector<std::string> texts;
  for (int i = 0; i < list.Count(); ++i) texts.push_back(list.ItemText(i));
  EXPECT_EQ(texts, (std::vector<std::string>{"one", "two", "three", "five", "six"}));
  EXPECT_EQ(list.Selection(), 1);
  EXPECT_EQ(list.ItemText(5), "");
  EXPECT_EQ(list.ItemText(-1), "");
  window->Close();
  toolkit->RunEventLoop();
}

TEST_F(DispatchConformance, AModalWindowClosedAtCreationRaisesItsOwnEventsOnce) {
  const auto toolkit = MakeToolkit();
  Window* window = toolkit->Load(kForm, {{"", EventKind::Created, Log("created")},
                                         {"", EventKind::Destroying, Log("destroying")}});
  ASSERT_NE(window, nullptr);
  toolkit->RunModal(kModalForm,
                    {{"", EventKind::Created,
                      [this](const Event& event) {
                        log.push_back("modal created");
                        event.window.Close();
                      }},
                     {"", EventKind::Destroying, Log("modal destroying")}},
                    *window);
  log.push_back("modal returned");
  window->Close();
  toolkit->RunEventLoop();
  EXPECT_EQ(log, (std::vector<std::string>{"created", "modal created", "modal destroying",
                                           "modal returned", "destroying"}));
}

// A table that the load refuses, and what it says.
struct RefusedCase {
  const char* name;
  Bindings bindings;
  const char* message;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

std::vector<RefusedCase> RefusedCases() {
  const Handler handler = [](const Event&) {};
  return {
      {"ASecondBindingOfAControlEvent",
       {{"button", EventKind::Clicked, handler}, {"button", EventKind::Clicked, handler}},
       "window \"conformance\": Clicked of \"button\" is bound twice"},
      {"ASecondBindingOfCreated",
       {{"", EventKind::Created, handler}, {"", EventKind::Created, handler}},
       "Created of the window itself is bound twice"},
      {"AControlTheFormLacks",
       {{"nothing", EventKind::Clicked, handler}},
       "no control or menu item is named \"nothing\" \\(bound to Clicked\\)"},
      {"AnEventTheControlNeverRaises",
       {{"label", EventKind::Clicked, handler}},
       "\"label\" never raises Clicked"},
      {"AControlEventOfTheWindow",
       {{"", EventKind::GotFocus, handler}},
       "the window itself never raises GotFocus"},
      {"AMenuItemClicked",
       {{"item", EventKind::Clicked, handler}},
       "\"item\" never raises Clicked"},
      {"NoHandler",
       {{"first", EventKind::GotFocus, {}}},
       "GotFocus of \"first\" is bound to no handler"},
  };
}

class RefusedTable : public DispatchConformance,
                     public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTable, EndsTheProgramAtTheLoadNamingTheFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(MakeToolkit()->Load(kForm, GetParam().bindings), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Tables, RefusedTable, ::testing::ValuesIn(RefusedCases()),
                         [](const ::testing::TestParamInfo<RefusedCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST_F(DispatchConformance, AModalWindowsTableIsCheckedAsWell) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        const auto toolkit = MakeToolkit();
        Window* window = toolkit->Load(kForm, {});
        const Handler handler = [](const Event&) {};
        toolkit->RunModal(
            kModalForm,
            {{"", EventKind::Destroying, handler}, {"", EventKind::Destroying, handler}}, *window);
      },
      "window \"modal\": Destroying of the window itself is bound twice");
}

}  // namespace
}  // namespace molvane::toolkit
