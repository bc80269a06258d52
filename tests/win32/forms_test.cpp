// Real windows from a small layout of our own: what the portable handlers may rely on.

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "forms_contract_layout.h"
#include "input_cases.h"
#include "platform/twips.h"
#include "platform/win32/current_screen.h"
#include "platform/win32/message_loop.h"
#include "platform/win32/pictures.h"
#include "platform/win32/utf.h"
#include "platform/win32/win32_forms.h"
#include "platform/win32/win32_window_system.h"
#include "platform/win32/window_classes.h"

namespace kaleidra::win32 {
namespace {

// The forms contract's window: what its cases do not cover is checked here on real windows.
using forms_contract::kControls;
// A reference, not a copy: the tests load the form through kLayout and look it up again as
// "FormA".
constexpr const WindowLayout& kLayout = forms_contract::kFormA;

// Records every event as text; a test may add what a handler does.
class Recorder : public WindowEvents {
 public:
  void Load() override { log.push_back("Load"); }
  void Activate() override { log.push_back("Activate"); }
  void QueryUnload() override {
    log.push_back("QueryUnload");
    // The event is logged before the hook runs, so whatever the hook sets off is logged after it.
    // An empty std::function throws when called, hence the test.
    if (onQueryUnload) onQueryUnload();
  }
  void Unload() override { log.push_back("Unload"); }
  void Click(std::string_view control) override {
    // The value is read from the window during the event, so the entry shows what a handler would
    // see at that moment: "Click Check1 1" proves that the box was already ticked when Click came.
    log.push_back("Click " + std::string(control) + " " + std::to_string(window->Value(control)));
  }
  void KeyPress(int character) override { log.push_back("KeyPress " + std::to_string(character)); }
  void KeyDown(std::string_view control, int key) override {
    log.push_back("KeyDown " + std::string(control) + " " + std::to_string(key));
  }
  void Timer(std::string_view control) override { log.push_back("Timer " + std::string(control)); }
  void ScreenChanged() override { log.push_back("ScreenChanged"); }

  std::vector<std::string> log;
  // Not owned. It is still null while forms.Load runs, and Load may already be raised then, so
  // Click alone may use it. A test that expects clicks must set it first.
  Window* window = nullptr;
  // Runs inside QueryUnload, that is, while the unload of this window is under way.
  std::function<void()> onQueryUnload;
};

// Loads and shows one form, then lets its messages run and empties the log, so that Load and the
// first Activate are gone and a test's log holds just what the test itself caused.
class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = &forms.Load(kLayout, events);
    events.window = window;
    window->Show();
    DoEvents();
    events.log.clear();
  }

  // FindWindowExW searches direct children alone, so even a control drawn in a frame is found just
  // when its window is a child of the form itself. Gives null when no caption matches.
  HWND Control(const wchar_t* caption) {
    return FindWindowExW(reinterpret_cast<HWND>(window->Handle()), nullptr, nullptr, caption);
  }
  HWND EditBox() {
    return FindWindowExW(reinterpret_cast<HWND>(window->Handle()), nullptr, L"Edit", nullptr);
  }
  // A key as the keyboard sends it: down, then the character TranslateMessage makes of it.
  void Key(HWND target, WPARAM key) {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    DoEvents();
  }

  Win32Forms forms;
  Recorder events;
  Window* window = nullptr;
};

// The numbers are the layout's twips. At 96 dpi a pixel is 15 twips, so the client area of 5400 by
// 2700 is 360 by 180 pixels, and the option at 450, 900 in the form stands at 30, 60.
TEST_F(FormsTest, GeometryComesFromTwipsAtTheScreensTwipsPerPixel) {
  const ScreenMetrics screen = CurrentScreen();
  RECT client = {};
  GetClientRect(reinterpret_cast<HWND>(window->Handle()), &client);
  EXPECT_EQ(client.right, TwipsToPixels(5400, screen.twipsPerPixelX));
  EXPECT_EQ(client.bottom, TwipsToPixels(2700, screen.twipsPerPixelY));
  // A control in a frame is placed relative to the frame.
  RECT option = {};
  GetWindowRect(Control(L"二"), &option);
  // GetWindowRect answers in screen coordinates. A RECT is laid out as two POINTs, so mapping 2
  // points turns both corners into client coordinates of the form at once.
  MapWindowPoints(nullptr, reinterpret_cast<HWND>(window->Handle()),
                  reinterpret_cast<POINT*>(&option), 2);
  EXPECT_EQ(option.left, TwipsToPixels(450, screen.twipsPerPixelX));
  EXPECT_EQ(option.top, TwipsToPixels(900, screen.twipsPerPixelY));

  // An image with a picture takes the picture's size, whatever its design size.
  const TwipsRect image = window->ControlGeometry("Image1");
  EXPECT_EQ(TwipsToPixels(image.width, screen.twipsPerPixelX), 32);
  EXPECT_EQ(TwipsToPixels(image.height, screen.twipsPerPixelY), 32);

  window->SetGeometry({1500, 1200, 6000, 4500});
  const TwipsRect geometry = window->Geometry();
  // Windows are placed on whole pixels, so twips may come back rounded; the tolerance is one
  // pixel's worth of twips.
  EXPECT_NEAR(geometry.left, 1500, screen.twipsPerPixelX);
  EXPECT_NEAR(geometry.width, 6000, screen.twipsPerPixelX);
  EXPECT_EQ(window->Surface("Picture1").Width(), TwipsToPixels(1500, screen.twipsPerPixelX));
}

TEST_F(FormsTest, ValuesSetFromCodeRaiseNoEvent) {
  window->SetValue("Check1", 1);
  window->SetValue("Option2", 1);
  window->SetText("Text1", "ﾊﾟｽﾜｰﾄﾞ");
  // Runs whatever the setters may have posted, so that an event arriving late would show in the
  // log as well.
  DoEvents();
  EXPECT_TRUE(events.log.empty());
  EXPECT_EQ(window->Value("Check1"), 1);
  EXPECT_EQ(window->Value("Option2"), 1);
  EXPECT_EQ(window->Text("Text1"), "ﾊﾟｽﾜｰﾄﾞ");
  EXPECT_EQ(SendMessageW(EditBox(), EM_GETPASSWORDCHAR, 0, 0), L'*');
  // A name that no control has is no error: reading gives 0 or an empty text.
  EXPECT_EQ(window->Value("Nothing"), 0);
  EXPECT_EQ(window->Text("Nothing"), "");
}

TEST_F(FormsTest, AUsersClickUpdatesTheValueBeforeClick) {
  SendMessageW(Control(L"印"), BM_CLICK, 0, 0);
  SendMessageW(Control(L"印"), BM_CLICK, 0, 0);
  SendMessageW(Control(L"一"), BM_CLICK, 0, 0);
  SendMessageW(Control(L"二"), BM_CLICK, 0, 0);
  // BM_CLICK acts as a press and release. The two clicks on the check box take it from 0 to 1 and
  // back to 0. Choosing the second option clears the first, and that clearing must raise no Click
  // of its own, so four clicks leave four entries.
  EXPECT_EQ(events.log, (std::vector<std::string>{"Click Check1 1", "Click Check1 0",
                                                  "Click Option1 1", "Click Option2 1"}));
  EXPECT_EQ(window->Value("Option1"), 0);
  EXPECT_EQ(SendMessageW(Control(L"一"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(FormsTest, ACloseFromOutsideUnloadsOnceAndEndsTheProcess) {
  forms.StartupReturned();
  HWND hwnd = reinterpret_cast<HWND>(window->Handle());
  // The second close is already queued behind the first when the first is handled; the log must
  // still show a single QueryUnload and Unload.
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  MSG msg;
  bool quit = false;
  // Pumped by hand instead of with DoEvents, because the test has to see WM_QUIT itself. The loop
  // goes on after it until the queue is empty, so nothing is left over for the next test on this
  // thread.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT)
      quit = true;
    else
      DispatchOne(msg);
  }
  EXPECT_EQ(events.log, (std::vector<std::string>{"QueryUnload", "Unload"}));
  EXPECT_TRUE(quit);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(forms.Find("FormA"), nullptr);
}

// Activate is about the windows of this program: Windows' activation of the same window again,
// when the program comes back from behind another, raises none; one of ours after another does.
TEST_F(FormsTest, ActivateComesWhenTheActiveWindowOfOursChangesOnly) {
  HWND hwnd = reinterpret_cast<HWND>(window->Handle());
  // Sent straight to the window, these two look like the program going behind another and coming
  // back, without any other program being needed.
  SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
  SendMessageW(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_TRUE(events.log.empty()) << "the program came back to the front";

  Recorder other;
  forms.Load(forms_contract::kFormB, other).Show();
  DoEvents();
  SetActiveWindow(hwnd);  // as the user's click on it
  DoEvents();
  // This log was never cleared, so it still holds Load; the fixture's log was, so it holds just
  // the Activate from coming back to the first form.
  EXPECT_EQ(other.log, (std::vector<std::string>{"Load", "Activate"}));
  EXPECT_EQ(events.log, (std::vector<std::string>{"Activate"}));
  EXPECT_EQ(forms.Active(), window);
}

TEST_F(FormsTest, TheEndOfTheLogOnClosesAsACloseFromOutsideDoes) {
  HWND hwnd = reinterpret_cast<HWND>(window->Handle());
  // The messages are sent, not posted: each has been handled in full when SendMessageW returns, so
  // the log can be checked between them without DoEvents.
  EXPECT_TRUE(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0)) << "the log-off is never held up";
  SendMessageW(hwnd, WM_ENDSESSION, FALSE, 0);
  EXPECT_TRUE(events.log.empty()) << "a log-off called off closes nothing";
  SendMessageW(hwnd, WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(events.log, (std::vector<std::string>{"QueryUnload", "Unload"}));
  EXPECT_EQ(forms.Find("FormA"), nullptr);
}

TEST_F(FormsTest, ADisplayChangeReachesTheHandlers) {
  // The message carries the new colour depth and size, here 32 bits and 1280 by 1024. Sending it
  // spares the test a real change of the display mode.
  SendMessageW(reinterpret_cast<HWND>(window->Handle()), WM_DISPLAYCHANGE, 32,
               MAKELPARAM(1280, 1024));
  EXPECT_EQ(events.log, (std::vector<std::string>{"ScreenChanged"}));
}

// A borderless layout that sets holdsScreen, with the same controls as the contract's forms. Its
// name is what the tests pass to Unload.
constexpr WindowLayout kHolderLayout = {
    .name = "Holder",
    .caption = "holder",
    .border = Border::None,
    .controlBox = false,
    .maximised = true,
    .showInTaskbar = false,
    .holdsScreen = true,
    .controls = kControls,
};

// What the system or another program may ask of a window that holds the screen.
TEST(HoldsScreen, ItKeepsItsPlaceSizeAndTopmostWhateverItIsAsked) {
  struct Request {
    const char* what;
    std::function<void(HWND)> ask;
  };
  // Makes a request out of a system command. The inner lambda copies sc, because it is called long
  // after the outer one has returned.
  const auto command = [](WPARAM sc) {
    return [sc](HWND h) { SendMessageW(h, WM_SYSCOMMAND, sc, 0); };
  };
  const Request requests[] = {
      {"SC_MINIMIZE", command(SC_MINIMIZE)},
      {"SC_MAXIMIZE", command(SC_MAXIMIZE)},
      {"SC_TASKLIST", command(SC_TASKLIST)},
      {"ShowWindow minimise", [](HWND h) { ShowWindow(h, SW_MINIMIZE); }},
      {"ShowWindow minimise, not active", [](HWND h) { ShowWindow(h, SW_SHOWMINNOACTIVE); }},
      {"ShowWindow maximise", [](HWND h) { ShowWindow(h, SW_MAXIMIZE); }},
      {"a move and a size", [](HWND h) { MoveWindow(h, 10, 20, 300, 200, TRUE); }},
      {"out of the topmost band",
       [](HWND h) { SetWindowPos(h, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
      {"to the bottom",
       [](HWND h) { SetWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }},
  };
  const ScreenMetrics screen = CurrentScreen();
  const PixelRect& all = screen.allMonitors;
  Win32Forms forms;
  Recorder events;
  Window& window = forms.Load(kHolderLayout, events);
  // SetGeometry takes twips, the screen's rectangle is in pixels. The left or top can be negative
  // when a monitor stands left of or above the primary one: at 15 twips per pixel, -1920 becomes
  // -28800. The products are exact multiples, so the comparison below can ask for equal pixels.
  window.SetGeometry({all.left * screen.twipsPerPixelX, all.top * screen.twipsPerPixelY,
                      (all.right - all.left) * screen.twipsPerPixelX,
                      (all.bottom - all.top) * screen.twipsPerPixelY});
  window.Show();
  Win32WindowSystem().MakeTopmost(window.Handle());
  DoEvents();
  HWND hwnd = reinterpret_cast<HWND>(window.Handle());
  // The same window goes through all requests in turn, so each one starts from the state the one
  // before it left behind.
  for (const Request& request : requests) {
    request.ask(hwnd);
    DoEvents();  // a minimised window is restored from a message of its own
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ((PixelRect{rect.left, rect.top, rect.right, rect.bottom}), all) << request.what;
    EXPECT_FALSE(IsIconic(hwnd)) << request.what;
    EXPECT_TRUE(IsWindowVisible(hwnd)) << request.what;
    EXPECT_TRUE(GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) << request.what;
  }
  forms.Unload("Holder");
}

// Where a top-level window stands in the z-order, 0 at the top.
int ZIndex(HWND window) {
  // Counts the windows passed on the way down from the top, so the third window gives 2. Windows
  // of other programs count too, so compare two indexes rather than rely on one value. A window
  // that is not found gives the number of all windows passed, which places it below them.
  int index = 0;
  for (HWND h = GetTopWindow(nullptr); h && h != window; h = GetWindow(h, GW_HWNDNEXT)) ++index;
  return index;
}

// Taking the input back raises the held screen, and above it again every window of ours that was
// above it, in their order: the unlock dialog stays in sight when its message box goes.
TEST(HoldsScreen, TakingTheInputBackKeepsOurWindowsAboveInTheirOrder) {
  Win32Forms forms;
  Recorder holderEvents, dialogEvents;
  Window& holder = forms.Load(kHolderLayout, holderEvents);
  holder.Show();
  Win32WindowSystem().MakeTopmost(holder.Handle());
  Window& dialog = forms.Load(kLayout, dialogEvents);
  dialog.Show();
  Win32WindowSystem().MakeTopmost(dialog.Handle());
  // For a WS_POPUP window the parent argument names its owner, and Windows keeps an owned window
  // above its owner, as it does with a message box over a dialog.
  HWND box = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"box", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50,
                             reinterpret_cast<HWND>(dialog.Handle()), nullptr, nullptr, nullptr);
  DoEvents();
  HWND held = reinterpret_cast<HWND>(holder.Handle());
  HWND dialogWindow = reinterpret_cast<HWND>(dialog.Handle());
  // A smaller index is nearer the top. The starting order is asserted, since the same checks after
  // the message would prove nothing if the windows had not been stacked this way before.
  ASSERT_LT(ZIndex(box), ZIndex(dialogWindow));
  ASSERT_LT(ZIndex(dialogWindow), ZIndex(held));

  SendMessageW(held, kTakeInputMessage, 0, 0);
  DoEvents();
  EXPECT_LT(ZIndex(box), ZIndex(dialogWindow));
  EXPECT_LT(ZIndex(dialogWindow), ZIndex(held));
  DestroyWindow(box);
  forms.Unload(kLayout.name);
  forms.Unload("Holder");
}

// A held screen's QueryUnload hands over to its relaunch and handles meanwhile what other programs
// send: a window above it that goes before would free the keyboard, so it waits to be taken along.
TEST(HoldsScreen, TheWindowAboveItStaysUntilItHasHandedOver) {
  // Both messages of a log-off, as the system sends them to one window: the question first, then
  // the word that the session really ends.
  const auto endSession = [](HWND h) {
    SendMessageW(h, WM_QUERYENDSESSION, 0, 0);
    SendMessageW(h, WM_ENDSESSION, TRUE, 0);
  };
  const auto close = [](HWND h) { SendMessageW(h, WM_CLOSE, 0, 0); };
  struct Case {
    const char* what;
    bool holderFirst;  // the first message goes to the held screen, the second to the window above
    std::function<void(HWND)> first, meanwhile;
  };
  const Case cases[] = {
      {"the end of the log-on reaches the saver first", true, endSession, endSession},
      {"the end of the log-on reaches the dialog first", false, endSession, endSession},
      {"a close sent to the dialog meanwhile", true, endSession, close},
  };
  for (const Case& c : cases) {
    Win32Forms forms;
    Recorder holderEvents, aboveEvents;
    // Neither window is shown here, so no Activate gets into the logs and Load is their first and
    // only entry before the unload.
    HWND holder = reinterpret_cast<HWND>(forms.Load(kHolderLayout, holderEvents).Handle());
    HWND above = reinterpret_cast<HWND>(forms.Load(kLayout, aboveEvents).Handle());
    bool aboveStayed = false;
    // The second message is sent from within the held screen's QueryUnload, so it arrives in the
    // middle of the first unload. In the second case that means the held screen itself gets an end
    // of session while it is already unloading, and its log must still show one QueryUnload.
    holderEvents.onQueryUnload = [&] {
      c.meanwhile(c.holderFirst ? above : holder);
      // Looked at after the second message has been handled: the window above must still exist and
      // must not even have been asked to unload. The flag starts as false, so the test also fails
      // if QueryUnload never comes.
      aboveStayed = IsWindow(above) && aboveEvents.log == std::vector<std::string>{"Load"};
    };
    c.first(c.holderFirst ? holder : above);
    EXPECT_TRUE(aboveStayed) << c.what;
    EXPECT_EQ(holderEvents.log, (std::vector<std::string>{"Load", "QueryUnload", "Unload"}))
        << c.what;
    EXPECT_EQ(aboveEvents.log, (std::vector<std::string>{"Load", "QueryUnload", "Unload"}))
        << c.what;
    EXPECT_TRUE(forms.Empty()) << c.what;
  }
}

TEST_F(FormsTest, TheInvisiblePointerShowsNoPixel) {
  window->SetMousePointer(MousePointer::Invisible);
  HWND hwnd = reinterpret_cast<HWND>(window->Handle());
  // Windows sends this message when the mouse moves over a window, with the hit-test code and the
  // mouse message in lParam. Sending it makes the window set its pointer without moving the real
  // mouse.
  SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), TransparentCursor());
  // GetIconInfo hands out new bitmaps that the caller must delete. A black-and-white pointer has
  // no colour bitmap, and its mask bitmap then holds both masks, one above the other.
  ICONINFO icon = {};
  ASSERT_TRUE(GetIconInfo(TransparentCursor(), &icon));
  EXPECT_EQ(icon.hbmColor, nullptr);
  std::vector<BYTE> bits(4 * 64);  // 32 x 32 AND mask above the 32 x 32 XOR mask
  ASSERT_EQ(GetBitmapBits(icon.hbmMask, static_cast<LONG>(bits.size()), bits.data()), 256);
  // A row of 32 pixels takes 4 bytes, so each mask has 128 bytes and both together 256. An AND bit
  // of 1 keeps the screen's pixel and an XOR bit of 0 does not invert it, so 0xFF followed by 0x00
  // draws nothing.
  for (std::size_t i = 0; i < bits.size(); ++i) EXPECT_EQ(bits[i], i < 128 ? 0xFF : 0x00) << i;
  DeleteObject(icon.hbmMask);

  window->SetMousePointer(MousePointer::Default);
  SendMessageW(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
               MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_NE(GetCursor(), TransparentCursor());
}

// The keys and the drag of the shared cases, sent as the keyboard and the mouse send them.
class InputCasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = &forms.Load(input_cases::kLayout, events);
    window->Show();
    Pump();
    // SendInput feeds whichever window is in front. If that is not ours, the keys would go to
    // another program, so the assertion stops the test before its body runs.
    ASSERT_EQ(GetForegroundWindow(), Hwnd());
  }

  HWND Hwnd() const { return reinterpret_cast<HWND>(window->Handle()); }

  // Input comes through the system's queue: give it a moment to arrive.
  static void Pump() {
    // Waits the full 60 ms even when the queue is empty: SendInput may return before its messages
    // have reached this thread, so an empty queue does not mean that all input has been handled.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(60);
    while (std::chrono::steady_clock::now() < end) {
      MSG msg;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchOne(msg);
      Sleep(5);
    }
  }

  struct VirtualKey {
    WORD code;
    // Tells apart keys that share a code. End on the keypad is VK_END without the flag, and the
    // keypad's Enter is VK_RETURN with it, while the main Enter is VK_RETURN without.
    bool extended;
  };

  static VirtualKey Native(input_cases::Key key) {
    using input_cases::Key;
    switch (key) {
      case Key::Delete:
        return {VK_DELETE, true};
      case Key::Tab:
        return {VK_TAB, false};
      case Key::A:
        return {'A', false};
      case Key::Shift:
        return {VK_SHIFT, false};
      case Key::Left:
        return {VK_LEFT, true};
      case Key::Up:
        return {VK_UP, true};
      case Key::Right:
        return {VK_RIGHT, true};
      case Key::Down:
        return {VK_DOWN, true};
      case Key::F1:
        return {VK_F1, false};
      case Key::Insert:
        return {VK_INSERT, true};
      case Key::Keypad1:
        return {VK_NUMPAD1, false};
      case Key::KeypadEnd:
        return {VK_END, false};
      case Key::KeypadPlus:
        return {VK_ADD, false};
      case Key::KeypadEnter:
        return {VK_RETURN, true};
      case Key::Escape:
        return {VK_ESCAPE, false};
      case Key::Enter:
        return {VK_RETURN, false};
      case Key::Backspace:
        return {VK_BACK, false};
      case Key::Digit5:
        return {'5', false};
      case Key::Space:
        return {VK_SPACE, false};
    }
    return {};
  }

  // Gives 0 for no modifier, which Type takes as nothing to press. VK_MENU is Windows' name for
  // Alt.
  static WORD ModifierKey(input_cases::Modifier modifier) {
    switch (modifier) {
      case input_cases::Modifier::None:
        return 0;
      case input_cases::Modifier::Shift:
        return VK_SHIFT;
      case input_cases::Modifier::Ctrl:
        return VK_CONTROL;
      case input_cases::Modifier::Alt:
        return VK_MENU;
    }
    return 0;
  }

  static INPUT KeyInput(VirtualKey key, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key.code;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key.code, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (key.extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
    return input;
  }

  // Builds the whole stroke, with the modifier held around the key, and hands it over in one
  // SendInput call, so that no other input can get in between. Shift with A makes 4 inputs: Shift
  // down, A down, A up, Shift up. The keypad's 1 without a modifier makes 6. Pressing NumLock
  // toggles it, so it has to be off beforehand.
  void Type(const input_cases::KeyCase& c) {
    std::vector<INPUT> inputs;
    // The keypad types digits only while NumLock is on; it goes back off afterwards.
    const bool numLock = c.key == input_cases::Key::Keypad1;
    if (numLock) inputs.push_back(KeyInput({VK_NUMLOCK, true}, false));
    if (numLock) inputs.push_back(KeyInput({VK_NUMLOCK, true}, true));
    const WORD modifier = ModifierKey(c.modifier);
    if (modifier) inputs.push_back(KeyInput({modifier, false}, false));
    inputs.push_back(KeyInput(Native(c.key), false));
    inputs.push_back(KeyInput(Native(c.key), true));
    if (modifier) inputs.push_back(KeyInput({modifier, false}, true));
    if (numLock) inputs.push_back(KeyInput({VK_NUMLOCK, true}, false));
    if (numLock) inputs.push_back(KeyInput({VK_NUMLOCK, true}, true));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Pump();
  }

  // Takes a point in the form's client area; SetCursorPos wants screen coordinates. Pumping after
  // each move matters, since Windows merges mouse moves that wait in the queue into one.
  void MoveTo(input_cases::ClientPoint at) {
    POINT screen = {at.x, at.y};
    ClientToScreen(Hwnd(), &screen);
    SetCursorPos(screen.x, screen.y);
    Pump();
  }

  // No movement flag is set, so the button acts where the pointer already is; call MoveTo first.
  static void Button(DWORD flag) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof(INPUT));
    Pump();
  }

  Win32Forms forms;
  input_cases::InputRecorder events{CurrentScreen().twipsPerPixelX};
  Window* window = nullptr;
};

TEST_F(InputCasesTest, OnlyTheKeysThatTypeRaiseKeyPress) {
  for (const input_cases::KeyCase& c : input_cases::kKeyCases) {
    events.keys.clear();
    Type(c);
    // A character of 0 in a case means that the key must raise no KeyPress at all.
    const std::vector<int> expected =
        c.character == 0 ? std::vector<int>{} : std::vector<int>{c.character};
    EXPECT_EQ(events.keys, expected) << c.name;
  }
}

TEST_F(InputCasesTest, ADragCountsEachMoveOnceForTheControlUnderThePointer) {
  using input_cases::kDrag;
  // Starts away from the first point, so that going there is a real move. The log is cleared after
  // that move, yet the expected list begins with the first point, so exactly one move must be
  // recorded there after the clearing, however often the system reports the same place.
  MoveTo({1, 1});
  MoveTo(kDrag[0].at);
  events.moves.clear();
  MoveTo(kDrag[0].at);
  Button(MOUSEEVENTF_LEFTDOWN);
  for (std::size_t i = 1; i < std::size(kDrag); ++i) MoveTo(kDrag[i].at);
  Button(MOUSEEVENTF_LEFTUP);
  std::vector<std::string> expected;
  for (const input_cases::DragStep& step : kDrag)
    expected.push_back(input_cases::InputRecorder::Expected(step));
  EXPECT_EQ(events.moves, expected);
}

TEST(WindowSystem, WindowsThatDoNotExistHaveDefinedAnswers) {
  Win32WindowSystem system;
  const NativeWindow missing = 0x7FFFFFF0;
  // Filled with distinct values to show that a failed WindowRect leaves the caller's rectangle
  // untouched.
  PixelRect rect = {1, 2, 3, 4};
  EXPECT_FALSE(system.WindowRect(missing, rect));
  EXPECT_FALSE(system.WindowRect(0, rect));
  EXPECT_EQ(rect, (PixelRect{1, 2, 3, 4}));
  EXPECT_EQ(system.FindWindowByTitle("KaleidraForm", "no such title"), 0u);
  EXPECT_EQ(system.FindWindowByTitle("", "no such title"), 0u);
  system.SetParentWindow(missing, missing);
  system.MakeTopmost(missing);

  HWND orphan = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  system.SetParentWindow(reinterpret_cast<NativeWindow>(orphan), missing);
  // The parent of a top-level window is the desktop window, so this shows that the failed call has
  // left the window top-level.
  EXPECT_EQ(GetAncestor(orphan, GA_PARENT), GetDesktopWindow());
  DestroyWindow(orphan);
}

TEST(WindowSystem, AnEmptyClassFindsNoWindowWhateverItsTitle) {
  // Another program's window with the settings dialog's title.
  HWND other = CreateWindowExW(0, L"STATIC", L"設定", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  Win32WindowSystem system;
  EXPECT_EQ(system.FindWindowByTitle("", "設定"), 0u);
  // Windows compares class names without regard to case, so "Static" finds the window created as
  // "STATIC". The lookup also proves that the window can be found, without which the two zeros
  // around it would mean little.
  EXPECT_EQ(system.FindWindowByTitle("Static", "設定"), reinterpret_cast<NativeWindow>(other));
  EXPECT_EQ(system.FindWindowByTitle("KaleidraForm", "設定"), 0u);
  DestroyWindow(other);
}

TEST(WindowSystem, ModulePathIsTheWholePath) {
  const std::string path = Win32WindowSystem().ModulePath();
  EXPECT_TRUE(path.ends_with("\\win32_forms_test.exe")) << path;
  // For a path that does not exist GetFileAttributesW returns a value with all bits set, the
  // directory bit among them, so this one check asks for a path that exists and is no directory.
  EXPECT_EQ(GetFileAttributesW(Widen(path).c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(CommandLine, ArgumentsFollowTheProgramNameAndOneBlank) {
  struct Case {
    const wchar_t* line;
    const wchar_t* arguments;
  };
  const Case cases[] = {
      {L"\"C:\\Program Files\\Kaleidra.scr\" /p 1234", L"/p 1234"},
      {L"C:\\Kaleidra.scr /s", L"/s"},
      {L"Kaleidra.scr   /p 42", L"  /p 42"},
      {L"\"C:\\a b\\Kaleidra.scr\"", L""},
      {L"\"unterminated /s", L""},
      {L"", L""},
  };
  // Exactly one blank after the program name is dropped: of three blanks, two stay in front of "/p
  // 42". A quoted name ends at its closing quote, so blanks inside it do not count, and without a
  // closing quote the whole line is the name and no arguments are left.
  for (const Case& c : cases) EXPECT_EQ(ArgumentsOf(c.line), c.arguments) << c.line;
}

TEST(CommandLine, QuotedArgumentsReadBackUnchanged) {
  struct Case {
    const wchar_t* argument;
    const wchar_t* quoted;
  };
  const Case cases[] = {
      {L"/S", L"/S"},
      {L"C:\\Program Files\\Kaleidra.scr", L"\"C:\\Program Files\\Kaleidra.scr\""},
      {L"", L"\"\""},
      {L"C:\\dir with blank\\", L"\"C:\\dir with blank\\\\\""},
      {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
  };
  // Text without blanks or quotes stays bare, and an empty argument needs its pair of quotes or it
  // would vanish from the line. A backslash right before the closing quote is doubled, as it would
  // otherwise escape that quote; the backslashes inside the path stay single.
  for (const Case& c : cases) EXPECT_EQ(QuoteArgument(c.argument), c.quoted) << c.argument;
}

// Of two savers of one session, each on a thread of its own as two processes are: the second is
// refused the run while the first lives, a relaunch is let through to take it over later, and
// the run is free again once the first has ended without letting go.
TEST(SaverRun, OneSaverHoldsTheRunAtATime) {
  // Joins before it returns, so claimed is read after the thread has written it, and the claiming
  // thread has ended by then.
  const auto claimOnItsOwnThread = [](bool relaunch) {
    bool claimed = false;
    std::thread([&] { claimed = Win32WindowSystem().ClaimSaverRun(relaunch); }).join();
    return claimed;
  };
  bool firstClaimed = false;
  // Starts as the opposite of what is expected, so the check cannot pass unless the claim was
  // really made.
  bool secondClaimed = true;
  bool relaunchClaimed = false;
  std::thread([&] {
    Win32WindowSystem first;
    firstClaimed = first.ClaimSaverRun(false);
    // Both claims are made and finished while first is still in scope and its thread still runs;
    // that is what makes the run taken. The last claim below comes after that thread has been
    // joined.
    secondClaimed = claimOnItsOwnThread(false);
    relaunchClaimed = claimOnItsOwnThread(true);
  }).join();
  EXPECT_TRUE(firstClaimed);
  EXPECT_FALSE(secondClaimed);
  EXPECT_TRUE(relaunchClaimed);
  EXPECT_TRUE(claimOnItsOwnThread(false)) << "the run stays taken after its saver ended";
}

}  // namespace
}  // namespace kaleidra::win32
