/*
 * Drives the question-and-answer form through its own widgets and public methods and compares what
 * it shows with QATable. The fixture finds child widgets by object name, selects a tree node,
 * which fills the list, then picks a row, which shows its answer. A recording runner stands in for
 * the real steps, so button clicks leave numbers to compare. Later tests jump straight to an
 * answer by number and walk back through the history of answers.
 */
#include "app/qa/QaF.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "app/qa/QATable.h"
#include "common/SettingsGuard.h"
#include "controls/buttons/SpeedButtons.h"
#include "controls/panels/KvLabel.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Performs nothing and only records. A step is kept as the pair of answer number and step number,
// a whole sequence as the answer number alone, in call order.
class TRecordingRunner : public TQaStepRunner {
 public:
  void PerformStep(TQaF& qa, int step) override { Steps.push_back({qa.QANo(), step}); }
  void RunSequence(TQaF& qa) override { Sequences.push_back(qa.QANo()); }
  std::vector<std::pair<int, int>> Steps;
  std::vector<int> Sequences;
};

class QaFTest : public ::testing::Test {
 protected:
  QaFTest() { Form.SetStepRunner(&Runner); }

  QListWidget* List() { return Form.findChild<QListWidget*>(QStringLiteral("lstQues")); }
  QTreeWidget* Tree() { return Form.findChild<QTreeWidget*>(QStringLiteral("QTree")); }
  QLineEdit* Search() { return Form.findChild<QLineEdit*>(QStringLiteral("SrcE")); }
  QPushButton* Sequence() { return Form.findChild<QPushButton*>(QStringLiteral("btnSequence")); }
  TSpeedButton* Back() { return Form.findChild<TSpeedButton*>(QStringLiteral("btnQABack")); }
  QString Msg() { return Form.findChild<TKvLabelA*>(QStringLiteral("MsgL"))->text(); }
  QStringList Items() {
    QStringList items;
    for (int i = 0; i < List()->count(); ++i) items << List()->item(i)->text();
    return items;
  }
  // Finds the node by its full caption at any depth of the tree. The assertion leaves only this
  // helper when the caption is missing or doubled, so the calling test goes on with the old
  // selection.
  void SelectNode(const char* caption) {
    const auto found = Tree()->findItems(U(caption), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    Tree()->setCurrentItem(found[0]);
  }
  // Picks the list item of table row Row, as a click does.
  void PickRow(int row) {
    // The row map holds table rows as decimal text, one per list item, so the position of the text
    // is the item to select. A row that the current category does not list gives -1 and stops
    // here.
    const int item = static_cast<int>(Form.RowMap().indexOf(QString::number(row)));
    ASSERT_GE(item, 0) << row;
    List()->setCurrentRow(item);
  }

  // Members are built in this order and destroyed in reverse, so the settings guard and the runner
  // exist before the form and outlive it. The form holds a plain pointer to the runner, so keep
  // Form last.
  TSettingsGuard Settings;
  TRecordingRunner Runner;
  TQaF Form;
};

}  // namespace

TEST_F(QaFTest, ComponentsCarryTheirNames) {
  for (const char* name :
       {"PanelBvl1", "SrcE",    "btnSrcClear", "btnQABack", "trkQAWait", "btnSequence", "btnCancel",
        "btnClose",  "QTree",   "lstQues",     "MsgL",      "imgWuvi",   "timCommand1", "timCommand2",
        "timAfter",  "btnAns1", "btnAns7",     "Lbl1",      "Lbl7",      "pnlLeft"})
    EXPECT_TRUE(Form.findChild<QObject*>(QLatin1String(name))) << name;
  EXPECT_EQ(Form.height(), 184);
}

TEST_F(QaFTest, AllItemsListTheWholeTableAndGroupsLeaveTheListAlone) {
  SelectNode("Ｑ＆Ａの全項目");
  ASSERT_EQ(List()->count(), QACount);
  for (int i = 0; i < QACount; ++i) EXPECT_EQ(Items()[i], U(QATable[static_cast<size_t>(i)].Ques)) << i;
  SelectNode("チャート");
  // Taken as the reference: choosing either of the next two nodes must leave these items in place.
  const QStringList chart = Items();
  SelectNode("使い方の説明");
  EXPECT_EQ(Items(), chart);
  SelectNode("メニューの説明");
  EXPECT_EQ(Items(), chart);
}

TEST_F(QaFTest, SearchIgnoresTheCategoryAndEmptiesTheListWithoutAMatch) {
  SelectNode("取引記録");
  Search()->setText(QStringLiteral("AUDJPY=X"));
  Form.SrcEKeyPress();
  // Row 2 is found while another category is selected, and its answer is shown at once without a
  // click on the list.
  EXPECT_EQ(Items(), QStringList{U(QATable[2].Ques)});
  EXPECT_EQ(Form.QANo(), 11200);

  // Lower case finds nothing, because the search is case-sensitive. With no match the answer
  // number, explanation and sequence button are reset too.
  Search()->setText(QStringLiteral("audjpy=x"));
  Form.SrcEKeyPress();
  EXPECT_EQ(List()->count(), 0);
  EXPECT_EQ(Form.QANo(), -1);
  EXPECT_TRUE(Msg().isEmpty());
  EXPECT_FALSE(Sequence()->isEnabled());

  // An emptied search box does not bring the category back by itself; the list stays empty until
  // the clear button's handler runs.
  Search()->clear();
  Form.SrcEKeyPress();
  EXPECT_EQ(List()->count(), 0);
  EXPECT_EQ(Form.QANo(), -1);

  Form.btnSrcClearClick();  // back to the selected category
  EXPECT_EQ(List()->count(), static_cast<int>(ListRows(370, QString()).size()));
}

TEST_F(QaFTest, NotesShowAsLabelsBelowTheButtonsPlaceAndEmptyStepsHide) {
  SelectNode("始めに");
  PickRow(0);
  ASSERT_EQ(Form.QANo(), 11000);
  EXPECT_FALSE(Form.AnsButton(1)->isHidden());
  EXPECT_EQ(Form.AnsButton(1)->Caption(), U("この[Ｑ＆Ａエージェント]を閉じて、もう一度開く"));
  // These steps are notes, so a label takes the place of the button, moved down 6 pixels. The
  // checks use isHidden because the form is never shown here, and isVisible would be false for
  // every child.
  for (int tag : {2, 3, 5}) {
    EXPECT_TRUE(Form.AnsButton(tag)->isHidden()) << tag;
    EXPECT_FALSE(Form.StepLabel(tag)->isHidden()) << tag;
    EXPECT_TRUE(Form.StepLabel(tag)->text().startsWith(U("※"))) << tag;
    EXPECT_EQ(Form.StepLabel(tag)->geometry(), Form.AnsButton(tag)->geometry().translated(0, 6)) << tag;
  }
  for (int tag : {6, 7}) EXPECT_TRUE(Form.AnsButton(tag)->isHidden()) << tag;
  EXPECT_TRUE(Sequence()->isEnabled());
  EXPECT_TRUE(Msg().startsWith(U("　ご利用、ありがとうございます m(__)m\r\n")));
  EXPECT_EQ(Form.AnsButton(8), nullptr);
  // The explanation's frame stays under its text.
  auto* msgL = Form.findChild<TKvLabelA*>(QStringLiteral("MsgL"));
  ASSERT_NE(msgL->Shape(), nullptr);
  const QObjectList& stack = msgL->parentWidget()->children();
  // Qt paints sibling widgets in child order, so the lower index lies underneath.
  EXPECT_LT(stack.indexOf(msgL->Shape()), stack.indexOf(msgL));

  PickRow(1);  // "ソフトの概要": its own explanation and no steps
  for (int tag = 1; tag <= 7; ++tag) EXPECT_TRUE(Form.AnsButton(tag)->isHidden()) << tag;
  EXPECT_FALSE(Msg().isEmpty());
  EXPECT_FALSE(Sequence()->isEnabled());
}

TEST_F(QaFTest, AliasQuestionShowsTheDonorsSteps) {
  SelectNode("その他質問");
  // Row 64 has no steps of its own and borrows those of row 58, together with the explanation and
  // the run order.
  PickRow(64);
  EXPECT_EQ(Form.QANo(), 42100);
  EXPECT_EQ(Form.AnsButton(1)->Caption(), U(QATable[58].Ans[0]));
  EXPECT_EQ(Msg(), U(QATable[58].Msg));
  EXPECT_EQ(Form.Seq(), U("12345"));
  EXPECT_EQ(Form.After(), U("6"));
}

TEST_F(QaFTest, ARowOutsideTheTableShowsNoAnswer) {
  SelectNode("始めに");
  Form.ShowAnswer(Form.RowOfItem(200));
  EXPECT_EQ(Form.QANo(), -1);
  EXPECT_TRUE(Msg().isEmpty());
  EXPECT_TRUE(Form.Seq().isEmpty());
  EXPECT_FALSE(Sequence()->isEnabled());
  for (int tag = 1; tag <= 7; ++tag) EXPECT_TRUE(Form.AnsButton(tag)->isHidden()) << tag;
}

TEST_F(QaFTest, JumpSelectsTheCategoryOfTheFirstCodeAndTheQuestion) {
  Form.JumpToQA(42100);
  // Rows 58 and 64 both answer to 42100. The jump takes the first, row 58, and selects that row's
  // first category, 170.
  EXPECT_EQ(Form.SelectedCode(), 170);
  EXPECT_EQ(List()->currentItem()->text(), U(QATable[58].Ques));
  EXPECT_EQ(Form.QANo(), 42100);
  Form.JumpToQA(12345);  // no such answer: nothing moves
  EXPECT_EQ(Form.QANo(), 42100);
}

TEST_F(QaFTest, StepButtonsGoThroughTheRunnerAndFillTheHistory) {
  Form.JumpToQA(21000);
  EXPECT_FALSE(Back()->isEnabled());
  Form.AnsButton(1)->Click();
  EXPECT_EQ(Runner.Steps, (std::vector<std::pair<int, int>>{{21000, 1}}));
  EXPECT_FALSE(Back()->isEnabled());  // only the shown answer is behind
  Form.lstQuesDblClick();
  EXPECT_EQ(Runner.Sequences, std::vector<int>{21000});

  Form.JumpToQA(41900);
  Form.AnsButton(2)->Click();
  // Two different answers are in the history now, 21000 and 41900, so there is one to return to.
  // Going back restores the category and the list item as well as the answer.
  EXPECT_TRUE(Back()->isEnabled());
  Form.btnQABackClick();
  EXPECT_EQ(Form.QANo(), 21000);
  EXPECT_EQ(Form.SelectedCode(), 130);
  EXPECT_EQ(List()->currentItem()->text(), U(QATable[10].Ques));
}

TEST_F(QaFTest, BackWalksTheLastTenOfElevenAnswers) {
  // One more answer than the history keeps: storing 95300 overwrites 11000.
  const int answers[11] = {11000, 21000, 22000, 31200, 41200, 43000, 46100, 51000, 61000, 71000, 95300};
  for (int qa : answers) {
    Form.JumpToQA(qa);
    Form.PushHistory();
  }
  std::vector<int> walked;
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(Form.CanGoBack()) << i;
    Form.GoBack();
    walked.push_back(Form.QANo());
  }
  // The walk starts from 95300, so 71000 comes first. The ninth step reaches 21000, the oldest one
  // left, and the tenth wraps around to 95300.
  EXPECT_EQ(walked, (std::vector<int>{71000, 61000, 51000, 46100, 43000, 41200, 31200, 22000, 21000, 95300}));
}
