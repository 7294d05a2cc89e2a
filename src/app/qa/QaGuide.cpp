/*
 * Turns the question table into what the Q&A strip shows. ListRows picks table rows for a category
 * or a search word, AnswerOf builds the steps and texts for a row through DonorRow, and JumpChoice
 * finds the row and category for a question number. These functions keep no state and address
 * questions by table row; only TQaHistory remembers anything, between its Push and GoBack calls.
 */
#include "app/qa/QaGuide.h"

#include "app/qa/QATable.h"

namespace {

bool InTable(int row) { return row >= 0 && row < QACount; }

// Does no range check of its own, so the row must have passed InTable or come from a loop up to
// QACount.
const TQARec& Rec(int row) { return QATable[static_cast<size_t>(row)]; }

QString Text(const char* s) { return QString::fromUtf8(s); }

QString SearchText(const TQARec& r) {
  QString all = Text(r.Ques);
  for (const char* a : r.Ans) all += Text(a);
  return all + Text(r.Msg);
}

}  // namespace

// The Parent values 1 and 13 are positions in this array, so inserting or moving a node before a
// group means renumbering its children.
const std::array<TQaCategory, QaCategoryCount>& QaCategories() {
  static const std::array<TQaCategory, QaCategoryCount> nodes = {{
      {"Ｑ＆Ａの全項目", QaAllCode, -1},
      {"使い方の説明", -1, -1},
      {"始めに", 110, 1},
      {"インストール", 120, 1},
      {"銘柄リスト", 130, 1},
      {"グループ番号", 140, 1},
      {"株価読込", 150, 1},
      {"スクリーニング", 160, 1},
      {"指標設定", 170, 1},
      {"シミュレーション", 175, 1},
      {"背景設定", 180, 1},
      {"保守作業", 190, 1},
      {"エラー対策", 200, 1},
      {"メニューの説明", -1, -1},
      {"ファイル", 310, 13},
      {"編集", 320, 13},
      {"表示", 330, 13},
      {"サムネイル", 340, 13},
      {"チャート", 350, 13},
      {"ブラウザ", 360, 13},
      {"取引記録", 370, 13},
      {"損益計算", 380, 13},
      {"マスタ", 390, 13},
      {"オプション", 400, 13},
      {"ヘルプ", 420, 13},
      {"その他質問", 910, -1},
  }};
  return nodes;
}

bool CaptionIsNote(const QString& caption) {
  return caption.startsWith(QChar(0x203B)) || caption.startsWith(QChar(0x2193)) || caption.startsWith(QChar(0x2191));
}

QString QaQuestion(int row) { return InTable(row) ? Text(Rec(row).Ques) : QString(); }

QString QaCaption(int row, int step) {
  if (!InTable(row) || step < 1 || step > 7) return {};
  return Text(Rec(row).Ans[static_cast<size_t>(step - 1)]);
}

std::vector<int> ListRows(int code, const QString& search) {
  std::vector<int> rows;
  // Category codes are matched as text at least three characters wide: 110 becomes "110" and is
  // looked up inside the row's Cats.
  const QString formatted = QString::asprintf("%3d", code);
  for (int row = 0; row < QACount; ++row) {
    const TQARec& r = Rec(row);
    const bool match = !search.isEmpty() ? SearchText(r).contains(search, Qt::CaseSensitive)
                                         : code == QaAllCode || Text(r.Cats).contains(formatted);
    if (match) rows.push_back(row);
  }
  return rows;
}

int DonorRow(int row) {
  if (!InTable(row)) return row;
  const int qaNo = Rec(row).QANo;
  // An empty first caption marks an alias row, so the scan passes over it to the row that holds
  // the steps.
  for (int i = 0; i < QACount; ++i)
    if (Rec(i).QANo == qaNo && *Rec(i).Ans[0] != '\0') return i;
  return row;
}

int RowOfItem(const QStringList& rowMap, int index) {
  if (index < 0 || index > QACount || index >= rowMap.size()) return -1;
  bool ok = false;
  const int row = rowMap[index].toInt(&ok);
  return ok && InTable(row) ? row : -1;
}

int ItemOfQA(const std::vector<int>& rows, int qaNo) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (InTable(rows[i]) && Rec(rows[i]).QANo == qaNo) return static_cast<int>(i);
  return -1;
}

TQaAnswer AnswerOf(int row) {
  TQaAnswer a;
  if (!InTable(row)) return a;
  a.QANo = Rec(row).QANo;
  const TQARec& r = Rec(DonorRow(row));
  for (size_t i = 0; i < a.Steps.size(); ++i) {
    TQaStep& s = a.Steps[i];
    s.Caption = Text(r.Ans[i]);
    s.Note = CaptionIsNote(s.Caption);
    s.Visible = !s.Caption.isEmpty();
  }
  a.Msg = Text(r.Msg);
  a.Seq = Text(r.Seq);
  a.After = Text(r.After);
  return a;
}

std::optional<TQaJump> JumpChoice(int qaNo) {
  for (int row = 0; row < QACount; ++row) {
    if (Rec(row).QANo != qaNo) continue;
    bool ok = false;
    const int code = Text(Rec(row).Cats).left(3).toInt(&ok);
    return TQaJump{row, ok && code > 0 ? code : 0};
  }
  return std::nullopt;
}

void TQaHistory::Reset() {
  Ring_.fill(TEntry{});
  Pos_ = 0;
}

// The position moves before the write. After a reset the first answer goes to slot 1 and slot 0
// stays empty until the ring wraps; from slot 9 the next goes to slot 0, over the oldest entry.
void TQaHistory::Push(int node, int qaNo) {
  if (node < 0) return;
  const TEntry e{node, qaNo};
  if (Ring_[static_cast<size_t>(Pos_)] == e) return;
  Pos_ = (Pos_ + 1) % Size;
  Ring_[static_cast<size_t>(Pos_)] = e;
}

bool TQaHistory::CanGoBack(int currentQA) const {
  if (Pos_ < 0 || Pos_ >= Size) return false;
  int p = Pos_;
  if (Ring_[static_cast<size_t>(p)].QANo == currentQA) p = (p + Size - 1) % Size;
  return Ring_[static_cast<size_t>(p)].QANo > 0;
}

// With answers 5 and 8 in slots 1 and 2, GoBack(8) moves to slot 1 and returns 5; GoBack(5) then
// reaches empty slot 0 and returns nothing. If the shown answer is not the newest entry, that
// entry is returned without moving.
std::optional<TQaHistory::TEntry> TQaHistory::GoBack(int currentQA) {
  if (Ring_[static_cast<size_t>(Pos_)].QANo == currentQA) Pos_ = (Pos_ + Size - 1) % Size;
  const TEntry& e = Ring_[static_cast<size_t>(Pos_)];
  if (e.QANo > 0) return e;
  return std::nullopt;
}
