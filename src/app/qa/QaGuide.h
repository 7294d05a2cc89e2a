#pragma once
// What the Q&A guide decides without a window: the category tree, which
// questions a category or a search word lists, the answer a row shows (an
// alias row shows its donor's), the list item of a QA number, where a jump
// goes, and the ring of answers the user can go back to.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// One node of the category tree, in absolute (top-down) order. Group nodes
// carry -1 and list nothing; Parent is the index of the group node or -1.
struct TQaCategory {
  const char* Caption;
  int Code;
  int Parent;
};

inline constexpr int QaCategoryCount = 26;
inline constexpr int QaAllCode = 999;
const std::array<TQaCategory, QaCategoryCount>& QaCategories();

// A caption shown as a note in place of its button: it starts with "※",
// "↓" or "↑".
bool CaptionIsNote(const QString& caption);

// The texts of table row Row as the user reads them.
QString QaQuestion(int row);
QString QaCaption(int row, int step);  // step 1..7

// The table rows a list shows, in table order. With a search text, the rows
// whose question, step captions or explanation hold it (case-sensitive, any
// category); otherwise every row for the code 999 and the rows whose
// categories hold the code.
std::vector<int> ListRows(int code, const QString& search);

// The row whose answer Row shows: the first row with its QA number and a
// first step, or Row itself when there is none.
int DonorRow(int row);

// The table row of list item Index from the list's row map: -1 beyond the
// table or when the entry is no row number.
int RowOfItem(const QStringList& rowMap, int index);

// The first list item (of rows, table row numbers) whose row has QANo; -1.
int ItemOfQA(const std::vector<int>& rows, int qaNo);

// The answer shown for a table row (after alias resolution). A row below 0
// or beyond the table shows nothing: QANo -1, no steps, no run order.
struct TQaStep {
  QString Caption;
  bool Note = false;     // shown as a label, cannot be performed
  bool Visible = false;  // a button with a caption, or a note
};
struct TQaAnswer {
  int QANo = -1;
  std::array<TQaStep, 7> Steps;
  QString Msg;
  QString Seq;
  QString After;
};
TQaAnswer AnswerOf(int row);

// Where a jump to QANo goes: the first row with the number and the category
// of its first code (0 when the categories do not start with a number).
struct TQaJump {
  int Row = -1;
  int Code = 0;
};
std::optional<TQaJump> JumpChoice(int qaNo);

// The history of answers performed: a ring of ten (tree node, QA number)
// entries and the position of the newest.
class TQaHistory {
 public:
  struct TEntry {
    int Node = -1;
    int QANo = -1;
    bool operator==(const TEntry&) const = default;
  };
  static constexpr int Size = 10;

  void Reset();
  // Records the answer QANo shown under tree node Node; nothing when no node
  // is selected or the newest entry holds the same pair.
  void Push(int node, int qaNo);
  // An answer other than the shown one (CurrentQA) lies behind.
  bool CanGoBack(int currentQA) const;
  // Steps back past the shown answer; the entry to show, if any.
  std::optional<TEntry> GoBack(int currentQA);

  int Pos() const { return Pos_; }
  const TEntry& At(int i) const { return Ring_[static_cast<size_t>(i)]; }

 private:
  std::array<TEntry, Size> Ring_{};
  int Pos_ = 0;
};
