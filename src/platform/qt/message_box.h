#pragma once
// The program's message box: a warning with one OK, centred on the primary monitor by its outer
// frame as Windows centres one. Past the window manager (above a held screen) it draws its own
// caption, border and close box, so that it looks the same with a window manager or without.

#include <QString>

class QWidget;

namespace kaleidra {

// Modal; returns when the box is closed by OK, Enter, Esc or its close box. `over` is the window
// it answers, which it stays above.
void RunMessageBox(const QString& text, const QString& title, QWidget* over,
                   bool pastWindowManager);

}  // namespace kaleidra
