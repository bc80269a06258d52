// The program's own windows on the Qt backend, where the toolkit's defaults could get in the way.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QTest>
#include <algorithm>
#include <set>

#include "dialogs/preview_window.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/unlock_dialog.h"
#include "dialogs/version_dialog.h"
#include "platform/headless/memory_store.h"
#include "platform/qt/qt_forms.h"
#include "platform/qt/qt_look.h"
#include "platform/qt/qt_window_system.h"
#include "qt_test_app.h"
#include "recording_primitives.h"

namespace kaleidra {
namespace {

class NoEvents : public WindowEvents {};

class NoTracking : public PointerTracker {
 public:
  bool TrackPointer(double, double) override { return false; }
};

class QtDialogsTest : public ::testing::Test {
 protected:
  template <typename T>
  T* Child(Window& window, const char* name) {
    return static_cast<QtWindow&>(window).Widget()->findChild<T*>(name);
  }

  QApplication& app_ = TestApplication();  // before the forms, which filter its events
  MemoryStore store_;
  QtForms forms_;
  X11Connection x11_;
  QtWindowSystem windows_{forms_, "", x11_};
  testing::RecordingPrimitives passwords_;
  Services services_{store_, windows_, forms_, passwords_};
};

// The unlock and settings boxes have no length limit: a password longer than Qt's default
// limit of 32767 is registered whole and then accepted.
TEST_F(QtDialogsTest, AFortyThousandCharacterPasswordIsRegisteredAndThenAccepted) {
  const QString password = QString("ﾊﾟｽ").repeated(13333) + "p";
  ASSERT_EQ(password.size(), 40000);

  I_VER version(forms_);
  Form2 settings(services_, version);
  Window& form2 = forms_.Load(Form2Layout(), settings);
  form2.Show();
  Child<QLineEdit>(form2, "Text2")->insert(password);  // as a paste does
  EXPECT_EQ(QString::fromStdString(form2.Text("Text2")).size(), 40000);
  QTest::mouseClick(Child<QAbstractButton>(form2, "Command5"), Qt::LeftButton);
  EXPECT_EQ(form2.Text("Text2"), "");
  ASSERT_TRUE(store_.Get("PASW").value_or("").starts_with("$pbkdf2-sha256$"));
  forms_.Unload("Form2");

  RunState run;
  NoTracking tracker;
  Form4 unlock(services_, run, tracker);
  Window& form4 = forms_.Load(Form4Layout(), unlock);
  form4.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(static_cast<QtWindow&>(form4).Widget()));
  auto* box = Child<QLineEdit>(form4, "Text1");
  box->insert(password);
  EXPECT_EQ(QString::fromStdString(form4.Text("Text1")).size(), 40000);
  QTest::keyClick(box, Qt::Key_Return);
  EXPECT_TRUE(run.ExitApproved);
  EXPECT_EQ(forms_.Find("Form4"), nullptr);
}

std::set<QRgb> ColoursOf(const QImage& image) {
  std::set<QRgb> colours;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) colours.insert(rgb.pixel(x, y));
  }
  return colours;
}

// The preview stretched to a host window of 152 x 112 pixels, and shrunk to a smaller one.
TEST_F(QtDialogsTest, ThePreviewStretchesByNearestPixelAndKeepsItsColours) {
  const std::set<QRgb> stored = ColoursOf(StoredPicture(Picture::Preview).toImage());
  ASSERT_GT(stored.size(), 2u);
  NoEvents events;
  Window& form3 = forms_.Load(Form3Layout(), events);
  for (const TwipsRect rect : {TwipsRect{0, 0, 2280, 1680}, TwipsRect{0, 0, 1500, 1350}}) {
    form3.SetControlGeometry("prev", rect);
    QWidget* prev = Child<QWidget>(form3, "prev");
    const QImage shown = prev->grab().toImage();
    ASSERT_EQ(shown.size(),
              QSize(static_cast<int>(rect.width / 15), static_cast<int>(rect.height / 15)));
    EXPECT_EQ(ColoursOf(shown), stored) << shown.width() << " x " << shown.height();
  }
}

// A base style that puts its pictures on dialog buttons, as desktop themes do.
class IconsOnButtons : public QProxyStyle {
 public:
  IconsOnButtons() : QProxyStyle(QStyleFactory::create("Fusion")) {}
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

bool AnyButtonHasAnIcon(QWidget& dialog) {
  const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
  return std::any_of(buttons.begin(), buttons.end(),
                     [](const QPushButton* button) { return !button->icon().isNull(); });
}

// Windows draws no pictures on buttons, in the colour picker or in a message box, and centres a
// message box's OK, whatever the desktop's theme would do.
TEST_F(QtDialogsTest, QtsOwnDialogsShowButtonsAsWindowsDoes) {
  for (const bool ours : {false, true}) {
    SCOPED_TRACE(ours ? "the program's style" : "the theme's style alone");
    // The dialogs take their buttons' pictures from the application's style when they are made.
    QApplication::setStyle(ours ? CreateWindowsLikeStyle(new IconsOnButtons) : new IconsOnButtons);
    QColorDialog picker;
    QMessageBox box(QMessageBox::Warning, "エラー", "パスワードが違います", QMessageBox::Ok);
    for (QWidget* dialog : std::initializer_list<QWidget*>{&picker, &box}) {
      dialog->show();
      EXPECT_EQ(AnyButtonHasAnIcon(*dialog), !ours) << dialog->metaObject()->className();
    }
    const QPushButton* ok = box.findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    const int offCentre = ok->mapTo(&box, ok->rect().center()).x() - box.rect().center().x();
    EXPECT_EQ(std::abs(offCentre) <= 1, ours) << offCentre;
  }
  QApplication::setStyle(CreateWindowsLikeStyle(QStyleFactory::create("Fusion")));
}

// Blue texts are drawn in whole pixels, as Windows draws them at these sizes: every pixel of the
// text is the blue itself, none a blend with the background.
TEST_F(QtDialogsTest, BlueTextsHaveNoBlendedPixels) {
  I_VER version(forms_);
  Form2 settings(services_, version);
  NoEvents none;
  const struct {
    const WindowLayout* layout;
    WindowEvents* events;
    const char* control;
  } cases[] = {{&I_VERLayout(), &none, "Label1"},
               {&Form2Layout(), &settings, "Option6"},
               {&Form2Layout(), &settings, "Check2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control);
    Window& window = forms_.Load(*c.layout, *c.events);
    window.Show();
    QWidget* text = Child<QWidget>(window, c.control);
    const QImage shown = text->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = text->palette().color(QPalette::Window).rgb();
    int blue = 0;
    std::set<QRgb> blends;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb pixel = shown.pixel(x, y);
        if (pixel == qRgb(0, 0, 255)) ++blue;
        // Blends of blue and the background have a blue above their red and green.
        if (pixel != background && qBlue(pixel) > qRed(pixel) + 16 && pixel != qRgb(0, 0, 255)) {
          blends.insert(pixel);
        }
      }
    }
    EXPECT_GT(blue, 20);
    EXPECT_TRUE(blends.empty()) << blends.size() << " blended colours, e.g. #" << std::hex
                                << (blends.empty() ? 0 : *blends.begin() & 0xFFFFFF);
    forms_.Unload(c.layout->name);
  }
}

bool Dark(QRgb pixel) { return qGray(pixel) < 100; }

// The rows of an image that hold a dark pixel in the columns from..to.
std::pair<int, int> DarkRows(const QImage& image, int from, int to) {
  int top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = from; x < to; ++x) {
      if (Dark(image.pixel(x, y))) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return {top, bottom};
}

// The settings dialog as it opens: the frame's caption sits on the frame's top line, and the
// first option button carries the dotted focus mark around its text.
TEST_F(QtDialogsTest, TheSettingsDialogOpensWithItsCaptionOnTheLineAndTheFocusMarked) {
  I_VER version(forms_);
  Form2 settings(services_, version);
  Window& form2 = forms_.Load(Form2Layout(), settings);
  form2.Show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(static_cast<QtWindow&>(form2).Widget()));

  QWidget* frame = Child<QWidget>(form2, "Frame1");
  const QImage framed = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRgb line = frame->palette().color(QPalette::Mid).rgb();
  // The top line: the first row drawn in the line's colour at the frame's right end.
  int lineY = 0;
  while (lineY < framed.height() && framed.pixel(framed.width() - 8, lineY) != line) ++lineY;
  const auto [textTop, textBottom] = DarkRows(framed, 0, framed.width() / 3);
  EXPECT_LT(textTop, lineY);
  EXPECT_GT(textBottom, lineY);

  QWidget* option1 = Child<QWidget>(form2, "Option1");
  ASSERT_TRUE(option1->hasFocus());
  const QImage option = option1->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Somewhere a row of dots: dark, light, dark, light... eight times over.
  bool dotted = false;
  for (int y = 0; y < option.height() && !dotted; ++y) {
    for (int x = 0; x + 16 <= option.width() && !dotted; ++x) {
      bool alternates = true;
      for (int k = 0; k < 16 && alternates; ++k) {
        alternates = Dark(option.pixel(x + k, y)) == (k % 2 == 0);
      }
      dotted = alternates;
    }
  }
  EXPECT_TRUE(dotted);
}

}  // namespace
}  // namespace kaleidra
