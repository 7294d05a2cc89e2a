/*
 * Lists, trims, packs and merges one stock's minute rows, always moving the caller's or its own
 * dataset through its cursor. Stamps are compared through MinuteKey wherever rows are deleted or
 * matched, while FunBlocks leaves day and session borders to the market's session rules. The block
 * list is built first, and the End of a chosen block can then serve as the limit for
 * DeleteFunUpTo. PackFunFile and MergeFunFile share FunCopyRow, so both carry the same six fields.
 * These walks rely on rows in time order.
 */
#include "maintenance/FunMaintenance.h"

#include <QFile>
#include <QFileInfo>
#include <set>

#include "components/ErrorReport.h"
#include "components/files/Files.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/Sessions.h"
#include "download/MinuteReply.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

// The fields a pack and a merge carry over.
void FunCopyRow(const TPriceFileFields& from, const TPriceFileFields& to) {
  // The target row must already be in an Append, and the caller posts it.
  to.Dt->SetAsDateTime(from.Dt->AsDateTime());
  for (auto [a, b] : {std::pair{from.St, to.St}, std::pair{from.Hi, to.Hi}, std::pair{from.Lo, to.Lo},
                      std::pair{from.Ed, to.Ed}, std::pair{from.Dk, to.Dk}})
    b->SetAsCurrency(a->AsCurrency());
}

}  // namespace

// Walks from the newest row to the oldest and moves the dataset's cursor. With Gyo 0, rows Monday
// 9:00, Monday 9:01 and Tuesday 9:00 give Tuesday 9:00 with 1 row, then Monday 9:01 with 2.
std::vector<TFunBlock> FunBlocks(TClientDataSet& cds, const QString& code, int gyo, int max) {
  std::vector<TFunBlock> blocks;
  if (!cds.Active() || cds.IsEmpty()) return blocks;
  const TField* dt = PriceField(cds, TPriceField::Dt);
  TFunBlock block;
  for (cds.Last(); !cds.Bof(); cds.Prior()) {
    const TDateTime t = dt->AsDateTime();
    // Each row is compared with the block's End, its newest stamp, not with the row visited just
    // before.
    bool starts = block.Count == 0;
    if (!starts) {
      if (gyo == 0) {
        starts = !IsSameSessionDay(code, t, block.End);
      } else if (gyo == 1) {
        bool dayStart = false;
        starts = IsNewSession(code, dayStart, t, block.End);
      }
    }
    // A block is complete only when an older row opens the next one. Once Max blocks are complete
    // the older rows are not visited.
    if (starts && block.Count > 0) {
      blocks.push_back(block);
      if (int(blocks.size()) >= max) return blocks;
      block = TFunBlock();
    }
    if (block.Count == 0) block.End = t;
    ++block.Count;
    if (cds.RecNo() == 1) break;
  }
  // The oldest block has no older row to close it, so it is added here.
  if (block.Count > 0 && int(blocks.size()) < max) blocks.push_back(block);
  return blocks;
}

QString FunTimeText(TDateTime t) { return FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn"), t); }

// Only First decides on the dashed form; Last is then ignored.
QString FunRangeText(TDateTime first, TDateTime last) {
  if (first <= 0) return QStringLiteral("自：----/--/-- --:--　～　至：----/--/-- --:--");
  return QStringLiteral("自：%1　～　至：%2").arg(FunTimeText(first), FunTimeText(last));
}

QString FunBlockText(TDateTime first, const TFunBlock& block) {
  return QStringLiteral("　　　自：%1　～　至：%2　( %3 Records)")
      .arg(FunTimeText(first), FunTimeText(block.End), FormatFloat(QStringLiteral(",0"), block.Count));
}

// Stops at the first later row, so an earlier stamp behind it would stay: the rows must be in time
// order. A row with the same key as End goes too.
int DeleteFunUpTo(TClientDataSet& cds, TDateTime end) {
  const TField* dt = PriceField(cds, TPriceField::Dt);
  const int64_t last = MinuteKey(end);
  int count = 0;
  cds.First();
  while (!cds.Eof() && MinuteKey(dt->AsDateTime()) <= last) {
    // Delete brings the following row under the cursor, so a Next here would skip rows.
    cds.Delete();
    ++count;
  }
  return count;
}

QString FunBakName(const QString& path) { return path + QStringLiteral("-Bak"); }

// The name is joined directly to GetExtDataDir(), which must end in a separator.
QString FunExtDataName(const QString& minutePath, bool dated, TDateTime today) {
  const QString name = QFileInfo(minutePath).fileName();
  if (!dated) return GetExtDataDir() + name;
  return QStringLiteral("%1%2-%3").arg(GetExtDataDir(), name, FormatDateTime(QStringLiteral("yyyymmdd"), today));
}

// Reads the rows from the fresh backup and builds the result in a second dataset, so Path itself
// is not written until the final Close.
int PackFunFile(const QString& path, QString* error, const std::function<void()>& checking) {
  const QString bak = FunBakName(path);
  QString why;
  if (!CopyFile_(path, bak, false, &why)) {
    if (error) *error = why.isEmpty() ? QStringLiteral("%1 のバックアップに失敗しました").arg(path) : why;
    return -1;
  }
  try {
    TClientDataSet src;
    src.LoadFromFile(bak);
    // Sorting by Dt puts equal minutes next to each other, which the single comparison with the
    // last kept key needs.
    src.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
    const TPriceFileFields from(src);
    TClientDataSet out;
    out.FieldDefs() = PriceFieldDefs(true);
    out.CreateDataSet();
    const TPriceFileFields to(out);
    for (src.First(); !src.Eof(); src.Next()) {
      out.Append();
      FunCopyRow(from, to);
      out.Post();
    }
    // The duplicate check walks the packed rows (in time order): every row
    // of the minute kept last goes, however many there are.
    if (checking) checking();
    // Collected first and deleted afterwards, so the walk is not disturbed. Keys 5, 6, 6, 6, 7
    // give rows 3 and 4; row 4 goes first, then row 3.
    std::vector<int> duplicates;  // row numbers, ascending
    // Tells the first row apart from the starting value of kept, so a first key of 0 is no
    // duplicate.
    bool any = false;
    int64_t kept = 0;
    for (out.First(); !out.Eof(); out.Next()) {
      const int64_t key = MinuteKey(to.Dt->AsDateTime());
      if (any && key == kept)
        duplicates.push_back(out.RecNo());
      else
        kept = key;
      any = true;
    }
    // From the end, so the row numbers still to go stay where they are.
    for (auto it = duplicates.rbegin(); it != duplicates.rend(); ++it) {
      out.SetRecNo(*it);
      out.Delete();
    }
    const int removed = static_cast<int>(duplicates.size());
    // Without a file name the source cannot be written back over the backup when it closes.
    src.SetFileName(QString());
    // The name is set only now, so an exception in any earlier step leaves nothing to write to
    // Path.
    out.SetFileName(path);
    out.Close();  // written aside and renamed over the file
    return removed;
  } catch (const std::exception& e) {
    if (error) *error = ExceptionMessage(e);
    return -1;
  }
}

int MergeFunFile(TClientDataSet& own, const QString& other) {
  const TPriceFileFields to(own);
  std::set<int64_t> have;
  for (own.First(); !own.Eof(); own.Next()) have.insert(MinuteKey(to.Dt->AsDateTime()));
  TClientDataSet src;
  src.LoadFromFile(other);
  const TPriceFileFields from(src);
  // Refused before the first Append, so a file of another kind leaves Own unchanged.
  if (from.Dt->DataType() != TFieldType::ftDateTime)
    RaiseMsg(QStringLiteral("分足のファイルではありません：%1").arg(other));
  int added = 0;
  for (src.First(); !src.Eof(); src.Next()) {
    // The insert both tests and records the minute, so repeats inside Other are dropped as well:
    // with 9:00 in Own, the rows 9:00, 9:01, 9:01 add one.
    if (!have.insert(MinuteKey(from.Dt->AsDateTime())).second) continue;
    own.Append();
    FunCopyRow(from, to);
    own.Post();
    ++added;
  }
  src.SetFileName(QString());
  return added;
}
