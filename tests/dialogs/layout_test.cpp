// The window tables as a backend builds them: every name and container resolves, and the
// keyboard focus runs in the order of the tab indexes.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "dialogs/preview_window.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/unlock_dialog.h"
#include "dialogs/version_dialog.h"
#include "saver/saver_window.h"

namespace kaleidra {
namespace {

// A new window has to be added here for the name and container test to cover it. The layout
// functions return references, so the pointers stay usable after the calls.
const WindowLayout* const kLayouts[] = {&Form1Layout(), &Form2Layout(), &Form3Layout(),
                                        &Form4Layout(), &I_VERLayout()};

TEST(Layouts, ControlNamesAreUniqueAndContainersAreFramesOfTheSameWindow) {
  for (const WindowLayout* layout : kLayouts) {
    std::set<std::string_view> names, frames;
    for (const ControlLayout& control : layout->controls) {
      // insert reports false in second when the name is already in the set, which is how a
      // duplicate shows up.
      EXPECT_TRUE(names.insert(control.name).second) << layout->name << "." << control.name;
      if (control.kind == ControlKind::Frame) frames.insert(control.name);
    }
    // A second pass, because a control may stand in the table before the frame that contains it;
    // the set of frames has to be complete first.
    for (const ControlLayout& control : layout->controls) {
      if (!control.container.empty()) {
        EXPECT_TRUE(frames.contains(control.container)) << layout->name << "." << control.name;
      }
    }
  }
}

// Names of the controls with a tab index of 0 or more, in ascending order of that index. A
// negative index keeps a control out of the list.
std::vector<std::string_view> FocusOrder(const WindowLayout& layout) {
  std::vector<const ControlLayout*> inOrder;
  for (const ControlLayout& control : layout.controls) {
    if (control.tabIndex >= 0) inOrder.push_back(&control);
  }
  // std::sort does not keep the order of equal elements, so two controls sharing a tab index could
  // come out either way round. The expected lists rely on distinct indexes within a window.
  std::sort(inOrder.begin(), inOrder.end(),
            [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
  std::vector<std::string_view> names;
  for (const ControlLayout* control : inOrder) names.push_back(control->name);
  return names;
}

TEST(Layouts, TheFocusRunsInTheDesignedOrder) {
  using Names = std::vector<std::string_view>;
  EXPECT_EQ(FocusOrder(Form4Layout()), (Names{"Text1", "Command1", "Command2"}));
  EXPECT_EQ(FocusOrder(I_VERLayout()), (Names{"Command1"}));
  // Frames and labels with a tab index are listed too, and Option7 comes after Option10, so the
  // order cannot be derived from the names.
  EXPECT_EQ(FocusOrder(Form2Layout()),
            (Names{"Label2", "Frame1", "Option1", "Option2", "Command1", "Option3", "Option4",
                   "Option5", "Option6", "Option8", "Option9", "Option10", "Option7", "Check2",
                   "Check1", "Command2", "Text2", "Command5", "Command6"}));
}

TEST(Layouts, PasswordBoxesAreMasked) {
  for (const auto& [layout, box] :
       {std::pair{&Form4Layout(), "Text1"}, std::pair{&Form2Layout(), "Text2"}}) {
    const auto& controls = layout->controls;
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [box](const ControlLayout& c) { return c.name == box; });
    // Stops the test when the box is not in the table, since the end iterator must not be
    // dereferenced below.
    ASSERT_NE(found, controls.end());
    EXPECT_TRUE(found->masked) << layout->name;
  }
}

}  // namespace
}  // namespace kaleidra
