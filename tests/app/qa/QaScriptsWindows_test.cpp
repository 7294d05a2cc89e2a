#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <set>
#include <utility>
#include <vector>

#include "QaScriptRun.h"
#include "app/qa/QaScriptGroups.h"
#include "app/qa/QaScripts.h"
#include "components/WidgetLink.h"
#include "controls/buttons/GrpButton.h"
#include "thumbnails/ChartB.h"
#include "thumbnailsui/ChartBWidget.h"
#include "thumbnailsui/ThumbChart.h"
#include "thumbnailsui/ThumbnailF.h"
#include "tradingui/TradeEntryGrid.h"
#include "tradingui/TradingF.h"

namespace {

using TSteps = std::vector<std::pair<int, int>>;

// The steps the thumbnail page, its indicator panel and its line dialog
// answer.
const TSteps kThumbnailSteps = {
    {21050, 3}, {21600, 1}, {21600, 2}, {21600, 3}, {21650, 1}, {21650, 2}, {21650, 4}, {21650, 6}, {21650, 7},
    {31200, 1}, {31200, 3}, {31300, 1}, {31300, 2}, {31300, 3}, {31300, 4}, {31350, 1}, {31350, 2}, {31350, 3},
    {31350, 4}, {31350, 5}, {31400, 1}, {31400, 2}, {31400, 3}, {31400, 4}, {31400, 5}, {31400, 6}, {31400, 7},
    {31500, 1}, {31500, 2}, {31500, 3}, {31500, 4}, {31600, 1}, {31600, 2}, {31600, 3}, {31600, 4}, {31600, 5},
    {31600, 6}, {32000, 1}, {32000, 2}, {32000, 4}, {32000, 5}, {32100, 1}, {32100, 2}, {32100, 3}, {32100, 4},
    {32100, 5}, {32100, 6}, {32200, 1}, {32200, 2}, {32200, 3}, {32200, 7}, {32300, 1}, {32300, 2}, {32300, 3},
    {32300, 4}, {32300, 5}, {32300, 7}, {32400, 1}, {32400, 4}, {32600, 1}, {32600, 2}, {32600, 3}, {32600, 4},
    {32600, 6}, {32600, 7}};
// The trading record and profit/loss pages.
const TSteps kTradingSteps = {
    {61000, 1}, {61000, 2}, {61000, 3}, {61000, 7}, {61100, 1}, {61100, 2}, {61100, 3}, {61100, 7}, {61200, 1},
    {61200, 2}, {61200, 3}, {61200, 7}, {61300, 1}, {61300, 2}, {61300, 3}, {61300, 7}, {61400, 1}, {61400, 2},
    {61400, 3}, {61400, 7}, {62000, 1}, {62000, 2}, {62000, 3}, {62000, 5}, {62000, 6}, {63000, 1}, {64000, 1},
    {64000, 2}, {64000, 3}, {64000, 5}, {64000, 6}, {65000, 1}, {65000, 2}, {65000, 3}, {65000, 4}, {65000, 5},
    {66000, 1}, {66000, 2}, {66000, 3}, {66000, 6}, {71000, 1}, {71000, 2}, {71000, 3}, {71000, 5}, {71000, 6}};
// The masters and the backups.
const TSteps kMasterSteps = {{11200, 1}, {11200, 3}, {11300, 1}, {91120, 3}, {91120, 5}, {91150, 1}, {91160, 1},
                             {91160, 3}, {91170, 1}, {94100, 1}, {94100, 7}, {99000, 1}, {99000, 3}};

// Runs every step of a list and says which left an error box or looked up a
// name no object carries.
void RunAll(TQaScriptRun& run, const TSteps& steps) {
  for (const auto& [qaNo, step] : steps) {
    QaMissingNames().clear();
    const qsizetype errors = run.Messages.Errors().size();
    run.RunStep(qaNo, step);
    EXPECT_EQ(run.Messages.Errors().size(), errors)
        << qaNo << " step " << step << ": " << run.Messages.Errors().join(u'\n').toStdString();
    EXPECT_TRUE(QaMissingNames().isEmpty())
        << qaNo << " step " << step << ": " << QaMissingNames().join(u' ').toStdString();
  }
}

TTradingF* Trading(TQaScriptRun& run) { return run.Main().findChild<TTradingF*>(QStringLiteral("TradingF")); }

// The error sound is the widget layer's beep; the message boxes go on to
// the fixture's recorder.
class TBeepCounter : public TWidgetLink {
 public:
  TBeepCounter() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TBeepCounter() override { SetWidgetLink(Previous); }
  int ShowMsgDlg(const QString& msg, TMsgDlgType type, TMsgDlgButtons buttons, TMsgDlgBtn def,
                 QWidget* owner) override {
    return Previous->ShowMsgDlg(msg, type, buttons, def, owner);
  }
  void Beep() override { ++Beeps; }
  int Beeps = 0;

 private:
  TWidgetLink* Previous;
};

// The trading page's question as the program's message box asks it, the
// focus on "No": the answer must come from the key the step presses. The
// button's mnemonic clicks at once (the library's box animates the click
// for 100 ms, longer than the fixture leaves a finished step's box open).
class TQuestionBox : public QMessageBox {
 public:
  TQuestionBox(const QString& q) : QMessageBox(QMessageBox::Question, QStringLiteral("確認"), q) {
    setObjectName(QStringLiteral("AskBox"));
    Yes = addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    No = addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    setDefaultButton(No);
    setEscapeButton(No);
    // The window system activates a new dialog; the offscreen one needs
    // telling.
    QTimer::singleShot(0, this, [this] {
      activateWindow();
      No->setFocus();
    });
  }
  QPushButton* Yes;
  QPushButton* No;

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    for (QPushButton* b : {Yes, No})
      if (e->modifiers() == Qt::NoModifier && b->shortcut()[0].key() == e->key()) {
        b->click();
        return;
      }
    QMessageBox::keyPressEvent(e);
  }
};

struct TRealQuestion {
  explicit TRealQuestion(TTradingF& t) {
    t.Ask = [this](const QString& q) {
      TQuestionBox box(q);
      box.exec();
      ++Asked;
      const bool answer = box.clickedButton() == box.Yes;
      Answers.push_back(answer);
      return answer;
    };
  }
  int Asked = 0;
  std::vector<bool> Answers;
};

}  // namespace

// The group registers exactly its steps: any other step number of its
// answers does nothing.
TEST(QaScriptsWindowsTest, TableHoldsTheGroupsStepsOnly) {
  TQaScripts table;
  FillWindowScripts(table);
  std::set<std::pair<int, int>> want;
  for (const TSteps* list : {&kThumbnailSteps, &kTradingSteps, &kMasterSteps})
    for (const auto& s : *list) want.insert(s);
  std::set<int> numbers;
  for (const auto& s : want) numbers.insert(s.first);
  for (int qaNo : numbers)
    for (int step = 1; step <= 7; ++step)
      EXPECT_EQ(table.Step(qaNo, step) != nullptr, want.count({qaNo, step}) == 1) << qaNo << " step " << step;
  EXPECT_EQ(table.Step(21050, 1), nullptr);
  EXPECT_EQ(table.Step(21050, 5), nullptr);
}

TEST(QaScriptsWindowsTest, ThumbnailStepsRunWithoutErrors) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAll(run, kThumbnailSteps);
}

TEST(QaScriptsWindowsTest, TradingStepsRunWithoutErrors) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAll(run, kTradingSteps);
}

TEST(QaScriptsWindowsTest, MasterAndBackupStepsRunWithoutErrors) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAll(run, kMasterSteps);
}

// The windows shown while a step runs, by object name.
class TShownWindows : public QObject {
 public:
  TShownWindows() { qApp->installEventFilter(this); }
  ~TShownWindows() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) Names << o->objectName();
    return false;
  }
  QStringList Names;
};

// The steps that open a window open the one their continuation waits for
// (the engine knows its name), from the menu bar or a button.
TEST(QaScriptsWindowsTest, StepsOpenTheirWindows) {
  const struct {
    int QANo, Step;
    const char* Form;
  } cases[] = {{11200, 1, "CdWizardF"},    {11300, 1, "CdMasterF"},    {91120, 3, "SvSynchroF"},
               {91120, 5, "SetLanCSF"},    {91150, 1, "BackRestoreF"}, {91160, 3, "BackRestoreF"},
               {99000, 1, "AutoRestoreF"}, {94100, 1, "CdMasterF"},    {94100, 7, "MasterF"},
               {63000, 1, "ChangeSuTaF"},  {32000, 5, "OptionF"},      {32600, 4, "ChartLineF"},
               {32600, 6, "ChartLineF"}};
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.QANo * 10 + c.Step);
    TShownWindows shown;
    run.RunStep(c.QANo, c.Step);
    EXPECT_EQ(shown.Names.count(QLatin1String(c.Form)), 1) << shown.Names.join(u',').toStdString();
    EXPECT_TRUE(run.Messages.Errors().isEmpty()) << run.Messages.Errors().join(u'\n').toStdString();
  }
}

// Each trade-entry answer types its two lines: the kind, the code (typed as
// text), the count and the line's values, the memo put into the line.
TEST(QaScriptsWindowsTest, TradeEntryAnswersTypeTheirLines) {
  struct TCase {
    int QANo;
    QStringList Keys;  // the keys pressed by name, in order
    int TypedCodes;    // lines whose code "1332" is typed as text
    QString Kinds[2];
    QString Memos[2];
  };
  const auto split = [](const char* s) {
    QStringList keys;
    for (const QString& k : QString::fromLatin1(s).split(u' ', Qt::SkipEmptyParts))
      keys << (k == QLatin1String("E") ? QStringLiteral("VK_RETURN") : k);
    return keys;
  };
  const TCase cases[] = {
      {61000,
       split("1 1 0 0 0 E 2 5 0 E 9 8 0 E E  2 1 0 0 0 E 2 8 0 E 9 8 0 E E"),
       2,
       {QStringLiteral("1"), QStringLiteral("2")},
       {QStringLiteral("現物買いのテスト・データ"), QStringLiteral("現物売却のテスト・データ")}},
      {61100,
       split("A 1 0 0 0 E 2 5 0 E  B 1 0 0 0 E 2 8 0 E 1 9 8 0 E 2 8 0 2 0 E"),
       2,
       {QStringLiteral("A"), QStringLiteral("B")},
       {QStringLiteral("信用買いのテスト・データ"), QStringLiteral("信用売り返済のテスト・データ")}},
      {61200,
       split("3 1 0 0 0 E 2 5 0 E 0 E  4 1 0 0 0 E 9 8 0 E"),
       2,
       {QStringLiteral("3"), QStringLiteral("4")},
       {QStringLiteral("入庫のテスト・データ"), QStringLiteral("出庫のテスト・データ")}},
      {61300,
       split("5 1 0 0 0 E 0 E E  6 1 0 0 0 E 0 E E"),
       0,
       {QStringLiteral("5"), QStringLiteral("6")},
       {QStringLiteral("経費のテスト・データ"), QStringLiteral("利金のテスト・データ")}},
      {61400,
       split("7 1 0 0 0 0 0 0 E 0 E E  8 1 0 0 0 0 0 0 E 0 E E"),
       0,
       {QStringLiteral("7"), QStringLiteral("8")},
       {QStringLiteral("出金のテスト・データ"), QStringLiteral("入金のテスト・データ")}},
  };
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.QANo);
    run.RunStep(c.QANo, 1);
    run.Devices.KeyNames.clear();
    run.Devices.Keys.clear();
    run.RunStep(c.QANo, 3);
    EXPECT_EQ(run.Devices.KeyNames, c.Keys);
    std::vector<std::pair<int, bool>> typed;
    for (int i = 0; i < c.TypedCodes; ++i)
      for (int k : {int('1'), int('3'), int('3'), int('2'), 13}) typed.push_back({k, false});
    EXPECT_EQ(run.Devices.Keys, typed);
    TTradingF* t = Trading(run);
    ASSERT_NE(t, nullptr);
    for (int line = 0; line < 2; ++line) {
      const TEntryRow row = t->sgDen->ReadRow(line + 1);
      EXPECT_EQ(row.Tr, c.Kinds[line]) << "line " << line;
      EXPECT_EQ(row.Txt, c.Memos[line]) << "line " << line;
    }
    EXPECT_TRUE(run.Messages.Errors().isEmpty()) << run.Messages.Errors().join(u'\n').toStdString();
    run.RunStep(c.QANo, 7);  // the test lines are cleared again
    EXPECT_FALSE(t->DenUse && t->DenEdit);
    EXPECT_FALSE(run.Engine()->Stopped()) << "clearing input does not stop the demonstration";
  }
}

// Step 7 with nothing to clear sets the stop request; the follow-up steps
// of a sequence stop blinking at the next tick.
TEST(QaScriptsWindowsTest, ClearStepWithNothingToClearStopsTheSequence) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  run.Qa()->JumpToQA(61000);
  run.Engine()->RunSequence(*run.Qa());
  ASSERT_TRUE(run.Qa()->AfterTimer()->isActive()) << "the sequence leaves step 7 blinking";
  TTradingF* t = Trading(run);
  ASSERT_NE(t, nullptr);
  t->Clear();
  run.RunStep(61000, 7);
  EXPECT_TRUE(run.Engine()->Stopped());
  run.Engine()->timAfterTimer();
  EXPECT_FALSE(run.Qa()->AfterTimer()->isActive());
}

// The deletion of a stored report is confirmed with "Y"; the bulk deletion
// is declined with "N", and the box closes by those keys.
TEST(QaScriptsWindowsTest, DeletionAnswersYesAndBulkDeletionAnswersNo) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  run.RunStep(62000, 1);
  TTradingF* t = Trading(run);
  ASSERT_NE(t, nullptr);
  TRealQuestion question(*t);
  run.RunStep(62000, 2);
  ASSERT_GT(t->ShownDen, 0) << "the stored purchase is shown";
  const int stored = t->Trading()->RecordCount();
  run.Devices.KeyNames.clear();
  run.RunStep(62000, 6);
  ASSERT_EQ(question.Asked, 1);
  EXPECT_TRUE(question.Answers.back());
  EXPECT_LT(t->Trading()->RecordCount(), stored) << "the shown report is deleted";
  EXPECT_TRUE(run.Devices.KeyNames.contains(QStringLiteral("Y")));

  run.Devices.KeyNames.clear();
  run.RunStep(66000, 1);
  run.RunStep(66000, 2);
  ASSERT_EQ(question.Asked, 2);
  EXPECT_FALSE(question.Answers.back());
  EXPECT_TRUE(run.Devices.KeyNames.contains(QStringLiteral("N")));
  EXPECT_FALSE(run.Closed.contains(QStringLiteral("AskBox"))) << "answered by the key, not closed behind the step";
  run.RunStep(66000, 3);
}

// Without a thumbnail the group answers only sound the error.
TEST(QaScriptsWindowsTest, GroupAnswersWithoutThumbnailOnlySoundTheError) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  run.RunStep(21600, 1);
  auto* grid = dynamic_cast<TThumbChart*>(run.Main().findChild<QWidget*>(QStringLiteral("ThumbChart")));
  ASSERT_NE(grid, nullptr);
  grid->ClearList();
  grid->ClearAndShow();
  ASSERT_TRUE(grid->ShownCdNams().empty());
  TBeepCounter beeps;
  for (const auto& [qaNo, step] : TSteps{{21600, 2}, {21600, 3}, {21650, 2}, {21650, 7}}) {
    SCOPED_TRACE(qaNo * 10 + step);
    beeps.Beeps = 0;
    run.Devices.Clicks.clear();
    run.Devices.Beeps.clear();
    const int page = run.Main().PageNo();
    run.RunStep(qaNo, step);
    EXPECT_GE(beeps.Beeps, 1);
    EXPECT_TRUE(run.Devices.Clicks.empty());
    EXPECT_TRUE(run.Devices.Beeps.empty()) << "no click sounds";
    EXPECT_EQ(run.Main().PageNo(), page);
  }
}

// With a thumbnail, the group answer puts the first stock into group 2 and
// takes it out again; performed twice, a step changes the group once. (Four
// thumbnails a page: the open group bar fits into its thumbnail.)
TEST(QaScriptsWindowsTest, GroupAnswerSetsAndClearsTheFirstThumbnailsGroup) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  run.RunStep(21600, 1);
  auto* page = dynamic_cast<TThumbnailF*>(run.Main().findChild<QWidget*>(QStringLiteral("ThumbnailF")));
  ASSERT_NE(page, nullptr);
  page->SetThumbCnt(1);
  QCoreApplication::processEvents();
  TThumbChart* grid = page->ThumbChart;
  ASSERT_FALSE(grid->ShownCdNams().empty());
  TGrpButton* bar = grid->GetChartWidget(0)->FGrpButton;
  for (int step : {2, 2, 3, 3}) {
    SCOPED_TRACE(step);
    run.RunStep(21600, step);
    EXPECT_EQ(bar->Btn(2).Checked, step == 2);
    EXPECT_EQ(bar->Expand(), TExpandMode::expColl) << "the bar closes again";
  }
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}
