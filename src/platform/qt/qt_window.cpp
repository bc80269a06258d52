#include "platform/qt/qt_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWindow>
#include <algorithm>

#include "platform/qt/drawn_frame.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_look.h"
#include "platform/qt/qt_x11.h"

namespace kaleidra {
namespace {

constexpr double kStandardTwipsPerPixel = 15;  // a 96-dpi screen

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

Qt::WindowFlags FlagsOf(const WindowLayout& layout, bool aboveHeldScreen) {
  const bool framed = layout.border != Border::None;
  // A window outside the task bar is a tool window to the window manager; one without a minimise
  // or a maximise button is a dialog, which window managers frame so.
  Qt::WindowFlags flags = layout.showInTaskbar ? Qt::Window : Qt::Tool;
  if (framed && layout.showInTaskbar && !layout.minButton && !layout.maxButton) flags = Qt::Dialog;
  // No window manager may iconify, move, restack or close the saver, nor hide our windows above
  // it; under its grabs a frame of the window manager could not be clicked anyway.
  if (layout.holdsScreen || aboveHeldScreen) {
    flags |= Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint;
  }
  if (!framed) return flags | Qt::FramelessWindowHint;
  flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (layout.controlBox) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (layout.controlBox && layout.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (layout.controlBox && layout.maxButton) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

}  // namespace

QtWindow::QtWindow(const WindowLayout& layout, WindowEvents& events, bool aboveHeldScreen,
                   QtForms& forms)
    : NativeForm(layout, events, aboveHeldScreen), forms_(forms) {
  const ScreenMetrics screen = QtScreen();
  twipsPerPixelX_ = screen.twipsPerPixelX;
  twipsPerPixelY_ = screen.twipsPerPixelY;
  widget_ = new QWidget(nullptr, FlagsOf(layout, aboveHeldScreen));
  widget_->setObjectName(Utf8(layout.name));
  client_ = widget_;
  if (layout.holdsScreen) {
    // A window that another client destroyed has been closed from outside.
    screenHold_ = std::make_unique<QtScreenHold>(
        *widget_,
        [this] {
          forms_.Deliver(*this, "ScreenChanged", [](WindowEvents& e) { e.ScreenChanged(); });
        },
        [this] {
          QTimer::singleShot(0, qApp, [&forms = forms_, name = std::string(Name())] {
            forms.CloseFromOutside(name);
          });
        });
  }
  if (layout.border != Border::None && aboveHeldScreen) DrawOwnFrame();
  ApplyWindowLook();
  BuildControls();
  ChainTabOrder();
  if (layout.border != Border::None && !aboveHeldScreen) AskForFrame();
}

void QtWindow::StayOnTop() {
  // Told to the window system without recreating the window, so its id stays the same.
  widget_->overrideWindowFlags(widget_->windowFlags() | Qt::WindowStaysOnTopHint);
  if (QWindow* handle = widget_->windowHandle()) {
    handle->setFlags(handle->flags() | Qt::WindowStaysOnTopHint);
  }
  if (!widget_->isVisible()) {
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, true);
    widget_->show();
    widget_->setAttribute(Qt::WA_ShowWithoutActivating, false);
  }
  widget_->raise();
  KeepFrameHints();
}

QtWindow::~QtWindow() {
  screenHold_.reset();
  controls_.clear();
  delete widget_;
}

void QtWindow::ApplyWindowLook() {
  widget_->setWindowTitle(Utf8(Layout().caption));
  widget_->setWindowIcon(ProgramIcon());
  widget_->setMouseTracking(true);
  widget_->installEventFilter(this);
  if (Layout().backColour) {
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, QtColour(*Layout().backColour));
    widget_->setPalette(palette);
    widget_->setAutoFillBackground(true);
  }
  const QSize client(TwipsToPixels(Layout().clientWidth, twipsPerPixelX_),
                     TwipsToPixels(Layout().clientHeight, twipsPerPixelY_));
  const QSize outer = client_ == widget_ ? client : client.grownBy(DrawnFrame::Margins());
  if (Layout().border == Border::Sizable) {
    widget_->resize(outer);
  } else {
    widget_->setFixedSize(outer);
  }
}

void QtWindow::BuildControls() {
  controls_.reserve(Layout().controls.size());
  for (const ControlLayout& control : Layout().controls) {
    Control built;
    built.layout = &control;
    if (control.kind == ControlKind::Timer) {
      built.timer = new QTimer(widget_);
      built.timer->setInterval(control.interval);
      QObject::connect(built.timer, &QTimer::timeout, this, [this, name = control.name] {
        forms_.Deliver(*this, "Timer", [name](WindowEvents& e) { e.Timer(name); });
      });
      // A timer runs from the load of its window; an interval of 0 keeps it still.
      if (control.enabled && control.interval > 0) built.timer->start();
    } else {
      const Control* container = Find(control.container);
      QWidget* parent = container != nullptr ? container->widget : client_;
      built.widget = CreateControlWidget(control, parent);
      built.widget->installEventFilter(this);
      // Each move counts once, where it was first sent; the window behind never sees it again.
      built.widget->setAttribute(Qt::WA_NoMousePropagation);
      Place(built.widget, control.rect, control.autoSize || TakesPictureSize(control));
    }
    controls_.push_back(std::move(built));
    ConnectClicks(controls_.back());
  }
}

void QtWindow::ConnectClicks(const Control& control) {
  auto* button = qobject_cast<QAbstractButton*>(control.widget);
  if (button == nullptr) return;
  // clicked comes from the user only (mouse or Space), after the state has changed.
  QObject::connect(button, &QAbstractButton::clicked, this, [this, name = control.layout->name] {
    forms_.Deliver(*this, "Click", [name](WindowEvents& e) { e.Click(name); });
  });
}

void QtWindow::ChainTabOrder() {
  std::vector<const Control*> order;
  for (const Control& control : controls_) {
    if (control.widget != nullptr && control.widget->focusPolicy() != Qt::NoFocus) {
      order.push_back(&control);
    }
  }
  std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
    return a->layout->tabIndex < b->layout->tabIndex;
  });
  for (std::size_t i = 1; i < order.size(); ++i) {
    QWidget::setTabOrder(order[i - 1]->widget, order[i]->widget);
  }
}

void QtWindow::FocusFirstControl() {
  // Windows marks the focus from the start in the program's windows, not only after a Tab.
  widget_->setAttribute(Qt::WA_KeyboardFocusChange);
  if (widget_->focusWidget() != nullptr) return;
  const Control* first = nullptr;
  for (const Control& control : controls_) {
    QWidget* w = control.widget;
    if (w == nullptr || w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(widget_) ||
        !w->isEnabled()) {
      continue;
    }
    if (first == nullptr || control.layout->tabIndex < first->layout->tabIndex) first = &control;
  }
  if (first != nullptr) first->widget->setFocus(Qt::TabFocusReason);
}

void QtWindow::Place(QWidget* widget, const TwipsRect& rect, bool autoSize) {
  const QPoint at(TwipsToPixels(rect.left, twipsPerPixelX_),
                  TwipsToPixels(rect.top, twipsPerPixelY_));
  QSize size(TwipsToPixels(rect.width, twipsPerPixelX_),
             TwipsToPixels(rect.height, twipsPerPixelY_));
  auto* box = dynamic_cast<PictureBoxWidget*>(widget);
  if (autoSize) {
    widget->adjustSize();
    size = widget->size();
  } else if (box != nullptr && box->PaintsAtStandardDpi()) {
    // Its 96-dpi pixels stretched by the desktop's scale, as Windows shows a program that is not
    // DPI-aware.
    const QSize standard(TwipsToPixels(rect.width, kStandardTwipsPerPixel),
                         TwipsToPixels(rect.height, kStandardTwipsPerPixel));
    box->SetStandardSize(standard.expandedTo(QSize(0, 0)));
    size = QSize(TwipsToPixels(standard.width() * kStandardTwipsPerPixel, twipsPerPixelX_),
                 TwipsToPixels(standard.height() * kStandardTwipsPerPixel, twipsPerPixelY_));
  }
  widget->setGeometry(QRect(at, size.expandedTo(QSize(0, 0))));
}

const QtWindow::Control* QtWindow::Find(std::string_view name) const {
  if (name.empty()) return nullptr;
  for (const Control& control : controls_) {
    if (control.layout->name == name) return &control;
  }
  return nullptr;
}

QtWindow::Control* QtWindow::Find(std::string_view name) {
  return const_cast<Control*>(std::as_const(*this).Find(name));
}

std::string_view QtWindow::ControlNameOf(QObject* object) const {
  for (const Control& control : controls_) {
    if (control.widget == object) return control.layout->name;
  }
  return {};
}

NativeWindow QtWindow::Handle() const { return widget_ != nullptr ? XWindowOf(*widget_) : 0; }

void QtWindow::Show() {
  if (retired_) return;
  if (Layout().maximised && !screenHold_ && !widget_->isVisible()) {
    widget_->setWindowState(
        widget_->windowState() |
        (Layout().border == Border::None ? Qt::WindowFullScreen : Qt::WindowMaximized));
  }
  widget_->show();
  widget_->raise();
  KeepFrameHints();
  if (screenHold_) screenHold_->Shown();
  FocusFirstControl();
  // A window inside another program's window (a preview) leaves that program the keyboard.
  if (widget_->windowHandle() == nullptr || widget_->windowHandle()->parent() == nullptr) {
    TakeActivation();
  }
  forms_.Activated(*this);
}

void QtWindow::TakeActivation() {
  widget_->activateWindow();
  // Qt defers an activation until the server has mapped the window; a hide and a show before
  // that lose it. Asking once more after the map keeps the keyboard with the window.
  QTimer::singleShot(0, widget_, [widget = widget_] {
    if (!widget->isVisible() || widget->isActiveWindow()) return;
    widget->activateWindow();
    // Shown again before X said that its hide took the focus away, the window is still Qt's
    // focus window, so no activation comes to make its widget the active one again.
    if (QGuiApplication::focusWindow() == widget->windowHandle()) {
      QApplication::setActiveWindow(widget);
    }
  });
}

void QtWindow::FollowHost(const QSize& size) {
  if (retired_ || widget_ == nullptr || widget_->size() == size) return;
  if (Layout().border == Border::Sizable) {
    widget_->resize(size);
  } else {
    widget_->setFixedSize(size);
  }
  forms_.Deliver(*this, "Resize", [](WindowEvents& e) { e.Resize(); });
}

void QtWindow::Hide() {
  if (retired_) return;
  // The activation passes on first, so that the keyboard goes straight to the next window.
  forms_.Hiding(*this);
  if (!retired_) widget_->hide();
}

bool QtWindow::Visible() const { return widget_ != nullptr && widget_->isVisible(); }

void QtWindow::SetMousePointer(MousePointer pointer) {
  if (widget_ == nullptr) return;
  if (pointer == MousePointer::Invisible) {
    widget_->setCursor(Qt::BlankCursor);
  } else {
    widget_->unsetCursor();
  }
}

void QtWindow::SetLocked(bool locked) {
  if (screenHold_) screenHold_->SetLocked(locked);
}

TwipsRect QtWindow::ControlGeometry(std::string_view control) const {
  const Control* c = Find(control);
  if (c == nullptr || c->widget == nullptr) return {};
  const QRect r = c->widget->geometry();
  return {r.x() * twipsPerPixelX_, r.y() * twipsPerPixelY_, r.width() * twipsPerPixelX_,
          r.height() * twipsPerPixelY_};
}

void QtWindow::SetControlGeometry(std::string_view control, const TwipsRect& rect) {
  Control* c = Find(control);
  if (c == nullptr || c->widget == nullptr) return;
  Place(c->widget, rect, false);
  if (c->surface) c->surface->FitToBox();
}

bool QtWindow::ControlVisible(std::string_view control) const {
  const Control* c = Find(control);
  return c != nullptr && c->widget != nullptr && !c->widget->isHidden();
}

void QtWindow::SetControlVisible(std::string_view control, bool visible) {
  if (Control* c = Find(control); c != nullptr && c->widget != nullptr)
    c->widget->setVisible(visible);
}

void QtWindow::SetControlEnabled(std::string_view control, bool enabled) {
  Control* c = Find(control);
  if (c == nullptr) return;
  if (c->widget != nullptr) c->widget->setEnabled(enabled);
  if (c->timer != nullptr && enabled && c->layout->interval > 0) c->timer->start();
  if (c->timer != nullptr && !enabled) c->timer->stop();
}

void QtWindow::SetFocus(std::string_view control) {
  if (Control* c = Find(control); c != nullptr && c->widget != nullptr) {
    c->widget->setFocus(Qt::OtherFocusReason);
  }
}

int QtWindow::Value(std::string_view control) const {
  const Control* c = Find(control);
  if (c == nullptr) return 0;
  if (auto* check = qobject_cast<QCheckBox*>(c->widget)) {
    switch (check->checkState()) {
      case Qt::Unchecked:
        return 0;
      case Qt::PartiallyChecked:
        return 2;
      case Qt::Checked:
        return 1;
    }
  }
  if (auto* option = qobject_cast<QRadioButton*>(c->widget)) return option->isChecked() ? 1 : 0;
  return 0;
}

void QtWindow::SetValue(std::string_view control, int value) {
  Control* c = Find(control);
  if (c == nullptr) return;
  if (auto* check = qobject_cast<QCheckBox*>(c->widget)) {
    // 0 clear, 1 ticked, 2 grey; a value that is none of them leaves the box as it is.
    if (value == 0 || value == 1) check->setCheckState(value == 1 ? Qt::Checked : Qt::Unchecked);
    if (value == 2) check->setCheckState(Qt::PartiallyChecked);
  }
  if (auto* option = qobject_cast<QRadioButton*>(c->widget)) {
    // An exclusive button refuses to be cleared by itself.
    option->setAutoExclusive(value == 0 ? false : true);
    option->setChecked(value != 0);
    option->setAutoExclusive(true);
  }
}

std::string QtWindow::Text(std::string_view control) const {
  const Control* c = Find(control);
  if (c == nullptr) return {};
  if (auto* box = qobject_cast<QLineEdit*>(c->widget)) return box->text().toStdString();
  return {};
}

void QtWindow::SetText(std::string_view control, std::string_view text) {
  Control* c = Find(control);
  if (c == nullptr) return;
  if (auto* box = qobject_cast<QLineEdit*>(c->widget)) {
    const QSignalBlocker quiet(box);
    box->setText(Utf8(text));
  } else {
    SetCaption(control, text);
  }
}

void QtWindow::SetCaption(std::string_view control, std::string_view caption) {
  if (control.empty()) {
    if (widget_ != nullptr) widget_->setWindowTitle(Utf8(caption));
    return;
  }
  Control* c = Find(control);
  if (c == nullptr || c->widget == nullptr) return;
  if (auto* label = qobject_cast<QLabel*>(c->widget)) {
    label->setText(Utf8(caption));
    if (c->layout->autoSize) label->adjustSize();
  } else if (auto* button = qobject_cast<QAbstractButton*>(c->widget)) {
    button->setText(Utf8(caption));
  } else if (auto* frame = qobject_cast<QGroupBox*>(c->widget)) {
    frame->setTitle(Utf8(caption));
  } else if (auto* box = qobject_cast<QLineEdit*>(c->widget)) {
    box->setText(Utf8(caption));
  }
}

DrawingSurface& QtWindow::Surface(std::string_view control) {
  Control* c = Find(control);
  auto* box = c != nullptr ? dynamic_cast<PictureBoxWidget*>(c->widget) : nullptr;
  if (box == nullptr) {
    // Not a picture box: a surface of no pixels, so that painting on it does nothing.
    static RasterSurface nowhere(0, 0);
    return nowhere;
  }
  if (!c->surface) c->surface = std::make_unique<WidgetSurface>(*box);
  return *c->surface;
}

void QtWindow::Close() {
  retired_ = true;
  screenHold_.reset();
  for (Control& control : controls_) {
    if (control.timer != nullptr) control.timer->stop();
  }
  if (widget_ != nullptr) {
    widget_->hide();
    // Nothing may touch the widget once Qt has deleted it.
    QObject::connect(widget_, &QObject::destroyed, this, [this] { widget_ = nullptr; });
    widget_->deleteLater();
  }
}

void QtWindow::DeliverKey(QWidget* receiver, int character, int keyCode) {
  std::string_view control;
  for (QWidget* w = receiver; w != nullptr && w != widget_ && control.empty();
       w = w->parentWidget()) {
    control = ControlNameOf(w);
  }
  if (keyCode != 0) {
    forms_.Deliver(*this, "KeyDown",
                   [control, keyCode](WindowEvents& e) { e.KeyDown(control, keyCode); });
  }
  // The key down may have closed the window: then the key press goes nowhere.
  if (character != 0) {
    forms_.Deliver(*this, "KeyPress", [character](WindowEvents& e) { e.KeyPress(character); });
  }
}

// Windows sends a move to the window under the pointer, button held or not, where Qt sends
// it to the widget that took the press; and only picture boxes and images among the controls
// raise it, while labels and frames let it through to what lies behind them.
void QtWindow::DeliverMove(const QPointF& global) {
  const QPoint inWindow = client_->mapFromGlobal(global).toPoint();
  // Over another window, or over the frame: not a move of this window's client area.
  if (!client_->rect().contains(inWindow)) return;
  QWidget* receiver = client_;
  std::string_view control;
  for (QWidget* w = client_->childAt(inWindow); w != nullptr && w != client_;
       w = w->parentWidget()) {
    const Control* c = Find(ControlNameOf(w));
    if (c == nullptr) continue;
    const ControlKind kind = c->layout->kind;
    if (kind == ControlKind::Label || kind == ControlKind::Frame) continue;
    if (kind != ControlKind::PictureBox && kind != ControlKind::Image) return;
    receiver = w;
    control = c->layout->name;
    break;
  }
  const QPointF at = receiver->mapFromGlobal(global);
  const double x = at.x() * twipsPerPixelX_;
  const double y = at.y() * twipsPerPixelY_;
  forms_.Deliver(*this, "MouseMove",
                 [control, x, y](WindowEvents& e) { e.MouseMove(control, x, y); });
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
  if (retired_) return false;
  // Whatever a handler unloads in here stays alive until the filter has returned.
  const FormSet::Call call(forms_);
  switch (event->type()) {
    case QEvent::MouseMove:
      // The widget under the pointer may need the move itself (a drag in a text box).
      DeliverMove(static_cast<QMouseEvent*>(event)->globalPosition());
      return false;
    case QEvent::Close:
      if (watched != widget_) return false;
      event->ignore();
      // Without a control box there is no close box, and nothing in the title bar closes it.
      if (Layout().controlBox) forms_.CloseFromOutside(Name());
      return true;
    case QEvent::WindowStateChange:
      if (watched == widget_) UndoRefusedState();
      return false;
    case QEvent::Resize:
      if (watched == widget_) UndoSilentMaximise();
      return false;
    case QEvent::WindowActivate:
      if (watched == widget_) forms_.Activated(*this);
      return false;
    default:
      return false;
  }
}

}  // namespace kaleidra
