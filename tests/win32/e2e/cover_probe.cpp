// What a relaunch leaves open, as the X server sees it: "cover-probe X Y WIDTH HEIGHT" reads
// that rectangle of the root window every 2 ms and presses and releases a key (XTEST) every
// millisecond, until SIGTERM. A sample with any pixel that is not black counts as uncovered
// for the time since the sample before. It prints "ready" after its first sample, and at the
// end "uncovered_ms N samples S keys K".
// A Linux program: the Windows build runs under Wine on this X server.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

volatile std::sig_atomic_t stopped = 0;

void Stop(int) { stopped = 1; }

// The keycode that types "z" on the server's keyboard map, or 0.
xcb_keycode_t KeycodeOfZ(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
      c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
      nullptr);
  if (map == nullptr) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  xcb_keycode_t found = 0;
  for (int k = 0; k < count && found == 0; ++k) {
    if (syms[k * map->keysyms_per_keycode] == 'z') {
      found = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    }
  }
  std::free(map);
  return found;
}

// Whether any pixel of the rectangle is lit; a failed read counts as lit.
bool Lit(xcb_connection_t* c, xcb_window_t root, int x, int y, int width, int height) {
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      c,
      xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(x),
                    static_cast<std::int16_t>(y), static_cast<std::uint16_t>(width),
                    static_cast<std::uint16_t>(height), 0x00FFFFFF),
      nullptr);
  if (image == nullptr) return true;
  const std::uint8_t* bytes = xcb_get_image_data(image);
  const int length = xcb_get_image_data_length(image);
  bool lit = false;
  for (int i = 0; i < length && !lit; ++i) lit = bytes[i] != 0;
  std::free(image);
  return lit;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: cover-probe X Y WIDTH HEIGHT\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const int width = std::atoi(argv[3]), height = std::atoi(argv[4]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) return 2;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_keycode_t key = KeycodeOfZ(c);
  if (key == 0) return 2;
  std::signal(SIGTERM, Stop);

  using Clock = std::chrono::steady_clock;
  auto next = Clock::now();
  auto lastSample = next;
  double uncoveredMs = 0;
  long samples = 0, keys = 0;
  for (long tick = 0; !stopped; ++tick) {
    xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, root, 0, 0, 0);
    ++keys;
    if (tick % 2 == 0) {
      const bool lit = Lit(c, root, x, y, width, height);
      const auto now = Clock::now();
      if (lit && samples > 0) {
        uncoveredMs += std::chrono::duration<double, std::milli>(now - lastSample).count();
      }
      lastSample = now;
      if (++samples == 1) {
        std::printf("ready\n");
        std::fflush(stdout);
      }
    }
    xcb_flush(c);
    next += std::chrono::milliseconds(1);
    std::this_thread::sleep_until(next);
  }
  std::printf("uncovered_ms %.0f samples %ld keys %ld\n", uncoveredMs, samples, keys);
  xcb_disconnect(c);
  return 0;
}
