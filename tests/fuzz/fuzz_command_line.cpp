// A whole process on the headless backend: a fuzzed command line, a store of fuzzed settings
// texts, foreign windows that the command line may name, then a fuzzed sequence of user input
// on whatever windows are open, some of it arriving inside modal loops and passes over events.
// Holds: no crash or hang; the switch is the first two characters after the blanks; a locked
// saver run ends approved only after a typed text that matches PASW, and ends unapproved only
// with a relaunch; every text the program stores is of its own forms.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "recording_primitives.h"
#include "settings/password_verifier.h"
#include "settings/settings.h"
#include "startup/command_line.h"
#include "startup/program.h"

using namespace kaleidra;

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

constexpr std::array kKeys = {SettingKey::MODE, SettingKey::SYURUI,         SettingKey::PASW_SET,
                              SettingKey::PASW, SettingKey::SENTAKU_COLORN, SettingKey::KIDOU};
constexpr int kMaxInputs = 24;
// Two batches at most: enough for every state a timer event changes, while painting, which no
// input here steers beyond its mode and colour, does not eat the fuzzing time.
constexpr int kMaxTimeMs = 15000;

void CheckCommandLineParts(const std::string& commandLine) {
  // Two characters of UTF-8, however many bytes they take, straight after the blanks.
  const std::string switchText = SwitchOf(commandLine);
  const std::size_t blanks = commandLine.find_first_not_of(' ');
  Require(commandLine.compare(blanks == std::string::npos ? commandLine.size() : blanks,
                              switchText.size(), switchText) == 0);
  int characters = 0;
  for (char c : switchText) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  Require(characters <= 2);
  HostWindowOf(commandLine);
  RunOfSwitch(switchText);
}

void FillStore(FuzzedDataProvider& input, MemoryStore& store) {
  for (SettingKey key : kKeys) {
    if (input.ConsumeBool()) store.Set(SettingKeyName(key), input.ConsumeRandomLengthString(64));
  }
  // Lock on and a verifier of a known password, often enough for the unlock to be reached.
  if (input.ConsumeBool()) {
    store.Set("PASW_SET", "1");
    testing::RecordingPrimitives primitives;
    store.Set("PASW", MakePasswordVerifier(input.ConsumeRandomLengthString(8), primitives));
  }
}

void AddWindows(FuzzedDataProvider& input, HeadlessWindowSystem& windows,
                const std::string& commandLine) {
  windows.SetForegroundWindowClass(input.ConsumeBool() ? "Other" : "");
  if (input.ConsumeBool()) windows.AddForeignWindow("Other", "SCREEN", {});
  if (input.ConsumeBool()) {
    const PixelRect rect{
        input.ConsumeIntegral<std::int32_t>(), input.ConsumeIntegral<std::int32_t>(),
        input.ConsumeIntegral<std::int32_t>(), input.ConsumeIntegral<std::int32_t>()};
    windows.AddForeignWindow("Host", "", rect, HostWindowOf(commandLine));
  }
}

struct Session {
  FuzzedDataProvider& input;
  HeadlessBackend& backend;
  NativeWindow host;
  int inputsLeft = kMaxInputs;
  int timeLeftMs = kMaxTimeMs;
  std::vector<std::string> typedIntoUnlock{""};
};

// One input of a user or of the system; it may also queue the next one to arrive inside a
// batch's pass over pending events or while a message box or the colour picker is open.
void OneInput(Session& session) {
  if (session.inputsLeft-- <= 0) return;
  FuzzedDataProvider& input = session.input;
  HeadlessForms& forms = session.backend.forms;
  HeadlessWindowSystem& windows = session.backend.windows;
  const std::vector<std::string> loaded = forms.LoadedWindows();
  if (loaded.empty()) return;
  const std::string window = input.PickValueInArray<std::string>(
      {loaded.front(), loaded.back(), std::string("Form1"), std::string("Form4")});
  std::string control;
  if (HeadlessWindow* target = forms.Get(window)) {
    const auto controls = target->Layout().controls;
    const std::size_t pick = input.ConsumeIntegralInRange<std::size_t>(0, controls.size());
    if (pick < controls.size()) control = std::string(controls[pick].name);
  }
  switch (input.ConsumeIntegralInRange(0, 10)) {
    case 0:
      return forms.Click(window, control);
    case 1:
      return forms.KeyPress(window, input.ConsumeIntegralInRange(0, 255));
    case 2:
      return forms.KeyDown(window, input.ConsumeIntegralInRange(0, 255));
    case 3:
      return forms.MouseMove(window, control, input.ConsumeFloatingPoint<double>(),
                             input.ConsumeFloatingPoint<double>());
    case 4: {
      const std::string text = input.ConsumeRandomLengthString(16);
      if (window == "Form4") session.typedIntoUnlock.push_back(text);
      return forms.Type(window, control, text);
    }
    case 5:
      return forms.CloseFromOutside(window);
    case 6: {
      const int ms = input.ConsumeIntegralInRange(0, std::min(8000, session.timeLeftMs));
      session.timeLeftMs -= ms;
      return forms.AdvanceTime(ms);
    }
    case 7:
      return windows.DestroyForeignWindow(session.host);
    case 8:
      return windows.QueueDuringDoEvents([&session] { OneInput(session); });
    case 9:
      return windows.QueueDuringModal([&session] { OneInput(session); });
    default:
      return windows.AnswerColourDialog(input.ConsumeIntegralInRange<Colour>(0, 0xFFFFFF));
  }
}

bool IsDecimalIn(const std::string& text, long long low, long long high) {
  if (text.empty() || text.size() > 9 || (text.size() > 1 && text[0] == '0')) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  const long long value = std::stoll(text);
  return value >= low && value <= high;
}

// Whatever the store held and whatever the user did, the program writes only texts of its own
// forms; a saver run writes nothing but the relaunch mark and a first start's colour.
void CheckWrites(const MemoryStore& store, bool saverRun, bool colourWasMissing) {
  for (const StoreWrite& write : store.Writes()) {
    const std::string& text = write.text;
    if (write.key == "MODE") {
      Require(!saverRun && IsDecimalIn(text, 51, 60));
    } else if (write.key == "SYURUI" || write.key == "PASW_SET") {
      Require(!saverRun && (text == "0" || text == "1"));
    } else if (write.key == "PASW") {
      Require(!saverRun && text.starts_with("$pbkdf2-sha256$i=600000$"));
    } else if (write.key == "SENTAKU_COLORN") {
      Require(IsDecimalIn(text, 0, 0xFFFFFF));
      Require(!saverRun || (colourWasMissing && text == "16711680"));
    } else {
      Require(write.key == "KIDOU" && (text == "0" || text == "1"));
    }
  }
}

bool AnyMatches(const std::vector<std::string>& typed, const std::string& stored) {
  testing::RecordingPrimitives primitives;
  for (const std::string& text : typed) {
    if (PasswordMatches(text, stored, primitives)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string commandLine = input.ConsumeRandomLengthString(64);
  CheckCommandLineParts(commandLine);

  testing::RecordingPrimitives primitives;
  HeadlessBackend backend(primitives);
  backend.windows.SetCommandLine(commandLine);
  FillStore(input, backend.store);
  AddWindows(input, backend.windows, commandLine);

  const bool colourWasMissing =
      backend.store.Get("SENTAKU_COLORN").value_or(std::string(kMissingSetting)) == kMissingSetting;
  Program program(backend.services());
  program.Start();
  const bool saverRun = backend.forms.Get("Form1") != nullptr;
  const bool locked = program.CurrentRun().PasswordProtected;
  const std::string pasw = backend.store.Get("PASW").value_or(std::string(kMissingSetting));

  Session session{input, backend, HostWindowOf(commandLine)};
  while (session.inputsLeft > 0 && input.remaining_bytes() > 0) OneInput(session);
  Require(primitives.maxIterations <= kMaxVerifierIterations);
  CheckWrites(backend.store, saverRun, colourWasMissing);

  if (saverRun && locked) {
    if (program.CurrentRun().ExitApproved) Require(AnyMatches(session.typedIntoUnlock, pasw));
    const bool relaunched = !backend.windows.StartedProcesses().empty();
    if (backend.forms.Get("Form1") == nullptr && !program.CurrentRun().ExitApproved) {
      Require(relaunched);
    }
  }
  return 0;
}
