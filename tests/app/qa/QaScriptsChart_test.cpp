// The answers about the chart page run on the shown main window: every step
// ends without the guide's failure box and finds every part it names; the
// tool button each answer demonstrates, the drag back and the crosshair the
// drawing answers need.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <algorithm>
#include <vector>

#include "QaScriptRun.h"
#include "app/mainwindow/MainF.h"
#include "app/qa/QaChartTools.h"
#include "app/qa/QaScriptGroups.h"
#include "app/qa/QaScripts.h"
#include "chart/ChartA.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/KBChart.h"
#include "indicatorwindow/ChartIndexA.h"

namespace {

// One step: it ends without the guide's failure box and finds every part
// it names.
void RunOneStep(TQaScriptRun& run, int qaNo, int step) {
  QaMissingNames().clear();
  const int before = int(run.Messages.Errors().size());
  run.RunStep(qaNo, step);
  SCOPED_TRACE(testing::Message() << "QA " << qaNo << " step " << step);
  EXPECT_TRUE(QaMissingNames().isEmpty()) << QaMissingNames().join(u' ').toStdString();
  EXPECT_EQ(int(run.Messages.Errors().size()), before) << run.Messages.Errors().join(u'\n').toStdString();
}

// The steps the table holds for an answer, in their order.
std::vector<int> StepsOf(int qaNo) {
  std::vector<int> steps;
  for (int step = 1; step <= 7; ++step)
    if (QaScriptTable().Step(qaNo, step)) steps.push_back(step);
  return steps;
}

// Every step the table holds for the answers, in their order.
void RunAnswers(TQaScriptRun& run, std::initializer_list<int> answers) {
  for (int qaNo : answers) {
    const std::vector<int> steps = StepsOf(qaNo);
    for (int step : steps) RunOneStep(run, qaNo, step);
    EXPECT_FALSE(steps.empty()) << "QA " << qaNo << " has no step";
  }
}

TChartAWidget* ShownChart(TQaScriptRun& run) {
  GoChartPage(*run.Engine(), true);
  return QaActiveChartWidget(*run.Engine());
}

}  // namespace

TEST(QaScriptsChartTest, ChartOptionsAndPanelAnswersRunEveryStep) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAnswers(run, {41800, 47000, 47100, 47200, 47300, 47600, 47700, 95200, 42000, 42100, 42150, 42200, 42210,
                   42220, 42250, 42300, 42400, 42450, 42500, 42600, 43950, 43960, 43970});
}

// The result tabs compute every signal's profit for the chart, which takes
// its time: each tab's list is computed once. The sorting answer's steps
// run while the tabs answer shows the signal tab (its list computed as it
// was selected), before that answer moves on to the other result tabs; a
// run of the two answers one after the other would compute the signal
// tab's list twice over for the same chart.
TEST(QaScriptsChartTest, PanelTabAnswersRunEveryStep) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  const std::pair<int, int> order[] = {{42340, 1}, {42340, 2}, {42340, 3}, {42360, 1}, {42360, 2}, {42360, 3},
                                       {42360, 6}, {42360, 7}, {42340, 4}, {42340, 5}, {42340, 6}};
  for (const auto& [qaNo, step] : order) RunOneStep(run, qaNo, step);
  // The order holds every step of both answers.
  for (int qaNo : {42340, 42360}) {
    std::vector<int> listed;
    for (const auto& [no, step] : order)
      if (no == qaNo) listed.push_back(step);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, StepsOf(qaNo)) << "QA " << qaNo;
  }
}

TEST(QaScriptsChartTest, ToolButtonAnswersRunEveryStep) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAnswers(run, {43000, 43100, 43200, 43300, 43400, 43420, 43430, 43450, 43480, 43500, 43600, 43700, 43800, 43900,
                   43910, 43920, 43930});
}

TEST(QaScriptsChartTest, DrawingAndMemoAnswersRunEveryStep) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  RunAnswers(run, {46000, 46100, 46200, 46300, 46400, 46500, 46600, 49100});
}

// Steps the answers do not name have no script; 95200 step 1 belongs to the
// options answers.
TEST(QaScriptsChartTest, UnnamedStepsHaveNoScript) {
  TQaScripts table;
  FillChartScripts(table);
  for (const auto& [qaNo, step] : {std::pair{43200, 3}, {43800, 2}, {42300, 2}, {41800, 2}, {47000, 2}, {95200, 1},
                                   {42210, 4}, {43900, 3}})
    EXPECT_EQ(table.Step(qaNo, step), nullptr) << qaNo << " step " << step;
  EXPECT_NE(table.Step(95200, 3), nullptr);
}

TEST(QaScriptsChartTest, ChartToolButtonByAnswer) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  TChartAWidget* c = ShownChart(run);
  ASSERT_NE(c, nullptr);
  const struct {
    int QANo;
    TChartToolButton* Button;
  } cases[] = {
      {43000, c->FBtnCandle}, {43100, c->FBtnScale},  {43200, c->FBtnInvert}, {43300, c->FBtnOld},
      {43400, c->FBtnTrade},  {43420, c->FBtnTrade},  {43450, c->FBtnDiver},  {43480, c->FBtnAnime},
      {43600, c->FBtnCross},  {43700, c->FBtnColor},  {43800, c->FBtnColor},  {43900, c->FBtnLegend},
      {43930, c->FBtnLegend}, {44000, c->FBtnLegend}, {46000, c->FBtnDraw},   {46600, c->FBtnDraw},
      {46999, c->FBtnDraw},   {42000, nullptr},       {43430, nullptr},       {43500, nullptr},
      {44100, nullptr},       {45000, nullptr},       {47000, nullptr},       {43899, nullptr},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(ChartToolButton(c, k.QANo), k.Button) << k.QANo;
    EXPECT_EQ(ChartToolButton(*run.Engine(), k.QANo), k.Button) << k.QANo;
  }
  EXPECT_EQ(ChartToolButton(nullptr, 43000), nullptr);
}

TEST(QaScriptsChartTest, ChartBackEndsAThirdOfTheShownBarsEarlier) {
  const struct {
    int First, Last, End;
  } cases[] = {{0, 99, 66}, {10, 39, 29}, {5, 5, 5}, {0, 1, 1}, {0, 2, 1}};
  for (const auto& k : cases) EXPECT_EQ(ChartBackEnd(k.First, k.Last), k.End) << k.First << ".." << k.Last;
}

TEST(QaScriptsChartTest, DragChartBackShowsTheChartEarlier) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  TChartAWidget* w = ShownChart(run);
  ASSERT_NE(w, nullptr);
  TChartA& chart = w->ChartA();
  ASSERT_TRUE(chart.HasData());
  const int first = chart.SIndex, last = chart.EIndex;
  ASSERT_GT(last - first, 3);
  DragChartBack(*run.Engine());
  EXPECT_EQ(chart.EIndex, last - (last - first + 1) / 3);
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// A chart without bars: the bar a third back lies outside its data, and
// nothing is shown.
TEST(QaScriptsChartTest, ChartBackOutsideTheDataDoesNothing) {
  TChartA chart(true);
  ASSERT_FALSE(chart.HasData());
  const int first = chart.SIndex, last = chart.EIndex;
  EXPECT_FALSE(ShowChartBack(chart));
  EXPECT_EQ(chart.SIndex, first);
  EXPECT_EQ(chart.EIndex, last);
}

TEST(QaScriptsChartTest, DrawingWithTheCrosshairHiddenShowsItAgain) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  TChartAWidget* w = ShownChart(run);
  ASSERT_NE(w, nullptr);
  w->ChartA().SetValueHLine(4);
  run.RunStep(46100, 2);
  run.Messages.Texts.clear();
  run.RunStep(46100, 3);
  const QString expected = QStringLiteral("現在「十字線」を非表示なので、描画できません") + u'\n' + u'\n' +
                           QStringLiteral("描画する為に「十字線」を表示します");
  EXPECT_EQ(run.Messages.Texts.count(expected), 1) << run.Messages.Texts.join(u'|').toStdString();
  EXPECT_EQ(w->ChartA().GetValueHLine(), 1);

  // Shown already: no message.
  run.Messages.Texts.clear();
  run.RunStep(46100, 3);
  EXPECT_FALSE(run.Messages.Texts.contains(expected));
  run.RunStep(46100, 4);
  run.RunStep(46100, 5);
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}

// The answers change what they show: the crosshair by its menu, the
// Ichimoku row by its check box, the chart options dialog opened (and left
// open for the user, so the run closes it), the chart page's data panel by
// its menu item, once however often the step runs.
TEST(QaScriptsChartTest, AnswersChangeTheChartAndOpenTheirWindows) {
  TQaScriptRun run;
  ASSERT_TRUE(run.Open());
  TChartAWidget* w = ShownChart(run);
  ASSERT_NE(w, nullptr);
  w->ChartA().SetValueHLine(0);
  run.RunStep(43600, 3);
  EXPECT_EQ(w->ChartA().GetValueHLine(), 4);
  run.RunStep(43600, 1);
  EXPECT_EQ(w->ChartA().GetValueHLine(), 1);

  run.RunStep(95200, 3);
  EXPECT_TRUE(run.Closed.contains(QStringLiteral("KvChartOpF"))) << run.Closed.join(u' ').toStdString();

  run.RunStep(42000, 3);
  auto* panel = qobject_cast<TChartIndexAF*>(run.Main().ChartWindow()->IndexPanelWidget());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->Rows()[12].Shown);

  QAction* data = QaAction(QStringLiteral("actChartData"));
  ASSERT_NE(data, nullptr);
  data->setChecked(false);
  run.RunStep(49100, 1);
  EXPECT_TRUE(data->isChecked());
  run.RunStep(49100, 1);  // performed again: stays on
  EXPECT_TRUE(data->isChecked());
  run.RunStep(49100, 2);
  EXPECT_FALSE(data->isChecked());
  EXPECT_TRUE(run.Messages.Errors().isEmpty());
}
