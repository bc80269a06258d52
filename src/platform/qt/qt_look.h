#pragma once
// How the program looks on Linux: the Windows fonts the layouts name mapped to IPA fonts, the
// '*' echo of masked boxes, the pictures stored with the program, and twips at the screen's DPI.

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <optional>
#include <string>
#include <vector>

#include "platform/layout.h"
#include "platform/twips.h"
#include "platform/window_system.h"

class QApplication;
class QFont;
class QStyle;

namespace kaleidra {

// Font substitutions, the application font and the style. Call once, after QApplication and
// before the first window, which takes them when it is made.
void InstallLook(QApplication& app);
// Qt's own texts in Japanese, for its dialogs and buttons (the colour picker, the message box).
// None of them is shown before the first window, so a run installs them after it is up.
void InstallJapaneseTranslation(QApplication& app);

// The style the program's windows and Qt's own dialogs are drawn in, over a base style it owns.
QStyle* CreateWindowsLikeStyle(QStyle* base);

QFont FontOf(const Font& font);
// A stored picture at its own size; a null pixmap for Picture::None.
QPixmap StoredPicture(Picture picture);
QIcon ProgramIcon();
// The first picture of an .ico file when it is an uncompressed 16- or 256-colour one with its
// mask, as the program's icon is; nullopt for anything else, which Qt's image plugins then read.
// Qt finding its plugins would cost a start-up more than all the rest of the icon.
std::optional<QImage> DecodePalettedIcon(const QByteArray& file);
// 0x00BBGGRR to Qt's colour.
QColor QtColour(Colour colour);
Colour ColourOf(const QColor& colour);

// Qt works in the server's own pixels, at the desktop's dpi: its scaling is off for this process
// and its fonts and style are sized at that dpi instead. Made before QApplication; once Qt has
// started, Restore gives the user's settings back to the processes this one starts.
class DevicePixelsForQt {
 public:
  explicit DevicePixelsForQt(double desktopDpi);
  DevicePixelsForQt(const DevicePixelsForQt&) = delete;
  DevicePixelsForQt& operator=(const DevicePixelsForQt&) = delete;
  ~DevicePixelsForQt() { Restore(); }
  void Restore();

 private:
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved_;
};

// The primary monitor in device pixels: its size in twips and the twips per pixel (1440 / the
// desktop's dpi). allMonitors is the rectangle around Qt's screens.
ScreenMetrics QtScreen();

}  // namespace kaleidra
