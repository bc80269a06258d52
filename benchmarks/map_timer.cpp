// Starts a program and prints how many milliseconds pass until the first window of the display
// is mapped (any top-level or override-redirect window, as the root window reports it), then
// ends the program with SIGTERM, and SIGKILL for all of its session half a second later.
// benchmarks/linux-startup runs it on its own Xvfb.
//   map_timer PROGRAM [ARGUMENT...]

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Waits for a MapNotify of a child of the root window, up to ten seconds.
bool WaitForMap(xcb_connection_t* connection) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(connection),
                                                                     &std::free);
    if (!event) {
      if (xcb_connection_has_error(connection)) return false;
      usleep(100);
      continue;
    }
    if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: map_timer PROGRAM [ARGUMENT...]\n", stderr);
    return 2;
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fputs("map_timer: no display\n", stderr);
    return 1;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_request_check(
      connection, xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &mask));

  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setsid();
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  const bool mapped = child > 0 && WaitForMap(connection);
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  if (child > 0) {
    kill(child, SIGTERM);
    usleep(500000);
    kill(-child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  xcb_disconnect(connection);
  if (!mapped) {
    std::fprintf(stderr, "map_timer: %s mapped no window\n", argv[1]);
    return 1;
  }
  std::printf("%.2f\n", spent.count());
  return 0;
}
