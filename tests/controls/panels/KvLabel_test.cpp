/*
 * Tests label controls mainly by drawing them into an image and reading pixels, which shows text,
 * shadow and frame without comparing whole pictures. The tests on shapes and menus also need the
 * event loop: a label hides when painted, a shape is freed later, and a menu closes after the
 * pointer has gone. They therefore wait for a condition instead of checking at once. The pointer
 * position comes from a replaceable source, so no real mouse takes part.
 */
#include "controls/panels/KvLabel.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QScreen>

#include "InputKit.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvStaticTextN.h"
#include "widgetbase/Windows.h"

using namespace inputkit;

namespace {
// Leaves out DrawWindowBackground, so the dark gray fill stays visible wherever the widget paints
// nothing. The frame test relies on this to tell bare pixels from drawn ones.
QImage Render(QWidget* w) {
  QImage img(w->size(), QImage::Format_RGB32);
  img.fill(QColor(0x40, 0x40, 0x40));
  w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
  return img;
}

// Counts exact matches only; smoothed edge pixels with a mixed colour are left out.
int CountColor(const QImage& img, const QColor& c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == c) ++n;
  return n;
}

// Whether a column holds a dark pixel (black text, smoothed or not).
bool ColumnHasInk(const QImage& img, int x) {
  for (int y = 0; y < img.height(); ++y)
    if (img.pixelColor(x, y).lightness() < 128) return true;
  return false;
}
}  // namespace

// With both offsets above zero the shadow becomes an outline: offset 1, 1 gives the 3 x 3
// positions from (-1, -1) to (1, 1), nine copies. With 2, 0 it is a single copy at just that
// offset.
TEST(LabelShadows, OutlineAndSingleCopies) {
  std::array<TLabelShadow, 4> shadows{};
  shadows[0] = {QColor(Qt::red), 1, 1};
  QList<TLabelTextCopy> copies = LabelShadowCopies(shadows);
  ASSERT_EQ(copies.size(), 9);
  EXPECT_EQ(copies.first().Offset, QPoint(-1, -1));
  EXPECT_EQ(copies.last().Offset, QPoint(1, 1));
  for (const TLabelTextCopy& c : copies) EXPECT_EQ(c.Color, QColor(Qt::red));

  shadows[0] = {QColor(Qt::red), -1, 1};  // a negative offset draws no copy
  shadows[2] = {QColor(Qt::blue), 2, 0};
  copies = LabelShadowCopies(shadows);
  // The one copy comes from slot 2; the negative slot and the unset ones add nothing.
  ASSERT_EQ(copies.size(), 1);
  EXPECT_EQ(copies[0].Offset, QPoint(2, 0));
  EXPECT_EQ(copies[0].Color, QColor(Qt::blue));
}

TEST(KvLabelA, ShadowOutlineSurroundsTheText) {
  TKvLabelA label;
  label.resize(80, 24);
  label.setText(QStringLiteral("株価"));
  QFont f = label.font();
  f.setPixelSize(16);
  label.setFont(f);
  label.SetBorderStyle(sbsNone);
  QPalette pal = label.palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 0));
  label.setPalette(pal);
  // Taken before a shadow is set, to show that the red counted later comes from the shadow alone.
  const QImage plain = Render(&label);
  label.SetShadowAColor(QColor(255, 0, 0));
  label.SetShadowAX(1);
  label.SetShadowAY(1);
  const QImage shadowed = Render(&label);
  EXPECT_EQ(CountColor(plain, QColor(255, 0, 0)), 0);
  EXPECT_GT(CountColor(shadowed, QColor(255, 0, 0)), 0);
  // The text is drawn last, over its shadow.
  EXPECT_GT(CountColor(shadowed, QColor(0, 0, 0)), 0);
}

TEST(KvLabelA, FrameColoursByBorderStyle) {
  // topLeft is expected on the top and left edges, bottomRight on the other two, and inner on the
  // second pixel row, where only "raised in black" draws a line of its own. On a label of 40 x 20
  // the far edges are x = 39 and y = 19.
  struct Row {
    const char* name;
    TStaticBorderStyle style;
    QColor topLeft, bottomRight, inner;
  };
  const QColor bg(0x40, 0x40, 0x40), black(0, 0, 0), gray(0x80, 0x80, 0x80), white(255, 255, 255);
  const Row rows[] = {
      {"single", sbsSingle, black, black, bg}, {"sunken", sbsSunken, gray, white, bg},
      {"raised", sbsFrame3D, white, gray, bg}, {"raised in black", sbsFrame3Ds, black, black, white},
      {"no frame", sbsNone, bg, bg, bg},       {"shape", sbsShape, bg, bg, bg},
  };
  for (const Row& r : rows) {
    TKvLabelA label;
    label.resize(40, 20);
    label.SetBorderStyle(r.style);
    const QImage img = Render(&label);
    EXPECT_EQ(img.pixelColor(10, 0), r.topLeft) << r.name;
    EXPECT_EQ(img.pixelColor(0, 10), r.topLeft) << r.name;
    EXPECT_EQ(img.pixelColor(39, 10), r.bottomRight) << r.name;
    EXPECT_EQ(img.pixelColor(10, 19), r.bottomRight) << r.name;
    EXPECT_EQ(img.pixelColor(10, 1), r.inner) << r.name;
  }
}

TEST(KvLabelA, HideStyleHidesAtFirstPaintAndShapeFollows) {
  QWidget parent;
  parent.resize(200, 100);
  auto* hidden = new TKvLabelA(&parent);
  hidden->SetBorderStyle(sbsHide);
  auto* shaped = new TKvLabelA(&parent);
  shaped->setGeometry(10, 10, 60, 20);
  shaped->SetBorderStyle(sbsShape);
  shaped->Shape()->SetShape(stRoundRect);
  auto* plain = new TKvLabelA(&parent);
  ShowActive(&parent);
  // The label hides only when it is painted, so events have to run first.
  WaitFor([&] { return hidden->isHidden(); });
  EXPECT_TRUE(hidden->isHidden());

  // The shape stays behind a shaped label with its bounds; others lose it.
  ASSERT_TRUE(shaped->Shape());
  EXPECT_TRUE(shaped->Shape()->isVisible());
  EXPECT_EQ(shaped->Shape()->geometry(), shaped->geometry());
  EXPECT_TRUE(shaped->Transparent());
  EXPECT_FALSE(plain->Shape());
  // The shape is a widget of its own, so it has to be carried along when the label moves or hides.
  shaped->move(30, 40);
  EXPECT_EQ(shaped->Shape()->geometry().topLeft(), QPoint(30, 40));
  shaped->hide();
  EXPECT_FALSE(shaped->Shape()->isVisible());
}

// A plain label loses its shape at the first show, which reaches it while the
// parent walks its children: the shape goes by the event loop, not meanwhile.
TEST(KvLabelA, FirstShowFreesThePlainShapeOutsideTheParentsPass) {
  QWidget parent;
  auto* plain = new TKvLabelA(&parent);
  // A second child, so that the parent's walk goes on after the first label has dropped its shape.
  new TKvLabelA(&parent);
  // A QPointer becomes null when its object is destroyed, which tells a freed shape from one the
  // label has merely let go.
  const QPointer<TLabelShape> shape = plain->Shape();
  ASSERT_TRUE(shape);
  EXPECT_EQ(FreedDuring(parent, [&] { parent.show(); }), 0);
  // The label gives up its pointer during the show, while the object itself may live on, hidden,
  // until the event loop deletes it.
  EXPECT_FALSE(plain->Shape());
  EXPECT_TRUE(shape.isNull() || !shape->isVisible());
  EXPECT_TRUE(WaitFor([&] { return shape.isNull(); }));
}

TEST(KvLabelA, CaptionsRoundTripTwoLines) {
  TKvLabelA label;
  // The empty third line is dropped: the text joins two lines with a carriage return and line
  // feed, and reading them back gives two entries.
  label.SetCaptions({QStringLiteral("一行目"), QStringLiteral("二行目"), QString()});
  EXPECT_EQ(label.text(), QStringLiteral("一行目\r\n二行目"));
  EXPECT_EQ(label.Captions(), QStringList({QStringLiteral("一行目"), QStringLiteral("二行目")}));
  label.ClearCaption();
  EXPECT_TRUE(label.Captions().isEmpty());
}

TEST(KvLabelB, MenuOpensOnHoverAndClosesWhenThePointerLeaves) {
  QWidget window;
  window.resize(120, 40);
  auto* label = new TKvLabelB(&window);
  label->setGeometry(0, 0, 80, 20);
  label->setText(QStringLiteral("ファイル"));
  QMenu menu;
  menu.addAction(QStringLiteral("とても長い名前のメニュー項目"));
  menu.addAction(QStringLiteral("終了"));
  label->SetPopupMenu(&menu);
  ShowActive(&window);
  const QRect work = window.screen()->availableGeometry();
  // At the right edge of the work area.
  window.move(work.right() - 100, 100);
  Pump();

  QPoint pointer = label->mapToGlobal(QPoint(5, 5));
  // The source reads the local variable by reference, so assigning to pointer is enough to move
  // the pointer.
  SetPointerSource([&] { return pointer; });
  PointerEnters(label);
  ASSERT_TRUE(menu.isVisible());
  EXPECT_TRUE(label->MenuOpen());
  EXPECT_EQ(label->BorderStyle(), sbsShape);
  // The menu overlaps the label's bottom edge by 2 pixels.
  EXPECT_EQ(menu.pos().y(), label->mapToGlobal(QPoint(0, label->height() - 2)).y());
  // Leaves time for the menu to close wrongly while the pointer stays over the label.
  Wait(250);
  EXPECT_TRUE(menu.isVisible()) << "the pointer is still over the label";
  // The open menu is measured while it shows.
  ASSERT_TRUE(WaitFor([&] { return label->MenuRect().width() > 0; }));
  QRect items;
  MenuItemsRect(&menu, items);
  EXPECT_EQ(label->MenuRect(), items);

  // The lower left corner of the work area, away from both the label at the right edge and its
  // menu.
  pointer = QPoint(work.left() + 1, work.bottom() - 1);
  EXPECT_TRUE(WaitFor([&] { return !menu.isVisible(); }));
  EXPECT_FALSE(label->MenuOpen());
  EXPECT_EQ(label->BorderStyle(), sbsNone);

  // From the second opening the menu keeps inside the work area's right edge.
  pointer = label->mapToGlobal(QPoint(5, 5));
  // Opens the menu from code, with no enter event. The items' width measured during the first
  // opening is now known and places the menu: its left edge is the work area's right end less that
  // width and 8.
  label->DropMenu();
  ASSERT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.pos().x(), work.left() + work.width() - items.width() - 8);
  menu.hide();
  // The source refers to a local variable and must not outlast the test.
  SetPointerSource({});
}

TEST(KvStaticTextN, NumberBetweenPreAndPost) {
  TKvStaticTextN text;
  EXPECT_EQ(text.size(), QSize(70, 16));
  // With no value set, only the closing part is in text(). The opening "[" never appears there, so
  // it has to be looked for in the pixels.
  EXPECT_EQ(text.text(), QStringLiteral(" ]"));
  text.SetValue(1234567);
  EXPECT_EQ(text.text(), QStringLiteral("1,234,567 ]"));
  // The default width of 70 is doubled to open a gap between the bracket and the number.
  text.resize(140, 16);
  QPalette pal = text.palette();
  pal.setColor(QPalette::WindowText, QColor(0, 0, 0));
  pal.setColor(QPalette::Window, QColor(255, 255, 255));
  text.setPalette(pal);
  // The white background has to cover Render's gray fill, whose lightness of 64 would count as ink
  // and make column 30 look filled.
  text.setAutoFillBackground(true);
  const QImage img = Render(&text);
  // "[" at the left edge, the number right-aligned, blank between.
  bool leftInk = false, rightInk = false;
  for (int x = 0; x < 6; ++x) leftInk = leftInk || ColumnHasInk(img, x);
  for (int x = 130; x < 140; ++x) rightInk = rightInk || ColumnHasInk(img, x);
  EXPECT_TRUE(leftInk);
  EXPECT_TRUE(rightInk);
  EXPECT_FALSE(ColumnHasInk(img, 30));
}
