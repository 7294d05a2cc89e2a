// The session score window offscreen: the score file into its grid, the
// grid into Calc.db under a backup, the profit update on a stand-in chart,
// Trade.csv, and what closing stores and hands back to the optimiser.

#include "screeningui/CalcRegF.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>

#include "common/SettingsGuard.h"
#include "common/TestSupport.h"
#include "components/WidgetLink.h"
#include "components/input/DatTypes.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/settings/Settings.h"
#include "platform/TextCodec.h"
#include "screeningui/CalcIndexF.h"
#include "signals/optimiser/OptimiserScore.h"
#include "signals/optimiser/ScoreFile.h"
#include "signals/optimiser/SessionScoreTable.h"

namespace {

// Answers every message box and records its text.
class TAnswerLink : public TWidgetLink {
 public:
  // The old link is stored before it is replaced, so the destructor can put it back.
  TAnswerLink() : Previous_(&WidgetLink()) { SetWidgetLink(this); }
  ~TAnswerLink() override { SetWidgetLink(Previous_); }
  // Every box gets the same answer, and plain notices are recorded along with questions. A test
  // that expects both therefore finds two entries in Asked.
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Asked << msg;
    return Answer;
  }
  int Answer = mrYes;
  QStringList Asked;

 private:
  TWidgetLink* Previous_;
};

// Set m trades m / 100 and makes m x 1000.
class TStandInChart : public TSetProfitChart {
 public:
  int IniMode() const override { return Mode; }
  // Showing a set only changes Mode, which IniMode reports back. A caller that does not return to
  // the set it found is therefore seen in Mode.
  void ShowSet(int m) override { Mode = m; }
  Currency TradeResult() override { return Currency(Mode) / Currency(100); }
  Currency MoneyResult() override { return Currency(Mode * 1000); }
  int Mode = 2;
};

// Builds one line of the score file. The number is padded to two digits and corr fills two fields,
// the correlation and the score, so Line(1, 0.5) has 0.50 in both. The line ends after a comma,
// which leaves the trade field empty.
QString Line(int no, double corr) {
  return QStringLiteral("2026/12/14 日(%1), %2, 0.10, 0.20, 0.30, 0.40, %2, ")
      .arg(no, 2, 10, QLatin1Char('0'))
      .arg(corr, 0, 'f', 2);
}

// The guard and the scoped program folder are set up before SetUp runs, so the settings changed
// there and the files written there belong to one test. Most tests then load the score file with
// rdoCsvClick(0), which puts it into the grid that the other buttons work from.
class CalcRegFTest : public ::testing::Test {
 protected:
  TSettingsGuard SavedSettings;
  TScopedProgramFolder Home;
  TAnswerLink Answers;
  TStandInChart Chart;

  void SetUp() override {
    CalcCorr = Currency(0.3);
    CalcProfit = Currency(0.6);
    CalcRisk = Currency(0.9);
    // Writing a file does not create its folder, so the folder is made first.
    QDir().mkpath(QFileInfo(CorrFileName(0)).absolutePath());
    // The empty line between the first and second rows is deliberate: reading has to skip it
    // without leaving a gap in the grid.
    WriteFileBytes(CorrFileName(0), ScoreFileBytes({QStringLiteral("日付 日夜(行), Corr, StdCorr, Stable, Profit, Risk, Score, Trade"),
                                                    Line(1, 0.5), QString(), Line(2, 0.6), Line(3, 0.7)}));
  }
  // Reads an edit as Currency, with zero as the fallback value.
  static Currency Value(TKvMaskEdit* e) {
    return VarAsTypeDef(e->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
  }
};

TEST_F(CalcRegFTest, OpensWithTheSettingsAndTheScoreFile) {
  TCalcRegF form(nullptr, &Chart);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("最適な係数"));
  EXPECT_EQ(Value(form.CorrE), Currency(0.3));
  EXPECT_EQ(Value(form.TradeE), Currency(0.6));
  EXPECT_EQ(Value(form.RiskE), Currency(0.9));
  EXPECT_EQ(Value(form.SessE), Currency(20));
  EXPECT_EQ(form.RecL->text(), QStringLiteral("0 Rec"));
  // A Qt button group answers -1 while none of its buttons is checked, so the window opens without
  // a day or night choice.
  EXPECT_EQ(form.pnlNiYa->checkedId(), -1);
  // Opening the window is enough to create the database file.
  EXPECT_TRUE(QFile::exists(CalcDbFileName()));

  form.rdoCsvClick(0);
  const TScoreRows rows = form.GridLines();
  // The empty line is skipped: the three lines fill rows 1..3.
  EXPECT_EQ(rows[1], Line(1, 0.5));
  EXPECT_EQ(rows[2], Line(2, 0.6));
  EXPECT_EQ(rows[3], Line(3, 0.7));
  EXPECT_TRUE(rows[4].isEmpty());
  // A missing file leaves the grid as it is.
  form.rdoCsvClick(1);
  EXPECT_EQ(form.GridLines()[1], Line(1, 0.5));
}

TEST_F(CalcRegFTest, GridToTableKeepsABackup) {
  {
    // The first form lives in its own block, so it is gone before the file is read and a second
    // form opens it.
    TCalcRegF form(nullptr, &Chart);
    form.rdoCsvClick(0);
    EXPECT_EQ(form.btnCsvToDbClick(), 3);
    EXPECT_EQ(form.RecL->text(), QStringLiteral("3 Rec"));
  }
  // These bytes are the database with three records, taken before the second form writes. The
  // backup is compared with them at the end.
  const QByteArray saved = ReadFileBytes(CalcDbFileName());
  TCalcRegF form(nullptr, &Chart);
  EXPECT_EQ(form.Table().RecordCount(), 3);
  form.rdoCsvClick(0);
  form.SetGridLine(1, Line(1, 0.9));
  form.SetGridLine(4, Line(4, 0.1));
  // Row 1 was changed and row 4 added. The result is 4 records and not 3 + 4 = 7, so a row whose
  // number is already in the table replaces its record.
  EXPECT_EQ(form.btnCsvToDbClick(), 4);
  EXPECT_EQ(form.Table().RecordCount(), 4);
  EXPECT_EQ(ReadFileBytes(BakFileName(CalcDbFileName())), saved);
}

TEST_F(CalcRegFTest, ProfitUpdateOverTheUserSets) {
  TCalcRegF form(nullptr, &Chart);
  form.rdoCsvClick(0);
  const QByteArray before = ReadFileBytes(CorrFileName(0));

  // The refused update comes first: neither the chart nor the file may change when the answer is
  // no.
  Answers.Answer = mrNo;
  form.btnSetTradeClick();
  EXPECT_EQ(Chart.Mode, 2);
  EXPECT_EQ(ReadFileBytes(CorrFileName(0)), before);

  Answers.Answer = mrYes;
  // The refused call has left its question in the list, so it is cleared before the two boxes of
  // the real update are counted.
  Answers.Asked.clear();
  form.btnSetTradeClick();
  ASSERT_EQ(Answers.Asked.size(), 2);
  EXPECT_EQ(Answers.Asked[0], QStringLiteral("*** Corr日中.csv ***\nこのファイルを対象に「利益更新」しますか？"));
  EXPECT_EQ(Answers.Asked[1], QStringLiteral("3 行を利益計算し、累積しました"));
  EXPECT_EQ(Chart.Mode, 2);  // the chart's set is back
  EXPECT_EQ(ReadFileBytes(BakFileName(CorrFileName(0))), before);
  const QStringList lines = FromSjis(ReadFileBytes(CorrFileName(0))).split(QStringLiteral("\r\n"));
  // Line k took set 7 + k.
  EXPECT_EQ(lines.value(1), QStringLiteral("2026/12/14 日(01), 0.50, 0.10, 0.20, 0.30, 0.40, 0.50, 0.08"));
  EXPECT_EQ(lines.value(3), QStringLiteral("2026/12/14 日(03), 0.70, 0.10, 0.20, 0.30, 0.40, 0.70, 0.10"));
  // Grid items count from 0, so this is the third row. Its money is 10 x 1000.
  EXPECT_EQ(form.Grid->item(2, 1)->text(), QStringLiteral("10000.00"));
  // Locate moves the table to record 3, which the next line then reads. The update has stored the
  // result in the table as well, although the test never pressed the button that copies the grid
  // there.
  ASSERT_TRUE(form.Table().Locate(QStringLiteral("No"), 3));
  EXPECT_EQ(form.Table().FieldByName(QStringLiteral("Trade"))->AsCurrency(), Currency(0.1));
}

TEST_F(CalcRegFTest, ProfitUpdateWithoutAChartIsRefused) {
  TCalcRegF form(nullptr, nullptr);
  form.rdoCsvClick(0);
  const QByteArray before = ReadFileBytes(CorrFileName(0));
  form.btnSetTradeClick();
  // The refusal must come before any file work, so the file is unchanged and there is no backup
  // either.
  EXPECT_EQ(ReadFileBytes(CorrFileName(0)), before);
  EXPECT_FALSE(QFile::exists(BakFileName(CorrFileName(0))));
}

TEST_F(CalcRegFTest, EvaluationAndTradeCsv) {
  TCalcRegF form(nullptr, &Chart);
  form.rdoCsvClick(0);
  // The file fills rows 1 to 3 and this loop adds rows 4 to 6 with correlations 0.4, 0.5 and 0.6,
  // which gives the six records counted below.
  for (int k = 4; k <= 6; ++k) form.SetGridLine(k, Line(k, 0.1 * k));
  form.btnCsvToDbClick();
  // Choosing the day session starts the evaluation, after which a score key must be checked.
  form.pnlNiYaRadioClick(srDay);
  EXPECT_GE(form.pnlScore->checkedId(), 0);
  EXPECT_EQ(form.RecL->text(), QStringLiteral("6 Rec"));
  EXPECT_TRUE(form.Sum10L->text().startsWith(QStringLiteral("上位10: 0 / ")));
  form.btnSaveClick();
  const QStringList lines = FromSjis(ReadFileBytes(TradeCsvFileName())).split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines.value(0), QStringLiteral("日付 日夜(行), Corr, StdCorr, Stable, Profit, Risk, Score, Trade"));
  EXPECT_EQ(lines.size(), 8);  // header, six records, the empty text after the last CR LF
}

TEST_F(CalcRegFTest, ClosingStoresTheKeyAndTheOptimiserShowsIt) {
  // The optimiser is declared first because the form keeps a pointer to it and the callback refers
  // to it. It has to outlive both.
  TCalcIndexF optimiser;
  // Starts from a real key, so that the -1 expected after closing must have been written by the
  // close.
  CalcKey = 2;
  {
    TCalcRegF form(&optimiser, &Chart);
    bool stored = false;
    // The callback runs during close. ReloadScoreSettings shows what the settings hold, so they
    // must be stored before it is called.
    form.OnSettingsStored = [&] {
      stored = true;
      optimiser.ReloadScoreSettings();
    };
    form.TradeE->SetValue(VarFromCurrency(Currency(1.5)));
    CalcProfit = Currency(1.5);
    form.close();
    EXPECT_TRUE(stored);
  }
  EXPECT_EQ(CalcKey, -1);  // no key chosen
  // Without a key the optimiser's box stands on its entry 4.
  EXPECT_EQ(optimiser.cmbCalcKey->currentIndex(), 4);
  EXPECT_EQ(VarAsTypeDef(optimiser.ProfitE->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>(),
            Currency(1.5));

  TCalcRegF form(&optimiser, &Chart);
  form.rdoCsvClick(0);
  form.btnCsvToDbClick();
  // setChecked does not emit the clicked signal, so the key is also set by hand on the next line.
  // This form has no callback, and closing must store the key all the same.
  form.pnlScore->button(1)->setChecked(true);
  form.Scores().Key = 1;
  form.close();
  EXPECT_EQ(CalcKey, 1);
}

}  // namespace
