/*
 * Rebuilds the stock-code master in two passes over datasets in memory, with RunCdUpdate swapping
 * the files around them. The trading codes are collected first, because that one set decides in
 * both passes, and in the trash-only mode, which rows may be dropped. CarryOldRow walks the
 * previous master and writes into the new one; NormaliseRow then rewrites the new rows one by one.
 * The rules write through a TWriter, which acts on the row its dataset stands on, so a moved
 * cursor changes what is written. Rows that lose in the second pass are collected and deleted
 * after it. Cancelling is an exception that ends in the same restore as a failure.
 */
#include "maintenance/CdUpdate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

const QString kCd = QStringLiteral("Cd");
const QString kNam = QStringLiteral("Nam");
const QString kDust = QStringLiteral("Dust");
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

// A field's text; empty when the dataset has no such field.
QString Str(const TClientDataSet& ds, const QString& name) {
  const TField* f = ds.FindField(name);
  return f ? f->AsString() : QString();
}

void Report(TCdUpdateHooks& hooks, const QString& cd, const QString& nam, int no) {
  if (hooks.Report) hooks.Report(CdUpdateLine(cd, nam, no));
}

// Without a Step hook the run goes on; a hook that answers false makes MergeCdMasters throw.
bool Step(TCdUpdateHooks& hooks) { return !hooks.Step || hooks.Step(); }

// The field-writer of every rule: writes when the master has the field,
// marks the run changed and reports when a number is given (the line shows
// the row as written).
struct TWriter {
  TClientDataSet& Ds;
  TCdUpdateHooks& Hooks;
  bool& Changed;
  // Writes to the current row, so callers place the cursor first. When the field is missing
  // nothing happens, not even the report; a negative number writes silently.
  void Set(const QString& name, const QString& value, int no = -1) {
    TField* f = Ds.FindField(name);
    if (!f) return;
    Ds.Edit();
    f->SetAsString(value);
    Ds.Post();
    Changed = true;
    if (no >= 0) Report(Hooks, Str(Ds, kCd), Str(Ds, kNam), no);
  }
};

// Finds a code by its upper-case form, then its lower-case form.
bool LocateCd(TClientDataSet& ds, const QString& cd) {
  // A hit leaves the dataset on the found row, and CarryOldRow relies on that: its later writes go
  // to this row.
  return ds.Locate(kCd, cd.toUpper()) || ds.Locate(kCd, cd.toLower());
}

// The part from the last dot on, dot included: "0005.hk" gives ".HK", and a code without a dot
// gives an empty text.
QString Extension(const QString& cd) {
  const int dot = cd.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? QString() : cd.mid(dot).toUpper();
}

bool ChineseExtension(const QString& cd) {
  const QString ext = Extension(cd);
  return ext == QLatin1String(".HK") || ext == QLatin1String(".SS") || ext == QLatin1String(".SZ");
}

// The identifying fields whose changes are reported, with their numbers.
struct TIdentity {
  const char* Field;
  int No;
};
// Each number needs its text in CdUpdateText, and the order of the table is the order of the
// report lines for one row.
constexpr std::array<TIdentity, 11> kIdentity{{{"Kn", 2},
                                               {"Sj", 3},
                                               {"Gs", 4},
                                               {"Ns", 12},
                                               {"N225", 5},
                                               {"JPX4", 6},
                                               {"Tpx", 7},
                                               {"HSI", 8},
                                               {"DJIA", 9},
                                               {"NQ100", 10},
                                               {"SP500", 11}}};

// Decides which of two rows that differ only in case survives the second pass; a single group or
// memo text is enough.
bool HasUserData(const TClientDataSet& ds) {
  for (const char* f : {"Grp", "Txt", "Txt2", "Txt3"})
    if (!Str(ds, QLatin1String(f)).isEmpty()) return true;
  return false;
}

// First pass, one row of the previous master.
void CarryOldRow(TClientDataSet& oldCds, TClientDataSet& newCds, const QSet<QString>& trading,
                 const TCdUpdateOptions& o, TCdUpdateHooks& hooks, TWriter& w) {
  const QString cd = Str(oldCds, kCd);
  // Blank codes and the control row are not carried, so a control row in the new master keeps the
  // reference's values.
  if (cd.trimmed().isEmpty() || cd == CdCtrlCode) return;
  const QString nam = Str(oldCds, kNam);
  const QString dust = Str(oldCds, kDust);
  const QString kn = Str(oldCds, QStringLiteral("Kn"));
  const QString sj = Str(oldCds, QStringLiteral("Sj"));
  // The set holds upper-case codes. Looked up as written, a lower-case code would seem unused and
  // its row could be dropped.
  const bool used = trading.contains(cd.toUpper());

  // Example outside the trash: an unlisted, unused row with Kn "A0" and Sj "P1" is dropped with
  // 99; with Sj "JP", or with its code in the trading record, it is appended with 50.
  if (!LocateCd(newCds, cd)) {
    // Gone from the reference: old trash and delisted domestic stocks and
    // funds leave unless the trading record still uses them.
    if (!used && (dust == kOne || (kn == QLatin1String("A0") && OccursIn(sj, QStringLiteral("P1,P2,P3,T9"))) ||
                  kn == QLatin1String("A2"))) {
      Report(hooks, cd, nam, 99);
      w.Changed = true;
      return;
    }
    try {
      newCds.Append();
      // Copies by field name, so the two masters may differ in columns and in their order. A field
      // the old master lacks keeps what Append gave it.
      for (int i = 0; i < newCds.FieldCount(); ++i) {
        TField* to = newCds.Fields(i);
        const TField* from = oldCds.FindField(to->FieldName());
        if (!from) continue;
        // Two-state fields: "1" stays, while an empty or other text becomes "0".
        if (to->FieldName() == QLatin1String("Rate") || to->FieldName() == kDust)
          to->SetAsString(from->AsString() == kOne ? kOne : kZero);
        else
          to->SetValue(from->Value());
      }
      newCds.Post();
      w.Changed = true;
      Report(hooks, cd, nam, 50);
    } catch (const std::exception& e) {
      // A failure midway can leave the dataset still inserting. Cancelling drops the half-filled
      // row, so the next old row starts from a browsing dataset and the pass goes on.
      if (newCds.State() != TDataSetState::dsBrowse) newCds.Cancel();
      if (hooks.Error) hooks.Error(QStringLiteral("%1 [%2：%3]").arg(ExceptionMessage(e), cd, nam));
      Report(hooks, cd, nam, 51);
    }
    return;
  }

  // Still listed: the reference's identity, the user's own data.
  bool skipFigures = false;
  // In the user's trash but not in the reference's. The row either leaves the new master or is
  // marked as trash again; in the second case the old figures are not copied over.
  if (dust == kOne && Str(newCds, kDust) != kOne) {
    if (o.DustDel && !used) {
      newCds.Delete();
      w.Changed = true;
      Report(hooks, cd, nam, 99);
      return;
    }
    w.Set(kDust, kOne);
    skipFigures = true;
  }
  if (!skipFigures) {
    // Blanks the reference's memos first, because the memo loop at the end skips empty old memos
    // and would otherwise leave the reference's text standing as the user's.
    for (const char* f : {"Txt", "Txt2", "Txt3"}) w.Set(QLatin1String(f), QString());
    // The figures of the last reads: Up through BDaiM in the master's order.
    const TField* first = newCds.FindField(QStringLiteral("Up"));
    const TField* last = newCds.FindField(QStringLiteral("BDaiM"));
    if (first && last) {
      // The block is bounded by column position in the new master, but values are matched by name
      // and type. A column the old master lacks, or holds in another type, keeps the reference's
      // value; if BDaiM stood before Up, nothing would be copied.
      int from = -1, to = -1;
      for (int i = 0; i < newCds.FieldCount(); ++i) {
        if (newCds.Fields(i) == first) from = i;
        if (newCds.Fields(i) == last) to = i;
      }
      if (from >= 0 && to >= from) {
        newCds.Edit();
        for (int i = from; i <= to; ++i) {
          TField* dst = newCds.Fields(i);
          const TField* src = oldCds.FindField(dst->FieldName());
          if (src && src->DataType() == dst->DataType()) dst->SetValue(src->Value());
        }
        newCds.Post();
        w.Changed = true;
      }
    }
  }
  // Compares without writing: the reference's values stand and the user is told of them. An empty
  // old value does not count as a change.
  for (const TIdentity& id : kIdentity) {
    const QString name = QLatin1String(id.Field);
    const QString before = Str(oldCds, name);
    if (!before.isEmpty() && before != Str(newCds, name)) Report(hooks, Str(newCds, kCd), Str(newCds, kNam), id.No);
  }
  // With keepOld the old name is written silently, so the second comparison finds no difference
  // and reports nothing. Under cunNotChinese "0005.HK" keeps the user's name, while "7203.T" takes
  // the reference's and is reported.
  if (Str(newCds, kNam) != nam) {
    const bool keepOld = o.NameMode == cunNone || (o.NameMode == cunNotChinese && ChineseExtension(cd));
    if (keepOld) w.Set(kNam, nam);
    if (Str(newCds, kNam) != nam) Report(hooks, Str(newCds, kCd), Str(newCds, kNam), 1);
  }
  // The user's group replaces the reference's even when it is empty.
  w.Set(QStringLiteral("Grp"), Str(oldCds, QStringLiteral("Grp")));
  for (const char* f : {"Txt", "Txt2", "Txt3"}) {
    const QString name = QLatin1String(f);
    if (!o.CopyMemo)
      w.Set(name, QString());
    else if (!Str(oldCds, name).isEmpty())
      w.Set(name, Str(oldCds, name));
  }
}

// Second pass, one row of the new master (current), judged on the values
// it had when the pass reached it. Answers whether the row goes.
bool NormaliseRow(TClientDataSet& ds, bool isNew, const QSet<QString>& trading, const TCdUpdateOptions& o,
                  TCdUpdateHooks& hooks, TWriter& w) {
  // Reads the dataset afresh, so a rule sees what earlier rules wrote and their order counts. A
  // row with Kn "C4" becomes "E4", and because of that loses its Sj and Gs further down.
  auto get = [&ds](const char* f) { return Str(ds, QLatin1String(f)); };
  const QString cd = get("Cd");
  bool marked = false;
  if (o.DustDel && get("Dust") == kOne && !trading.contains(cd.toUpper())) {
    marked = true;
    if (!isNew) Report(hooks, cd, get("Nam"), 99);
  }
  if (isNew && !marked && get("Dust") != kOne) Report(hooks, cd, get("Nam"), 0);
  if (cd != cd.toUpper()) w.Set(kCd, cd.toUpper());

  const QString ext = Extension(cd);
  if (OccursIn(get("Sj"), QStringLiteral("F0,FQ,S0,SA"))) w.Set(QStringLiteral("Sj"), QStringLiteral("JP"), 3);
  if (OccursIn(get("Sj"), QStringLiteral("T9")) && OccursIn(get("Gs"), QStringLiteral("ETF,REIT"))) {
    if (get("Kn") != QLatin1String("A2")) w.Set(QStringLiteral("Kn"), QStringLiteral("A2"), 2);
    if (!get("Sj").isEmpty()) w.Set(QStringLiteral("Sj"), QString());
  }
  if (get("Kn") == QLatin1String("A0") && get("Ns").isEmpty()) w.Set(QStringLiteral("Ns"), QStringLiteral("Z1"));
  const QString kn = get("Kn");
  if (kn == QLatin1String("C4")) {
    w.Set(QStringLiteral("Kn"), QStringLiteral("E4"), 2);
  } else if (kn == QLatin1String("C0")) {
    if (ext == QLatin1String(".HK") && get("Sj") != QLatin1String("HK"))
      w.Set(QStringLiteral("Sj"), QStringLiteral("HK"), 3);
    else if ((ext == QLatin1String(".SS") || ext == QLatin1String(".SZ")) && get("Sj") != QLatin1String("SS"))
      w.Set(QStringLiteral("Sj"), QStringLiteral("SS"), 3);
  } else if (kn != QLatin1String("E4") && kn != QLatin1String("C2") && ChineseExtension(cd)) {
    // "0005.HK" with Kn "A0" lands here; the rules below then set its Gs to "ETF" and clear its
    // Sj.
    w.Set(QStringLiteral("Kn"), QStringLiteral("C2"), 2);
  }
  if (get("Kn") == QLatin1String("C2") && get("Gs") != QLatin1String("ETF"))
    w.Set(QStringLiteral("Gs"), QStringLiteral("ETF"), 4);
  // Has to run before Sj is cleared for "E0" below. A code that IsUsCd refuses, with Sj "NQ",
  // becomes "B0" and keeps "NQ"; after the clearing, its empty Sj would be turned into "NY".
  if (get("Kn") == QLatin1String("E0") && !IsUsCd(get("Cd"), true)) {
    w.Set(QStringLiteral("Kn"), QStringLiteral("B0"), 2);
    if (!OccursIn(get("Sj").toUpper(), QStringLiteral("NY,NQ"))) w.Set(QStringLiteral("Sj"), QStringLiteral("NY"), 3);
  }
  if (!get("Sj").isEmpty() && OccursIn(get("Kn"), QStringLiteral("[A2,A4,C2,B2,B4,E0,E4,KW")))
    w.Set(QStringLiteral("Sj"), QString());
  if (!get("Gs").isEmpty() && OccursIn(get("Kn"), QStringLiteral("[   A4,   C4,B4,   E4,KW")))
    w.Set(QStringLiteral("Gs"), QString());
  static const std::array<std::pair<const char*, const char*>, 4> kOldMarkets{
      {{"HC", "JQ"}, {"O1", "T1"}, {"O2", "T2"}, {"OG", "TG"}}};
  // Compares the whole value in either case, so "hc" becomes "JQ", and stops at the first hit.
  for (const auto& [from, to] : kOldMarkets)
    if (get("Sj").compare(QLatin1String(from), Qt::CaseInsensitive) == 0) {
      w.Set(QStringLiteral("Sj"), QLatin1String(to), 3);
      break;
    }
  if (get("Gs") == QLatin1String("9990")) w.Set(QStringLiteral("Gs"), QStringLiteral("REIT"), 4);
  // An empty or odd text in one of these flags becomes "0" without a report line.
  for (const char* f : {"N225", "JPX4", "HSI", "DJIA", "NQ100", "SP500", "Rate", "Dust"}) {
    const QString v = get(f);
    if (ds.FindField(QLatin1String(f)) && v != kZero && v != kOne) w.Set(QLatin1String(f), kZero);
  }
  // Tpx is a single digit from 0 to 3: "2" stays, while "4", "12" and an empty text become "0".
  const QString tpx = get("Tpx");
  if (ds.FindField(QStringLiteral("Tpx")) &&
      !(tpx.size() == 1 && tpx[0] >= QLatin1Char('0') && tpx[0] <= QLatin1Char('3')))
    w.Set(QStringLiteral("Tpx"), kZero);
  return marked;
}

// Drops just the last suffix: "Cd.db" gives "Cd.bak". Staying in the same folder matters, because
// the master is moved there by a plain rename.
QString BakName(const QString& fileName) {
  const QFileInfo fi(fileName);
  return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".bak"));
}

// Replaces To by From in one step (the old To stays until then).
bool ReplaceFile(const QString& from, const QString& to) {
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// QFile::copy refuses an existing target, hence the removal. The source stays, so the backup
// outlives a restore.
bool CopyOver(const QString& from, const QString& to) {
  QFile::remove(to);
  return QFile::copy(from, to);
}

}  // namespace

QString CdUpdateText(int no) {
  switch (no) {
    case 0: return QStringLiteral("を「銘柄追加」しました");
    case 1: return QStringLiteral("の「銘柄名」を更新しました");
    case 2: return QStringLiteral("の「区分」を更新しました");
    case 3: return QStringLiteral("の「市場」を更新しました");
    case 4: return QStringLiteral("の「東証業種」を更新しました");
    case 5: return QStringLiteral("の「日経２２５」を更新しました");
    case 6: return QStringLiteral("の「ＪＰＸ４００銘柄」を更新しました");
    case 7: return QStringLiteral("の「大中小型株」を更新しました");
    case 8: return QStringLiteral("の「ハンセン」を更新しました");
    case 9: return QStringLiteral("の「NY Dow 30」を更新しました");
    case 10: return QStringLiteral("の「NASDAQ 100」を更新しました");
    case 11: return QStringLiteral("の「S＆P 500」を更新しました");
    case 12: return QStringLiteral("の「日経業種」を更新しました");
    case 50: return QStringLiteral("を「旧マスタから引継ぎ」しました");
    case 51: return QStringLiteral("を「旧マスタから引継ぎ」に失敗しました");
    case 60: return QStringLiteral("の「上海Ａ：６桁コード」に更新しました");
    case 98: return QStringLiteral("を「重複銘柄」として削除しました");
    case 99: return QStringLiteral("を「ごみ箱」から削除しました...取引記録不使用");
    default: return QString();
  }
}

QString CdUpdateLine(const QString& cd, const QString& nam, int no) {
  // One arg call fills in the three texts together, so a name that itself contains "%3" is not
  // taken for a place marker.
  return QStringLiteral("[ %1：%2 ] %3").arg(cd, nam, CdUpdateText(no));
}

// The empty value is refused explicitly: every text contains it, so the rules would fire on blank
// fields. The match is case-sensitive, which is why the check against "NY,NQ" upper-cases its
// value first.
bool OccursIn(const QString& value, const QString& text) { return !value.isEmpty() && text.contains(value); }

bool IsOldShanghaiCd(const QString& cd) {
  return cd.size() == 8 && cd.endsWith(QLatin1String(".SS"), Qt::CaseInsensitive) && cd.startsWith(QLatin1Char('6'));
}

// "60123.SS" gives "600123.SS", which has 9 characters and so no longer counts as old: converting
// again changes nothing.
QString ConvertShanghaiCd(const QString& cd) {
  return IsOldShanghaiCd(cd) ? QStringLiteral("60") + cd.mid(1) : cd;
}

// Conversion comes before collection, so the set holds the codes in the form the converted master
// uses.
QSet<QString> PrepareTradingCodes(TClientDataSet& trading, bool* converted) {
  QSet<QString> codes;
  TField* f = trading.FindField(kCd);
  if (!f) return codes;
  // The index is lifted while codes are rewritten: under an index on Cd a changed code could move
  // its row, and the walk would skip or repeat rows. The caller's order is put back before the
  // codes are collected.
  const QString index = trading.IndexFieldNames();
  trading.SetIndexFieldNames(QString());
  for (trading.First(); !trading.Eof(); trading.Next()) {
    const QString cd = f->AsString();
    if (IsOldShanghaiCd(cd)) {
      trading.Edit();
      f->SetAsString(ConvertShanghaiCd(cd));
      trading.Post();
      if (converted) *converted = true;
    }
  }
  trading.SetIndexFieldNames(index);
  for (trading.First(); !trading.Eof(); trading.Next()) {
    const QString cd = f->AsString().trimmed();
    if (!cd.isEmpty()) codes.insert(cd.toUpper());
  }
  return codes;
}

int ConvertMasterShanghaiCodes(TClientDataSet& master, TCdUpdateHooks& hooks) {
  bool changed = false;
  TWriter w{master, hooks, changed};
  // Collected first: a converted code moves in the code order.
  QStringList old;
  // The list may hold one code twice. Once the first row is converted, the next Locate finds the
  // second, so both are changed and counted.
  for (master.First(); !master.Eof(); master.Next())
    if (IsOldShanghaiCd(Str(master, kCd))) old << Str(master, kCd);
  for (const QString& cd : old)
    if (master.Locate(kCd, cd)) w.Set(kCd, ConvertShanghaiCd(cd), 60);
  return static_cast<int>(old.size());
}

void MergeCdMasters(TClientDataSet& oldCds, TClientDataSet& newCds, const QSet<QString>& trading,
                    const TCdUpdateOptions& o, TCdUpdateHooks& hooks) {
  bool changed = false;
  TWriter w{newCds, hooks, changed};
  oldCds.SetIndexFieldNames(kCd);
  newCds.SetIndexFieldNames(kCd);
  if (hooks.SetMax) hooks.SetMax(oldCds.RecordCount() + newCds.RecordCount());
  QSet<QString> oldCodes;
  for (oldCds.First(); !oldCds.Eof(); oldCds.Next()) {
    if (!Step(hooks)) throw Exception(QStringLiteral("中断しました"));
    // Kept as written; the second pass looks for a code in its own, lower-case and upper-case form
    // before it calls a row new.
    oldCodes.insert(Str(oldCds, kCd));
    CarryOldRow(oldCds, newCds, trading, o, hooks, w);
  }

  // Second pass in code order over a fixed order of rows: a code written in
  // upper case must not move the row under the pass.
  newCds.SetIndexFieldNames(QString());
  const int cdField = newCds.FindField(kCd) ? [&] {
    for (int i = 0; i < newCds.FieldCount(); ++i)
      if (newCds.Fields(i)->FieldName() == kCd) return i;
    return -1;
  }() : -1;
  // Row numbers count from 0 here and from 1 in SetRecNo, hence the + 1 at the calls. The stable
  // sort puts equal codes side by side in file order, so the first one in the file stays, and it
  // puts "7203.T" before "7203.t".
  std::vector<int> order(static_cast<size_t>(newCds.RecordCount()));
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return newCds.TextAt(a, cdField) < newCds.TextAt(b, cdField); });
  // Filled beforehand so that the loop, which holds a reference into the hash, does not insert
  // into it; -1 means that no row is kept yet.
  QHash<QString, int> upperRows;  // upper-case code -> the row kept for it
  for (int row : order) upperRows.insert(newCds.TextAt(row, cdField).toUpper(), -1);
  std::vector<int> drop;
  QString previous = QStringLiteral("****");
  for (int row : order) {
    if (!Step(hooks)) throw Exception(QStringLiteral("中断しました"));
    newCds.SetRecNo(row + 1);
    const QString cd = Str(newCds, kCd);
    // Comparing neighbours finds exact duplicates, since a row keeps its original code until the
    // pass reaches it. The code is remembered before the control row is skipped, so a second
    // control row is dropped too.
    if (cd == previous) {
      Report(hooks, cd, Str(newCds, kNam), 98);
      drop.push_back(row);
      continue;
    }
    previous = cd;
    if (cd == CdCtrlCode) continue;
    // A lower-case code whose upper-case form another row already has would
    // make a second row of one code: that is a duplicate too, and the row
    // holding the user's data stays.
    const QString upper = cd.toUpper();
    int& kept = upperRows[upper];
    // Say row 0 is "7203.T" and row 4 is "7203.t". At row 4 kept is 0: if row 4 alone has a group
    // or memo, row 0 is dropped and row 4 goes on to be normalised; otherwise, a tie included, row
    // 4 is dropped.
    if (kept >= 0 && kept != row) {
      const int other = kept;
      newCds.SetRecNo(other + 1);
      const bool otherHasData = HasUserData(newCds);
      newCds.SetRecNo(row + 1);
      const int loser = (HasUserData(newCds) && !otherHasData) ? other : row;
      newCds.SetRecNo(loser + 1);
      Report(hooks, Str(newCds, kCd), Str(newCds, kNam), 98);
      drop.push_back(loser);
      if (loser == row) continue;
      // Back to the row of the pass, because NormaliseRow works on the current one.
      newCds.SetRecNo(row + 1);
    }
    kept = row;
    if (NormaliseRow(newCds, !oldCodes.contains(cd) && !oldCodes.contains(cd.toLower()) && !oldCodes.contains(upper),
                     trading, o, hooks, w))
      drop.push_back(row);
  }
  // A row can be listed twice, first as marked trash and later as the loser to a differently cased
  // code. Without the unique step the second Delete would hit another row.
  std::sort(drop.begin(), drop.end());
  drop.erase(std::unique(drop.begin(), drop.end()), drop.end());
  // Goes from the highest number down, since a deletion shifts the rows after it: with 2 and 5
  // listed, removing 2 first would turn 5 into 4.
  for (auto it = drop.rbegin(); it != drop.rend(); ++it) {
    newCds.SetRecNo(*it + 1);
    newCds.Delete();
    changed = true;
  }
  newCds.SetIndexFieldNames(kCd);
}

int DeleteUnusedDust(TClientDataSet& master, const QSet<QString>& trading, TCdUpdateHooks& hooks) {
  int count = 0;
  master.First();
  // Moves on just when nothing was deleted; a Next after Delete would skip a row. The control row
  // is exempt.
  while (!master.Eof()) {
    const QString cd = Str(master, kCd);
    if (cd != CdCtrlCode && Str(master, kDust) == kOne && !trading.contains(cd.toUpper())) {
      Report(hooks, cd, Str(master, kNam), 99);
      master.Delete();  // the next row becomes current
      ++count;
      continue;
    }
    master.Next();
  }
  return count;
}

void UpperTradingCodes(TClientDataSet& trading) {
  TField* f = trading.FindField(kCd);
  if (!f) return;
  // Lifted for the same reason as in PrepareTradingCodes: a rewritten code must not move the row
  // under the walk.
  const QString index = trading.IndexFieldNames();
  trading.SetIndexFieldNames(QString());
  for (trading.First(); !trading.Eof(); trading.Next()) {
    const QString cd = f->AsString();
    if (cd != cd.toUpper()) {
      trading.Edit();
      f->SetAsString(cd.toUpper());
      trading.Post();
    }
  }
  trading.SetIndexFieldNames(index);
}

QString CdDustHeader(int count) {
  return QString(35, QLatin1Char(' ')) + QStringLiteral("----- ごみ箱削除 %1 銘柄 -----").arg(count);
}

TCdUpdateResult RunCdUpdate(const TCdUpdateFiles& files, TCdUpdateMode mode, const TCdUpdateOptions& o,
                            const TCdFetch& fetch, TCdUpdateHooks& hooks) {
  TCdUpdateResult result;
  auto report = [&hooks](const QString& line) {
    if (hooks.Report) hooks.Report(line);
  };
  auto fail = [&hooks](const QString& text) {
    if (hooks.Error) hooks.Error(text);
  };
  const QString localBak = BakName(files.Local);
  // Tells the catch whether to restore. Before the rename Local is still in place, and a ".bak"
  // found then could be that of an earlier run.
  bool moved = false;  // the master sits under its ".bak" name
  try {
    // The trading record: its codes decide which trash rows may go.
    QSet<QString> trading;
    // With no trading record the set stays empty, so the trash rows all count as unused.
    if (QFile::exists(files.Trading)) {
      TClientDataSet t;
      t.LoadFromFile(files.Trading);
      bool converted = false;
      trading = PrepareTradingCodes(t, &converted);
      if (converted) t.SaveToFile(files.Trading);
    }
    {
      // Written only when something changed, so a run that fails later
      // leaves Cd.db byte for byte as it was.
      TClientDataSet m;
      m.LoadFromFile(files.Local);
      m.SetIndexFieldNames(kCd);
      if (hooks.SetMax) hooks.SetMax(m.RecordCount());
      int changes = ConvertMasterShanghaiCodes(m, hooks);
      if (mode == TCdUpdateMode::DustOnly) {
        result.DustCount = DeleteUnusedDust(m, trading, hooks);
        changes += result.DustCount;
      }
      if (changes > 0) m.SaveToFile(files.Local);
    }
    report(QString());
    report(CdDustHeader(result.DustCount));
    report(QString());
    if (mode == TCdUpdateMode::DustOnly) {
      // Ok means here that a row was removed; a pass that finds none ends with Ok false and no
      // error text.
      result.Ok = result.DustCount > 0;
      result.Changed = result.Ok;
      return result;
    }

    if (fetch) {
      // The download goes to a file of its own and replaces the reference
      // only when it opens as a master with the reference's fields: an
      // error page or a cut transfer never reaches the sample.
      if (!QFile::exists(files.Sample)) {
        fail(QString::fromUtf8(CdWebReadFailed));
        return result;
      }
      const QString part = files.Sample + QStringLiteral(".download");
      QFile::remove(part);
      bool good = false;
      try {
        if (fetch(part)) {
          TClientDataSet fresh, reference;
          fresh.LoadFromFile(part);
          reference.LoadFromFile(files.Sample);
          good = fresh.FieldDefs() == reference.FieldDefs() && fresh.FindField(kCd) && fresh.RecordCount() > 0;
        }
      } catch (const std::exception&) {
        // Caught here so that a download that does not open ends in the web-read text below and
        // not in the outer catch.
        good = false;
      }
      // The short circuit keeps a bad download from replacing the sample, and either failure
      // removes the part file.
      if (!good || !ReplaceFile(part, files.Sample)) {
        QFile::remove(part);
        fail(QString::fromUtf8(CdWebReadFailed));
        return result;
      }
    }

    QFile::remove(localBak);
    // The rename also frees the name Local, which the copy below needs because QFile::copy does
    // not overwrite. If it fails, the run ends with Ok still false and the master in place.
    if (!ReplaceFile(files.Local, localBak)) return result;
    moved = true;
    if (!QFile::copy(files.Sample, files.Local)) throw Exception(QStringLiteral("サンプルマスタをコピーできません"));
    TClientDataSet newCds, oldCds;
    newCds.LoadFromFile(files.Local);
    oldCds.LoadFromFile(localBak);
    MergeCdMasters(oldCds, newCds, trading, o, hooks);
    if (o.UpperTrading && QFile::exists(files.Trading)) {
      TClientDataSet t;
      t.LoadFromFile(files.Trading);
      UpperTradingCodes(t);
      t.SaveToFile(files.Trading);
    }
    // Until this save the merge exists just in memory, and Local is a plain copy of the sample.
    newCds.SaveToFile(files.Local);
    result.Ok = true;
    result.Changed = true;
  } catch (const std::exception& e) {
    fail(ExceptionMessage(e));
    // Cd.db as it was before the run.
    if (moved && !CopyOver(localBak, files.Local)) fail(QStringLiteral("銘柄マスタを元に戻せません: %1").arg(localBak));
  }
  return result;
}
