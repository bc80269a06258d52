// Every window of the program comes out of its layout table with its captions, geometry, fonts,
// colours, masks and tab order.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/preview_window.h"
#include "dialogs/settings_dialog.h"
#include "dialogs/unlock_dialog.h"
#include "dialogs/version_dialog.h"
#include "platform/qt/qt_forms.h"
#include "qt_test_app.h"
#include "saver/saver_window.h"

namespace kaleidra {
namespace {

// Overrides nothing, so a load runs only what WindowEvents itself does with an event.
class NoEvents : public WindowEvents {};

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// 15 twips make a pixel, as at 96 pixels an inch. Ties go to the even pixel under the default
// rounding mode: 22.5 and 37.5 twips both give 2.
int Pixels(double twips) { return static_cast<int>(std::nearbyint(twips / 15)); }

// A widget of any other class gives an empty string, which matches only an empty caption in the
// table.
QString ShownText(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  if (auto* frame = qobject_cast<QGroupBox*>(widget)) return frame->title();
  if (auto* box = qobject_cast<QLineEdit*>(widget)) return box->text();
  return {};
}

// Only these two full-width spellings are known; a layout that names another face needs its entry
// here.
QString IpaFamilyOf(std::string_view windowsFace) {
  if (windowsFace == "ＭＳ Ｐ明朝") return "IPAPMincho";
  if (windowsFace == "ＭＳ ゴシック") return "IPAGothic";
  return {};
}

// The chain holds every widget; Tab stops only at those that take the focus by it.
QWidget* NextTabStop(QWidget* widget) {
  // Steps before it tests, so the starting widget comes back only after a full turn of the
  // circular chain. At least one widget in the chain must take Tab, or the loop does not end.
  do {
    widget = widget->nextInFocusChain();
  } while (!(widget->focusPolicy() & Qt::TabFocus));
  return widget;
}

// The parameter is a function that returns the table, so a layout is first asked for inside the
// running test.
class LayoutTest : public ::testing::TestWithParam<const WindowLayout* (*)()> {
 protected:
  // Qt needs its application object before the first widget or font; later calls return the same
  // one.
  void SetUp() override { TestApplication(); }
};

TEST_P(LayoutTest, ComesOutAsItsTableSays) {
  const WindowLayout& layout = *GetParam()();
  QtForms forms;
  NoEvents events;
  auto& window = static_cast<QtWindow&>(forms.Load(layout, events));
  QWidget* top = window.Widget();
  EXPECT_EQ(top->windowTitle(), Utf8(layout.caption));
  EXPECT_EQ(top->size(), QSize(Pixels(layout.clientWidth), Pixels(layout.clientHeight)));
  EXPECT_EQ(bool(top->windowFlags() & Qt::FramelessWindowHint), layout.border == Border::None);

  std::vector<std::pair<int, QWidget*>> tabOrder;
  for (const ControlLayout& control : layout.controls) {
    SCOPED_TRACE(std::string(layout.name) + "." + std::string(control.name));
    // Timers are passed over before the lookup, as no widget is expected for them.
    if (control.kind == ControlKind::Timer) continue;
    auto* widget = top->findChild<QWidget*>(Utf8(control.name));
    // Stops the test here, because the checks below dereference the widget.
    ASSERT_NE(widget, nullptr);
    const QString container = Utf8(control.container);
    // findChild searches at every depth, so the parent is checked separately; an empty container
    // name means the window itself. The position compared below is relative to this parent.
    EXPECT_EQ(widget->parentWidget()->objectName(),
              container.isEmpty() ? top->objectName() : container);
    // The window is never shown, so isVisible would be false for every control; isHidden tells
    // which ones would stay hidden.
    EXPECT_EQ(widget->isHidden(), !control.visible);
    if (control.kind != ControlKind::TextBox) {
      EXPECT_EQ(ShownText(widget), Utf8(control.caption));
    }
    EXPECT_EQ(widget->pos(), QPoint(Pixels(control.rect.left), Pixels(control.rect.top)));
    // These controls take their size from their content, so only their position is held to the
    // table.
    const bool ownSize =
        control.autoSize || (control.kind == ControlKind::Image && !control.stretch);
    if (!ownSize) {
      EXPECT_EQ(widget->size(), QSize(Pixels(control.rect.width), Pixels(control.rect.height)));
    }
    // QFontInfo names the font actually found, while the widget's own font would only repeat the
    // name asked for.
    if (!control.font.face.empty()) {
      EXPECT_EQ(QFontInfo(widget->font()).family(), IpaFamilyOf(control.font.face));
      EXPECT_DOUBLE_EQ(widget->font().pointSizeF(), control.font.points);
    }
    if (control.foreColour) {
      EXPECT_EQ(widget->palette().color(QPalette::WindowText), QtColour(*control.foreColour));
    }
    if (auto* box = qobject_cast<QLineEdit*>(widget)) {
      EXPECT_EQ(box->echoMode() == QLineEdit::Password, control.masked);
      EXPECT_EQ(box->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter), '*');
    }
    // Collected in table order and sorted by tab index below, since the table need not list
    // controls in Tab order.
    if (widget->focusPolicy() != Qt::NoFocus) tabOrder.emplace_back(control.tabIndex, widget);
  }
  std::sort(tabOrder.begin(), tabOrder.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  // Checks neighbouring pairs: indices 0, 2 and 5 give the steps 0 to 2 and 2 to 5. The wrap from
  // last to first is not checked, and fewer than two entries check nothing.
  for (std::size_t i = 1; i < tabOrder.size(); ++i) {
    EXPECT_EQ(NextTabStop(tabOrder[i - 1].second), tabOrder[i].second)
        << "after " << tabOrder[i - 1].second->objectName().toStdString();
  }
}

// The plus turns each lambda into a plain function pointer, the parameter type of LayoutTest.
INSTANTIATE_TEST_SUITE_P(EveryWindow, LayoutTest,
                         ::testing::Values(
                             +[] { return &Form1Layout(); }, +[] { return &Form2Layout(); },
                             +[] { return &Form3Layout(); }, +[] { return &Form4Layout(); },
                             +[] { return &I_VERLayout(); }));

TEST(LayoutFonts, WindowsFontNamesFindTheirIpaFonts) {
  TestApplication();
  for (const char* face : {"ＭＳ Ｐ明朝", "MS PMincho", "ＭＳ ゴシック", "MS Gothic"}) {
    const QString family = QFontInfo(FontOf(Font{face, 9, kShiftJisCharset})).family();
    EXPECT_TRUE(family.startsWith("IPA")) << face << " gave " << family.toStdString();
  }
}

// Qt's own windows and buttons speak Japanese like the program's, whatever the user's locale.
TEST(LayoutTexts, QtsOwnTextsAreJapanese) {
  TestApplication();
  struct Case {
    const char* context;
    const char* english;
  };
  // Context and English text are the lookup key and must match Qt's source strings exactly,
  // ampersands included.
  const Case cases[] = {
      {"QColorDialog", "Select Color"},
      {"QColorDialog", "&Basic colors"},
      {"QColorDialog", "&Add to Custom Colors"},
      {"QPlatformTheme", "Cancel"},
  };
  for (const Case& c : cases) {
    const QString shown = QCoreApplication::translate(c.context, c.english);
    // A text without a translation comes back in English and has no character in this range of
    // kana and common kanji. One such character is enough, so Latin mnemonics may stand beside it.
    const bool japanese = std::any_of(shown.begin(), shown.end(), [](QChar ch) {
      return ch.unicode() >= 0x3040 && ch.unicode() <= 0x9FFF;
    });
    EXPECT_TRUE(japanese) << c.context << " " << c.english << " shows as " << shown.toStdString();
  }
}

}  // namespace
}  // namespace kaleidra
