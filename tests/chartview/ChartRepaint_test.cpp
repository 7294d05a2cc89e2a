// A pointer move over a shown chart repaints only the pixels it changed: the
// region of differing pixels between two pictures, and a 250-bar chart with
// the value tip and the crosshair whose screen after each region-only paint
// is the screen a full repaint gives, and whose full paints with nothing
// between them give the same picture.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <string>
#include <vector>

#include "chartview/ChangedPixels.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartPointer.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"

namespace {

QImage Blank(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

TEST(ChangedRegionTest, CoversEveryChangedPixelAndLittleElse) {
  const QImage old = Blank(300, 100);
  EXPECT_TRUE(ChangedRegion(old, old).isEmpty()) << "the same picture";

  QImage dot = old;
  dot.setPixel(5, 7, qRgb(0, 0, 0));
  EXPECT_EQ(ChangedRegion(old, dot), QRegion(5, 7, 1, 1));

  // Two columns far apart over every row: two tall rectangles, not the
  // area between them.
  QImage columns = old;
  QPainter(&columns).fillRect(10, 0, 2, 100, Qt::black);
  QPainter(&columns).fillRect(200, 0, 3, 100, Qt::black);
  EXPECT_EQ(ChangedRegion(old, columns), QRegion(10, 0, 2, 100) + QRegion(200, 0, 3, 100));

  // Letters of a row close together make one span.
  QImage text = old;
  text.setPixel(20, 40, qRgb(0, 0, 0));
  text.setPixel(30, 44, qRgb(0, 0, 0));
  EXPECT_EQ(ChangedRegion(old, text), QRegion(20, 40, 11, 5));

  EXPECT_EQ(ChangedRegion(old, Blank(300, 99)), QRegion(0, 0, 300, 99)) << "another size: all of it";
  EXPECT_EQ(DeviceToLogical(QRegion(3, 3, 3, 3), 2.0), QRegion(1, 1, 2, 2));
  EXPECT_EQ(RegionArea(QRegion(10, 0, 2, 100) + QRegion(200, 0, 3, 100)), 500);
}

// The pointer stays where the test puts it.
class TFixedPointer : public TChartPointer {
 public:
  QPoint Pos() override { return At; }
  void SetPos(const QPoint& p) override { At = p; }
  QPoint At;
};

// The paint events of a widget and the area of their regions.
class TPaintLog : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) Area += RegionArea(static_cast<QPaintEvent*>(e)->region());
    return false;
  }
  qint64 Area = 0;
};

class ChartRepaintTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    StyleInis[chtDay].TxtCount = 0;
    SetChartPointer(&Pointer);
    QDir().mkpath(Home.Path() + "Dat/");
    std::vector<TPriceRec> daily;
    TDateTime d = EncodeDate(2024, 1, 4);
    for (int i = 0; i < 300; ++i) {
      TPriceRec r;
      r.Dt = d;
      r.Ed = Currency(1000 + (i * 37) % 200);
      r.St = r.Ed - Currency(3);
      r.Hi = r.Ed + Currency(5);
      r.Lo = r.Ed - Currency(7);
      r.Ch = r.Ed;
      r.Dk = Currency(100000 + (i * 53) % 9000);
      daily.push_back(r);
      d += DayOfWeek(d) == 6 ? 3 : 1;
    }
    WritePriceFile(GetKabukaFileName("1332", chtDay), daily, false);
    W = new TChartAWidget(&Window);
    Window.resize(1000, 700);
    Window.show();
    W->resize(1000, 700);
    TChartA& c = W->ChartA();
    c.ShowKabuka(QStringLiteral("1332"), true, false);
    TChtItems items;
    for (TChtItem i : {chiDeki, chiRSI1, chiMACD, chiAv1}) items.Include(i);
    c.SetChtIndexs(items);
    c.SetValueHLine(1);
    c.SetValueTips(1);
    c.SetComboVal(250);
    c.Resize();
    c.ShowKabuka(-1, -1, true);
    Settle();
  }
  void TearDown() override { SetChartPointer(nullptr); }
  void Settle() {
    QElapsedTimer waited;
    waited.start();
    do QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while ((W->ChartA().WndLocked || waited.elapsed() < 100) && waited.elapsed() < 20000);
  }
  void Move(QPoint p) {
    Pointer.At = W->mapToGlobal(p);
    QMouseEvent e(QEvent::MouseMove, p, Pointer.At, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(W, &e);
    Settle();
  }
  // What the screen shows of the chart.
  QImage Screen() {
    const QPoint at = W->mapTo(&Window, QPoint(0, 0));
    return Window.screen()->grabWindow(Window.winId(), at.x(), at.y(), W->width(), W->height()).toImage();
  }

  TScopedProgramFolder Home;
  TFixedPointer Pointer;
  QWidget Window;
  TChartAWidget* W = nullptr;
  QRegion Own;
};

TEST_F(ChartRepaintTest, APointerMoveRepaintsOnlyWhatChangedAndLooksAsAFullRepaint) {
  TChartA& c = W->ChartA();
  ASSERT_EQ(c.EIndex - c.SIndex + 1, 250);
  const QRect r = c.ChartRect();
  QRect main;
  c.GetMainRect(main);
  const int mid = main.top() + main.height() / 2;
  const struct {
    const char* What;
    QPoint At;
  } moves[] = {
      {"into the price pane", {r.left() + r.width() / 3, mid}},
      {"one bar on", {r.left() + r.width() / 3 + 5, mid}},
      {"a pixel down on the same bar", {r.left() + r.width() / 3 + 5, mid + 1}},
      {"far right", {r.right() - 10, main.top() + 20}},
      {"back left, lower", {r.left() + 12, main.bottom() - 5}},
      {"into a lower pane", {r.left() + r.width() / 2, r.bottom() - 20}},
      {"out of the chart", {r.right() + 20, mid}},
      {"back in", {r.left() + r.width() / 4, mid}},
  };
  // The chart's own pixels: the controls over it (a blinking caret) paint
  // by themselves.
  Own = QRegion(W->rect());
  for (const QWidget* child : W->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (child->isVisible()) Own -= child->geometry();
  const double whole = double(W->width()) * W->height();
  TPaintLog log;
  qint64 total = 0;
  for (const auto& m : moves) {
    SCOPED_TRACE(m.What);
    W->installEventFilter(&log);
    log.Area = 0;
    Move(m.At);
    W->removeEventFilter(&log);
    total += log.Area;
    EXPECT_LT(double(log.Area), 0.25 * whole) << "only the changed parts repaint";
    const QImage moved = Screen();
    W->update();  // the full repaint to compare with
    Settle();
    const QImage full = Screen();
    ASSERT_EQ(moved.size(), full.size());
    const QRegion differing =
        ChangedRegion(moved.convertToFormat(QImage::Format_RGB32), full.convertToFormat(QImage::Format_RGB32)) & Own;
    EXPECT_TRUE(differing.isEmpty()) << RegionArea(differing) << " pixels differ around ("
                                     << differing.boundingRect().x() << ", " << differing.boundingRect().y() << ") "
                                     << differing.boundingRect().width() << " x " << differing.boundingRect().height();
  }
  EXPECT_GT(total, 0) << "the moves did repaint";
}

// Describes where two pictures differ, for a failure message.
std::string Differing(const QImage& a, const QImage& b) {
  const QRegion d = ChangedRegion(a, b);
  const QRect r = d.boundingRect();
  return std::to_string(RegionArea(d)) + " pixels differ in (" + std::to_string(r.x()) + ", " + std::to_string(r.y()) +
         ") " + std::to_string(r.width()) + " x " + std::to_string(r.height());
}

// A paint leaves nothing behind that the next paint draws by: with no input
// between them, two full paints give the same picture, from the first paint
// after the layout on, and after each pointer move.
TEST_F(ChartRepaintTest, FullPaintsWithNoInputBetweenThemAreEqual) {
  TChartA& c = W->ChartA();
  const QRect r = c.ChartRect();
  QRect main;
  c.GetMainRect(main);
  const int mid = main.top() + main.height() / 2;
  const auto fullPaint = [&] {
    W->repaint();
    return W->Buffer().copy();
  };
  const auto expectSame = [](const QImage& a, const QImage& b, const char* what) {
    EXPECT_TRUE(ChangedRegion(a, b).isEmpty()) << what << ": " << Differing(a, b);
  };
  // The set-up laid the chart out anew with its lower panes.
  const QImage laidOut = fullPaint();
  expectSame(laidOut, fullPaint(), "the paints after the layout");
  for (const QPoint at :
       {QPoint(r.left() + 2, mid), QPoint(r.left() + r.width() / 3, mid), QPoint(r.right() - 10, main.top() + 20)}) {
    SCOPED_TRACE(at.x());
    Move(at);
    const QImage first = fullPaint();
    expectSame(first, fullPaint(), "the paints after a move");
  }
  // The legend gutter as a paint leaves it whose lower-pane labels were
  // wider than they are now (a range scrolled out of view since).
  const QImage shown = fullPaint();
  const int gutter = c.LegendX;
  c.LegendX = gutter + 40;
  expectSame(shown, fullPaint(), "a paint after a wider gutter");
  EXPECT_EQ(c.LegendX, gutter);
}

}  // namespace
