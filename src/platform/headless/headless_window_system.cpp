/*
 * Answers window-system calls from plain fields, maps and queues, and records what was asked. A
 * handle is resolved against foreign_, which this class owns, and against forms_, which holds our
 * loaded windows and may be unattached, so it is tested before use. Log entries go to forms_ and
 * are dropped while there is none. Queued actions run in the middle of a call and may call back
 * into this object, so each queue is emptied before its batch starts.
 */
#include "platform/headless/headless_window_system.h"

#include <cmath>

#include "platform/headless/headless_forms.h"
#include "platform/twips.h"

namespace kaleidra {
namespace {

// Deep enough for any real chain of windows; it only guards against a chain we could not build.
constexpr int kMaxParentDepth = 64;

}  // namespace

// The counter alone is not enough, because a test may pick a foreign handle ahead of it: with
// 0x1000 taken that way, the first call skips it and returns 0x1001.
NativeWindow HeadlessWindowSystem::NewHandle() {
  NativeWindow handle = 0;
  do {
    handle = nextHandle_++;
  } while (Exists(handle));
  return handle;
}

HeadlessWindow* HeadlessWindowSystem::Ours(NativeWindow window) const {
  return forms_ && window != 0 ? forms_->GetByHandle(window) : nullptr;
}

// One step up a chain that may mix our windows and foreign ones; an unknown handle ends it with 0.
NativeWindow HeadlessWindowSystem::ParentOf(NativeWindow window) const {
  if (const HeadlessWindow* ours = Ours(window)) return ours->Parent();
  const auto found = foreign_.find(window);
  return found == foreign_.end() ? 0 : found->second.parent;
}

NativeWindow HeadlessWindowSystem::ForeignParent(NativeWindow window) const {
  const auto found = foreign_.find(window);
  return found == foreign_.end() ? 0 : found->second.parent;
}

NativeWindow HeadlessWindowSystem::FindWindowByTitle(std::string_view className,
                                                     std::string_view title) {
  for (const auto& [handle, window] : foreign_) {
    if (window.className == className && window.title == title) return handle;
  }
  if (className != kHeadlessWindowClass || forms_ == nullptr) return 0;
  for (const HeadlessWindow* window : forms_->LoadedWindowObjects()) {
    if (window->Caption() == title) return window->Handle();
  }
  return 0;
}

bool HeadlessWindowSystem::WindowRect(NativeWindow window, PixelRect& rect) {
  return WindowRectWithin(window, rect, 0);
}

void HeadlessWindowSystem::SetScreen(const ScreenMetrics& screen) {
  screen_ = screen;
  // A default rectangle counts as not given. For 15360 twips at 15 a pixel and primaryLeft 100,
  // the derived one runs from 100 to 1124.
  if (screen_.allMonitors != PixelRect{}) return;
  const std::int32_t width = TwipsToPixels(screen.widthTwips, screen.twipsPerPixelX);
  const std::int32_t height = TwipsToPixels(screen.heightTwips, screen.twipsPerPixelY);
  screen_.allMonitors = {screen.primaryLeft, screen.primaryTop, screen.primaryLeft + width,
                         screen.primaryTop + height};
}

bool HeadlessWindowSystem::WindowRectWithin(NativeWindow window, PixelRect& rect, int depth) {
  if (depth > kMaxParentDepth) return false;
  if (const auto found = foreign_.find(window); found != foreign_.end()) {
    // A foreign rectangle is already in screen pixels, so its own parent adds no offset.
    rect = found->second.rect;
    return true;
  }
  const HeadlessWindow* ours = Ours(window);
  if (ours == nullptr) return false;
  PixelRect origin;
  // A parent that cannot be resolved, or lies too deep, counts as standing at 0, 0; the window
  // itself still gets a rectangle.
  if (ours->Parent() != 0 && !WindowRectWithin(ours->Parent(), origin, depth + 1)) origin = {};
  const TwipsRect geometry = ours->Geometry();
  const ScreenMetrics screen = Screen();
  const std::int32_t left = origin.left + TwipsToPixels(geometry.left, screen.twipsPerPixelX);
  const std::int32_t top = origin.top + TwipsToPixels(geometry.top, screen.twipsPerPixelY);
  // Size and position are rounded separately, so the pixel size does not change as the window
  // moves: left 22 and width 22 twips at 15 a pixel give 1 and 1, hence right 2, though 44 twips
  // alone would round to 3.
  rect = {left, top, left + TwipsToPixels(geometry.width, screen.twipsPerPixelX),
          top + TwipsToPixels(geometry.height, screen.twipsPerPixelY)};
  return true;
}

void HeadlessWindowSystem::SetParentWindow(NativeWindow child, NativeWindow parent) {
  // Recorded before the checks, so ParentCalls() also shows the requests that are refused.
  parentCalls_.emplace_back(child, parent);
  if (!Exists(child) || (parent != 0 && !Exists(parent))) return;
  // Starting at the parent itself also refuses a window as its own parent. If A is inside B,
  // putting B inside A walks A, then B, and stops. WindowRectWithin and this loop rely on chains
  // without cycles.
  for (NativeWindow up = parent; up != 0; up = ParentOf(up)) {
    if (up == child) return;  // would make the child its own ancestor
  }
  if (HeadlessWindow* ours = Ours(child)) ours->SetParent(parent);
  if (const auto found = foreign_.find(child); found != foreign_.end())
    found->second.parent = parent;
}

void HeadlessWindowSystem::MakeTopmost(NativeWindow window) {
  topmostCalls_.push_back(window);
  Log("MakeTopmost " + Describe(window));
  if (HeadlessWindow* ours = Ours(window)) ours->MarkTopmost();
}

std::string HeadlessWindowSystem::Describe(NativeWindow window) const {
  if (const HeadlessWindow* ours = Ours(window)) return std::string(ours->Name());
  // The handle is written in decimal, so 0x1000 reads "#4096".
  return "#" + std::to_string(window);
}

void HeadlessWindowSystem::ShowMessageBox(std::string_view text, std::string_view title) {
  messageBoxes_.push_back({std::string(text), std::string(title)});
  Log("MessageBox " + std::string(text));
  RunModalActions();
}

Colour HeadlessWindowSystem::ChooseColour(Colour held) {
  colourDialogs_.push_back(held);
  Log("ChooseColour");
  // The actions run before the answer is taken, so one of them can still queue the answer to this
  // very dialog.
  RunModalActions();
  if (colourAnswers_.empty()) return held;
  const std::optional<Colour> answer = colourAnswers_.front();
  colourAnswers_.pop_front();
  return answer.value_or(held);
}

void HeadlessWindowSystem::StartProcess(const std::string& program,
                                        const std::vector<std::string>& arguments) {
  processes_.push_back({program, arguments});
  Log("StartProcess " + program);
}

bool HeadlessWindowSystem::ClaimSaverRun(bool relaunch) {
  Log(relaunch ? "ClaimSaverRun relaunch" : "ClaimSaverRun");
  return relaunch || !saverRunHeldElsewhere_;
}

void HeadlessWindowSystem::HandOverScreen() { Log("HandOverScreen"); }

void HeadlessWindowSystem::DoEvents() {
  ++doEventsCalls_;
  Log("DoEvents");
  std::vector<std::function<void()>> pending;
  // Swapping leaves doEventsQueue_ free to grow while the batch is iterated.
  pending.swap(doEventsQueue_);
  RunActions(pending);
}

void HeadlessWindowSystem::RunModalActions() {
  std::vector<std::function<void()>> pending;
  pending.swap(modalQueue_);
  RunActions(pending);
}

// Actions run with or without forms; when attached, one Call spans the whole batch. If an action
// throws, the ones after it are lost, since their queue is already empty.
void HeadlessWindowSystem::RunActions(const std::vector<std::function<void()>>& actions) {
  if (forms_ == nullptr) {
    for (const auto& action : actions) action();
    return;
  }
  HeadlessForms::Call call(*forms_);
  for (const auto& action : actions) action();
}

void HeadlessWindowSystem::Log(std::string entry) {
  if (forms_) forms_->Note(std::move(entry));
}

NativeWindow HeadlessWindowSystem::AddForeignWindow(std::string className, std::string title,
                                                    PixelRect rect, NativeWindow handle) {
  if (handle == 0) {
    handle = NewHandle();
  } else if (Exists(handle)) {
    return 0;
  }
  foreign_[handle] = {std::move(className), std::move(title), rect};
  return handle;
}

void HeadlessWindowSystem::ResizeForeignWindow(NativeWindow window, int width, int height) {
  const auto it = foreign_.find(window);
  if (it == foreign_.end()) return;
  it->second.rect.right = it->second.rect.left + width;
  it->second.rect.bottom = it->second.rect.top + height;
  if (forms_ == nullptr) return;
  // Names are collected first because a resize reaches the window's own event code, which could
  // change the set of loaded windows during the loop.
  std::vector<std::string> ours;
  for (const HeadlessWindow* w : forms_->LoadedWindowObjects()) {
    if (w->Parent() == window) ours.emplace_back(w->Name());
  }
  for (const std::string& name : ours) {
    forms_->ResizeFromOutside(name, width * screen_.twipsPerPixelX,
                              height * screen_.twipsPerPixelY);
  }
}

void HeadlessWindowSystem::DestroyForeignWindow(NativeWindow window) {
  if (!foreign_.contains(window)) return;
  std::vector<NativeWindow> foreignChildren;
  for (const auto& [handle, other] : foreign_) {
    if (other.parent == window) foreignChildren.push_back(handle);
  }
  // Erased before anything else is closed, so the handle no longer exists when our windows get
  // their events. The children were listed beforehand because the recursion erases from the same
  // map.
  foreign_.erase(window);
  for (NativeWindow child : foreignChildren) DestroyForeignWindow(child);
  if (forms_ == nullptr) return;
  std::vector<std::string> ours;
  for (const HeadlessWindow* w : forms_->LoadedWindowObjects()) {
    // Our windows still carry the erased handle as their parent, which is how they are found.
    // Those inside foreign children have been closed by now.
    if (w->Parent() == window) ours.emplace_back(w->Name());
  }
  for (const std::string& name : ours) forms_->CloseFromOutside(name);
}

}  // namespace kaleidra
