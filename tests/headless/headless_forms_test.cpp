/*
 * Drives the headless forms and window system without a display and checks event order,
 * activation, option groups, timers, surfaces, parenting and lookup by caption. The tests load
 * small layouts with ScriptedEvents handlers, act on windows by name through calls such as Click
 * and AdvanceTime, then compare the backend's log, whose entries read like "FormA.Click Check1". A
 * handler can run a step inside an event, for instance an unload during a click. The log gathers
 * entries from the first load on, so a test that cares about a later stretch clears it first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "forms_contract_layout.h"
#include "platform/headless/headless_backend.h"
#include "scripted_events.h"

namespace kaleidra {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Option1 and Option2 share Frame1, while Option3 and Option4 name no container and form the
// window's own group. The two timer intervals differ so that their firings interleave, and Hidden
// is there to be clicked in vain.
constexpr ControlLayout kControls[] = {
    {.name = "Frame1", .kind = ControlKind::Frame, .rect = {120, 120, 3000, 1800}},
    {.name = "Option1",
     .kind = ControlKind::OptionButton,
     .rect = {240, 360, 1200, 252},
     .container = "Frame1",
     .tabIndex = 2},
    {.name = "Option2",
     .kind = ControlKind::OptionButton,
     .rect = {240, 720, 1200, 252},
     .container = "Frame1",
     .tabIndex = 3},
    {.name = "Option3",
     .kind = ControlKind::OptionButton,
     .rect = {240, 2000, 1200, 252},
     .tabIndex = 4},
    {.name = "Option4",
     .kind = ControlKind::OptionButton,
     .rect = {240, 2300, 1200, 252},
     .tabIndex = 5},
    {.name = "Check1",
     .kind = ControlKind::CheckBox,
     .rect = {120, 2600, 2000, 252},
     .tabIndex = 6},
    {.name = "Text1", .kind = ControlKind::TextBox, .rect = {120, 2900, 2000, 300}, .tabIndex = 1},
    {.name = "Hidden", .kind = ControlKind::Button, .rect = {0, 0, 100, 100}, .visible = false},
    {.name = "Picture1", .kind = ControlKind::PictureBox, .rect = {0, 0, 6500, 5700}},
    {.name = "Timer1", .kind = ControlKind::Timer, .interval = 7000},
    {.name = "Timer2", .kind = ControlKind::Timer, .interval = 3000},
};

constexpr WindowLayout kWindow = {.name = "FormA",
                                  .caption = "A",
                                  .clientWidth = 6000,
                                  .clientHeight = 4000,
                                  .controls = kControls};
// Sets no client size and no border, so its window rectangle comes out as 0 by 0 when it is placed
// inside another window.
constexpr WindowLayout kOther = {
    .name = "FormB", .caption = "B", .border = Border::None, .controls = {}};

class HeadlessFormsTest : public ::testing::Test {
 protected:
  // Looks the window up again by name because the tests need HeadlessWindow, while Load is used
  // elsewhere as returning a plain Window. Get yields null for a window that has gone, so this
  // must not be used with an onLoad step that unloads FormA.
  HeadlessWindow& LoadA() {
    backend.forms.Load(kWindow, a);
    return *backend.forms.Get("FormA");
  }
  HeadlessBackend backend;
  // Refers into backend, so backend has to stay declared above it.
  HeadlessForms& forms = backend.forms;
  ScriptedEvents a, b;
};

TEST_F(HeadlessFormsTest, AHandlerMayUnloadItsOwnWindow) {
  LoadA().Show();
  a.onClick = [&](std::string_view) { forms.Unload("FormA"); };
  forms.Click("FormA", "Check1");
  EXPECT_EQ(forms.Get("FormA"), nullptr);
  EXPECT_FALSE(forms.AnyWindowLoaded());
  EXPECT_THAT(forms.Log(), ElementsAre("FormA.Load", "FormA.Activate", "FormA.Click Check1",
                                       "FormA.QueryUnload", "FormA.Unload"));
  // The window is gone by now, so neither call may add to the five entries already logged.
  forms.Click("FormA", "Check1");
  forms.KeyPress("FormA", 'x');
  EXPECT_EQ(forms.Log().size(), 5u);
}

TEST_F(HeadlessFormsTest, AWindowUnloadedInItsLoadIsGoneButTheReturnedWindowStaysReadable) {
  a.onLoad = [&] { forms.Unload("FormA"); };
  // Calls Load directly, because LoadA would dereference the null that Get returns for a window
  // unloaded in its own load.
  Window& window = forms.Load(kWindow, a);
  EXPECT_EQ(window.Name(), "FormA");
  EXPECT_EQ(forms.Find("FormA"), nullptr);
}

// Start-up may unload one window and load the next: only once it has returned does the last
// window's going end the process.
TEST_F(HeadlessFormsTest, TheProcessEndsWithTheLastWindowOnceStartUpHasReturned) {
  LoadA();
  forms.Unload("FormA");
  // No window is left here, yet start-up has not been reported as returned, so the count of
  // windows alone must not ask for the end.
  EXPECT_FALSE(forms.QuitAsked());
  forms.Load(kWindow, a);
  forms.Load(kOther, b);
  forms.StartupReturned();
  forms.Unload("FormA");
  EXPECT_FALSE(forms.QuitAsked()) << "FormB is still loaded";
  forms.Unload("FormB");
  EXPECT_TRUE(forms.QuitAsked());

  // Needs a backend of its own, since the fixture's has already been asked to quit.
  HeadlessBackend empty;
  empty.forms.StartupReturned();
  EXPECT_TRUE(empty.forms.QuitAsked()) << "start-up that loads nothing ends at once";
}

// The windows above a held screen go with it: the activation passes over them, even over the
// holder's own opener, to a window that stays.
TEST_F(HeadlessFormsTest, TheWindowsThatCloseWithAHeldScreenAreNotHandedTheActivation) {
  ScriptedEvents holder;
  // These layouts come from the shared contract, so FormA here is not the kWindow declared above,
  // though the name is the same.
  forms.Load(forms_contract::kFormB, b);
  forms.Load(forms_contract::kHolder, holder);
  forms.Load(forms_contract::kFormA, a);
  forms.Get("FormA")->Show();
  forms.Get("Holder")->Show();  // opened by FormA
  forms.Get("FormB")->Show();
  forms.Get("Holder")->Show();
  forms.ClearLog();
  forms.Unload("Holder");
  // FormB is activated before FormA's unload events, so FormA must already be known to be closing
  // when the next window is chosen. A choice made by opener alone would log FormA.Activate first.
  EXPECT_THAT(forms.Log(), ElementsAre("Holder.QueryUnload", "Holder.Unload", "FormB.Activate",
                                       "FormA.QueryUnload", "FormA.Unload"));
  EXPECT_EQ(forms.ActiveWindow(), "FormB");
}

// X may report the focus a window asked for after the window has hidden again.
TEST_F(HeadlessFormsTest, AnActivationReportedForAHiddenWindowIsIgnored) {
  LoadA().Show();
  forms.Load(kOther, b).Show();
  forms.Get("FormB")->Hide();
  forms.ClearLog();
  // Reports the activation by hand. If it were accepted, the log would gain an entry and the
  // active window would be one that is hidden.
  forms.Activated(*forms.Get("FormB"));
  EXPECT_THAT(forms.Log(), IsEmpty());
  EXPECT_EQ(forms.ActiveWindow(), "FormA");
}

// Option1 is chosen first, Option3 leaves it alone as a member of another group, and Option2 then
// clears it, which gives 0, 1 and 1.
TEST_F(HeadlessFormsTest, OptionButtonsAreExclusiveWithinTheirContainer) {
  HeadlessWindow& window = LoadA();
  window.Show();
  forms.Click("FormA", "Option1");
  forms.Click("FormA", "Option3");
  forms.Click("FormA", "Option2");
  EXPECT_EQ(window.Value("Option1"), 0);
  EXPECT_EQ(window.Value("Option2"), 1);
  EXPECT_EQ(window.Value("Option3"), 1);  // the window's own group is another container
  window.SetValue("Option4", 1);          // from code: the same rule, no event
  EXPECT_EQ(window.Value("Option3"), 0);
  EXPECT_EQ(window.Value("Option2"), 1);
  // The last entry is still the click on Option2, which shows that SetValue logged nothing.
  EXPECT_EQ(forms.Log().back(), "FormA.Click Option2");
}

// The handler reads the value during the event and sees 1, then 0. Were the toggle done after the
// event, it would see 0, then 1.
TEST_F(HeadlessFormsTest, ClickTogglesACheckBoxBeforeItsEvent) {
  HeadlessWindow& window = LoadA();
  window.Show();
  std::vector<int> seen;
  a.onClick = [&](std::string_view control) { seen.push_back(window.Value(control)); };
  forms.Click("FormA", "Check1");
  forms.Click("FormA", "Check1");
  EXPECT_THAT(seen, ElementsAre(1, 0));
  EXPECT_EQ(window.Focus(), "Check1");
}

// Timer2 is due at 3000, 6000 and 9000 and Timer1 at 7000. The unload at 9000 prevents the firings
// otherwise due at 12000 and 14000, while the clock still runs on to 22000. The window is never
// shown, so loading alone starts the timers.
TEST_F(HeadlessFormsTest, TimersFireFromTheLoadAndStopAtTheUnload) {
  LoadA();
  std::vector<std::pair<std::string, std::int64_t>> fired;
  a.onTimer = [&](std::string_view timer) {
    fired.emplace_back(timer, forms.Now());
    if (forms.Now() == 9000) forms.Unload("FormA");
  };
  // Stops short of the first firing, so the 2000 already elapsed must carry over into the next
  // call for Timer2 to fire at 3000.
  forms.AdvanceTime(2000);
  forms.AdvanceTime(20000);
  using P = std::pair<std::string, std::int64_t>;
  EXPECT_THAT(fired, ElementsAre(P{"Timer2", 3000}, P{"Timer2", 6000}, P{"Timer1", 7000},
                                 P{"Timer2", 9000}));
  EXPECT_EQ(forms.Now(), 22000);
}

TEST_F(HeadlessFormsTest, ADisabledTimerRestartsItsIntervalWhenEnabled) {
  HeadlessWindow& window = LoadA();
  window.SetControlEnabled("Timer2", false);
  std::vector<std::int64_t> fired;
  a.onTimer = [&](std::string_view timer) {
    if (timer == "Timer2") fired.push_back(forms.Now());
  };
  forms.AdvanceTime(5000);
  // Enabled at 5000, the timer is due at 8000 and 11000, and the clock stops at 11500. Counting on
  // from the load would give 6000 and 9000 instead.
  window.SetControlEnabled("Timer2", true);
  forms.AdvanceTime(6500);
  EXPECT_THAT(fired, ElementsAre(8000, 11000));
}

TEST_F(HeadlessFormsTest, DestroyingAHostClosesTheWindowsInsideIt) {
  HeadlessWindowSystem& windows = backend.windows;
  const NativeWindow host = windows.AddForeignWindow("Host", "Preview", {10, 20, 162, 132});
  const NativeWindow child = windows.AddForeignWindow("Child", "", {0, 0, 1, 1});
  windows.SetParentWindow(child, host);
  Window& window = forms.Load(kOther, b);
  forms.Load(kWindow, a);
  // Puts FormB two levels below the host, so its closing depends on the destruction passing down
  // through the foreign child.
  windows.SetParentWindow(window.Handle(), child);
  PixelRect rect;
  ASSERT_TRUE(windows.WindowRect(window.Handle(), rect));
  EXPECT_EQ(rect, (PixelRect{0, 0, 0, 0}));  // the foreign child's own rectangle is its origin

  windows.DestroyForeignWindow(host);
  EXPECT_FALSE(windows.ForeignWindowExists(child));
  EXPECT_THAT(forms.LoadedWindows(), ElementsAre("FormA"));
  // FormB still gets QueryUnload and Unload although its host was destroyed from outside. FormA
  // lies outside the host and stays loaded.
  EXPECT_THAT(forms.Log(),
              ElementsAre("FormB.Load", "FormA.Load", "FormB.QueryUnload", "FormB.Unload"));
}

TEST_F(HeadlessFormsTest, UnknownNamesAndHandlesAreIgnored) {
  HeadlessWindow& window = LoadA();
  window.Show();
  forms.Click("Nowhere", "Check1");
  forms.Click("FormA", "Nothing");
  forms.Click("FormA", "Hidden");  // a user cannot reach it
  forms.FireClick("FormA", "Nothing");
  // Check1 exists but is of the wrong kind for typing, and further down for a timer. Such calls
  // must pass as quietly as those with unknown names.
  forms.Type("FormA", "Check1", "not a text box");
  forms.MouseMove("FormA", "Nothing", 1, 2);
  forms.FireTimer("FormA", "Check1");
  forms.CloseFromOutside("Nowhere");
  forms.Unload("Nowhere");
  window.SetValue("Nothing", 1);
  window.SetText("Nothing", "x");
  window.SetFocus("Nothing");
  EXPECT_EQ(window.Text("Nothing"), "");
  EXPECT_EQ(window.Value("Nothing"), 0);
  EXPECT_EQ(window.ControlGeometry("Nothing"), TwipsRect{});
  EXPECT_EQ(window.Surface("Nothing").Width(), 0);
  EXPECT_THAT(forms.Log(), ElementsAre("FormA.Load", "FormA.Activate"));

  HeadlessWindowSystem& windows = backend.windows;
  // Starts with distinct values so that a failed lookup can be seen to leave the caller's
  // rectangle untouched.
  PixelRect rect{1, 2, 3, 4};
  EXPECT_FALSE(windows.WindowRect(0xDEAD, rect));
  EXPECT_EQ(rect, (PixelRect{1, 2, 3, 4}));
  // Tries the unknown handle as parent and then as child. The real window must end up with no
  // parent either way.
  windows.SetParentWindow(window.Handle(), 0xDEAD);
  windows.SetParentWindow(0xDEAD, window.Handle());
  windows.MakeTopmost(0xDEAD);
  windows.DestroyForeignWindow(0xDEAD);
  EXPECT_EQ(window.Parent(), 0u);
  EXPECT_TRUE(forms.AnyWindowLoaded());
}

// The first step logs 97 and queues a second one while running. A DoEvents that ran until the
// queue was empty would already end on 98, and steps that keep queueing others could hold it for
// ever.
TEST_F(HeadlessFormsTest, DoEventsRunsOnlyWhatWasQueuedBeforeIt) {
  HeadlessWindow& window = LoadA();
  window.Show();
  HeadlessWindowSystem& windows = backend.windows;
  windows.QueueDuringDoEvents([&] {
    forms.KeyPress("FormA", 'a');
    windows.QueueDuringDoEvents([&] { forms.KeyPress("FormA", 'b'); });
  });
  windows.DoEvents();
  EXPECT_EQ(forms.Log().back(), "FormA.KeyPress 97");
  windows.DoEvents();
  EXPECT_EQ(forms.Log().back(), "FormA.KeyPress 98");
}

TEST_F(HeadlessFormsTest, GeometryAndSurfacesFollowTheScreen) {
  HeadlessWindow& window = LoadA();
  // A pixel is 15 twips. The frame adds 6 pixels across and 25 down, so 6000 by 4000 becomes 6090
  // by 4375, while ClientWidth leaves the frame out.
  EXPECT_EQ(window.Geometry(), (TwipsRect{0, 0, 6000 + 6 * 15, 4000 + 25 * 15}));
  EXPECT_EQ(window.ClientWidth(), 6000);
  // 6500 / 15 = 433.3 and 5700 / 15 = 380; 22.5 pixels rounds to even.
  EXPECT_EQ(window.Surface("Picture1").Width(), 433);
  EXPECT_EQ(window.Surface("Picture1").Height(), 380);
  // 337.5 twips are 22.5 pixels, hence 22, and a negative height ends as an empty surface.
  window.SetControlGeometry("Picture1", {0, 0, 337.5, -5});
  EXPECT_EQ(window.Surface("Picture1").Width(), 22);
  EXPECT_EQ(window.Surface("Picture1").Height(), 0);

  const WindowLayout maximised = {
      .name = "FormM", .caption = "", .border = Border::None, .maximised = true, .controls = {}};
  ScriptedEvents m;
  Window& full = forms.Load(maximised, m);
  // A maximised window keeps the whole screen of 1024 by 768 pixels, whatever geometry it is
  // given.
  full.SetGeometry({100, 100, 50, 50});
  EXPECT_EQ(full.Geometry(), (TwipsRect{0, 0, 1024 * 15, 768 * 15}));
  PixelRect rect;
  ASSERT_TRUE(backend.windows.WindowRect(full.Handle(), rect));
  EXPECT_EQ(rect, (PixelRect{0, 0, 1024, 768}));
}

TEST_F(HeadlessFormsTest, OurWindowsAreFoundByTheirCaption) {
  HeadlessWindowSystem& windows = backend.windows;
  // Carries the class name of our own windows, so the lookups below must tell the two apart by
  // caption. The last argument asks for a fixed handle, and a second request for 42 gets 0.
  const NativeWindow foreign = windows.AddForeignWindow("KaleidraForm", "SCREEN", {}, 42);
  EXPECT_EQ(foreign, 42u);
  EXPECT_EQ(windows.AddForeignWindow("Other", "", {}, 42), 0u);  // taken
  HeadlessWindow& window = LoadA();
  EXPECT_EQ(windows.FindWindowByTitle("KaleidraForm", "A"), window.Handle());
  EXPECT_EQ(windows.FindWindowByTitle("KaleidraForm", "SCREEN"), 42u);
  EXPECT_EQ(windows.FindWindowByTitle("Other", "A"), 0u);
  // An empty control name addresses the window's own caption. Lookup follows the current text, so
  // the old caption stops matching at once.
  window.SetCaption("", "renamed");
  EXPECT_EQ(windows.FindWindowByTitle("KaleidraForm", "A"), 0u);
  forms.Unload("FormA");
  EXPECT_EQ(windows.FindWindowByTitle("KaleidraForm", "renamed"), 0u);
}

}  // namespace
}  // namespace kaleidra
