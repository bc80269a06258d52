/*
 * Plays scripted window cases against a backend and compares the ordered log of events with the
 * expected one. Cases() holds the data, and the typed test makes a driver for each case and hands
 * its steps one by one to Recorder::Perform. Perform acts on the FormSet, on the Window or through
 * the Driver, and the events that result come back to the Recorder of the window concerned. That
 * Recorder first writes the event into the shared log, then runs the matching reactions through
 * Perform again, so steps nest inside events as real handlers' calls do. The recorders live in one
 * map for the whole case and must outlive the windows that report to them.
 */
#pragma once
// The window lifecycle and events that every backend's forms must give alike: each case states
// the steps, what handlers do inside their events, and the ordered log the handlers see. A
// backend's test supplies a Driver (its hands on real windows) and instantiates the suite:
//
//   struct Driver {
//     FormSet& Forms();
//     void Show(Window&);          // shown, and activated as the window system activates it
//     void Hide(Window&);
//     void Click(Window&, std::string_view control);     // as a user's click
//     void CloseFromOutside(Window&);                    // the close box, twice in a row
//     void Key(Window&, std::string_view control, KeyStroke key);  // typed into that control
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(Qt, FormsContract, QtDriver);

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form_set.h"
#include "forms_contract_layout.h"

namespace kaleidra::forms_contract {

// A key as the handlers see it: its virtual key code, and the character it types.
struct KeyStroke {
  int keyCode;
  int character;
};
inline constexpr KeyStroke kEnter = {13, 13};
inline constexpr KeyStroke kEscape = {27, 27};
// The two numbers differ here, unlike Enter and Esc: the key down is logged as 65 and the key
// press as 97.
inline constexpr KeyStroke kLetterA = {'A', 'a'};

// Load, Unload and UnloadAll go straight to the FormSet, and SetValue, SetText and Paint straight
// to the Window. Show, Hide, Click, CloseFromOutside and Key go through the Driver, because they
// stand for what the user or the window system does. A new value needs its own branch in
// Recorder::Perform.
enum class Do {
  Load,
  Show,
  Hide,
  Unload,
  UnloadAll,
  Click,             // a user's click on `control`
  CloseFromOutside,  // the close box, as the user or the system closes it
  Key,               // `key` typed into `control`
  SetValue,          // from code: `control` takes `value`
  NoteFind,          // logs "<window> found" or "<window> gone"
  NoteValue,         // logs "<window>.<control> = <value>"
  Paint,             // clears the surface of picture box `control`
  SetText,           // from code: text box `control` takes `text`
  NoteText,          // logs "<window>.<control> = <text>"
};

// The cases fill this by position, so the order of the fields matters: a Key step writes 0 for
// `value` to reach `key`, and a SetText step writes 0 and {} to reach `text`.
struct Step {
  Do what;
  std::string_view window;
  std::string_view control = {};
  int value = 0;
  KeyStroke key = {};
  std::string_view text = {};
};

// KeyPress is not among these: it is logged, but no reaction can be tied to it.
enum class When { Load, Activate, QueryUnload, Unload, Click, KeyDown };

// Inside that event of that window, the handler performs the step.
struct Reaction {
  // Several reactions may name the same window and event; they all run, in the order listed.
  std::string_view window;
  When when;
  Step step;
};

// The log is compared whole, so an event too many fails a case just as a missing one does. The
// names in `loadedAfter` are compared in the same way, before the test itself unloads what is
// left.
struct Case {
  const char* name;
  std::vector<Reaction> reactions;
  std::vector<Step> steps;
  std::vector<std::string> log;
  std::vector<std::string> loadedAfter;  // names, in load order
};

// Takes `first` by value, so the shared lists it is given stay as they are. T is deduced from
// `first` alone when the second argument is a braced list, which is how the cases call it.
template <class T>
std::vector<T> Joined(std::vector<T> first, const std::vector<T>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// A opens B, and B opens C.
inline const std::vector<Step> kEachOpensTheNext = {{Do::Load, "FormA"}, {Do::Show, "FormA"},
                                                    {Do::Load, "FormB"}, {Do::Show, "FormB"},
                                                    {Do::Load, "FormC"}, {Do::Show, "FormC"}};
inline const std::vector<std::string> kEachOpensTheNextLog = {
    "FormA.Load", "FormA.Activate", "FormB.Load", "FormB.Activate", "FormC.Load", "FormC.Activate"};
// Then A is activated and C again: the window active before C (A) is not the one that opened it.
inline const std::vector<Step> kOpenerIsNotTheLastActive =
    Joined(kEachOpensTheNext, {{Do::Show, "FormA"}, {Do::Show, "FormC"}});
// Built at start-up from the log above, so it must stay defined after it. When these eight steps
// are done, C is active, B opened C, and A was active just before C. Hiding C must then log
// "FormB.Activate"; a backend that only remembers the last active window would log
// "FormA.Activate" instead.
inline const std::vector<std::string> kOpenerIsNotTheLastActiveLog =
    Joined(kEachOpensTheNextLog, {"FormA.Activate", "FormC.Activate"});

// To read a case, follow the first one: the click on Check1 turns the box on, so the log gets
// "FormA.Click Check1 1". The reaction to that click unloads FormA, which adds QueryUnload and
// Unload while the click is still being handled. The last step then looks for the window and logs
// "FormA gone", and no window is left loaded.
inline const std::vector<Case>& Cases() {
  using S = Step;
  // Built on the first call and kept until the program ends, so the reference that a Recorder
  // keeps to its case stays good.
  static const std::vector<Case> cases = {
      {"a handler may unload its own window, which then takes no input",
       {{"FormA", When::Click, S{Do::Unload, "FormA"}}},
       {{Do::Load, "FormA"},
        {Do::Show, "FormA"},
        {Do::Click, "FormA", "Check1"},
        {Do::NoteFind, "FormA"}},
       {"FormA.Load", "FormA.Activate", "FormA.Click Check1 1", "FormA.QueryUnload", "FormA.Unload",
        "FormA gone"},
       {}},
      // A drawn picture box too: its surface must not reach for the box once it has gone.
      {"an unload inside a click runs once, however often it is asked",
       {{"FormA", When::Click, S{Do::Unload, "FormA"}},
        {"FormA", When::Click, S{Do::Unload, "FormA"}}},
       {{Do::Load, "FormA"},
        {Do::Show, "FormA"},
        {Do::Paint, "FormA", "Picture1"},
        {Do::Click, "FormA", "Command1"}},
       {"FormA.Load", "FormA.Activate", "FormA.Click Command1 0", "FormA.QueryUnload",
        "FormA.Unload"},
       {}},
      {"a window unloaded in its own Load is gone",
       {{"FormA", When::Load, S{Do::Unload, "FormA"}}},
       {{Do::Load, "FormA"}, {Do::NoteFind, "FormA"}},
       {"FormA.Load", "FormA.QueryUnload", "FormA.Unload", "FormA gone"},
       {}},
      {"a window is found from its Load on, and gone from Find as its unload begins",
       {{"FormA", When::Load, S{Do::NoteFind, "FormA"}},
        {"FormA", When::QueryUnload, S{Do::NoteFind, "FormA"}}},
       {{Do::Load, "FormA"}, {Do::Load, "FormA"}, {Do::Unload, "FormA"}},
       {"FormA.Load", "FormA found", "FormA.QueryUnload", "FormA gone", "FormA.Unload"},
       {}},
      {"an unload inside QueryUnload runs once",
       {{"FormA", When::QueryUnload, S{Do::Unload, "FormA"}}},
       {{Do::Load, "FormA"}, {Do::Show, "FormA"}, {Do::CloseFromOutside, "FormA"}},
       {"FormA.Load", "FormA.Activate", "FormA.QueryUnload", "FormA.Unload"},
       {}},
      {"a handler may unload another window",
       {{"FormB", When::Unload, S{Do::Unload, "FormA"}}},
       {{Do::Load, "FormA"}, {Do::Load, "FormB"}, {Do::Unload, "FormB"}},
       {"FormA.Load", "FormB.Load", "FormB.QueryUnload", "FormB.Unload", "FormA.QueryUnload",
        "FormA.Unload"},
       {}},
      {"a close from outside unloads once; closing all goes in load order",
       {},
       {{Do::Load, "FormA"},
        {Do::Load, "FormB"},
        {Do::Show, "FormA"},
        {Do::CloseFromOutside, "FormA"},
        {Do::Load, "FormA"},
        {Do::UnloadAll, ""}},
       {"FormA.Load", "FormB.Load", "FormA.Activate", "FormA.QueryUnload", "FormA.Unload",
        "FormA.Load", "FormB.QueryUnload", "FormB.Unload", "FormA.QueryUnload", "FormA.Unload"},
       {}},
      {"the windows loaded above a held screen close with it, the others stay",
       {},
       {{Do::Load, "FormB"}, {Do::Load, "Holder"}, {Do::Load, "FormA"}, {Do::Unload, "Holder"}},
       {"FormB.Load", "Holder.Load", "FormA.Load", "Holder.QueryUnload", "Holder.Unload",
        "FormA.QueryUnload", "FormA.Unload"},
       {"FormB"}},
      {"a user's click changes the state before Click is raised",
       {},
       {{Do::Load, "FormA"},
        {Do::Show, "FormA"},
        {Do::Click, "FormA", "Check1"},
        {Do::Click, "FormA", "Check1"},
        {Do::Click, "FormA", "Option1"},
        {Do::Click, "FormA", "Option2"},
        {Do::NoteValue, "FormA", "Option1"},
        {Do::Click, "FormA", "Command1"}},
       {"FormA.Load", "FormA.Activate", "FormA.Click Check1 1", "FormA.Click Check1 0",
        "FormA.Click Option1 1", "FormA.Click Option2 1", "FormA.Option1 = 0",
        "FormA.Click Command1 0"},
       {"FormA"}},
      {"values set from code raise nothing, and option groups keep to their container",
       {},
       {{Do::Load, "FormA"},
        {Do::SetValue, "FormA", "Option3", 1},
        {Do::SetValue, "FormA", "Option1", 1},
        {Do::SetValue, "FormA", "Option2", 1},
        {Do::SetValue, "FormA", "Check1", 1},
        {Do::NoteValue, "FormA", "Option1"},
        {Do::NoteValue, "FormA", "Option2"},
        {Do::NoteValue, "FormA", "Option3"},
        {Do::NoteValue, "FormA", "Check1"},
        {Do::SetValue, "FormA", "Option2", 0},
        {Do::NoteValue, "FormA", "Option2"}},
       {"FormA.Load", "FormA.Option1 = 0", "FormA.Option2 = 1", "FormA.Option3 = 1",
        "FormA.Check1 = 1", "FormA.Option2 = 0"},
       {"FormA"}},
      {"a text set from code reads back whole and raises nothing",
       {},
       {{Do::Load, "FormA"},
        {Do::SetText, "FormA", "Text1", 0, {}, "ﾊﾟｽﾜｰﾄﾞ 秘密"},
        {Do::NoteText, "FormA", "Text1"},
        {Do::SetText, "FormA", "Text1", 0, {}, ""},
        {Do::NoteText, "FormA", "Text1"}},
       {"FormA.Load", "FormA.Text1 = ﾊﾟｽﾜｰﾄﾞ 秘密", "FormA.Text1 = "},
       {"FormA"}},
      {"Enter and Esc reach the handlers and click no button",
       {},
       {{Do::Load, "FormA"},
        {Do::Show, "FormA"},
        {Do::Key, "FormA", "Text1", 0, kEnter},
        {Do::Key, "FormA", "Text1", 0, kEscape},
        {Do::Key, "FormA", "Text1", 0, kLetterA},
        {Do::Key, "FormA", "Command1", 0, kEnter},
        {Do::NoteFind, "FormA"}},
       {"FormA.Load", "FormA.Activate", "FormA.KeyDown Text1 13", "FormA.KeyPress 13",
        "FormA.KeyDown Text1 27", "FormA.KeyPress 27", "FormA.KeyDown Text1 65",
        "FormA.KeyPress 97", "FormA.KeyDown Command1 13", "FormA.KeyPress 13", "FormA found"},
       {"FormA"}},
      {"a key down that unloads its window leaves the key press nowhere",
       {{"FormA", When::KeyDown, S{Do::Unload, "FormA"}}},
       {{Do::Load, "FormA"}, {Do::Show, "FormA"}, {Do::Key, "FormA", "Text1", 0, kEscape}},
       {"FormA.Load", "FormA.Activate", "FormA.KeyDown Text1 27", "FormA.QueryUnload",
        "FormA.Unload"},
       {}},
      {"the last active window left takes over the activation",
       {},
       {{Do::Load, "FormA"},
        {Do::Show, "FormA"},
        {Do::Load, "FormB"},
        {Do::Show, "FormB"},
        {Do::Show, "FormA"},
        {Do::CloseFromOutside, "FormA"}},
       {"FormA.Load", "FormA.Activate", "FormB.Load", "FormB.Activate", "FormA.Activate",
        "FormA.QueryUnload", "FormA.Unload", "FormB.Activate"},
       {"FormB"}},
      {"hiding the active window passes the activation to the one active before",
       {},
       {{Do::Load, "FormA"},
        {Do::Show, "FormA"},
        {Do::Load, "FormB"},
        {Do::Show, "FormB"},
        {Do::Hide, "FormB"}},
       {"FormA.Load", "FormA.Activate", "FormB.Load", "FormB.Activate", "FormA.Activate"},
       {"FormA", "FormB"}},
      {"the activation goes back along the chain of openers, not to the window active last",
       {},
       Joined(kOpenerIsNotTheLastActive,
              {{Do::CloseFromOutside, "FormC"}, {Do::CloseFromOutside, "FormB"}}),
       Joined(kOpenerIsNotTheLastActiveLog,
              {"FormC.QueryUnload", "FormC.Unload", "FormB.Activate", "FormB.QueryUnload",
               "FormB.Unload", "FormA.Activate"}),
       {"FormA"}},
      {"hiding the active window also hands the activation to its opener",
       {},
       Joined(kOpenerIsNotTheLastActive, {{Do::Hide, "FormC"}}),
       Joined(kOpenerIsNotTheLastActiveLog, {"FormB.Activate"}),
       {"FormA", "FormB", "FormC"}},
      {"an opener that is hidden or unloaded is passed over for the window active before",
       {},
       Joined(kEachOpensTheNext, {{Do::Hide, "FormB"},
                                  {Do::CloseFromOutside, "FormC"},
                                  {Do::Show, "FormB"},
                                  {Do::Load, "FormC"},
                                  {Do::Show, "FormC"},
                                  {Do::Unload, "FormB"},
                                  {Do::Hide, "FormC"}}),
       Joined(kEachOpensTheNextLog, {"FormC.QueryUnload", "FormC.Unload", "FormA.Activate",
                                     "FormB.Activate", "FormC.Load", "FormC.Activate",
                                     "FormB.QueryUnload", "FormB.Unload", "FormA.Activate"}),
       {"FormA", "FormC"}},
      {"Activate comes once per activation",
       {},
       {{Do::Load, "FormA"},
        {Do::Show, "FormA"},
        {Do::Show, "FormA"},
        {Do::Hide, "FormA"},
        {Do::Show, "FormA"}},
       {"FormA.Load", "FormA.Activate", "FormA.Activate"},
       {"FormA"}},
  };
  return cases;
}

// Every event of one window into the shared log, and the case's reactions run inside them.
template <class Driver>
class Recorder final : public WindowEvents {
 public:
  // Copies nothing: the name is a view and the rest are references. Whatever is passed in must
  // still be alive whenever an event arrives.
  Recorder(std::string_view window, const Case& c, Driver& driver, std::vector<std::string>& log,
           std::map<std::string, std::unique_ptr<Recorder>>& all)
      : window_(window), case_(c), driver_(driver), log_(log), all_(all) {}

  // These four pass on the event under two forms: the When value picks the reactions, the text
  // goes into the log.
  void Load() override { Record(When::Load, "Load"); }
  void Activate() override { Record(When::Activate, "Activate"); }
  void QueryUnload() override { Record(When::QueryUnload, "QueryUnload"); }
  void Unload() override { Record(When::Unload, "Unload"); }
  // Looks the window up by name at each click instead of keeping a pointer, since windows come and
  // go during a case. The value is read before any reaction runs, so the log shows whether the
  // backend had already changed the state when it raised the event.
  void Click(std::string_view control) override {
    const Window* window = driver_.Forms().Find(window_);
    // -1 marks a click that arrived when the window could no longer be found; no expected log
    // contains it.
    const int value = window != nullptr ? window->Value(control) : -1;
    Record(When::Click, "Click " + std::string(control) + " " + std::to_string(value));
  }
  void KeyDown(std::string_view control, int keyCode) override {
    Record(When::KeyDown, "KeyDown " + std::string(control) + " " + std::to_string(keyCode));
  }
  // Only noted, not recorded, so nothing can react to it. The control is left out of the log,
  // since the event does not carry one.
  void KeyPress(int character) override { Note("KeyPress " + std::to_string(character)); }

  // Runs one step, from the test or from inside a handler.
  static void Perform(Driver& driver, const Case& c, std::vector<std::string>& log,
                      std::map<std::string, std::unique_ptr<Recorder>>& all, const Step& step) {
    FormSet& forms = driver.Forms();
    // Null when the window is not loaded or its unload has begun. Steps that need a window then do
    // nothing, while the Note steps still write a line. Once a branch has called the driver it
    // must not use this pointer again, because a reaction inside that call may have unloaded the
    // window.
    Window* window = forms.Find(step.window);
    switch (step.what) {
      case Do::Load: {
        // One recorder per window name, made at the first Load and reused when the window is
        // loaded again after an unload. The reference into the map stays good if a nested step
        // adds another recorder, because std::map does not move its elements.
        auto& events = all[std::string(step.window)];
        if (!events) events = std::make_unique<Recorder>(step.window, c, driver, log, all);
        // The answer of LayoutNamed is dereferenced unchecked, so a case may only load FormA,
        // FormB, FormC or Holder.
        forms.Load(*LayoutNamed(step.window), *events);
        return;
      }
      case Do::Show:
        if (window) driver.Show(*window);
        return;
      case Do::Hide:
        if (window) driver.Hide(*window);
        return;
      case Do::Unload:
        // Passes the name on without looking at `window`. Inside QueryUnload the window is already
        // gone from Find, and the second request must still reach the FormSet to prove that the
        // unload runs once.
        forms.Unload(step.window);
        return;
      case Do::UnloadAll:
        forms.UnloadAll();
        return;
      case Do::Click:
        if (window) driver.Click(*window, step.control);
        return;
      case Do::CloseFromOutside:
        // The driver closes twice in a row, yet the expected logs hold a single QueryUnload and
        // Unload.
        if (window) driver.CloseFromOutside(*window);
        return;
      case Do::Key:
        if (window) driver.Key(*window, step.control, step.key);
        return;
      case Do::SetValue:
        if (window) window->SetValue(step.control, step.value);
        return;
      case Do::NoteFind:
        log.push_back(std::string(step.window) + (window ? " found" : " gone"));
        return;
      case Do::Paint:
        // Makes the picture box's surface exist and be used before the window goes, which the case
        // with the double unload relies on.
        if (window) window->Surface(step.control).Clear();
        return;
      case Do::SetText:
        if (window) window->SetText(step.control, step.text);
        return;
      case Do::NoteText:
        // "?" stands for a window that was not found, so that it cannot be taken for an empty
        // text, which logs nothing after the equals sign.
        log.push_back(std::string(step.window) + "." + std::string(step.control) + " = " +
                      (window ? window->Text(step.control) : "?"));
        return;
      case Do::NoteValue:
        // As with a click, -1 stands for a window that was not found and differs from the 0 of an
        // option that is off.
        log.push_back(std::string(step.window) + "." + std::string(step.control) + " = " +
                      std::to_string(window ? window->Value(step.control) : -1));
        return;
    }
  }

 private:
  void Note(const std::string& event) { log_.push_back(std::string(window_) + "." + event); }
  // The event is logged before its reactions run. In the other order, a window unloaded by its own
  // click would show QueryUnload and Unload ahead of the Click that caused them.
  void Record(When when, const std::string& event) {
    Note(event);
    // The loop goes on even if a reaction has unloaded the window. That works because it reads
    // only this recorder and the case, which both outlive the window, and it lets a second
    // reaction ask for the same unload again.
    for (const Reaction& reaction : case_.reactions) {
      if (reaction.window == window_ && reaction.when == when) {
        Perform(driver_, case_, log_, all_, reaction.step);
      }
    }
  }

  std::string_view window_;
  const Case& case_;
  Driver& driver_;
  std::vector<std::string>& log_;
  // Shared by all recorders of a case, so that a reaction which loads another window finds or
  // makes that window's recorder here.
  std::map<std::string, std::unique_ptr<Recorder>>& all_;
};

// Holds nothing: the type parameter is the Driver, and each test makes its own, one per case in
// the first test.
template <class Driver>
class FormsContract : public ::testing::Test {};
TYPED_TEST_SUITE_P(FormsContract);

TYPED_TEST_P(FormsContract, EachCaseGivesItsLogInOrder) {
  // Each turn has its own log, recorders and driver, so no window or activation carries over from
  // one case to the next.
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);  // for what a driver finds wrong on its way
    // Declared before the recorders and the driver, and so destroyed after both: an event raised
    // while the driver goes down can still be logged.
    std::vector<std::string> log;
    // The handlers outlive the windows: the driver and its forms go first.
    std::map<std::string, std::unique_ptr<Recorder<TypeParam>>> recorders;
    TypeParam driver;
    for (const Step& step : c.steps) Recorder<TypeParam>::Perform(driver, c, log, recorders, step);
    std::vector<std::string> loaded;
    // Copies the names out while the windows are still loaded; the order of Loaded() is part of
    // what is checked.
    for (const NativeForm* window : driver.Forms().Loaded()) loaded.emplace_back(window->Name());
    // EXPECT, not ASSERT, so that one failing case does not hide the results of those after it.
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_EQ(loaded, c.loadedAfter) << c.name;
    // Comes after the comparisons, because the events of these unloads go into the same log.
    driver.Forms().UnloadAll();
  }
}

// Names that are not in the layout, and windows that are not loaded, have defined answers.
TYPED_TEST_P(FormsContract, UnknownNamesGiveEmptyAnswers) {
  // Overrides no event. It stands before the driver so that it is still there when the driver's
  // windows go.
  struct Silent : WindowEvents {
  } events;
  TypeParam driver;
  FormSet& forms = driver.Forms();
  Window& window = forms.Load(kFormA, events);
  forms.Unload("Nowhere");
  EXPECT_EQ(forms.Find("Nowhere"), nullptr);
  // These setters have nothing to give back; the test is that they return and leave the window
  // usable for the checks below.
  window.SetValue("Nothing", 1);
  window.SetText("Nothing", "x");
  window.SetCaption("Nothing", "x");
  window.SetFocus("Nothing");
  window.SetControlVisible("Nothing", true);
  window.SetControlEnabled("Nothing", true);
  window.SetControlGeometry("Nothing", {1, 2, 3, 4});
  EXPECT_EQ(window.Text("Nothing"), "");
  EXPECT_EQ(window.Value("Nothing"), 0);
  EXPECT_FALSE(window.ControlVisible("Nothing"));
  EXPECT_EQ(window.ControlGeometry("Nothing"), TwipsRect{});
  EXPECT_EQ(window.Surface("Nothing").Width(), 0);
  EXPECT_EQ(window.Surface("Text1").Width(), 0) << "no picture box: nothing to paint on";
  // Also shows that unloading "Nowhere" did not touch FormA.
  EXPECT_EQ(forms.Loaded().size(), 1u);
  forms.UnloadAll();
  EXPECT_TRUE(forms.Empty());
}

// A typed test must be named in this list as well as defined, and the list must come after the
// definitions.
REGISTER_TYPED_TEST_SUITE_P(FormsContract, EachCaseGivesItsLogInOrder,
                            UnknownNamesGiveEmptyAnswers);

}  // namespace kaleidra::forms_contract
