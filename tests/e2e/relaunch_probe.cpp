// The other client of the relaunch test: a grey window at the top-left that had the keyboard
// focus before the saver came, a typist that presses a key every millisecond through XTest, and a
// sampler that reads the screen's pixel in the middle of the window every 2 ms.
// Commands on standard input, one a line: "start" starts the typing and a new count, "stop"
// stops them, "report" prints "uncovered_ms N keys K": how long the window has shown since the
// start (samples that were not black, 2 ms each) and how many key presses reached this client,
// on its window or the root.

#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "screen_pixel.h"

namespace {

constexpr int kSide = 200;
constexpr std::uint32_t kGrey = 0x808080;
constexpr auto kSamplePeriod = std::chrono::milliseconds(2);
constexpr auto kKeyPeriod = std::chrono::milliseconds(1);

std::atomic<bool> typing{false};
std::atomic<bool> quitting{false};

// Its own connection, so that its requests never wait behind the sampler's replies.
void Type(xcb_keycode_t key) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  while (!quitting) {
    if (typing) {
      xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, root, 0, 0, 0);
      xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, root, 0, 0, 0);
      xcb_flush(c);
    }
    std::this_thread::sleep_for(kKeyPeriod);
  }
  xcb_disconnect(c);
}

// The screen's pixel in the middle of the window.
std::uint32_t Pixel(xcb_connection_t* c, xcb_window_t root) {
  return ScreenPixel(c, root, kSide / 2, kSide / 2);
}

// The first keycode of the keyboard's range that the server maps to a letter-like key.
xcb_keycode_t SomeKey(xcb_connection_t* c) {
  return static_cast<xcb_keycode_t>(xcb_get_setup(c)->min_keycode + 30);
}

// The next whole line that has come in, or "". Read without stdio, whose buffer would hide a
// second line from poll.
std::string ReadCommand() {
  static std::string pending;
  pollfd in{STDIN_FILENO, POLLIN, 0};
  if (pending.find('\n') == std::string::npos && poll(&in, 1, 0) > 0) {
    char bytes[256];
    const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
    if (n <= 0) quitting = true;
    if (n > 0) pending.append(bytes, static_cast<std::size_t>(n));
  }
  const std::size_t end = pending.find('\n');
  if (end == std::string::npos) return {};
  std::string line = pending.substr(0, end);
  pending.erase(0, end + 1);
  return line;
}

}  // namespace

int main() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fputs("relaunch-probe: no X server\n", stderr);
    return 2;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t window = xcb_generate_id(c);
  const std::uint32_t keys = XCB_EVENT_MASK_KEY_PRESS;
  const std::uint32_t values[] = {kGrey, keys};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, kSide, kSide, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &keys);
  xcb_map_window(c, window);
  xcb_flush(c);
  // Mapped: a window that had the keyboard before the saver came, with the pointer over it.
  while (Pixel(c, screen->root) != kGrey) std::this_thread::sleep_for(kSamplePeriod);
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  xcb_warp_pointer(c, XCB_NONE, screen->root, 0, 0, 0, 0, kSide / 2, kSide / 2);
  xcb_flush(c);
  std::printf("ready\n");
  std::fflush(stdout);

  std::thread typist(Type, SomeKey(c));
  long uncoveredSamples = 0;
  long keysReached = 0;
  auto next = std::chrono::steady_clock::now();
  while (!quitting) {
    const std::string command = ReadCommand();
    if (command == "start") {
      uncoveredSamples = keysReached = 0;
      typing = true;
    } else if (command == "stop") {
      typing = false;
    } else if (command == "report") {
      std::printf("uncovered_ms %ld keys %ld\n", 2 * uncoveredSamples, keysReached);
      std::fflush(stdout);
    }
    if (typing && Pixel(c, screen->root) != 0) ++uncoveredSamples;
    while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
      if ((event->response_type & 0x7F) == XCB_KEY_PRESS && typing) ++keysReached;
      std::free(event);
    }
    if (xcb_connection_has_error(c)) break;
    next += kSamplePeriod;
    std::this_thread::sleep_until(next);
  }
  quitting = true;
  typist.join();
  xcb_disconnect(c);
  return 0;
}
