// Another X client, as the lock tests need one: "grab-probe" asks for the keyboard and the
// pointer and says what the server answered (exit 0 only when both are already grabbed);
// "grab-probe hold SECONDS" takes both, as an open menu would, and keeps them that long;
// "grab-probe popups SECONDS" makes white override-redirect popups at 1200,150, then maps and
// unmaps them one after another for that long, samples the screen in the middle of each while it
// is up, and says how many samples showed one (exit 0 only when none did); "grab-probe flood
// SECONDS" does the same with a new popup made, mapped and destroyed each time.

#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "screen_pixel.h"

namespace {

const char* StatusName(int status) {
  switch (status) {
    case XCB_GRAB_STATUS_SUCCESS:
      return "Success";
    case XCB_GRAB_STATUS_ALREADY_GRABBED:
      return "AlreadyGrabbed";
    case XCB_GRAB_STATUS_INVALID_TIME:
      return "InvalidTime";
    case XCB_GRAB_STATUS_NOT_VIEWABLE:
      return "NotViewable";
    case XCB_GRAB_STATUS_FROZEN:
      return "Frozen";
    default:
      return "Error";
  }
}

int GrabKeyboard(xcb_connection_t* c, xcb_window_t root) {
  xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
      c, xcb_grab_keyboard(c, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  const int status = reply != nullptr ? reply->status : -1;
  std::free(reply);
  return status;
}

int GrabPointer(xcb_connection_t* c, xcb_window_t root) {
  xcb_grab_pointer_reply_t* reply = xcb_grab_pointer_reply(
      c,
      xcb_grab_pointer(c, 0, root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                       XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  const int status = reply != nullptr ? reply->status : -1;
  std::free(reply);
  return status;
}

constexpr int kPopupX = 1200, kPopupY = 150, kPopupSide = 200;

xcb_window_t MakePopup(xcb_connection_t* c, const xcb_screen_t& screen) {
  const xcb_window_t popup = xcb_generate_id(c);
  const std::uint32_t values[] = {screen.white_pixel, 1};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, popup, screen.root, kPopupX, kPopupY, kPopupSide,
                    kPopupSide, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  return popup;
}

// For that long, shows a popup (show() returns it), samples the screen in its middle a few times
// and takes it away again; prints and returns how many samples showed one.
template <typename Show, typename Hide>
long SamplePopups(xcb_connection_t* c, const xcb_screen_t& screen, double seconds, Show show,
                  Hide hide) {
  constexpr int kSamplesPerShow = 3;
  long samples = 0;
  long showing = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const xcb_window_t popup = show();
    for (int sample = 0; sample < kSamplesPerShow; ++sample) {
      ++samples;
      const int x = kPopupX + kPopupSide / 2, y = kPopupY + kPopupSide / 2;
      if (ScreenPixel(c, screen.root, x, y) == 0xFFFFFF) ++showing;
    }
    hide(popup);
  }
  std::printf("popup samples %ld showing %ld\n", samples, showing);
  return samples > 0 ? showing : -1;
}

// Made ahead and shown again and again, as a toolkit does with its menus and tool tips.
int Popups(xcb_connection_t* c, const xcb_screen_t& screen, double seconds) {
  constexpr int kPopups = 8;
  xcb_window_t popups[kPopups];
  for (xcb_window_t& popup : popups) popup = MakePopup(c, screen);
  xcb_flush(c);
  usleep(200000);
  int next = 0;
  const auto show = [&] {
    const xcb_window_t popup = popups[next];
    next = (next + 1) % kPopups;
    xcb_map_window(c, popup);
    return popup;
  };
  const auto hide = [&](xcb_window_t popup) { xcb_unmap_window(c, popup); };
  return SamplePopups(c, screen, seconds, show, hide) == 0 ? 0 : 1;
}

// A new one every time, which no restacking can get above before it is seen.
int Flood(xcb_connection_t* c, const xcb_screen_t& screen, double seconds) {
  const auto show = [&] {
    const xcb_window_t popup = MakePopup(c, screen);
    xcb_map_window(c, popup);
    return popup;
  };
  const auto hide = [&](xcb_window_t popup) { xcb_destroy_window(c, popup); };
  return SamplePopups(c, screen, seconds, show, hide) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool hold = argc == 3 && std::strcmp(argv[1], "hold") == 0;
  const bool popups = argc == 3 && std::strcmp(argv[1], "popups") == 0;
  const bool flood = argc == 3 && std::strcmp(argv[1], "flood") == 0;
  if (argc != 1 && !hold && !popups && !flood) {
    std::fputs("usage: grab-probe [hold SECONDS | popups SECONDS | flood SECONDS]\n", stderr);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fputs("grab-probe: no X server\n", stderr);
    return 2;
  }
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (popups) return Popups(c, screen, std::atof(argv[2]));
  if (flood) return Flood(c, screen, std::atof(argv[2]));
  const xcb_window_t root = screen.root;
  const int keyboard = GrabKeyboard(c, root);
  const int pointer = GrabPointer(c, root);
  std::printf("keyboard %s pointer %s\n", StatusName(keyboard), StatusName(pointer));
  std::fflush(stdout);
  if (hold) {
    if (keyboard == XCB_GRAB_STATUS_SUCCESS && pointer == XCB_GRAB_STATUS_SUCCESS) {
      sleep(static_cast<unsigned>(std::atoi(argv[2])));
    }
    xcb_disconnect(c);
    return keyboard == XCB_GRAB_STATUS_SUCCESS && pointer == XCB_GRAB_STATUS_SUCCESS ? 0 : 1;
  }
  xcb_disconnect(c);
  return keyboard == XCB_GRAB_STATUS_ALREADY_GRABBED && pointer == XCB_GRAB_STATUS_ALREADY_GRABBED
             ? 0
             : 1;
}
