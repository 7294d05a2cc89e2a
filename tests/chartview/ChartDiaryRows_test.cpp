// The diary rows of a shown chart, offscreen: the memos follow the cursor
// bar, an edited memo is stored and the other views are told, a failed
// store is shown and keeps the memo modified, entering a row moves the
// cursor, Ctrl+F and the double click; the left columns painted into an
// image show the trade marks where they belong.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartview/DiaryColumns.h"
#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/numbers/Dates.h"
#include "controls/edits/KvMemo.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/Markers.h"
#include "platform/ClientDataSet.h"

namespace {

// Drives the memo rows by calling the widget's handlers directly, over a price file written for
// the test. Load writes ten bars and reads them into the chart, FillTxtBase puts the bars around
// the cursor into the memos, and SaveAllTxt stores the edited ones, which StoredTxt then checks in
// the file. Two recorders catch what would leave the widget: this subclass collects warnings, and
// the tools link notes saved bars and the diary window's state. The last test skips the widget's
// paint and draws the left columns straight into an image.
class TWarnWidget : public TChartAWidget {
 public:
  using TChartAWidget::TChartAWidget;
  void WarnMessage(const QString& msg) override { Warnings << msg; }
  QStringList Warnings;
};

// Plays the diary window: showing and closing only flip Open, which DiaryWindowOpen hands back, so
// one double click can be seen to open it and the next to close it.
struct TDiaryLink : TChartToolsLink {
  void DiaryTextSaved(TChartA&, int ABar) override { Saved.push_back(ABar); }
  bool DiaryWindowOpen() override { return Open; }
  void CloseDiaryWindow() override { Open = false; }
  void ShowDiaryWindow(TChartA&) override { Open = true; }
  std::vector<int> Saved;
  bool Open = false;
};

class ChartDiaryRowsTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  void SetUp() override {
    InitParamSetDefaults();
    QDir().mkpath(Home.Path() + "Dat");
    StyleInis[chtDay].TxtCount = 3;
    StyleInis[chtFun].TxtCount = 3;
    SetChartToolsLink(&Link);
    W = new TWarnWidget(&Window);
    Window.resize(800, 600);
    W->resize(800, 600);
  }
  // Link dies with the fixture, so the global pointer to it is taken back first.
  void TearDown() override { SetChartToolsLink(nullptr); }
  // Ten bars with memos "m0".."m9", all displayed.
  void Load(TChartStyle AStyle) {
    std::vector<TPriceRec> recs;
    for (int i = 0; i < 10; ++i) {
      TPriceRec r;
      // Minute bars start at 9:00 and stand one minute apart, so bar 3 is (540 + 3) / 1440 of a
      // day, 9:03. Day bars take consecutive calendar days, weekends included.
      r.Dt = AStyle == chtFun ? EncodeDate(2025, 6, 23) + (9 * 60 + i) / 1440.0 : EncodeDate(2025, 1, 6) + i;
      r.St = r.Hi = r.Lo = r.Ed = Currency(100 + i);
      r.Txt = QStringLiteral("m%1").arg(i);
      recs.push_back(r);
    }
    WritePriceFile(GetKabukaFileName("1301", AStyle), recs, AStyle == chtFun);
    TChartA& c = W->ChartA();
    if (AStyle == chtFun) {
      c.SetStyle(chtFun);
      c.SetFunMinutes(1);
    }
    c.Code = QStringLiteral("1301");
    // A failed assertion here leaves only Load; the calling test runs on.
    ASSERT_TRUE(c.CdsToMem(false, false));
    c.SIndex = 0;
    c.EIndex = c.LastIdx = c.FCdsHigh;
    W->TxtBaseResize();
  }
  // Reads the file into a dataset of its own, so it shows what was stored and not what the chart
  // holds in memory. ARow counts from 0.
  QString StoredTxt(TChartStyle AStyle, int ARow) {
    TClientDataSet cds;
    cds.LoadFromFile(GetKabukaFileName("1301", AStyle));
    cds.First();
    for (int i = 0; i < ARow; ++i) cds.Next();
    return cds.FieldByName("Txt")->AsString();
  }
  TKvMemo* Memo(int i) { return W->FTxtMemos[size_t(i)]; }

  TScopedProgramFolder Home;
  TDiaryLink Link;
  QWidget Window;
  TWarnWidget* W = nullptr;
};

TEST_F(ChartDiaryRowsTest, RowsFollowTheCursorAndAnEditedMemoIsStored) {
  Load(chtDay);
  TChartA& c = W->ChartA();
  // Row 1 shows the cursor's bar 5, so row r shows bar 5 - 1 + r: bars 4, 5 and 6.
  c.CursorIdx = 5;
  c.TxtRow = 1;
  W->FillTxtBase(false);
  EXPECT_EQ(c.TxtBar, 5);
  EXPECT_EQ(Memo(0)->Value(), "m4");
  EXPECT_EQ(Memo(1)->Value(), "m5");
  EXPECT_EQ(Memo(2)->Value(), "m6");

  Memo(2)->SetValue(QStringLiteral("決算発表"));
  Memo(2)->SetModified(true);
  EXPECT_TRUE(W->SaveAllTxt());
  EXPECT_EQ(StoredTxt(chtDay, 6), QStringLiteral("決算発表"));
  EXPECT_EQ(c.Datas[6].Txt, QStringLiteral("決算発表"));
  EXPECT_FALSE(Memo(2)->Modified());
  EXPECT_EQ(Link.Saved, std::vector<int>{6}) << "the other views are told once";
  EXPECT_TRUE(W->Warnings.isEmpty());

  // Entering the third row puts the cursor on its bar.
  W->TxtMemoEnter(Memo(2));
  EXPECT_EQ(c.TxtRow, 2);
  EXPECT_EQ(c.CursorIdx, 6);
}

TEST_F(ChartDiaryRowsTest, FailedStoreIsShownAndTheMemoStaysModified) {
  Load(chtFun);
  TChartA& c = W->ChartA();
  c.CursorIdx = 3;
  c.TxtRow = 0;
  W->FillTxtBase(false);
  ASSERT_EQ(Memo(0)->Value(), "m3");
  // While the lock file exists the store is refused, so the file keeps "m3" and the memo its
  // modified flag, which the later retry needs.
  ASSERT_TRUE(CreateLockFile(true, QStringLiteral("1301"), chtFun));  // the live feed writes
  Memo(0)->SetValue(QStringLiteral("寄り付き"));
  Memo(0)->SetModified(true);
  EXPECT_FALSE(W->SaveAllTxt());
  ASSERT_EQ(W->Warnings.size(), 1);
  EXPECT_TRUE(W->Warnings[0].startsWith(QStringLiteral("メモを保存できませんでした。")));
  EXPECT_TRUE(Memo(0)->Modified());
  EXPECT_EQ(StoredTxt(chtFun, 3), "m3");
  CreateLockFile(false, QStringLiteral("1301"), chtFun);
  W->SaveAllTxt();  // the next save tries again
  EXPECT_FALSE(Memo(0)->Modified());
  EXPECT_EQ(W->Warnings.size(), 1);
  EXPECT_EQ(StoredTxt(chtFun, 3), QStringLiteral("寄り付き"));
}

TEST_F(ChartDiaryRowsTest, CtrlFAndTheDoubleClick) {
  int key = Qt::Key_F;
  W->TxtMemoKeyDown(Memo(0), key, Qt::ControlModifier);
  EXPECT_EQ(key, 0) << "consumed";
  key = Qt::Key_F;
  W->TxtMemoKeyDown(Memo(0), key, Qt::NoModifier);
  EXPECT_EQ(key, int(Qt::Key_F));
  // Ctrl+F also arrives as a character, control code 6 as F is the sixth letter, so the key press
  // handler has to swallow it separately.
  QChar ch(6);
  W->TxtMemoKeyPress(Memo(0), ch);
  EXPECT_TRUE(ch.isNull());
  ch = QLatin1Char('a');
  W->TxtMemoKeyPress(Memo(0), ch);
  EXPECT_EQ(ch, QLatin1Char('a'));

  const auto click = [&](QEvent::Type t) {
    QMouseEvent e(t, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    W->TxtMemoMouseDown(Memo(0), e);
  };
  click(QEvent::MouseButtonPress);
  EXPECT_FALSE(Link.Open) << "a single press does nothing";
  click(QEvent::MouseButtonDblClick);
  EXPECT_TRUE(Link.Open);
  click(QEvent::MouseButtonDblClick);
  EXPECT_FALSE(Link.Open);
}

// Pixels of a rectangle mostly of one hue.
int Count(const QImage& img, const QRect& r, bool (*is)(QColor)) {
  // QRect's right and bottom are inclusive, so a 60 by 12 rectangle counts 720 pixels.
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (is(img.pixelColor(x, y))) ++n;
  return n;
}
// In these four tests a channel must lie above 150 or below 100, so blended edge pixels in between
// count for no hue, white matches none, and no pixel matches two: fuchsia fails here by its red.
bool Blue(QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; }
bool Fuchsia(QColor c) { return c.red() > 150 && c.blue() > 150 && c.green() < 100; }
bool Aqua(QColor c) { return c.green() > 150 && c.blue() > 150 && c.red() < 100; }
bool Red(QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; }

TEST_F(ChartDiaryRowsTest, ColumnsShowTheSaleOverTheTransferOutAndTheTransferIn) {
  Load(chtDay);
  TChartA& c = W->ChartA();
  c.IniMode = 29;
  c.SetChtIndexs(TChtItems{chiTrMk});
  c.Trades.push_back(TTrade{});
  c.CursorIdx = 4;
  // Row 0 shows the cursor's bar 4, the one given the trades below; row 1 shows bar 5.
  c.TxtRow = 0;
  c.FillTxtRows(2);
  TData& b = c.Datas[4];  // a transfer in, a sale and a transfer out
  b.S().InQty = 100;
  b.S().InPrice = Currency(500);
  b.S().SellQty = 100;
  b.S().SellPrice = Currency(520);
  b.S().OutQty = 100;
  b.S().OutPrice = Currency(510);

  QImage img(240, 64, QImage::Format_RGB32);
  img.fill(Qt::white);
  {
    // The block ends the painter before the image's pixels are read.
    QPainter p(&img);
    // Rows are 30 high but 29 apart, so neighbours share one pixel line: row 0 covers 3 to 32 and
    // row 1 starts at 32.
    const int tops[] = {3, 32};
    PaintDiaryColumns(p, c, tops, 30, clWhite);
  }
  // Row 0: t 3, u 32, the middle line at 18.
  const QRect upper(88, 5, 60, 12), lower(88, 20, 60, 12);
  EXPECT_GT(Count(img, upper, Fuchsia), 0) << "入庫■";
  EXPECT_GT(Count(img, lower, Blue), 0) << "売却▼";
  // Searched over the whole image, so the transfer out may not turn up in another place either.
  EXPECT_EQ(Count(img, QRect(0, 0, 240, 64), Aqua), 0) << "no 出庫■";
  EXPECT_EQ(Count(img, QRect(0, 0, 240, 64), Red), 0) << "no buy";
  EXPECT_EQ(img.pixelColor(5, 17), ColorToQColor(clNavy)) << "the cursor row's triangle";
  // The same spot one row down, 17 + 29 = 46.
  EXPECT_NE(img.pixelColor(5, 46), ColorToQColor(clNavy)) << "none in the other row";
  // Row 1 (a plain bar): its three price boxes and their framing colour.
  EXPECT_EQ(img.pixelColor(136, 40), ColorToQColor(0xFF9090));
}

}  // namespace
