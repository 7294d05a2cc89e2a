// The optimiser window offscreen on the sample stock, one run per mode as a
// user makes it: the signal scans of modes 2..6, the divergence scan, the
// minute scan and the plain minute run on a generated minute file. Each run
// goes to its end; row 1 is applied (by the run or by a click on its radio)
// and the calling chart must then show what the row's captions name. Then
// the controls around a run: the columns of a parameter search, a start
// above its end, the range edits, the reset of every mode and "終了".

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>
#include <set>

#include "chart/ChartFixture.h"
#include "chart/ChartServices.h"
#include "components/WidgetLink.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"
#include "screeningui/CalcIndexF.h"
#include "signals/SimCalc.h"

namespace {

// The message boxes of a run: recorded, answered with the first button (日中
// for the day or night question of a minute scan).
class TMessages : public TWidgetLink {
 public:
  TMessages() : Previous_(&WidgetLink()) { SetWidgetLink(this); }
  ~TMessages() override { SetWidgetLink(Previous_); }
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Shown << msg;
    return mrYes;
  }
  int ShowMsgDlgCaps(const QString& msg, TMsgDlgType, const QString&, TMsgDlgBtn) override {
    Shown << msg;
    return mrYes;
  }
  QStringList Shown;

 private:
  TWidgetLink* Previous_;
};

// The main window's job counter, as the minute scan throttles by it.
class TJobs : public TMainWindowLink {
 public:
  TJobs() { SetMainWindowLink(this); }
  ~TJobs() override { SetMainWindowLink(nullptr); }
};

// The indicator panel as the optimiser reaches it.
class TPanelRecorder : public TIndicatorPanelLink {
 public:
  TPanelRecorder() { SetIndicatorPanelLinks(this, nullptr); }
  ~TPanelRecorder() override { SetIndicatorPanelLinks(nullptr, nullptr); }
  void ResetAllModes() override {
    ++Resets;
    CalcUKCnt = 1;
  }
  int Resets = 0;
};

QString Cell(TCalcIndexF& F, const char* name, int row) {
  return F.kvgRet->GetCellByName(QString::fromLatin1(name), row).toString();
}

Currency CellCurr(TCalcIndexF& F, const char* name, int row) {
  return VarAsTypeDef(F.kvgRet->GetCellByName(QString::fromLatin1(name), row), TVarType::Currency, 0).value<Currency>();
}

Currency EditValue(const TKvMaskEdit* e) { return VarAsTypeDef(e->Value(), TVarType::Currency, 0).value<Currency>(); }

class CalcIndexModesTest : public ChartTest {
 protected:
  TChartA Chart;
  TJobs Jobs;
  TMessages Messages;

  void SetUp() override {
    ChartTest::SetUp();
    SetChartSignals(&SimCalcService());
    JobCancelled = false;
    CalcJoIndex = 1;  // the good performers: a short scan
    CalcKaIndex = 0;
    CalcSetSim = 0;
    CalcUKCnt = 0;
    CalcSetSess = 0;
    CalcTickFun = true;
    ChtItemSets[chtDay] = TChtItems{chiSim};
    ChtItemSets[chtFun] = TChtItems{chiSim};
  }
  void TearDown() override {
    SetChartSignals(nullptr);
    ChartTest::TearDown();
  }

  // The sample stock's last daily bars (a year: the scans stay short),
  // trading the RSI signal.
  void Sample() {
    const QString target = PricePath(QStringLiteral("1332"), chtDay);
    TClientDataSet ds;
    ds.LoadFromFile(SampleSourceFolder() + QFileInfo(target).fileName());
    const TPriceFileFields f(ds);
    std::vector<TPriceRec> recs;
    for (ds.First(); !ds.Eof(); ds.Next()) {
      TPriceRec r;
      r.Dt = f.Dt->AsFloat();
      r.St = f.St->AsCurrency();
      r.Hi = f.Hi->AsCurrency();
      r.Lo = f.Lo->AsCurrency();
      r.Ed = f.Ed->AsCurrency();
      r.Dk = f.Dk->AsCurrency();
      r.Ch = f.Ch->AsCurrency();
      recs.push_back(r);
    }
    ASSERT_GT(recs.size(), 250u);
    recs.erase(recs.begin(), recs.end() - 250);
    Write(QStringLiteral("1332"), chtDay, recs);
    Chart.Style = chtDay;
    Chart.IniMode = 8;
    Chart.ShowKabuka(QStringLiteral("1332"), true, false);
    ASSERT_TRUE(Chart.HasData());
    Chart.SetChtIndexs(TChtItems{chiRSI1, chiSim});
    Chart.SetSimulations(TSimItems{smRs1k, smRs1u});
    Chart.ShowKabuka(-1, -1, false);
  }

  // Three days of one-minute bars in waves of two hours.
  void Minute() {
    std::vector<TPriceRec> recs;
    for (int d = 0; d < 3; ++d)
      for (int m = 0; m < 300; ++m) {
        TPriceRec r;
        r.Dt = At(d, 9 + m / 60, m % 60);
        r.Ed = Currency(1000 + std::abs(m % 120 - 60) * 2 + (m % 7));
        r.St = r.Ed - Currency(1);
        r.Hi = r.Ed + Currency(2);
        r.Lo = r.Ed - Currency(2);
        r.Dk = Currency(1000);
        recs.push_back(r);
      }
    Write(QStringLiteral("1301"), chtFun, recs);
    Chart.Style = chtFun;
    Chart.IniMode = 8;
    Chart.GetParam().FunId = -1;
    Chart.GetParam().FunVal = 5;
    Chart.ShowKabuka(QStringLiteral("1301"), true, false);
    Chart.SetChtIndexs(TChtItems{chiRSI1, chiSim});
    Chart.SetSimulations(TSimItems{smRs1k, smRs1u});
    Chart.ShowKabuka(-1, -1, false);
  }

  std::unique_ptr<TCalcIndexF> Open(TSimItem sim, TChtItem item) {
    auto form = std::make_unique<TCalcIndexF>();
    form->SetChart(&Chart);
    form->SetSimItem(sim);
    form->SetChtItem(item);
    form->show();
    form->FWorkers = 2;
    return form;
  }

  // A click on a mode's radio, as the user chooses it.
  static void ChooseMode(TCalcIndexF& F, int mode) {
    F.rdoCalcIdx[size_t(mode)]->click();
    ASSERT_EQ(CalcIdx, mode);
  }

  // A click on the "選択" radio of a row.
  static void ClickSelect(TCalcIndexF& F, int row) {
    const QRect r = F.kvgRet->CellRect(12, row);
    ASSERT_FALSE(r.isEmpty());
    QTest::mouseClick(F.kvgRet->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
  }

  // The signal of a row's caption (its name after the prefix, its variant)
  // is one the chart trades, and its indicator is shown.
  void ExpectChartTradesRow(TCalcIndexF& F, int row, const QString& prefix) {
    const QString caption = Cell(F, "Para1", row);
    ASSERT_TRUE(caption.startsWith(prefix)) << caption.toStdString();
    TSimItems sims;
    TChtItems items;
    Chart.GetSimulations(sims);
    Chart.GetChtIndexs(items);
    bool found = false;
    for (int s = 2; s < 256 && !found; ++s) {
      const auto sim = static_cast<TSimItem>(s);
      if (!sims.Contains(sim)) continue;
      TChtItem item = chiNone;
      QString name, variant;
      Chart.GetSimItemName(sim, item, name, 1);
      if (prefix + name != caption) continue;
      EXPECT_TRUE(items.Contains(item)) << caption.toStdString() << ": its indicator is not shown";
      Chart.GetSimItemName(sim, item, variant, 2);
      if (!variant.isEmpty()) EXPECT_EQ(variant, Cell(F, "Para2", row)) << caption.toStdString();
      found = true;
    }
    EXPECT_TRUE(found) << caption.toStdString() << ": the chart does not trade it";
  }
};

// ---- the signal scans

TEST_F(CalcIndexModesTest, EverySignalScanAppliesTheSignalItsRowNames) {
  struct TCase {
    const char* Name;
    int Mode;
    // Row 1 is applied by the run (modes 2 and 3) or by a click.
    bool Click;
  };
  const TCase cases[] = {
      {"△▽別々 adds one side", 2, false},
      {"△▽両方 adds both sides", 3, false},
      {"全指標 ranks all", 4, true},
      {"順張り ranks the trend signals", 5, true},
      {"逆張り ranks the contrarian signals", 6, true},
  };
  ASSERT_NO_FATAL_FAILURE(Sample());
  const TChartParam param = Chart.GetParam();
  const TItemSetRec sets = Chart.GetItemSets();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Chart.GetParam() = param;
    Chart.GetItemSets() = sets;
    // Adding to the RSI must only trade, not beat it.
    Chart.GetParam().SimYosumi = c.Mode <= 3 ? 1 : 0;
    Chart.ShowKabuka(-1, -1, false);
    auto form = Open(smRs1k, chiRSI1);
    ASSERT_NO_FATAL_FAILURE(ChooseMode(*form, c.Mode));
    QTest::mouseClick(form->btnDo, Qt::LeftButton);
    ASSERT_GT(form->FRowCount, 0);
    EXPECT_EQ(form->StatusBar->text(), QStringLiteral("　計算終了です"));
    const QString prefix = c.Mode == 3 ? QStringLiteral("△▽：") : c.Mode >= 4 ? QStringLiteral("　") : QString();
    for (int r = 1; r <= std::min(3, form->FRowCount); ++r) {
      const QString caption = Cell(*form, "Para1", r);
      EXPECT_TRUE(caption.startsWith(prefix)) << caption.toStdString();
      EXPECT_GT(caption.size(), prefix.size() + 1) << r << ": the signal is named";
      EXPECT_NE(form->kvgRetDispText(2, r, caption), prefix) << r;
    }
    if (c.Click) {
      EXPECT_EQ(form->State().FLastRow, 0) << "the ranking modes apply nothing by themselves";
      ASSERT_NO_FATAL_FAILURE(ClickSelect(*form, 1));
    }
    EXPECT_EQ(form->State().FLastRow, 1);
    QString side = prefix;
    if (c.Mode == 2) side = Cell(*form, "Para1", 1).left(2);
    ExpectChartTradesRow(*form, 1, side);
    TSimItems sims;
    Chart.GetSimulations(sims);
    if (c.Mode >= 4) {
      // The row's signal alone, with its partner.
      const auto iSim = static_cast<TSimItem>(Cell(*form, "iSim", 1).toInt());
      EXPECT_TRUE(sims == (TSimItems{iSim, GetPairSimItem(iSim)}));
    } else {
      EXPECT_TRUE(sims.Contains(smRs1k) && sims.Contains(smRs1u)) << "the chart's signals stay";
    }
    EXPECT_FALSE(form->kvgRet->CellRect(2, 1).isEmpty()) << "the signal's column is in view";
    EXPECT_FALSE(form->kvgRet->CellRect(3, 1).isEmpty()) << "the variant's column is in view";
    // The header's result totals are those of the chart now.
    EXPECT_EQ(form->RetSimL->text(), ChartTotalsTexts(Chart).Sim);
  }
}

// ---- the divergence scan

TEST_F(CalcIndexModesTest, ADivergenceRowNamesAndAppliesTheIndicatorItWasTriedAgainst) {
  ASSERT_NO_FATAL_FAILURE(Sample());
  Chart.SetChtIndexs(TChtItems{chiDvr1, chiDvr1Z, chiSim});
  Chart.SetSimulations(TSimItems{smRs1k, smRs1u});
  Chart.GetParam().SimYosumi = 1;
  Chart.ShowKabuka(-1, -1, false);
  CalcJoIndex = 0;
  auto form = Open(smDv1k, chiDvr1);
  EXPECT_EQ(CalcIdx, 4) << "a divergence signal opens on the ranking";
  ASSERT_NO_FATAL_FAILURE(ChooseMode(*form, 2));
  QTest::mouseClick(form->btnDo, Qt::LeftButton);
  ASSERT_GT(form->FRowCount, 0);
  QString own;
  Chart.GetItemName(chiDvr1, own);
  for (int r = 1; r <= form->FRowCount; ++r) {
    const auto item = static_cast<TChtItem>(Cell(*form, "iCht", r).toInt());
    QString name;
    Chart.GetItemName(item, name);
    EXPECT_EQ(Cell(*form, "Para1", r), name) << r;
    EXPECT_FALSE(name.isEmpty()) << r;
    EXPECT_EQ(Cell(*form, "Para2", r), own) << r;
    EXPECT_EQ(form->kvgRetDispText(2, r, name), name) << r;
  }
  EXPECT_FALSE(form->kvgRet->CellRect(2, 1).isEmpty()) << "the indicator's column is in view";
  // The run applied row 1: its indicator, the divergence lines and the
  // divergence signal on both sides.
  ASSERT_EQ(form->State().FLastRow, 1);
  const auto item = static_cast<TChtItem>(Cell(*form, "iCht", 1).toInt());
  TChtItems items;
  TSimItems sims;
  Chart.GetChtIndexs(items);
  Chart.GetSimulations(sims);
  EXPECT_TRUE(items.Contains(item));
  EXPECT_TRUE(items.Contains(chiDvr1) && items.Contains(chiDvr1Z) && items.Contains(chiSim));
  EXPECT_TRUE(sims.Contains(smDv1k) && sims.Contains(smDv1u));
  EXPECT_TRUE(sims.Contains(smRs1k) && sims.Contains(smRs1u)) << "the chart's own signals stay";

  // Unchoosing the row takes back what it brought.
  ASSERT_NO_FATAL_FAILURE(ClickSelect(*form, 1));
  EXPECT_EQ(form->State().FLastRow, 0);
  Chart.GetChtIndexs(items);
  Chart.GetSimulations(sims);
  EXPECT_FALSE(items.Contains(item));
  EXPECT_TRUE(items.Contains(chiDvr1)) << "shown before the window opened";
  EXPECT_FALSE(sims.Contains(smDv1k) || sims.Contains(smDv1u));
  EXPECT_TRUE(sims.Contains(smRs1k) && sims.Contains(smRs1u));

  // Row 1 again, then a ranking run: its first click applies its row 1, the
  // row applied before belonged to the grid the run emptied.
  ASSERT_NO_FATAL_FAILURE(ClickSelect(*form, 1));
  ASSERT_EQ(form->State().FLastRow, 1);
  CalcJoIndex = 1;
  form->JoIndexGroup->button(1)->click();
  ASSERT_NO_FATAL_FAILURE(ChooseMode(*form, 4));
  QTest::mouseClick(form->btnDo, Qt::LeftButton);
  ASSERT_GT(form->FRowCount, 0);
  EXPECT_EQ(form->State().FLastRow, 0);
  ASSERT_NO_FATAL_FAILURE(ClickSelect(*form, 1));
  EXPECT_EQ(form->State().FLastRow, 1);
  EXPECT_TRUE(form->kvgRet->GetCellByName(QStringLiteral("Select"), 1).toBool());
  ExpectChartTradesRow(*form, 1, QStringLiteral("　"));
}

// ---- minute charts

TEST_F(CalcIndexModesTest, AMinuteScanRowAppliesItsSignalAndItsLength) {
  ASSERT_NO_FATAL_FAILURE(Minute());
  auto form = Open(smRs1k, chiRSI1);
  ASSERT_NO_FATAL_FAILURE(ChooseMode(*form, 4));
  form->FStartEdits[1][0]->SetValue(5);
  form->FEndEdits[1][0]->SetValue(10);
  form->FStepEdits[1][0]->SetValue(5);
  QTest::mouseClick(form->btnDo, Qt::LeftButton);
  // Two days of bars give the workers' session statistics nothing to judge:
  // the run ends without rows, and says so.
  EXPECT_EQ(Messages.Shown.value(0), QStringLiteral("パラメータ計算するのは、\r\n\r\n日中ですか？　夜間ですか？"));
  EXPECT_TRUE(Messages.Shown.value(1).startsWith(QStringLiteral("指定した範囲で、最適なパラメータは見つかりません")));
  EXPECT_EQ(form->FRowCount, 0);
  // Rows as the workers hand them back: the momentum's sell signal on
  // ten-minute bars first.
  QStringList lines;
  for (int r = 0; r < 2; ++r)
    lines << QStringLiteral(
                 "%1,%2,%3.00,-1.00,0.00,0.00,4,5.00,2,-1.00,-2.00,-3.00,0,"
                 "0.10,0.20,0.30,0.40,0.50,0.60,0.05,1.00,1.25,0.50,%1.00")
                 .arg(9 - r)
                 .arg(r == 0 ? 10 : 5)
                 .arg(int(r == 0 ? GetPairSimItem(smMo1k) : GetPairSimItem(smRc1k)));
  form->FillResultGrid(lines, TResultRowKind::Signals);
  EXPECT_EQ(Cell(*form, "Para0", 1), QStringLiteral("10"));
  ASSERT_NO_FATAL_FAILURE(ClickSelect(*form, 1));
  ASSERT_EQ(form->State().FLastRow, 1);
  ExpectChartTradesRow(*form, 1, QStringLiteral("　"));
  EXPECT_EQ(Chart.GetParam().FunVal, 10);
  EXPECT_EQ(Chart.GetParam().FunId, -1);
}

TEST_F(CalcIndexModesTest, ThePlainMinuteRunComputesEveryLengthItSweeps) {
  ASSERT_NO_FATAL_FAILURE(Minute());
  CalcIdx = 0;
  auto form = Open(smRs1k, chiRSI1);
  ASSERT_NO_FATAL_FAILURE(ChooseMode(*form, 0));
  // The length alone, 5, 10 and 15 minutes, as its row's button sweeps it.
  form->FStartEdits[1][0]->SetValue(5);
  form->FEndEdits[1][0]->SetValue(15);
  form->FStepEdits[1][0]->SetValue(5);
  QTest::mouseClick(form->FZengoBtns[1][0], Qt::LeftButton);
  ASSERT_EQ(form->FRowCount, 3);
  std::set<int> lengths;
  std::set<QString> figures;
  for (int r = 1; r <= 3; ++r) {
    lengths.insert(Cell(*form, "Para0", r).toInt());
    figures.insert(QStringLiteral("%1/%2/%3")
                       .arg(Cell(*form, "nCntK", r), Cell(*form, "nCntU", r))
                       .arg(CellCurr(*form, "nSim", r).ToDouble()));
  }
  EXPECT_EQ(lengths, (std::set<int>{5, 10, 15}));
  EXPECT_EQ(figures.size(), 3u) << "each length is computed on its own bars: "
                                << QStringList(figures.begin(), figures.end()).join(QLatin1Char(' ')).toStdString();
  // The best row was applied with its length.
  const int best = form->State().FLastRow;
  ASSERT_GE(best, 1);
  EXPECT_EQ(Chart.GetParam().FunVal, Cell(*form, "Para0", best).toInt());
  // Unchoosing it brings the chart's own length back.
  ASSERT_NO_FATAL_FAILURE(ClickSelect(*form, best));
  EXPECT_EQ(form->State().FLastRow, 0);
  EXPECT_EQ(Chart.GetParam().FunVal, 5);
}

// ---- the columns of a parameter search

TEST_F(CalcIndexModesTest, EveryVariedParameterStandsInItsColumn) {
  ASSERT_NO_FATAL_FAILURE(Sample());
  Chart.SetChtIndexs(TChtItems{chiAv5, chiSim});
  Chart.SetSimulations(TSimItems{smAv5k, smAv5u});
  Chart.ShowKabuka(-1, -1, false);
  CalcIdx = 0;
  auto form = Open(smAv5k, chiAv5);
  // 正負判定 both ways, 短期 and 長期 three values each, Ｎシグナル fixed.
  const TParamRec fast = form->State().GetParamRec(true, 2);
  const TParamRec slow = form->State().GetParamRec(true, 3);
  form->FStartEdits[1][1]->SetValue(0);
  form->FEndEdits[1][1]->SetValue(1);
  form->FStepEdits[1][1]->SetValue(1);
  form->FStartEdits[1][2]->SetValue(int(fast.Value.Trunc()) - 2);
  form->FEndEdits[1][2]->SetValue(int(fast.Value.Trunc()) + 2);
  form->FStepEdits[1][2]->SetValue(2);
  form->FStartEdits[1][3]->SetValue(int(slow.Value.Trunc()) - 4);
  form->FEndEdits[1][3]->SetValue(int(slow.Value.Trunc()) + 4);
  form->FStepEdits[1][3]->SetValue(4);
  form->FStepEdits[1][4]->SetValue(-1);
  QTest::mouseClick(form->btnDo, Qt::LeftButton);
  ASSERT_GT(form->FRowCount, 1);
  const char* titles[] = {"正負判定", "短期期間", "長期期間", "Ｎシグナル"};
  for (int col = 2; col <= 5; ++col) {
    EXPECT_EQ(form->kvgRet->Columns(col).FxTitle(), QString::fromUtf8(titles[col - 2]));
    EXPECT_GT(form->kvgRet->ColWidths(col), 0) << col;
  }
  std::set<QString> signs, fasts, slows;
  for (int r = 1; r <= form->FRowCount; ++r) {
    const QString sign = form->kvgRetDispText(2, r, Cell(*form, "Para1", r));
    EXPECT_TRUE(sign == QStringLiteral("0：正負なし") || sign == QStringLiteral("1：正負判定")) << sign.toStdString();
    signs.insert(sign);
    fasts.insert(form->kvgRetDispText(3, r, Cell(*form, "Para2", r)));
    slows.insert(form->kvgRetDispText(4, r, Cell(*form, "Para3", r)));
    EXPECT_EQ(CellCurr(*form, "Para4", r), form->State().GetParamRec(true, 4).Value) << r;
  }
  EXPECT_GT(fasts.size() + slows.size() + signs.size(), 3u) << "the varied values tell the rows apart";
  for (const QString& f : fasts) EXPECT_FALSE(f.isEmpty());
  for (const QString& s : slows) EXPECT_FALSE(s.isEmpty());
  for (int col = 2; col <= 5; ++col) EXPECT_FALSE(form->kvgRet->CellRect(col, 1).isEmpty()) << col << " in view";
}

// ---- the controls around a run

TEST_F(CalcIndexModesTest, AStartAboveItsEndIsRefused) {
  ASSERT_NO_FATAL_FAILURE(Sample());
  CalcIdx = 0;
  auto form = Open(smRs1k, chiRSI1);
  TKvMaskEdit* start = form->FStartEdits[1][2];
  start->SetValue(30);
  form->FEndEdits[1][2]->SetValue(20);
  const QString status = form->StatusBar->text();
  QTest::mouseClick(form->btnDo, Qt::LeftButton);
  EXPECT_EQ(Messages.Shown, QStringList{QStringLiteral("「ＲＳＩ期間」の開始 30 が終了 20 より大きくなっています\r\n"
                                                       "範囲を変更して再試行して下さい")});
  EXPECT_EQ(form->FRowCount, 0);
  EXPECT_EQ(form->StatusBar->text(), status) << "nothing ran";
}

TEST_F(CalcIndexModesTest, EditingARangeCountsAgainAndShowsTheChartsTotals) {
  ASSERT_NO_FATAL_FAILURE(Sample());
  CalcIdx = 0;
  auto form = Open(smRs1k, chiRSI1);
  ASSERT_EQ(form->ProgressBar->maximum(),
            6 * int((EditValue(form->FEndEdits[1][2]) - EditValue(form->FStartEdits[1][2])).Trunc() + 1));
  // The chart trades otherwise behind the window's back: its totals show
  // again when a range is edited.
  Chart.SetSimulations(TSimItems{smRs1k});
  const QString before = form->SimSimL->text();
  TKvMaskEdit* end = form->FEndEdits[1][2];
  end->setFocus();
  end->selectAll();
  QTest::keyClicks(end, QStringLiteral("10"));
  QTest::keyClick(end, Qt::Key_Return);
  const int start = int(EditValue(form->FStartEdits[1][2]).Trunc());
  EXPECT_EQ(EditValue(end), Currency(10));
  EXPECT_EQ(form->ProgressBar->maximum(), 6 * (10 - start + 1));
  EXPECT_EQ(form->SimSimL->text(), ChartTotalsTexts(Chart).Sim);
  EXPECT_NE(form->SimSimL->text(), before);
  // A click on a step's up-down counts again too.
  TKvMaskEdit* step = form->FStepEdits[1][2];
  ASSERT_NE(step->UpDown(), nullptr);
  step->UpDown()->Click(btNext);
  EXPECT_EQ(EditValue(step), Currency(2));
  EXPECT_EQ(form->ProgressBar->maximum(), 6 * ((10 - start) / 2 + 1));
}

TEST_F(CalcIndexModesTest, TheResetButtonRunsThePanelsResetOfEveryMode) {
  ASSERT_NO_FATAL_FAILURE(Sample());
  TPanelRecorder panel;
  CalcUKCnt = 5;
  auto form = Open(smRs1k, chiRSI1);
  EXPECT_EQ(EditValue(form->CalcUKCntE), Currency(5));
  ASSERT_EQ(form->btnClear->text(), QStringLiteral("全指標モードの全初期化"));
  QTest::mouseClick(form->btnClear, Qt::LeftButton);
  EXPECT_EQ(panel.Resets, 1);
  EXPECT_EQ(EditValue(form->CalcUKCntE), Currency(1));
  EXPECT_EQ(form->State().Settings.CalcUKCnt, 1);
}

TEST_F(CalcIndexModesTest, EndIsOffWhileARunWorksAndClosesTheWindowAfterIt) {
  ASSERT_NO_FATAL_FAILURE(Sample());
  CalcIdx = 0;
  CalcSameVal = true;
  auto form = Open(smRs1k, chiRSI1);
  form->FStepEdits[1][1]->SetValue(-1);
  bool enabledDuringRun = true;
  QTimer::singleShot(0, form.get(), [&] { enabledDuringRun = form->btnEnding->isEnabled(); });
  QTest::mouseClick(form->btnDo, Qt::LeftButton);
  EXPECT_FALSE(enabledDuringRun);
  ASSERT_GT(form->FRowCount, 0);
  ASSERT_TRUE(form->btnEnding->isEnabled());
  const int applied = form->State().FLastRow;
  ASSERT_GE(applied, 1);
  form->chkCalcSameVal->setChecked(false);
  QTest::mouseClick(form->btnEnding, Qt::LeftButton);
  EXPECT_FALSE(form->isVisible());
  EXPECT_FALSE(CalcSameVal) << "closing stores the window's settings";
  EXPECT_EQ(Chart.GetParam().Rsi1, CellCurr(*form, "Para2", applied).Trunc()) << "the applied row stays";
}

}  // namespace
