/*
 * Tests two status bars. TStatusBarPF divides its key panels into three rows, for the plain key,
 * Shift and Alt, and a click on a row must arrive as key presses in the focused edit; TBarWindow
 * builds that setting and TKeyLog records the keys. The window has to be active and the edit
 * focused before a click. Hit testing is also checked as a plain function, and hover and colours
 * by reading pixels.
 */
#include "controls/bars/StatusBars.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Records the keys that reach a line edit.
class TKeyLog : public QLineEdit {
 public:
  struct TKey {
    int Key;
    Qt::KeyboardModifiers Mods;
  };
  std::vector<TKey> Pressed;

 protected:
  // The event is not passed on to QLineEdit, so nothing is typed; presses of Shift and Alt alone
  // are recorded too.
  void keyPressEvent(QKeyEvent* e) override { Pressed.push_back({e->key(), e->modifiers()}); }
};

struct TBarWindow {
  QWidget Window;
  // Edit and Bar are made without a parent; adding them to the layout hands them to Window, which
  // frees them.
  TKeyLog* Edit = new TKeyLog;
  TStatusBarPF* Bar = new TStatusBarPF;
  TBarWindow() {
    auto* lay = new QVBoxLayout(&Window);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Edit);
    lay->addWidget(Bar);
    Window.resize(600 + 5, 100);
    Window.show();
    // With panel 0 at no width, the twelve key panels share 605 pixels at 605 / 12 = 50 each.
    Bar->SetPanel0Width(0);
    Bar->resize(605, 45);
    QApplication::setActiveWindow(&Window);
    Edit->setFocus();
  }
  // A click in the middle of a panel's row.
  void Click(int panel, int row) {
    const QRect r = Bar->PanelRect(panel);
    // The bar is 45 high, so these heights lie well inside the first, second and third row.
    const int y = row == 0 ? 5 : row == 1 ? 24 : 40;
    QTest::mouseClick(Bar, Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, y));
    QCoreApplication::processEvents();
  }
};
}  // namespace

TEST(StatusBarPF, KeyPanelsShareTheWidthAndRowsFollowTheThirds) {
  TBarWindow w;
  for (int i = 1; i < TStatusBarPF::kPanelCount; ++i) EXPECT_EQ(w.Bar->PanelWidth(i), 605 / 12) << i;
  EXPECT_EQ(w.Bar->PanelWidth(0), 0);

  // Traced through: -2 + 0 + 50 = 48 is the last x of panel 1, so 49 already belongs to panel 2.
  // Points outside the panels answer -1.
  const std::vector<int> widths{0, 50, 50};
  EXPECT_EQ(FKeyBarHit(widths, 45, 48, 17).Panel, 1);  // the running sum starts at -2
  EXPECT_EQ(FKeyBarHit(widths, 45, 49, 17).Panel, 2);
  EXPECT_EQ(FKeyBarHit(widths, 45, 49, 17).Row, 0);
  EXPECT_EQ(FKeyBarHit(widths, 45, 49, 18).Row, 1);
  EXPECT_EQ(FKeyBarHit(widths, 45, 49, 33).Row, 2);
  EXPECT_EQ(FKeyBarHit(widths, 45, 500, 5).Panel, -1);
  EXPECT_EQ(FKeyBarHit(widths, 45, -1, 5).Row, -1);
}

TEST(StatusBarPF, ARowClickSendsItsKeyWithTheRowsModifier) {
  TBarWindow w;
  w.Click(5, 2);  // F5 with Alt
  w.Click(5, 1);  // F5 with Shift
  w.Click(1, 0);  // Esc
  // Until now panel 0 had no width, so there was nothing to click on.
  w.Bar->SetPanel0Width(30);
  w.Click(0, 2);  // panel 0 has no key
  std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
  // Drops the presses of the modifier keys themselves, leaving the three keys in click order.
  for (const auto& k : w.Edit->Pressed)
    if (k.Key != Qt::Key_Shift && k.Key != Qt::Key_Alt) keys.emplace_back(k.Key, k.Mods);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].first, Qt::Key_F5);
  EXPECT_EQ(keys[0].second, Qt::AltModifier);
  EXPECT_EQ(keys[1].first, Qt::Key_F5);
  EXPECT_EQ(keys[1].second, Qt::ShiftModifier);
  EXPECT_EQ(keys[2].first, Qt::Key_Escape);
  EXPECT_EQ(keys[2].second, Qt::NoModifier);
  // Three keys plus one modifier press for each of the two modified clicks make 5; the plain Esc
  // adds none.
  EXPECT_EQ(w.Edit->Pressed.size(), 5u);  // Alt and Shift pressed around their keys only
}

TEST(StatusBarPF, TheHoveredBandIsHighlightedWithItsTextInWhite) {
  TBarWindow w;
  QStringList shift(13);
  shift[3] = QStringLiteral("ＷＷ");
  w.Bar->SetTextSF(shift);
  const QRect r = w.Bar->PanelRect(3);
  // y 24 lies in the middle row, the one that shows the Shift texts.
  QTest::mouseMove(w.Bar, QPoint(r.left() + 5, 24));
  QCoreApplication::processEvents();
  QImage img(w.Bar->size(), QImage::Format_ARGB32);
  w.Bar->render(&img);
  const QColor highlight = w.Bar->palette().color(QPalette::Highlight);
  EXPECT_EQ(img.pixelColor(r.left() + 2, 25), highlight);
  // The top row of the same panel keeps the window colour: just the hovered band changes, not the
  // whole panel.
  EXPECT_EQ(img.pixelColor(r.right() - 3, 8), w.Bar->palette().color(QPalette::Window));
  // Counts light pixels within the band instead of testing one, since where the strokes fall
  // depends on the font.
  int white = 0;
  for (int x = r.left(); x < r.right(); ++x)
    for (int y = 19; y < 32; ++y) white += img.pixelColor(x, y).lightness() > 200;
  EXPECT_GT(white, 5);

  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(w.Bar, &leave);
  w.Bar->render(&img);
  EXPECT_NE(img.pixelColor(r.left() + 2, 25), highlight);
}

TEST(StatusBarA, FillsItsColourFramesASinglePanelAndReportsPaint) {
  TStatusBarA bar;
  bar.resize(120, 26);
  bar.SetColor(QColor(200, 220, 240));
  bar.SetSimplePanel(true);
  int painted = 0;
  bar.OnPaint = [&](TStatusBarA&) { ++painted; };
  QImage img(bar.size(), QImage::Format_ARGB32);
  bar.render(&img);
  EXPECT_EQ(img.pixelColor(60, 10), QColor(200, 220, 240));
  // The frame is the bar's colour with 48 taken off each channel; 119 is the last column of 120.
  EXPECT_EQ(img.pixelColor(119, 10), QColor(200 - 48, 220 - 48, 240 - 48));  // the frame's right edge
  EXPECT_EQ(img.pixelColor(0, 10), QColor(200, 220, 240));                   // its left edge lies outside
  EXPECT_EQ(painted, 1);
}
