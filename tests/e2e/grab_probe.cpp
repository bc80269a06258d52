// Another X client, as the lock tests need one: "grab-probe" asks for the keyboard and the
// pointer and says what the server answered (exit 0 only when both are already grabbed);
// "grab-probe hold SECONDS" takes both, as an open menu would, and keeps them that long.

#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

}  // namespace

int main(int argc, char** argv) {
  const bool hold = argc == 3 && std::strcmp(argv[1], "hold") == 0;
  if (argc != 1 && !hold) {
    std::fputs("usage: grab-probe [hold SECONDS]\n", stderr);
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fputs("grab-probe: no X server\n", stderr);
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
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
