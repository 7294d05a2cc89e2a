/*
 * Checks the table rules behind the question-and-answer form without any widget. Listing turns a
 * category code or search word into table rows, and answer lookup turns a row into steps,
 * explanation and run order, borrowing from a donor row where the row has none. Other tests cover
 * the jump from an answer number to a row and category, and the ring of recent answers. Several
 * tests loop over the whole table, so an edit to its data can fail here as well as an edit to the
 * code.
 */
#include "app/qa/QaGuide.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <set>

#include "app/qa/QATable.h"
#include "platform/TextCodec.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

std::vector<int> AllRows() {
  std::vector<int> rows;
  for (int i = 0; i < QACount; ++i) rows.push_back(i);
  return rows;
}

// The codes of a row's categories, read apart from the listing's rule.
std::set<int> CodesOf(const TQARec& r) {
  std::set<int> codes;
  // Skipping empty parts lets a list end in a comma: "170,370," gives 170 and 370, not an extra 0.
  for (const QString& part : U(r.Cats).split(QLatin1Char(','), Qt::SkipEmptyParts)) codes.insert(part.toInt());
  return codes;
}

}  // namespace

TEST(QaGuideTest, AllCodeListsEveryRowInTableOrder) { EXPECT_EQ(ListRows(QaAllCode, QString()), AllRows()); }

TEST(QaGuideTest, EachCategoryListsExactlyTheRowsHoldingItsCode) {
  for (const TQaCategory& node : QaCategories()) {
    // Group nodes carry -1 and hold no rows, and the all-items code lists every row without being
    // looked up in the rows' categories.
    if (node.Code <= 0 || node.Code == QaAllCode) continue;
    std::vector<int> expected;
    for (int i = 0; i < QACount; ++i)
      if (CodesOf(QATable[static_cast<size_t>(i)]).count(node.Code)) expected.push_back(i);
    // Comparing vectors checks the table order and the absence of duplicates, not just which rows
    // are listed.
    EXPECT_EQ(ListRows(node.Code, QString()), expected) << node.Caption;
    EXPECT_FALSE(expected.empty()) << node.Caption << " lists nothing";
  }
}

TEST(QaGuideTest, CategoryTreeHasItsGroupsAndCodes) {
  const auto& nodes = QaCategories();
  EXPECT_EQ(U(nodes[0].Caption), U("Ｑ＆Ａの全項目"));
  EXPECT_EQ(nodes[0].Code, 999);
  int groups = 0;
  for (const TQaCategory& n : nodes) {
    if (n.Code == -1) {
      ++groups;
      EXPECT_EQ(n.Parent, -1);
    }
    // Parent is an index into the same list. A parent must be a group, and groups have no parent
    // themselves, so the tree is never deeper than two levels.
    if (n.Parent >= 0) EXPECT_EQ(nodes[static_cast<size_t>(n.Parent)].Code, -1) << n.Caption;
  }
  EXPECT_EQ(groups, 2);
  EXPECT_EQ(nodes.back().Code, 910);
}

TEST(QaGuideTest, SearchFindsAnyTextOfARowCaseSensitivelyAndIgnoresTheCategory) {
  // The cases place the word in a step caption, an explanation and a question in turn. The codes
  // vary, even to 0, to show that a search word overrides the category.
  const struct {
    const char* Name;
    const char* Word;
    int Code;
    std::vector<int> Rows;
  } cases[] = {
      {"only in a step caption", "AUDJPY=X", 999, {2}},
      {"caption word under another category", "AUDJPY=X", 370, {2}},
      {"latin letters in the other case", "audjpy=x", 2, {}},
      {"only in an explanation", "m(__)m", 350, {0}},
      {"question word", "必勝法", 0, {153}},
      {"no row holds it", "存在しない言葉", 999, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListRows(c.Code, U(c.Word)), c.Rows) << c.Name;
}

TEST(QaGuideTest, EmptySearchUnderNoCategoryListsNothing) { EXPECT_TRUE(ListRows(0, QString()).empty()); }

TEST(QaGuideTest, AliasRowShowsItsDonorsAnswer) {
  const TQaAnswer alias = AnswerOf(64);
  const TQaAnswer donor = AnswerOf(58);
  ASSERT_EQ(QaQuestion(64), U("チャートの[最適化表示]とは何ですか？"));
  ASSERT_EQ(QaQuestion(58), U("チャートへ[ＲＳＩ]と売買マークを表示する"));
  EXPECT_EQ(alias.QANo, 42100);
  // The alias must match its donor in every step slot, empty ones included.
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(alias.Steps[i].Caption, donor.Steps[i].Caption) << i;
  EXPECT_EQ(alias.Msg, donor.Msg);
  EXPECT_EQ(alias.Seq, U("12345"));
  EXPECT_EQ(alias.After, U("6"));
  EXPECT_FALSE(alias.Msg.isEmpty());
}

TEST(QaGuideTest, RowWithoutStepsOrDonorShowsItsOwnExplanation) {
  ASSERT_EQ(QaQuestion(1), U("ソフトの概要"));
  const TQaAnswer a = AnswerOf(1);
  EXPECT_EQ(a.QANo, 11100);
  EXPECT_FALSE(a.Msg.isEmpty());
  for (const TQaStep& s : a.Steps) EXPECT_FALSE(s.Visible);
  EXPECT_TRUE(a.Seq.isEmpty());
}

TEST(QaGuideTest, EveryAliasRowResolvesToTheFirstDonor) {
  const struct {
    int Row, Donor;
  } expected[] = {{64, 58},   {80, 79},   {129, 128}, {138, 137}, {142, 141}, {143, 141},
                  {147, 126}, {148, 131}, {149, 128}, {150, 47},  {151, 65}};
  // DonorRow gives the row itself when nothing is borrowed, which the count below relies on. A new
  // alias row in the table needs its pair added to this list.
  for (const auto& e : expected) EXPECT_EQ(DonorRow(e.Row), e.Donor) << e.Row;
  // And no other row borrows.
  int aliases = 0;
  for (int i = 0; i < QACount; ++i)
    if (DonorRow(i) != i) ++aliases;
  EXPECT_EQ(aliases, static_cast<int>(std::size(expected)));
}

// Every run-order and clean-up digit names a step the user can press, every
// answer with steps explains itself, every text survives Shift_JIS, and the
// categories are three-digit codes of the tree.
TEST(QaGuideTest, TableCheckOverAllRows) {
  std::set<int> treeCodes;
  for (const TQaCategory& n : QaCategories()) treeCodes.insert(n.Code);
  // Accepts "170", "170,370" and "170,370,", but neither an empty text nor a code of two or four
  // digits.
  const QRegularExpression catsForm(QStringLiteral("^(\\d{3},)*\\d{3},?$"));
  for (int row = 0; row < QACount; ++row) {
    const TQARec& r = QATable[static_cast<size_t>(row)];
    const TQaAnswer a = AnswerOf(row);
    // Both texts are read digit by digit as one: run order "12345" and clean-up "6" check steps 1
    // to 6.
    for (QChar d : U(r.Seq) + U(r.After)) {
      const int step = d.digitValue();
      // Must stop the test before the index below: digitValue gives -1 for a character that is no
      // digit, and step - 1 would then wrap to a huge array index.
      ASSERT_TRUE(step >= 1 && step <= 7) << row;
      const TQaStep& s = a.Steps[static_cast<size_t>(step - 1)];
      EXPECT_TRUE(s.Visible && !s.Note) << "row " << row << " step " << step;
    }
    // Looks at the row's own explanation, while the next check accepts a borrowed one.
    if (*r.Ans[0] != '\0') EXPECT_FALSE(U(r.Msg).isEmpty()) << row;
    EXPECT_FALSE(a.Msg.isEmpty()) << row;
    std::vector<const char*> texts = {r.Ques, r.Msg, r.Seq, r.After, r.Cats};
    texts.insert(texts.end(), r.Ans.begin(), r.Ans.end());
    // A character that Shift_JIS cannot hold would come back changed, so the round trip exposes
    // it.
    for (const char* t : texts) EXPECT_EQ(FromSjis(ToSjis(U(t))), U(t)) << row << ": " << t;
    EXPECT_TRUE(catsForm.match(U(r.Cats)).hasMatch()) << row;
    for (int code : CodesOf(r)) EXPECT_TRUE(treeCodes.count(code)) << row << " " << code;
  }
}

TEST(QaGuideTest, NotesStartWithTheirMarks) {
  EXPECT_TRUE(CaptionIsNote(U("※もう一度呼び出す練習です")));
  EXPECT_TRUE(CaptionIsNote(U("↓続けて")));
  EXPECT_TRUE(CaptionIsNote(U("↑前へ")));
  // A mark counts only as the first character; at the end of a caption it leaves the step a
  // button.
  EXPECT_FALSE(CaptionIsNote(U("[サムネイル]を開く※")));
  EXPECT_FALSE(CaptionIsNote(QString()));
}

TEST(QaGuideTest, RowOfItemRefusesWhatIsNoRow) {
  QStringList map;
  // The modulo keeps every entry a valid row number, and 160 entries reach past index 154. Index
  // 155 is therefore refused for its position, not for its content or the end of the map.
  for (int i = 0; i < 160; ++i) map << QString::number(i % QACount);
  map[3] = QStringLiteral("x");
  const struct {
    const char* Name;
    int Index, Row;
  } cases[] = {{"first item", 0, 0},   {"not a number", 3, -1}, {"negative", -1, -1},
               {"above 154", 155, -1}, {"last row", 153, 153},  {"beyond the map", 400, -1}};
  for (const auto& c : cases) EXPECT_EQ(RowOfItem(map, c.Index), c.Row) << c.Name;
  // Here the index is fine, but the number in the entry names no row of the table.
  EXPECT_EQ(RowOfItem(QStringList{QStringLiteral("999")}, 0), -1);
}

TEST(QaGuideTest, AnswerOfNoRowShowsNothing) {
  const TQaAnswer a = AnswerOf(200);
  EXPECT_EQ(a.QANo, -1);
  EXPECT_TRUE(a.Seq.isEmpty());
  EXPECT_TRUE(a.After.isEmpty());
  for (const TQaStep& s : a.Steps) EXPECT_FALSE(s.Visible);
}

TEST(QaGuideTest, JumpGoesToTheFirstRowAndItsFirstCategory) {
  ASSERT_TRUE(JumpChoice(42100));
  EXPECT_EQ(JumpChoice(42100)->Row, 58);
  EXPECT_EQ(JumpChoice(42100)->Code, 170);
  EXPECT_EQ(JumpChoice(99900)->Code, 910);
  EXPECT_FALSE(JumpChoice(12345));
  // The result is a position in the given list, not a table row. Rows 58 and 64 both show 42100,
  // and the first of them sits at position 1.
  EXPECT_EQ(ItemOfQA({1, 58, 64}, 42100), 1);
  EXPECT_EQ(ItemOfQA({1, 2}, 42100), -1);
}

TEST(QaGuideTest, BackStaysOffUntilAnotherAnswerIsInTheHistory) {
  TQaHistory h;
  h.Reset();
  EXPECT_FALSE(h.CanGoBack(-1));
  h.Push(0, 11000);
  // The only entry is the answer already shown, so there is nothing to go back to.
  EXPECT_FALSE(h.CanGoBack(11000));
  h.Push(0, 11000);  // the same pair again is no new entry
  EXPECT_EQ(h.Pos(), 1);
  h.Push(-1, 21000);  // no node selected
  EXPECT_EQ(h.Pos(), 1);
  h.Push(4, 21000);
  EXPECT_TRUE(h.CanGoBack(21000));
}

TEST(QaGuideTest, BackWalksTheLastTenAnswersAroundTheRing) {
  TQaHistory h;
  h.Reset();
  // The ring holds ten entries, so the eleventh push replaces 1000 and leaves 2000 to 11000.
  for (int i = 1; i <= 11; ++i) h.Push(i, 1000 * i);
  int shown = 11000;
  std::vector<int> walked;
  for (int i = 0; i < 10; ++i) {
    // GoBack is told which answer is on show, so each result is fed into the next call as the form
    // would do.
    const auto e = h.GoBack(shown);
    ASSERT_TRUE(e) << i;
    walked.push_back(e->QANo);
    shown = e->QANo;
  }
  // Ten down to two, then around to the newest again; the first was overwritten.
  EXPECT_EQ(walked, (std::vector<int>{10000, 9000, 8000, 7000, 6000, 5000, 4000, 3000, 2000, 11000}));
  EXPECT_TRUE(h.CanGoBack(shown));
}
