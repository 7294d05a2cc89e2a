/*
 * Checks the shared bitmaps and a set of window and drawing helpers: placing forms, running them
 * modally, trimming their system menu, widening them, and painting lines and translucent polygons.
 * Placement is compared with positions worked out from the active window or the screen. The modal
 * tests use dialogs that count their live instances, so a form that is not released shows up. The
 * drawing tests paint into small images and read the pixels back.
 */
#include "widgetbase/KelvoLib.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "components/ErrorReport.h"
#include "platform/Exception.h"

namespace {

TEST(KelvoLibF, CreationDrawsSharedBitmapsAndSetsGlobal) {
  // Set to true first, so that the check below proves that creating the object clears it.
  AppTerminating = true;
  {
    // The inner block ends this object's life before the last check, which expects the global
    // pointer to be null again.
    TKelvoLibF dm;
    EXPECT_EQ(KelvoLibF, &dm);
    EXPECT_FALSE(AppTerminating);
    struct {
      const QPixmap& Bmp;
      QSize Size;
    } const cases[] = {{dm.KvNext0, {10, 10}},  {dm.KvNext1, {10, 10}},  {dm.KvPrior0, {16, 16}},
                       {dm.KvPrior1, {16, 16}}, {dm.KvUp0, {7, 7}},      {dm.KvDown0, {7, 7}},
                       {dm.KvArrDn, {7, 4}},    {dm.KvCheck0, {13, 13}}, {dm.KvCheck1, {13, 13}}};
    for (const auto& c : cases) {
      ASSERT_EQ(c.Bmp.size(), c.Size);
      const QImage img = c.Bmp.toImage();
      // Something is drawn.
      bool ink = false;
      for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) ink = ink || qAlpha(img.pixel(x, y)) != 0;
      EXPECT_TRUE(ink);
    }
    // The arrows are transparent around the drawing (the bottom-left pixel).
    for (const QPixmap* p : {&dm.KvNext0, &dm.KvPrior1, &dm.KvUp0, &dm.KvDown0, &dm.KvArrDn})
      EXPECT_EQ(qAlpha(p->toImage().pixel(0, p->height() - 1)), 0);
    EXPECT_EQ(qAlpha(dm.KvNext0.toImage().pixel(0, 9)), 0);
    EXPECT_NE(dm.KvCheck0.toImage(), dm.KvCheck1.toImage());
    EXPECT_NE(dm.KvNext0.toImage(), dm.KvNext1.toImage());
  }
  EXPECT_EQ(KelvoLibF, nullptr);
}

TEST(KelvoLibF, LoadTransparentBitmapGivesACopyOrRaises) {
  EXPECT_EQ(LoadTransparentBitmap("kv_up0").size(), QSize(7, 7));
  // An unknown name has to raise, so that a misspelt one does not pass as an empty pixmap.
  EXPECT_THROW(LoadTransparentBitmap("KV_NONE"), Exception);
}

TEST(PlaceForm, OverActiveForm) {
  QWidget active;
  active.setGeometry(100, 50, 800, 600);
  // Zero offsets centre the form across and put it a third down: x = 100 + (800 - 400) / 2 = 300
  // and y = 50 + (600 - 300) / 3 = 150. Other offsets count from the active form's corner, so 30,
  // 40 gives 130, 90. Each axis is decided by itself: with 0, -10 x stays centred, while y = 50 -
  // 10 = 40 lies above the top and becomes 50 + 20 = 70.
  struct {
    int Dx, Dy;
    QSize Size;
    QPoint Pos;
  } const cases[] = {
      {0, 0, {400, 300}, {300, 150}},   // centred, a third down
      {30, 40, {400, 300}, {130, 90}},  // explicit offsets
      {0, 0, {400, 900}, {300, 70}},    // taller than the active form: 20 below its top
      {0, -10, {400, 300}, {300, 70}},  // an offset above the top too
      {0, 0, {801, 300}, {100, 150}},   // (800 - 801) div 2 truncates to 0
  };
  for (const auto& c : cases) {
    QWidget form;
    form.resize(c.Size);
    PlaceFormOver(&form, &active, c.Dx, c.Dy);
    EXPECT_EQ(form.pos(), c.Pos) << c.Dx << "," << c.Dy << " " << c.Size.height();
  }
}

TEST(PlaceForm, WithoutActiveFormUsesScreen) {
  // The same rule applies to the screen. geometry() is the whole screen, including any part that a
  // task bar reserves.
  const QRect s = QGuiApplication::primaryScreen()->geometry();
  QWidget form;
  form.resize(400, 300);
  PlaceFormOver(&form, nullptr, 0, 0);
  EXPECT_EQ(form.pos(), QPoint(s.left() + (s.width() - 400) / 2, s.top() + (s.height() - 300) / 3));
}

class TProbeDialog : public QDialog {
 public:
  // Static, because ShowModalForm creates the dialog and has released it on return, so the test
  // has no object left to ask.
  static inline int Alive = 0;
  static inline QPoint ShownAt;
  explicit TProbeDialog(int result) {
    ++Alive;
    resize(400, 300);
    // The timer fires once the dialog's event loop runs, so pos() is read after the form was
    // placed. done() then ends that loop, which would otherwise wait for a user.
    QTimer::singleShot(0, this, [this, result] {
      ShownAt = pos();
      done(result);
    });
  }
  ~TProbeDialog() override { --Alive; }
};

TEST(ShowModalForm, PlacesShowsAndReleases) {
  QWidget active;
  active.setGeometry(100, 50, 800, 600);
  active.show();
  active.activateWindow();
  // The form is placed over the active window, so the window is made active explicitly, and the
  // assertion stops the test if that did not take.
  QApplication::setActiveWindow(&active);
  ASSERT_EQ(QApplication::activeWindow(), &active);

  TProbeDialog* ref = nullptr;
  // The 7 goes through the dialog's constructor to done() and must come back as the modal result.
  EXPECT_EQ(ShowModalForm(ref, 7), 7);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(TProbeDialog::Alive, 0);
  // The window system may add a frame: the rule works on frame rectangles.
  const QRect a = active.frameGeometry();
  EXPECT_EQ(TProbeDialog::ShownAt, QPoint(a.left() + (a.width() - 400) / 2, a.top() + (a.height() - 300) / 3));
}

class TFailingDialog : public QDialog {
 public:
  static inline int Alive = 0;
  TFailingDialog() { ++Alive; }
  ~TFailingDialog() override { --Alive; }
  // Raises after construction but before the dialog can run, so the form, the reference and the
  // override cursor all have to be cleaned up while the exception passes.
  void showEvent(QShowEvent*) override { throw Exception("fail"); }
};

TEST(ShowModalForm, ReleasesWhenShowingFails) {
  TFailingDialog* ref = nullptr;
  EXPECT_THROW(ShowModalForm(ref), Exception);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(TFailingDialog::Alive, 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

class TSizedForm : public QWidget {
 public:
  // The size is set in the constructor so that it is known when the form is placed; the expected
  // position subtracts these 400 and 300.
  TSizedForm() { resize(400, 300); }
};

TEST(CreateFormPlaced, PlacesAndSetsVisibility) {
  QWidget active;
  active.setGeometry(100, 50, 800, 600);
  active.show();
  QApplication::setActiveWindow(&active);
  for (bool visible : {true, false}) {
    TSizedForm* ref = nullptr;
    CreateFormPlaced(ref, visible);
    ASSERT_NE(ref, nullptr);
    const QRect a = active.frameGeometry();
    EXPECT_EQ(ref->pos(), QPoint(a.left() + (a.width() - 400) / 2, a.top() + (a.height() - 300) / 3));
    EXPECT_EQ(ref->isVisible(), visible);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Unlike ShowModalForm, CreateFormPlaced leaves the form alive and in ref, so the caller has
    // to delete it.
    delete ref;
  }
}

TEST(TrimSystemMenu, ItemsLeftByMode) {
  using enum TSysMenuItem;
  // The mode text decides which menu items stay. A text that is not known, such as "other", keeps
  // all seven.
  struct {
    const char* Mode;
    QList<TSysMenuItem> Left;
  } const cases[] = {
      {"最小化", {Restore, Move, Size, Maximize}},
      {"移動&終了", {Move, Close}},
      {"移動", {Move}},
      {"閉じる", {Close}},
      {"全不可", {}},
      {"other", {Restore, Move, Size, Minimize, Maximize, Separator, Close}},
  };
  for (const auto& c : cases) {
    QDialog form;
    const QString mode = QString::fromUtf8(c.Mode);
    // Compared as vectors: Qt's own comparison of two empty lists trips the sanitizer.
    const QList<TSysMenuItem> left = TrimSystemMenu(&form, mode);
    EXPECT_EQ(std::vector(left.begin(), left.end()), std::vector(c.Left.begin(), c.Left.end())) << c.Mode;
    const Qt::WindowFlags f = form.windowFlags();
    EXPECT_TRUE(f & Qt::WindowSystemMenuHint);
    // The buttons do not simply follow the returned list: "other" keeps Minimize and Maximize in
    // the list, yet the form has neither button.
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint) << c.Mode;
    EXPECT_EQ(bool(f & Qt::WindowCloseButtonHint), c.Left.contains(Close)) << c.Mode;
    EXPECT_EQ(bool(f & Qt::WindowMaximizeButtonHint), mode == u"最小化") << c.Mode;
  }
}

TEST(AdjustFormWidth, WidensByScrollBarExcess) {
  EXPECT_GE(ScrollBarExtraW(), 0);
  QWidget form;
  form.resize(300, 200);
  AdjustFormWidth(&form);
  // The excess is asked for rather than written as a number, since scroll bar widths depend on the
  // style; with an excess of 0 the form stays at 300.
  EXPECT_EQ(form.width(), 300 + ScrollBarExtraW());
}

TEST(FillPolygonAlpha, BlendsOnlyThePolygon) {
  QImage img(40, 30, QImage::Format_RGB32);
  img.fill(qRgb(0, 0, 0));
  {
    QPainter p(&img);
    // A square of 5..15 inside R = (10, 10, 20 x 15).
    FillPolygonAlpha(&p, QPolygon({QPoint(5, 2), QPoint(15, 2), QPoint(15, 12), QPoint(5, 12)}), QRect(10, 10, 20, 15),
                     128, QColor(255, 255, 255));
    FillPolygonAlpha(&p, QPolygon({QPoint(0, 0), QPoint(30, 0), QPoint(30, 30)}), QRect(0, 0, 0, 10), 255, Qt::red);
  }
  // The polygon's points count from the corner of R, so the square lands at x 15 to 25 and y 12 to
  // 22, with (20, 17) at its centre. The pixels (27, 17), (13, 17) and (20, 24) lie inside R but
  // outside the square.
  const QRgb inside = img.pixel(20, 17);
  // White at alpha 128 over black gives 255 * 128 / 255 = 128; the 2 allows for rounding.
  EXPECT_NEAR(qRed(inside), 128, 2);
  EXPECT_EQ(img.pixel(15, 12), inside);  // the outline blends once, like the fill
  EXPECT_EQ(img.pixel(27, 17), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(13, 17), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(20, 24), qRgb(0, 0, 0));
  EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));  // empty R: nothing drawn

  QImage clip(10, 10, QImage::Format_RGB32);
  clip.fill(qRgb(0, 0, 0));
  {
    QPainter p(&clip);
    // A polygon larger than R stays inside R.
    FillPolygonAlpha(&p, QPolygon({QPoint(-20, -20), QPoint(40, -20), QPoint(40, 40), QPoint(-20, 40)}),
                     QRect(2, 2, 3, 3), 255, QColor(0, 0, 255));
  }
  // R covers 2 to 4 on both axes, so (5, 5) and (1, 1) are the nearest pixels diagonally outside
  // it.
  EXPECT_EQ(clip.pixel(3, 3), qRgb(0, 0, 255));
  EXPECT_EQ(clip.pixel(5, 5), qRgb(0, 0, 0));
  EXPECT_EQ(clip.pixel(1, 1), qRgb(0, 0, 0));
}

TEST(CanvasLine, EndPointNotDrawn) {
  // Count is the longer of the two distances, because the start is drawn and the end is not: 1 to
  // 8 gives 7 pixels, on the diagonal too.
  struct {
    int X1, Y1, X2, Y2;
    int Count;
  } const cases[] = {{1, 1, 8, 1, 7}, {1, 1, 1, 8, 7}, {8, 8, 1, 8, 7},
                     {1, 1, 8, 8, 7}, {2, 2, 2, 2, 0}, {2, 2, 3, 2, 1}};
  for (const auto& c : cases) {
    QImage img(12, 12, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
      QPainter p(&img);
      p.setPen(Qt::black);
      CanvasLine(&p, c.X1, c.Y1, c.X2, c.Y2);
    }
    int count = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x) count += img.pixel(x, y) == qRgb(0, 0, 0);
    EXPECT_EQ(count, c.Count) << c.X1 << "," << c.Y1 << "->" << c.X2 << "," << c.Y2;
    // A line of no length leaves even its start undrawn, so the end points are checked only for
    // the others.
    if (c.Count > 0) {
      EXPECT_EQ(img.pixel(c.X1, c.Y1), qRgb(0, 0, 0));
      EXPECT_EQ(img.pixel(c.X2, c.Y2), qRgb(255, 255, 255));
    }
  }
}

}  // namespace
