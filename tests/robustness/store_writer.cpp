// Writes <prefix><n> = v<n> for n = 0, 1, ... through the Linux store, forever, and reports each
// n on stdout once its write has returned. The crash test kills it at random moments.
//   store_writer <config directory> <prefix>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/posix/ini_settings_store.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: store_writer <config directory> <prefix>\n");
    return 2;
  }
  kaleidra::IniSettingsStore store(argv[1]);
  const std::string prefix = argv[2];
  for (long n = 0;; ++n) {
    const std::string number = std::to_string(n);
    store.Write("Kaleidra", "Startup", prefix + number, "v" + number);
    // Unbuffered, so that nothing reported can be lost with the process.
    const std::string line = number + "\n";
    if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      return 1;
    }
  }
}
