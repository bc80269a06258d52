#include "platform/qt/qt_look.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTranslator>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace kaleidra {
namespace {

// Every masked box echoes '*', no button carries a picture and a message box's OK sits in the
// middle, as on Windows, whatever the style's own bullet, icons and button places are.
class WindowsLikeStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    if (hint == SH_LineEdit_PasswordMaskDelay) return 0;
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    if (hint == SH_MessageBox_CenterButtons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }

  // The focus mark is Windows' dotted frame: every other pixel, in the text's colour.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameFocusRect) {
      return QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    if (!(option->state & State_KeyboardFocusChange)) return;
    const QRect r = option->rect.adjusted(0, 0, -1, -1);
    const QColor dots = option->palette.color(QPalette::WindowText);
    for (int x = r.left(); x <= r.right(); x += 2) {
      painter->fillRect(x, r.top(), 1, 1, dots);
      painter->fillRect(x, r.bottom(), 1, 1, dots);
    }
    for (int y = r.top(); y <= r.bottom(); y += 2) {
      painter->fillRect(r.left(), y, 1, 1, dots);
      painter->fillRect(r.right(), y, 1, 1, dots);
    }
  }
};

struct Substitution {
  const char* windowsName;
  const char* ipaName;
};

// The layouts name Windows' Japanese fonts, in full-width letters and romanised.
constexpr Substitution kSubstitutions[] = {
    {"ＭＳ Ｐ明朝", "IPAPMincho"},     {"MS PMincho", "IPAPMincho"},   {"ＭＳ 明朝", "IPAMincho"},
    {"MS Mincho", "IPAMincho"},        {"ＭＳ ゴシック", "IPAGothic"}, {"MS Gothic", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"}, {"MS PGothic", "IPAPGothic"},
};

// The Japanese Windows default dialog font, "ＭＳ Ｐゴシック" 9 pt, in its IPA form.
constexpr const char* kDefaultFace = "IPAPGothic";
constexpr double kDefaultPoints = 9;

QPixmap Filled(int width, int height, Qt::GlobalColor colour) {
  QPixmap pixmap(width, height);
  pixmap.fill(colour);
  return pixmap;
}

QPixmap FromResource(const char* path, int width, int height) {
  QFile file(path);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  if (const std::optional<QImage> icon = DecodePalettedIcon(bytes)) {
    return QPixmap::fromImage(*icon);
  }
  QPixmap pixmap;
  if (!bytes.isEmpty() && pixmap.loadFromData(bytes)) return pixmap;
  // Without the stored picture the place it would fill stays black.
  return Filled(width, height, Qt::black);
}

std::uint32_t Little(const QByteArray& file, qsizetype at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(file[at + i]);
  return value;
}

// The dpi the program lays out at; the desktop's, once main has said.
double desktopDpi = 96;

// The variables by which Qt would scale on its own.
constexpr const char* kQtScaleVariables[] = {"QT_ENABLE_HIGHDPI_SCALING", "QT_SCALE_FACTOR",
                                             "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"};

}  // namespace

DevicePixelsForQt::DevicePixelsForQt(double dpi) {
  desktopDpi = dpi;
  for (const char* name : kQtScaleVariables) {
    const char* value = std::getenv(name);
    saved_.push_back({name, value != nullptr ? std::optional<std::string>(value) : std::nullopt});
    ::unsetenv(name);
  }
  ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  // Qt takes a whole number here; the layouts use the exact dpi.
  ::setenv("QT_FONT_DPI", std::to_string(std::lround(dpi)).c_str(), 1);
}

void DevicePixelsForQt::Restore() {
  for (const Saved& variable : saved_) {
    if (variable.value) {
      ::setenv(variable.name, variable.value->c_str(), 1);
    } else {
      ::unsetenv(variable.name);
    }
  }
  saved_.clear();
}

// Every text of the program is Japanese, whatever the user's locale: so are Qt's own windows (the
// colour picker) and buttons (the message box), from Debian's translation of Qt.
void InstallJapaneseTranslation(QApplication& app) {
  auto* translator = new QTranslator(&app);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), "qtbase", "_",
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    app.installTranslator(translator);
  }
}

void InstallLook(QApplication& app) {
  for (const Substitution& s : kSubstitutions) {
    QFont::insertSubstitution(QString::fromUtf8(s.windowsName), QString::fromUtf8(s.ipaName));
  }
  QFont font(kDefaultFace);
  font.setPointSizeF(kDefaultPoints);
  // Windows draws dialog text at these sizes in whole pixels: a blue label is pure blue.
  font.setStyleStrategy(QFont::NoAntialias);
  app.setFont(font);
  app.setStyle(CreateWindowsLikeStyle(QStyleFactory::create("Fusion")));
}

QStyle* CreateWindowsLikeStyle(QStyle* base) { return new WindowsLikeStyle(base); }

QFont FontOf(const Font& font) {
  QFont qfont = QApplication::font();
  if (!font.face.empty()) {
    qfont.setFamily(QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size())));
  }
  if (font.points > 0) qfont.setPointSizeF(font.points);
  return qfont;
}

std::optional<QImage> DecodePalettedIcon(const QByteArray& file) {
  constexpr qsizetype kIconHeader = 6;
  constexpr qsizetype kEntry = 16;
  constexpr qsizetype kBitmapHeader = 40;
  if (file.size() < kIconHeader + kEntry || Little(file, 0, 2) != 0 || Little(file, 2, 2) != 1 ||
      Little(file, 4, 2) == 0) {
    return std::nullopt;
  }
  const qsizetype at = Little(file, kIconHeader + 12, 4);
  if (at < kIconHeader + kEntry || at > file.size() - kBitmapHeader) return std::nullopt;
  const auto width = static_cast<qsizetype>(Little(file, at + 4, 4));
  const auto height = static_cast<qsizetype>(Little(file, at + 8, 4)) / 2;
  const std::uint32_t bits = Little(file, at + 14, 2);
  const qsizetype colours = Little(file, at + 32, 4) != 0 ? Little(file, at + 32, 4) : 1 << bits;
  constexpr qsizetype kLargestSide = 256;
  if (Little(file, at, 4) != kBitmapHeader || Little(file, at + 16, 4) != 0 ||
      (bits != 4 && bits != 8) || colours > (1 << bits) || width <= 0 || height <= 0 ||
      width > kLargestSide || height > kLargestSide) {
    return std::nullopt;
  }
  const qsizetype table = at + kBitmapHeader;
  const qsizetype pixelStride = (width * bits + 31) / 32 * 4;
  const qsizetype maskStride = (width + 31) / 32 * 4;
  const qsizetype pixelsAt = table + colours * 4;
  const qsizetype maskAt = pixelsAt + pixelStride * height;
  if (maskAt + maskStride * height > file.size()) return std::nullopt;
  QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
  // Rows run bottom up; a set mask bit is a transparent pixel.
  for (qsizetype row = 0; row < height; ++row) {
    const qsizetype y = height - 1 - row;
    for (qsizetype x = 0; x < width; ++x) {
      const auto packed =
          static_cast<std::uint8_t>(file[pixelsAt + row * pixelStride + x * bits / 8]);
      const qsizetype index = bits == 8 ? packed : (x % 2 == 0 ? packed >> 4 : packed & 0x0F);
      const auto maskByte = static_cast<std::uint8_t>(file[maskAt + row * maskStride + x / 8]);
      const bool transparent = (maskByte >> (7 - x % 8) & 1) != 0;
      const std::uint32_t bgr = index < colours ? Little(file, table + index * 4, 3) : 0;
      const QRgb colour =
          transparent ? qRgba(0, 0, 0, 0)
                      : qRgb(static_cast<int>(bgr >> 16 & 0xFF), static_cast<int>(bgr >> 8 & 0xFF),
                             static_cast<int>(bgr & 0xFF));
      image.setPixel(static_cast<int>(x), static_cast<int>(y), colour);
    }
  }
  return image;
}

QPixmap StoredPicture(Picture picture) {
  switch (picture) {
    case Picture::None:
      return {};
    case Picture::Black54x37:
      return Filled(54, 37, Qt::black);
    case Picture::TransparentIcon:
      return Filled(32, 32, Qt::transparent);
    case Picture::ProgramIcon:
      return FromResource(":/kaleidra/kaleidra.ico", 32, 32);
    case Picture::Preview:
      return FromResource(":/kaleidra/preview.bmp", 132, 123);
  }
  return {};
}

QIcon ProgramIcon() { return QIcon(StoredPicture(Picture::ProgramIcon)); }

QColor QtColour(Colour colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

Colour ColourOf(const QColor& colour) {
  return static_cast<Colour>(colour.red()) | static_cast<Colour>(colour.green()) << 8 |
         static_cast<Colour>(colour.blue()) << 16;
}

ScreenMetrics QtScreen() {
  ScreenMetrics metrics;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return metrics;
  metrics.twipsPerPixelX = 1440 / desktopDpi;
  metrics.twipsPerPixelY = 1440 / desktopDpi;
  metrics.widthTwips = screen->geometry().width() * metrics.twipsPerPixelX;
  metrics.heightTwips = screen->geometry().height() * metrics.twipsPerPixelY;
  metrics.primaryLeft = screen->geometry().left();
  metrics.primaryTop = screen->geometry().top();
  const QRect all = screen->virtualGeometry();
  metrics.allMonitors = {all.left(), all.top(), all.left() + all.width(), all.top() + all.height()};
  return metrics;
}

}  // namespace kaleidra
