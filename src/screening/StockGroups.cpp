/*
 * Stores stock groups as characters in the Grp field of the master, one character per group, and
 * offers row-wise editing of them. The free functions write the master one stock at a time;
 * TGrpBook keeps a cached row per group and rebuilds its counts and codes from the master with
 * Count, which leaves the titles alone. Cut, copy, paste and the row shifts share one buffer,
 * Clip_, and the writes that go through it add up their failures in Errors_.
 */
#include "screening/StockGroups.h"

#include <QSet>

#include "components/GrpCodes.h"
#include "components/text/CsvFields.h"
#include "datastore/masters/CdFields.h"
#include "platform/ClientDataSet.h"

namespace {

const QString& GrpAlphabet79() { return GrpCodeAlphabet(expEx80); }

QChar GrpCharOf(int group) {
  const QString c = GrpNoToChar(group, expEx80);
  return c.isEmpty() ? QChar() : c.at(0);
}

// The control row holds no stock and takes no group.
bool IsGrpStockCode(const QString& code) { return !code.isEmpty() && code != QLatin1String("0000"); }

// Runs one write of the master; an edit left open by a failure is dropped
// before the failure goes on to the caller.
template <typename F>
void GrpGuarded(TClientDataSet& cds, F&& write) {
  // Stocks posted before a failure stay changed; only the open edit is undone, so the dataset is
  // not left in edit state for the next call.
  try {
    write();
  } catch (...) {
    if (cds.State() == TDataSetState::dsEdit || cds.State() == TDataSetState::dsInsert) cds.Cancel();
    throw;
  }
}

bool LocateGrpStock(TClientDataSet& cds, const QString& code) {
  return IsGrpStockCode(code) && cds.Locate(CdFieldName(TCdField::Cd), code, loCaseInsensitive);
}

void SetGrpField(TClientDataSet& cds, TCdField field, const QString& value) {
  TField* f = cds.FieldByName(CdFieldName(field));
  // An unchanged value is not written, yet AddGrp and SubGrp still count the stock as done.
  if (f->AsString() == value) return;
  cds.Edit();
  f->SetAsString(value);
  cds.Post();
}

QString GrpNumText(int n) { return QString::number(n); }

}  // namespace

QString GrpErrorText(int errors, bool inLines) {
  return QStringLiteral("[ %1 %2]エラーがありました")
      .arg(errors)
      .arg(inLines ? QStringLiteral("行") : QStringLiteral("銘柄"));
}

bool IsFixedGrpRow(int row) { return row == 36 || row == GrpRowCount; }

QString GrpAdded(const QString& grp, int group) {
  const QChar add = GrpCharOf(group);
  QString out;
  // Walking the alphabet instead of appending puts the result in alphabet order and drops repeats
  // and characters outside it.
  for (const QChar c : GrpAlphabet79())
    if (c == add || grp.contains(c)) out += c;
  return out;
}

QString GrpRemoved(const QString& grp, int group) {
  const QChar c = GrpCharOf(group);
  if (c.isNull()) return grp;
  return QString(grp).remove(c);
}

TGrpTally AddGrp(TClientDataSet& cds, int group, const QStringList& entries) {
  TGrpTally t;
  GrpGuarded(cds, [&] {
    for (const QString& entry : entries) {
      // The code is the first CSV field, so marking lines with further fields work here; SubGrp
      // expects bare codes.
      if (!LocateGrpStock(cds, GetCsvField(entry, 0))) {
        ++t.Errors;
        continue;
      }
      const QString grp = cds.FieldByName(CdFieldName(TCdField::Grp))->AsString();
      SetGrpField(cds, TCdField::Grp, GrpAdded(grp, group));
      ++t.Done;
    }
  });
  return t;
}

TGrpTally SubGrp(TClientDataSet& cds, int group, const QStringList& codes) {
  TGrpTally t;
  GrpGuarded(cds, [&] {
    for (const QString& code : codes) {
      if (!LocateGrpStock(cds, code)) {
        ++t.Errors;
        continue;
      }
      const QString grp = cds.FieldByName(CdFieldName(TCdField::Grp))->AsString();
      SetGrpField(cds, TCdField::Grp, GrpRemoved(grp, group));
      ++t.Done;
    }
  });
  return t;
}

TGrpTally MoveGrpDust(TClientDataSet& cds, const QStringList& codes, bool toDust) {
  TGrpTally t;
  GrpGuarded(cds, [&] {
    for (const QString& code : codes) {
      if (!LocateGrpStock(cds, code)) {
        ++t.Errors;
        continue;
      }
      const bool inDust = cds.FieldByName(CdFieldName(TCdField::Dust))->AsString() == QLatin1String("1");
      // A stock already on the wanted side counts neither as done nor as an error. Anything but
      // "1" in the field means not in the dust.
      if (inDust == toDust) continue;
      SetGrpField(cds, TCdField::Dust, toDust ? QStringLiteral("1") : QStringLiteral("0"));
      ++t.Done;
    }
  });
  return t;
}

// ------------------------------------------------------------------ the book

TGrpBook::TGrpBook(TClientDataSet& cds) : Cds_(cds) {}

void TGrpBook::Count() {
  for (TGrpRow& r : Rows_) {
    r.Members = r.Trash = 0;
    r.Codes.clear();
  }
  if (!Cds_.Active()) return;
  const int cd = Cds_.FieldByName(CdFieldName(TCdField::Cd))->Index();
  const int grp = Cds_.FieldByName(CdFieldName(TCdField::Grp))->Index();
  const int dust = Cds_.FieldByName(CdFieldName(TCdField::Dust))->Index();
  const int n = Cds_.RecordCount();
  for (int i = 0; i < n; ++i) {
    const QString code = Cds_.TextAt(i, cd);
    if (!IsGrpStockCode(code)) continue;
    const QString g = Cds_.TextAt(i, grp);
    if (g.isEmpty()) continue;
    const bool inDust = Cds_.TextAt(i, dust) == QLatin1String("1");
    QString seen;
    for (const QChar c : g) {
      const int no = GrpCharToNo(QString(c), expEx80);
      // A character that names no group is skipped, and one repeated in the field counts the stock
      // once. Codes takes the stock whether it is in the dust or not, so Members + Trash equals
      // the number of codes.
      if (no < 1 || seen.contains(c)) continue;
      seen += c;
      TGrpRow& r = Rows_[no];
      r.Codes << code;
      ++(inDust ? r.Trash : r.Members);
    }
  }
}

const TGrpRow& TGrpBook::Row(int row) const {
  static const TGrpRow none;
  return row >= 1 && row <= GrpRowCount ? Rows_[row] : none;
}

QString TGrpBook::Title(int row) const {
  const QString& t = Row(row).Title;
  return t.isEmpty() ? DefaultGrpTitle(row) : t;
}

void TGrpBook::SetTitle(int row, const QString& title) {
  if (row < 1 || row > GrpRowCount) return;
  // A default title is stored as empty, so Title derives it from the row number again and
  // Available offers Init just for own titles.
  Rows_[row].Title = IsDefaultGrpTitle(title, row) ? QString() : title;
}

bool TGrpBook::Available(TGrpOp op, int row) const {
  if (row < 1 || row > GrpRowCount) return false;
  const TGrpRow& r = Rows_[row];
  switch (op) {
    case TGrpOp::Init:
      return !r.Title.isEmpty();
    case TGrpOp::Cut:
    case TGrpOp::Copy:
    case TGrpOp::ToDust:
      // Members excludes the dust, so these are not offered for a group whose stocks all lie
      // there.
      return r.Members > 0;
    case TGrpOp::Paste:
    case TGrpOp::Repl:
      return Clip_.Filled;
    case TGrpOp::Ins:
    case TGrpOp::Del:
      return !IsFixedGrpRow(row);
    case TGrpOp::FromDust:
      return r.Trash > 0;
    default:
      return true;
  }
}

TGrpResult TGrpBook::Clear(int row, const QStringList& clearCodes) {
  const TGrpTally t = SubGrp(Cds_, row, clearCodes);
  Changed_ = true;
  Count();
  return {QStringLiteral("%1の、[ %2 ]銘柄を「クリア」しました").arg(Title(row), GrpNumText(t.Done)), t.Errors};
}

TGrpResult TGrpBook::ClearAdd(int row, const QStringList& marking) {
  // SubGrp takes its codes from the cached row, which must match the master first. The message
  // counts the stocks added, while the errors of both steps are summed.
  Count();
  const TGrpTally sub = SubGrp(Cds_, row, Rows_[row].Codes);
  Changed_ = true;
  const TGrpTally add = AddGrp(Cds_, row, marking);
  Count();
  return {QStringLiteral("%1へ、[ %2 ]銘柄を「クリア」し「追加」しました").arg(Title(row), GrpNumText(add.Done)),
          sub.Errors + add.Errors};
}

TGrpResult TGrpBook::Add(int row, const QStringList& marking) {
  const TGrpTally t = AddGrp(Cds_, row, marking);
  Changed_ = true;
  Count();
  return {QStringLiteral("%1へ、[ %2 ]銘柄を「追加」しました").arg(Title(row), GrpNumText(t.Done)), t.Errors};
}

TGrpResult TGrpBook::Init(int row) {
  SetTitle(row, QString());
  return {};
}

int TGrpBook::TakeRow(int row, bool cut) {
  const TGrpRow& r = Rows_[row];
  // The copy is made before the row is emptied, because SubGrp and a later paste need its codes.
  // It is a snapshot: changes to the group afterwards do not reach it.
  Clip_ = {true, row, r.Title, r.Members, r.Trash, r.Codes};
  if (!cut) return static_cast<int>(r.Codes.size());
  const TGrpTally t = SubGrp(Cds_, row, Clip_.Codes);
  Errors_ += t.Errors;
  Changed_ = true;
  Rows_[row] = {};
  return t.Done;
}

int TGrpBook::PutRow(int row, bool replace) {
  TGrpRow& r = Rows_[row];
  if (replace) Errors_ += SubGrp(Cds_, row, r.Codes).Errors;
  const TGrpTally t = AddGrp(Cds_, row, Clip_.Codes);
  Errors_ += t.Errors;
  Changed_ = true;
  // The cached row is brought up to date by hand because Ins and Del shift many rows without a
  // Count in between. After a plain paste the caller's Count does this.
  if (replace) {
    r.Codes = Clip_.Codes;
    r.Members = Clip_.Members;
    r.Trash = Clip_.Trash;
    if (!Clip_.Title.isEmpty()) r.Title = Clip_.Title;
  }
  return t.Done;
}

TGrpResult TGrpBook::Cut(int row) {
  Count();
  Errors_ = 0;
  // Read before TakeRow, which clears the row's title along with its codes.
  const QString title = Title(row);
  const int n = TakeRow(row, true);
  Count();
  return {QStringLiteral("%1の、[ %2 ]銘柄を「カット(切取)」しました").arg(title, GrpNumText(n)), Errors_};
}

TGrpResult TGrpBook::Copy(int row) {
  Count();
  const int n = TakeRow(row, false);
  return {QStringLiteral("%1の、[ %2 ]銘柄を「コピー(複写)」しました").arg(Title(row), GrpNumText(n))};
}

TGrpResult TGrpBook::Paste(int row) {
  if (!Clip_.Filled) return {};
  Count();
  Errors_ = 0;
  const int n = PutRow(row, false);
  Count();
  const QString source = Clip_.Title.isEmpty() ? DefaultGrpTitle(Clip_.Source) : Clip_.Title;
  return {QStringLiteral("%1⇒%2へ、[ %3 ]銘柄「ペースト(貼付)」しました").arg(source, Title(row), GrpNumText(n)),
          Errors_};
}

TGrpResult TGrpBook::Repl(int row) {
  if (!Clip_.Filled) return {};
  Count();
  Errors_ = 0;
  const int n = PutRow(row, true);
  Count();
  const QString source = Clip_.Title.isEmpty() ? DefaultGrpTitle(Clip_.Source) : Clip_.Title;
  return {QStringLiteral("%1⇒%2へ、[ %3 ]銘柄「リプレース(置換)」しました").arg(source, Title(row), GrpNumText(n)),
          Errors_};
}

void TGrpBook::ShiftRow(int from, int to) {
  TakeRow(from, true);
  // Without a target the group is dropped: its stocks have already lost it and no row takes it
  // over.
  if (to <= 0) return;
  PutRow(to, true);
  // A group takes its title along, also the default one: the row it leaves
  // gets a title only from the group that moves in.
  Rows_[to].Title = Clip_.Title;
}

namespace {

const QString GrpFixedRowText = QStringLiteral("固定行です。行挿入・行削除できません");

}  // namespace

TGrpResult TGrpBook::Ins(int row) {
  if (row < 1 || row > GrpRowCount || IsFixedGrpRow(row)) return {GrpFixedRowText, 0, true};
  Count();
  Errors_ = 0;
  // The shift runs through the buffer; the user's copy stays as it was.
  const TGrpClip kept = Clip_;
  const int last = GrpRowCount - 1;
  int step = 0;
  // Runs from the bottom up so that a target row has been emptied before its new group arrives.
  // With k = 35 the target 36 is fixed, so the group goes on to 37; the group in the last movable
  // row has no target and is lost.
  for (int k = last; k >= row; --k) {
    if (IsFixedGrpRow(k)) continue;
    int to = k == last ? 0 : k + 1;
    if (to > 0 && IsFixedGrpRow(to)) ++to;
    ShiftRow(k, to);
    if (OnProgress) OnProgress(++step, last - row + 1);
  }
  Clip_ = kept;
  Rows_[row] = {};
  Count();
  return {QStringLiteral("%1へ、空行を「行追加」しました").arg(Title(row)), Errors_};
}

TGrpResult TGrpBook::Del(int row) {
  if (row < 1 || row > GrpRowCount || IsFixedGrpRow(row)) return {GrpFixedRowText, 0, true};
  Count();
  Errors_ = 0;
  const QString title = Title(row);
  const TGrpClip kept = Clip_;
  Errors_ += SubGrp(Cds_, row, Rows_[row].Codes).Errors;
  Changed_ = true;
  Rows_[row] = {};
  const int last = GrpRowCount - 1;
  int step = 0;
  // Runs top down, the mirror of Ins: the row above is free when a group moves up. Row 37 jumps
  // over the fixed 36 to 35.
  for (int k = row + 1; k <= last; ++k) {
    if (IsFixedGrpRow(k)) continue;
    int to = k - 1;
    if (IsFixedGrpRow(to)) --to;
    ShiftRow(k, to);
    if (OnProgress) OnProgress(++step, last - row);
  }
  Clip_ = kept;
  Rows_[last] = {};
  Count();
  return {QStringLiteral("%1を「行削除」しました").arg(title), Errors_};
}

TGrpResult TGrpBook::ToDust(int row) {
  Count();
  // The dust flag belongs to the stock, not to the group, so the move shows in the other groups
  // holding it as well. The count leaves out stocks that were already there.
  const TGrpTally t = MoveGrpDust(Cds_, Rows_[row].Codes, true);
  Changed_ = true;
  Count();
  return {QStringLiteral("%1の、[ %2 ]銘柄を「ごみ箱へ移動」しました").arg(Title(row), GrpNumText(t.Done)), t.Errors};
}

TGrpResult TGrpBook::FromDust(int row) {
  Count();
  // Codes also holds the group's stocks outside the dust; MoveGrpDust passes over them, so the
  // number shown is of those brought back.
  const TGrpTally t = MoveGrpDust(Cds_, Rows_[row].Codes, false);
  Changed_ = true;
  Count();
  return {QStringLiteral("%1へ、[ %2 ]銘柄を「ごみ箱から復帰」しました").arg(Title(row), GrpNumText(t.Done)), t.Errors};
}
