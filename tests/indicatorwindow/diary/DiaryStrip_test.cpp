// The panel's memo strip on "1332" of the sample data: its tab captions and
// tools by bar kind, the rows without memo lines, the memos written into the
// price file through the chart, the cursor they follow, the diary window
// opened over the current memo, and a picture; the popup menu it takes from
// the charts it serves.

#include "indicatorwindow/diary/DiaryStrip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>

#include "MessageRecorder.h"
#include "PanelOnSample.h"
#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/BarDiary.h"
#include "chartwindow/BarDiaryF.h"
#include "controls/ControlEnvironment.h"
#include "controls/edits/KvMemo.h"
#include "datastore/files/DataFolders.h"
#include "platform/ClientDataSet.h"

namespace {

class DiaryStripTest : public PanelOnSampleTest {
 protected:
  // The strip on tab 0 for the loaded chart.
  TDiaryStrip& OpenStrip() {
    Panel().SetTab(0);
    QApplication::processEvents();
    return *Panel().FTxtBase;
  }
  // The memo text of Day in the chart's daily file ("" when the day has no
  // record; Found says whether it has).
  static QString FileTxt(const QString& code, TDateTime day, bool* found = nullptr) {
    TClientDataSet cds;
    cds.SetFileName(GetKabukaFileName(code, chtDay));
    cds.Open();
    QString text;
    bool has = false;
    for (cds.First(); !cds.Eof(); cds.Next())
      if (int(cds.FieldByName(QStringLiteral("Dt"))->AsInteger()) == int(day)) {
        has = true;
        text = cds.FieldByName(QStringLiteral("Txt"))->AsString();
      }
    cds.SetFileName({});
    cds.Close();
    if (found) *found = has;
    return text;
  }
};

}  // namespace

TEST_F(DiaryStripTest, TheFirstTabIsNamedForTheBarKindAndItsToolsServeDailyBars) {
  TChartIndexAF& panel = Panel();
  const struct {
    TChartStyle Style;
    const char* Caption;
    bool Tools;
  } cases[] = {
      {chtFun, "分Data", false}, {chtWeek, "週Data", false}, {chtMon, "月Data", false}, {chtDay, "日　 誌", true}};
  for (const auto& c : cases) {
    panel.SetStyleNo(c.Style);
    EXPECT_EQ(panel.TabControl->tabText(0), QString::fromUtf8(c.Caption)) << c.Caption;
    EXPECT_EQ(panel.FTxtBase->cmbTxtGyoCnt->isEnabled(), c.Tools) << c.Caption;
    EXPECT_EQ(panel.FTxtBase->SrcTxtE->isEnabled(), c.Tools) << c.Caption;
    EXPECT_EQ(panel.FTxtBase->btnShowTxt->isEnabled(), c.Tools) << c.Caption;
  }
}

TEST_F(DiaryStripTest, TheWeeklyDefaultsShowOnlyBandsOfThirtyPixels) {
  // The weekly defaults: no memo lines, the marker at "末尾-1 *".
  EXPECT_EQ(GetDefStyleIni(chtWeek).TxtGyoCnt, 0);
  TChartA& c = Load1332();
  TDiaryStrip& strip = OpenStrip();
  c.SetTxtGyoCnt(0);
  ASSERT_TRUE(strip.TxtBaseActive());
  ASSERT_GT(strip.TxtCount(), 2);
  EXPECT_EQ(strip.TxtCount(), std::min(DiaryMaxSlots, strip.height() / DiaryBandH));
  for (int i = 0; i < strip.TxtCount(); ++i) {
    EXPECT_TRUE(strip.GetTxtEdit(i)->isHidden()) << i;
    EXPECT_EQ(strip.GetTxtEdit(i)->y(), DiaryBandH * (i + 1)) << i;
  }
  EXPECT_EQ(Panel().FTxtBase->cmbTxtGyoCnt->currentIndex(), 0);
  // The bands still show: the frame line under the second band.
  const QImage image = strip.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(QColor(image.pixel(40, 2 * DiaryBandH)), ColorToQColor(0xFF9090));
}

TEST_F(DiaryStripTest, TheMarkerPositionPutsTheCursorBarInItsSlot) {
  TChartA& c = Load1332();
  TDiaryStrip& strip = OpenStrip();
  c.SetTxtGyoCnt(2);
  ASSERT_GT(strip.TxtCount(), 3);
  Panel().FTxtBase->cmbTxtPos->setCurrentIndex(7);
  emit Panel().FTxtBase->cmbTxtPos->activated(7);
  EXPECT_EQ(c.GetTxtPos(), 7);
  strip.LoadTxtEdits(false);
  EXPECT_EQ(strip.CursorSlot(), strip.TxtCount() - 1);
  EXPECT_EQ(strip.CursorBar(), c.CursorIdx);
  Panel().FTxtBase->cmbTxtPos->setCurrentIndex(3);
  emit Panel().FTxtBase->cmbTxtPos->activated(3);
  EXPECT_EQ(strip.CursorSlot(), 2);
  // The chart refuses a position beyond the list, and the combo shows 3.
  TMessageRecorder messages;
  c.SetTxtPos(9);
  EXPECT_EQ(messages.Messages, QStringList{QStringLiteral("[0]～[7] です")});
  EXPECT_EQ(c.GetTxtPos(), 3);
}

TEST_F(DiaryStripTest, AMemoTypedIsStoredInTheBarsPriceRecordAndFollowsTheCursor) {
  TChartA& c = Load1332();
  TDiaryStrip& strip = OpenStrip();
  c.SetTxtPos(3);
  strip.LoadTxtEdits(false);
  ASSERT_TRUE(strip.TxtBaseActive());
  const int slot = strip.CursorSlot();
  const int bar = c.CursorIdx;
  ASSERT_TRUE(c.InDspRange(bar));
  TKvMemo* memo = strip.GetTxtEdit(slot);
  memo->SetValue(QStringLiteral("決算発表"));
  memo->SetModified(true);
  strip.SaveTxtEdits();
  EXPECT_FALSE(memo->Modified());
  EXPECT_EQ(c.Datas[size_t(bar)].Txt, QStringLiteral("決算発表"));
  EXPECT_EQ(FileTxt(c.Code, c.Datas[size_t(bar)].Dt), QStringLiteral("決算発表"));

  // One bar on: the slot below the marker shows the memo's bar now.
  c.SetCursorBar(bar + 1 <= c.EIndex ? bar + 1 : bar - 1);
  WaitPainted();
  const int moved = c.CursorIdx;
  ASSERT_NE(moved, bar);
  EXPECT_EQ(strip.CursorBar(), moved) << "the chart's paint moved the strip";
  EXPECT_EQ(strip.GetTxtEdit(strip.CursorSlot() + (bar - moved))->Value(), QStringLiteral("決算発表"));

  // Emptied on a bar without prices, the record goes from the file.
  c.SetCursorBar(bar);
  WaitPainted();
  c.Datas[size_t(bar)].Ed = Currency();
  memo = strip.GetTxtEdit(strip.CursorSlot());
  EXPECT_EQ(memo->Value(), QStringLiteral("決算発表"));
  memo->SetValue(QString());
  memo->SetModified(true);
  strip.SaveTxtEdits();
  bool found = true;
  FileTxt(c.Code, c.Datas[size_t(bar)].Dt, &found);
  EXPECT_FALSE(found);
}

TEST_F(DiaryStripTest, AMemoStoredByTheChartsRowsReachesTheStrip) {
  TChartA& c = Load1332();
  TDiaryStrip& strip = OpenStrip();
  strip.LoadTxtEdits(false);
  const int bar = c.CursorIdx;
  ASSERT_TRUE(c.SaveTxt(bar, QStringLiteral("寄り天"), true));
  ChartToolsLink().DiaryTextSaved(c, bar);
  EXPECT_EQ(strip.GetTxtEdit(strip.CursorSlot())->Value(), QStringLiteral("寄り天"));
}

TEST_F(DiaryStripTest, EnteringAMemoMovesTheCursorToItsBarOrBeepsOutsideTheData) {
  TChartA& c = Load1332();
  TDiaryStrip& strip = OpenStrip();
  c.SetTxtGyoCnt(2);
  c.SetTxtPos(3);
  strip.LoadTxtEdits(false);
  ASSERT_GT(strip.TxtCount(), 4);
  const int bar = c.CursorIdx;
  // The memo two slots above the marker.
  TKvMemo* above = strip.GetTxtEdit(strip.CursorSlot() - 2);
  above->OnEnter(above);
  EXPECT_EQ(c.CursorIdx, bar - 2);
  WaitPainted();
  EXPECT_EQ(strip.CursorSlot(), 0) << "the entered memo keeps its place";
  EXPECT_EQ(strip.CursorBar(), bar - 2);

  // With the cursor on the last bar and the marker in the first slot, the
  // slots below it lie beyond the bars: entering one to type beeps.
  c.SetCursorBar(c.EIndex);
  WaitPainted();
  c.SetTxtPos(1);
  strip.LoadTxtEdits(false);
  ASSERT_EQ(strip.CursorSlot(), 0);
  const int last = c.CursorIdx;
  ASSERT_FALSE(c.InDataRange(last + 1));
  ResetControlBeepCount();
  TKvMemo* beyond = strip.GetTxtEdit(1);
  beyond->OnEnter(beyond);
  EXPECT_EQ(ControlBeepCount(), 1);
  EXPECT_EQ(c.CursorIdx, last);
  EXPECT_TRUE(beyond->Value().isEmpty());
}

TEST_F(DiaryStripTest, ScreenshotOfTheStripOn1332) {
  TChartA& c = Load1332();
  TDiaryStrip& strip = OpenStrip();
  c.SetTxtGyoCnt(4);
  c.SetTxtPos(3);
  strip.LoadTxtEdits(false);
  const int bar = c.CursorIdx;
  TKvMemo* memo = strip.GetTxtEdit(strip.CursorSlot());
  memo->SetValue(QStringLiteral("押し目買い"));
  memo->SetModified(true);
  strip.SaveTxtEdits();
  strip.LoadTxtEdits(false);
  QApplication::processEvents();
  const QImage image = Panel().grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QString out = QCoreApplication::applicationDirPath() + "/DiaryStrip_1332.png";
  EXPECT_TRUE(image.save(out)) << out.toStdString();
  EXPECT_FALSE(strip.GetTxtEdit(0)->isHidden());
  EXPECT_EQ(c.Datas[size_t(bar)].Txt, QStringLiteral("押し目買い"));
  // The marker of the cursor slot is navy.
  const QPoint marker = strip.mapTo(&Panel(), QPoint(5, strip.GetTxtEdit(strip.CursorSlot())->y() - 30 + 14));
  EXPECT_EQ(QColor(image.pixel(marker)), ColorToQColor(clNavy));
}

TEST_F(DiaryStripTest, TheDiaryWindowOpensOverTheCurrentMemo) {
  TChartA& c = Load1332();
  TDiaryStrip& strip = OpenStrip();
  c.SetTxtGyoCnt(2);
  c.SetTxtPos(3);
  strip.LoadTxtEdits(false);
  ASSERT_GT(strip.TxtCount(), 3);
  TKvMemo* memo = strip.GetTxtEdit(strip.CursorSlot());
  const QRect rect = ChartToolsLink().IndexPanelTxtEditRect();
  EXPECT_EQ(rect, QRect(memo->mapToGlobal(QPoint(0, 0)), memo->size()));

  ASSERT_EQ(ChartTxtForm(), nullptr);
  strip.btnShowTxt->click();
  TChartTxtF* f = ChartTxtForm();
  ASSERT_TRUE(f);
  const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_EQ(f->pos(), BarDiaryPosition(rect.topLeft(), f->frameGeometry().size(), work));
  EXPECT_TRUE(work.contains(f->frameGeometry())) << "kept inside the work area";
  strip.btnShowTxt->click();
  EXPECT_TRUE(f->isHidden()) << "the button closes it again";
  delete ChartTxtForm();

  // Another tab hides the strip: no memo to open at.
  Panel().SetTab(1);
  EXPECT_TRUE(ChartToolsLink().IndexPanelTxtEditRect().isEmpty());
}

TEST(DiaryStripMenuTest, TheStripTakesThePopupMenuOfTheFirstChartThatBringsOne) {
  TSettingsGuard saved;
  InitSimNames();
  QMenu menu, otherMenu;
  TChartAWidget plain, withMenu, other;
  withMenu.PopupMenu = &menu;
  other.PopupMenu = &otherMenu;
  TChartIndexAF panel(false);
  TDiaryStrip& strip = *panel.FTxtBase;
  panel.SetChart(&plain.ChartA());
  EXPECT_EQ(strip.PopupMenu(), nullptr) << "a chart without a menu gives none";
  panel.SetChart(&withMenu.ChartA());
  EXPECT_EQ(strip.PopupMenu(), &menu);
  panel.SetChart(&other.ChartA());
  EXPECT_EQ(strip.PopupMenu(), &menu) << "the strip keeps the menu it has";

  // A right click on the strip opens it.
  panel.resize(284, 600);
  panel.show();
  panel.SetTab(0);
  QApplication::processEvents();
  ASSERT_TRUE(strip.isVisible());
  const QPoint at(4, 4);
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, strip.mapToGlobal(at));
  QApplication::sendEvent(&strip, &event);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_FALSE(otherMenu.isVisible());
  menu.close();
  panel.Unbind(&other.ChartA());
}
