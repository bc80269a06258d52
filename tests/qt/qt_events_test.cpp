// Clicks, keys, mouse moves, timers and closes reach the portable handlers as the program
// expects them, on a small window of the test's own.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "input_cases.h"
#include "platform/qt/qt_forms.h"
#include "qt_test_app.h"

namespace kaleidra {
namespace {

// Positions and sizes are in twips, 15 to a pixel in these tests, so the 1500 twips of Picture1
// are 100 pixels. OptionA and OptionB share Frame1 as container while OptionC has none, which puts
// them in separate groups. The tests rely on these numbers.
constexpr ControlLayout kControls[] = {
    {.name = "Frame1", .kind = ControlKind::Frame, .caption = "枠", .rect = {120, 120, 3000, 1500}},
    {.name = "OptionA",
     .kind = ControlKind::OptionButton,
     .caption = "Ａ",
     .rect = {120, 300, 1200, 300},
     .container = "Frame1",
     .tabIndex = 1},
    {.name = "OptionB",
     .kind = ControlKind::OptionButton,
     .caption = "Ｂ",
     .rect = {120, 750, 1200, 300},
     .container = "Frame1",
     .tabIndex = 2},
    {.name = "OptionC",
     .kind = ControlKind::OptionButton,
     .caption = "Ｃ",
     .rect = {120, 1800, 1200, 300},
     .tabIndex = 3},
    {.name = "Check1",
     .kind = ControlKind::CheckBox,
     .caption = "ﾁｪｯｸ",
     .rect = {120, 2160, 1500, 300},
     .tabIndex = 4},
    {.name = "Text1",
     .kind = ControlKind::TextBox,
     .rect = {120, 2520, 2000, 300},
     .tabIndex = 5,
     .masked = true},
    {.name = "Command1",
     .kind = ControlKind::Button,
     .caption = "OK",
     .rect = {2400, 2520, 900, 372},
     .tabIndex = 6},
    {.name = "Picture1",
     .kind = ControlKind::PictureBox,
     .rect = {3300, 120, 1500, 1500},
     .backColour = kBlack},
    {.name = "Timer1", .kind = ControlKind::Timer, .interval = 20},
};

// The client area is 400 x 240 pixels; its lower right corner is left free of controls, which the
// mouse test uses to reach the bare window.
constexpr WindowLayout kLayout = {.name = "Test",
                                  .caption = "テスト",
                                  .clientWidth = 6000,
                                  .clientHeight = 3600,
                                  .controls = kControls};

// Every event as one line.
class Recorder : public WindowEvents {
 public:
  std::vector<std::string> log;
  // Set only after Load has returned, because the window does not exist before; until then Click
  // logs the name without a value.
  Window* window = nullptr;
  // Ticks are counted apart from the log, since their number depends on timing and would make
  // exact comparisons of the log impossible.
  int timers = 0;

  void Load() override { Add("Load"); }
  void Activate() override { Add("Activate"); }
  void QueryUnload() override { Add("QueryUnload"); }
  void Unload() override { Add("Unload"); }
  void Click(std::string_view control) override {
    std::string line = "Click " + std::string(control);
    // The value is read inside the handler, so the log shows whether the control had already
    // changed when the click was reported.
    if (window != nullptr) line += " " + std::to_string(window->Value(control));
    Add(line);
  }
  void KeyPress(int character) override { Add("KeyPress " + std::to_string(character)); }
  void KeyDown(std::string_view control, int keyCode) override {
    Add("KeyDown " + std::string(control) + " " + std::to_string(keyCode));
  }
  void MouseMove(std::string_view control, double x, double y) override {
    Add("MouseMove " + std::string(control) + " " + std::to_string(int(x)) + " " +
        std::to_string(int(y)));
  }
  void Timer(std::string_view) override { ++timers; }

 private:
  void Add(std::string line) { log.push_back(std::move(line)); }
};

using Log = std::vector<std::string>;

class QtEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = static_cast<QtWindow*>(&forms_.Load(kLayout, events_));
    events_.window = window_;
    window_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_->Widget()));
    // Loading and showing raise events of their own; emptying the log here leaves each test with
    // only what it causes itself.
    events_.log.clear();
  }

  template <typename T = QWidget>
  T* Control(const char* name) {
    // Finds the Qt widget by the control's name in the layout; the result is null if there is no
    // such child of type T.
    return window_->Widget()->findChild<T*>(name);
  }

  QApplication& app_ = TestApplication();  // before the forms, which filter its events
  QtForms forms_;
  Recorder events_;
  QtWindow* window_ = nullptr;
};

TEST_F(QtEventsTest, ValuesSetFromCodeRaiseNothingAndKeepTheGroupsApart) {
  // OptionC is set first, so that setting the two options in the frame afterwards would clear it
  // if the groups were joined. Setting OptionB does clear OptionA.
  window_->SetValue("OptionC", 1);
  window_->SetValue("OptionA", 1);
  window_->SetValue("OptionB", 1);
  EXPECT_EQ(window_->Value("OptionA"), 0);
  EXPECT_EQ(window_->Value("OptionB"), 1);
  EXPECT_EQ(window_->Value("OptionC"), 1) << "an option on the window is in another group";
  window_->SetValue("OptionB", 0);
  EXPECT_EQ(window_->Value("OptionB"), 0);

  // 2 is the grey state, which code can set.
  window_->SetValue("Check1", 2);
  EXPECT_EQ(window_->Value("Check1"), 2);
  window_->SetValue("Check1", 7);  // no check box value: left as it was
  EXPECT_EQ(window_->Value("Check1"), 2);
  EXPECT_TRUE(events_.log.empty());
  // A user's click never leaves the box grey.
  QTest::mouseClick(Control("Check1"), Qt::LeftButton);
  QTest::mouseClick(Control("Check1"), Qt::LeftButton);
  QTest::mouseClick(Control("Check1"), Qt::LeftButton);
  // From grey the first click goes to 0, and later ones alternate between 1 and 0. The values come
  // from inside the Click handler, so they are the new ones.
  EXPECT_EQ(events_.log, (Log{"Click Check1 0", "Click Check1 1", "Click Check1 0"}));

  window_->SetText("Text1", "秘密");
  EXPECT_EQ(window_->Text("Text1"), "秘密");
  EXPECT_EQ(window_->Value("NoSuchControl"), 0);
  EXPECT_EQ(window_->Text("NoSuchControl"), "");
}

TEST_F(QtEventsTest, AKeyReachesTheFocusedControlAndTheWindowOnce) {
  window_->SetFocus("Text1");
  QWidget* text = Control("Text1");
  ASSERT_TRUE(text->hasFocus());
  QTest::keyClick(text, Qt::Key_Return);
  QTest::keyClick(text, Qt::Key_A);
  QTest::keyClick(text, Qt::Key_Escape);
  QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
  QTest::keyPress(text, Qt::Key_Shift);
  QTest::keyClick(text, Qt::Key_Left);
  // KeyDown carries a key code and KeyPress a character, in that order: A gives 65 and then 97.
  // keyClick with a modifier presses the modifier first, hence the 17 before Ctrl+A, whose
  // character is 1. Shift and Left type nothing and so log KeyDown alone. A key passed on from the
  // text box to its parent must not be logged a second time.
  EXPECT_EQ(events_.log,
            (Log{"KeyDown Text1 13", "KeyPress 13", "KeyDown Text1 65", "KeyPress 97",
                 "KeyDown Text1 27", "KeyPress 27", "KeyDown Text1 17", "KeyDown Text1 65",
                 "KeyPress 1", "KeyDown Text1 16", "KeyDown Text1 37"}));
  // Of all these keys only the plain A changes the text; Return, Escape and Ctrl+A leave no
  // character in the box.
  EXPECT_EQ(window_->Text("Text1"), "a");
}

TEST_F(QtEventsTest, AMouseMoveIsInTwipsOfTheWidgetUnderThePointerAlone) {
  QTest::mouseMove(Control("Picture1"), QPoint(10, 20));
  QTest::mouseMove(window_->Widget(), QPoint(390, 230));
  // Pixels times 15: (10, 20) becomes 150, 300 and (390, 230) becomes 5850, 3450. Coordinates are
  // relative to the widget that is named. The bare window has an empty name, hence the two spaces,
  // and the move over the picture is not repeated for the window.
  EXPECT_EQ(events_.log, (Log{"MouseMove Picture1 150 300", "MouseMove  5850 3450"}));
}

TEST_F(QtEventsTest, TheTimerRunsWhileTheWindowIsLoadedOnly) {
  QTest::qWait(200);
  // An interval of 20 ms allows about ten ticks in 200 ms; asking for two leaves room for a slow
  // machine.
  EXPECT_GE(events_.timers, 2);
  window_->SetControlEnabled("Timer1", false);
  // The count is taken after disabling, so ticks that came before do not matter.
  const int stopped = events_.timers;
  QTest::qWait(100);
  EXPECT_EQ(events_.timers, stopped);
  // Switched on again so that unloading, and not the earlier disabling, is what has to stop the
  // ticks.
  window_->SetControlEnabled("Timer1", true);
  forms_.Unload("Test");
  const int unloaded = events_.timers;
  QTest::qWait(100);
  EXPECT_EQ(events_.timers, unloaded);
}

TEST_F(QtEventsTest, ThePictureBoxShowsItsSurfaceAtItsSize) {
  DrawingSurface& surface = window_->Surface("Picture1");
  ASSERT_EQ(surface.Width(), 100);
  ASSERT_EQ(surface.Height(), 100);
  const Brush brush = surface.CreateSolidBrush(kRed);
  // SelectObject hands back the brush that was selected before. It is selected again before the
  // new one is deleted, so the surface never holds a deleted brush.
  const Brush before = surface.SelectObject(brush);
  surface.SetForeColour(kRed);
  // Six points that draw a plain square from 10 to 60: the fourth and fifth coincide, and the last
  // repeats the first. Edges of no length must not disturb the filling.
  const Point square[6] = {{10, 10}, {60, 10}, {60, 60}, {10, 60}, {10, 60}, {10, 10}};
  surface.Polygon(square);
  surface.SelectObject(before);
  surface.DeleteObject(brush);
  const QImage shown = Control("Picture1")->grab().toImage();
  // (30, 30) lies inside the square; (80, 80) lies outside it and shows the layout's black
  // background.
  EXPECT_EQ(shown.pixelColor(30, 30), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(80, 80), QColor(Qt::black));

  // 3000 x 750 twips are 200 x 50 pixels. The surface must take the new size in place, because
  // callers keep the reference they got earlier.
  window_->SetControlGeometry("Picture1", TwipsRect{3300, 120, 3000, 750});
  EXPECT_EQ(&window_->Surface("Picture1"), &surface) << "the surface a caller holds stays valid";
  EXPECT_EQ(surface.Width(), 200);
  EXPECT_EQ(surface.Height(), 50);
  EXPECT_EQ(window_->Surface("Text1").Width(), 0) << "no picture box: nothing to paint on";
}

TEST_F(QtEventsTest, GeometryReadsBackInWholePixelsOfTwips) {
  window_->SetControlGeometry("Command1", TwipsRect{2407, 2520, 6500, 5700});
  // A left of 2407 twips is 160.47 pixels, kept as 160 and read back as 2400; a width of 6500 is
  // 433.33 pixels and comes back as 6495. The button reaches far beyond the client area and is not
  // cut to it.
  EXPECT_EQ(window_->ControlGeometry("Command1"), (TwipsRect{2400, 2520, 6495, 5700}));
  window_->SetGeometry(TwipsRect{1500, 750, 6000, 3600});
  // These are all multiples of 15, so they come back unchanged.
  EXPECT_EQ(window_->Geometry(), (TwipsRect{1500, 750, 6000, 3600}));
}

// The process's event loop ends by the rule every backend keeps: the last window goes after
// start-up has returned.
TEST(QtForms, TheEventLoopEndsWhenTheLastWindowGoesAfterStartUp) {
  TestApplication();
  QtForms forms;
  Recorder events;
  forms.Load(kLayout, events).Show();
  // Has to come before the unload, since the loop ends only for a last window that goes after
  // start-up.
  forms.StartupReturned();
  // The zero timer fires once exec is running. Unloading directly here would ask the loop to end
  // before it had begun, and Qt ignores such a request.
  QTimer::singleShot(0, [&forms] { forms.Unload("Test"); });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  // If the loop does not end by itself, this ends it after five seconds with code 1, so the test
  // fails instead of hanging.
  QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  watchdog.start(5000);
  EXPECT_EQ(QApplication::exec(), 0);
}

// The keys and the drag of the shared cases, as the X server sends them: with the text X11
// gives each key.
class QtInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = static_cast<QtWindow*>(&forms_.Load(input_cases::kLayout, events_));
    window_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_->Widget()));
  }

  // What sendKeyEvent needs for one key. The text is given explicitly, because it is part of what
  // the shared cases test.
  struct QtKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
  };

  // Translates a shared key case in two steps: the key decides code and text, then the modifier
  // changes them. A key added to the shared cases needs a case in the first switch, which is where
  // native gets its key.
  static QtKey Native(const input_cases::KeyCase& c) {
    using input_cases::Key;
    const auto plain = [](Qt::Key key, QString text) { return QtKey{key, {}, text}; };
    const auto keypad = [](Qt::Key key, QString text) {
      return QtKey{key, Qt::KeypadModifier, text};
    };
    QtKey native;
    switch (c.key) {
      case Key::Delete:
        native = plain(Qt::Key_Delete, "\x7f");
        break;
      case Key::Tab:
        native = plain(Qt::Key_Tab, "\t");
        break;
      case Key::A:
        native = plain(Qt::Key_A, "a");
        break;
      case Key::Shift:
        native = plain(Qt::Key_Shift, "");
        break;
      case Key::Left:
        native = plain(Qt::Key_Left, "");
        break;
      case Key::Up:
        native = plain(Qt::Key_Up, "");
        break;
      case Key::Right:
        native = plain(Qt::Key_Right, "");
        break;
      case Key::Down:
        native = plain(Qt::Key_Down, "");
        break;
      case Key::F1:
        native = plain(Qt::Key_F1, "");
        break;
      case Key::Insert:
        native = plain(Qt::Key_Insert, "");
        break;
      case Key::Keypad1:
        // Keypad keys share their codes with the main keys; only KeypadModifier tells this 1 from
        // the one in the digit row.
        native = keypad(Qt::Key_1, "1");
        break;
      case Key::KeypadEnd:
        native = keypad(Qt::Key_End, "");
        break;
      case Key::KeypadPlus:
        native = keypad(Qt::Key_Plus, "+");
        break;
      case Key::KeypadEnter:
        // Qt has separate codes for the two: Key_Enter on the keypad and Key_Return on the main
        // keyboard.
        native = keypad(Qt::Key_Enter, "\r");
        break;
      case Key::Escape:
        native = plain(Qt::Key_Escape, "\x1b");
        break;
      case Key::Enter:
        native = plain(Qt::Key_Return, "\r");
        break;
      case Key::Backspace:
        native = plain(Qt::Key_Backspace, "\b");
        break;
      case Key::Digit5:
        native = plain(Qt::Key_5, "5");
        break;
      case Key::Space:
        native = plain(Qt::Key_Space, " ");
        break;
    }
    switch (c.modifier) {
      case input_cases::Modifier::None:
        break;
      case input_cases::Modifier::Shift:
        // Added with |= so that a keypad key keeps its KeypadModifier. Upper case turns "a" into
        // "A" and leaves texts without letters alone.
        native.modifiers |= Qt::ShiftModifier;
        native.text = native.text.toUpper();
        break;
      case input_cases::Modifier::Ctrl:
        // For Ctrl+A the text becomes character 1 + 65 - 65 = 1. Keys outside A to Z keep the text
        // they had.
        native.modifiers |= Qt::ControlModifier;
        // X11 makes Ctrl+letter the control character.
        if (native.key >= Qt::Key_A && native.key <= Qt::Key_Z)
          native.text = QChar(1 + native.key - Qt::Key_A);
        break;
      case input_cases::Modifier::Alt:
        native.modifiers |= Qt::AltModifier;
        break;
    }
    return native;
  }

  QApplication& app_ = TestApplication();  // before the forms, which filter its events
  input_cases::InputRecorder events_{15};
  QtForms forms_;
  QtWindow* window_ = nullptr;
};

TEST_F(QtInputTest, OnlyTheKeysThatTypeOnWindowsRaiseKeyPress) {
  for (const input_cases::KeyCase& c : input_cases::kKeyCases) {
    // Asked anew for each key, because a key such as Tab can move the focus, and a real key goes
    // to whichever widget has it.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    const QtKey key = Native(c);
    events_.keys.clear();
    QTest::sendKeyEvent(QTest::Click, focus, key.key, key.text, key.modifiers);
    // Character 0 marks a key that must raise no KeyPress. Otherwise exactly one is expected, so a
    // key delivered twice fails too.
    const std::vector<int> expected =
        c.character == 0 ? std::vector<int>{} : std::vector<int>{c.character};
    EXPECT_EQ(events_.keys, expected) << c.name;
  }
}

TEST_F(QtInputTest, ADragCountsEachMoveOnceForTheControlUnderThePointer) {
  using input_cases::kDrag;
  QWidget* window = window_->Widget();
  const auto at = [](const input_cases::DragStep& step) { return QPoint(step.at.x, step.at.y); };
  // The pointer is brought to the start before the press, which accounts for the first step; the
  // loop therefore begins at 1.
  QTest::mouseMove(window, at(kDrag[0]));
  QTest::mousePress(window, Qt::LeftButton, {}, at(kDrag[0]));
  for (std::size_t i = 1; i < std::size(kDrag); ++i) QTest::mouseMove(window, at(kDrag[i]));
  // Released where the last move ended, so the release brings no new position.
  QTest::mouseRelease(window, Qt::LeftButton, {}, at(kDrag[std::size(kDrag) - 1]));
  std::vector<std::string> expected;
  // One entry for each step, the first included: neither the press nor the release may add a move
  // to the record.
  for (const input_cases::DragStep& step : kDrag)
    expected.push_back(input_cases::InputRecorder::Expected(step));
  EXPECT_EQ(events_.moves, expected);
}

}  // namespace
}  // namespace kaleidra
