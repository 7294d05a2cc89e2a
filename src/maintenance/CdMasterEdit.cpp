/*
 * Holds the rules behind editing the stock-code master: turning cell texts into codes, checking an
 * input row, writing or deleting it, and narrowing and searching the rows. CdInputFault should
 * answer empty before ApplyCdInput is called, since the latter does not look for blank or taken
 * values itself. CdItemRange only describes an order and filter; SetCdRange puts it on the dataset
 * and DropCdRange takes the filter off again. CdFlagRules is the shared table that fixes the order
 * of the flags.
 */
#include "maintenance/CdMasterEdit.h"

#include <QLocale>

#include "components/files/Http.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/MarketLists.h"
#include "download/DownloadRecords.h"
#include "download/WebDm.h"
#include "maintenance/MasterCode.h"
#include "platform/ClientDataSet.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

QString FieldOf(TCdField f) { return CdFieldName(f); }

QStringList Picks(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* s : items) out << QString::fromUtf8(s);
  return out;
}

// The key of a "key=value" list row and its value.
QString RowKey(const QString& row) { return row.section(u'=', 0, 0); }
QString RowValue(const QString& row) { return row.section(u'=', 1); }

void SetText(TClientDataSet& cds, TCdField f, const QString& v) { cds.FieldByName(FieldOf(f))->SetAsString(v); }

}  // namespace

QString CdActionWord(int action) {
  static const char* const words[] = {"クリア", "新規追加", "修正", "削除", "ゴミ箱行き", "再登録", "キャンセル", "検索"};
  if (action < 0 || action > 7) return {};
  return U(words[action]);
}

const std::array<TCdFlagRule, CdFlagCount>& CdFlagRules() {
  using F = TCdField;
  // Built once on first use. The position of a rule is also the index into TCdInput::Flags, so
  // moving an entry moves the meaning of the input's flags.
  static const std::array<TCdFlagRule, CdFlagCount> rules = {{
      {F::N225, "日経225", "日経225", '1', "A0", Picks({"0:なし", "1:２２５"}), Picks({"0:なし", "1:225"})},
      {F::JPX4, "ＪＰＸ400", "ＪＰＸ400", '1', "A0", Picks({"0:なし", "1:ＪＰＸ"}), Picks({"0:なし", "1:JPX"})},
      {F::Tpx, "大中小型", "大中小型", '3', "A0", Picks({"0:なし", "1:大型株", "2:中型株", "3:小型株"}),
       Picks({"0:なし", "1:大型株", "2:中型株", "3:小型株"})},
      {F::DJIA, "NYDow30", "NYDow30", '1', "B0", Picks({"0:なし", "1:Dow30"}), Picks({"0:なし", "1:Dow30"})},
      {F::NQ100, "NSDQ100", "NSDQ100", '1', "B0", Picks({"0:なし", "1:NQ100"}), Picks({"0:なし", "1:NQ100"})},
      {F::SP500, "S＆P500", "S&P 500", '1', "B0", Picks({"0:なし", "1:SP500"}), Picks({"0:なし", "1:SP500"})},
      {F::HSI, "ハンセン", "ハンセン", '1', "C0", Picks({"0:なし", "1:ﾊﾝｾﾝ"}), Picks({"0:なし", "1:ﾊﾝｾﾝ"})},
      {F::Rate, "レート", "レート", '1', "VU", Picks({"0:標準", "1:x1,000,000"}), Picks({"0:標準", "1:x1,000,000"})},
      {F::Dust, "ごみ箱", "ごみ箱", '1', "", Picks({"0:通常", "1:ごみ"}), Picks({"0:通常", "1:ごみ箱"})},
  }};
  return rules;
}

QStringList CodeListPicks(const QStringList& listRows, bool skipSizeClasses) {
  QStringList out;
  for (const QString& row : listRows) {
    const QString key = RowKey(row), value = RowValue(row);
    if (value.startsWith(u'＜')) continue;
    if (skipSizeClasses && (key == u"X1" || key == u"X2" || key == u"X3")) continue;
    out << QStringLiteral("%1 (%2)").arg(value, key);
  }
  return out;
}

QString ReadCodeListCell(const QString& text, const QStringList& listRows) {
  // Cutting at the first "(" turns "Name (X1)" into "Name", which is then matched against the
  // values; with equal values the first row wins.
  const qsizetype open = text.indexOf(u'(');
  const QString value = (open >= 0 ? text.left(open) : text).trimmed();
  if (value.isEmpty()) return {};
  for (const QString& row : listRows)
    if (RowValue(row) == value) return RowKey(row);
  return {};
}

QString ReadFlagCell(const QString& text, char maxValue) {
  if (text.isEmpty()) return QStringLiteral("0");
  // The first character decides, so a pick such as "2:中型株" reads as "2"; with a maxValue of '1'
  // the same text reads as "0".
  const QChar c = text.at(0);
  return (c >= u'0' && c.unicode() <= static_cast<char16_t>(maxValue)) ? QString(c) : QStringLiteral("0");
}

QString CdInputFault(int action, const TCdInput& input, const QString& selectedCd, TClientDataSet& cds) {
  const QString code = MasterCodeForm(input.Cd);
  // An empty code skips both code checks here, so a blank kind is reported before a blank code.
  if (action == caAdd && !code.isEmpty()) {
    const QString fault = MasterCodeFault(code);
    if (!fault.isEmpty()) return fault;
    if (MasterCodeTaken(cds, code)) return U("このコードは「既に使用」されているので新規追加できません");
  }
  // The selected row's own code is in use by that row itself, so it is excused; otherwise saving a
  // row under its unchanged code would be refused.
  if (action == caChange && !code.isEmpty() && !SameMasterCode(code, MasterCodeForm(selectedCd)) &&
      MasterCodeTaken(cds, code))
    return U("このコードは「既に使用」されているので変更できません");
  if (input.Kn.trimmed().isEmpty()) return U("区分が「空白」です");
  if (code.isEmpty()) return U("コードが「空白」です");
  if (input.Nam.trimmed().isEmpty()) return U("銘柄名が「空白」です");
  return {};
}

namespace {

// The row of Code in the whole master: exactly first, then by the code rule.
bool LocateMasterCode(TClientDataSet& cds, const QString& code) {
  const QString cd = FieldOf(TCdField::Cd);
  if (cds.Locate(cd, code)) return true;
  if (code.size() == 2 && code.at(0) == u'_') return false;  // group-index codes are exact
  return cds.Locate(cd, code, loCaseInsensitive);
}

}  // namespace

int ApplyCdInput(TClientDataSet& cds, int action, const TCdInput& input) {
  const QString code = MasterCodeForm(input.Cd);
  if (action == caAdd) {
    // No test for a used code happens here; CdInputFault does that beforehand.
    cds.Append();
  } else if (action == caChange && LocateMasterCode(cds, code)) {
    cds.Edit();
  } else {
    // Reached before any field is set, so the dataset has no half-made edit to undo.
    return caCancel;
  }
  using F = TCdField;
  SetText(cds, F::Kn, input.Kn.toUpper());
  SetText(cds, F::Sj, input.Sj.toUpper());
  SetText(cds, F::Gs, input.Gs.toUpper());
  SetText(cds, F::Ns, input.Ns.toUpper());
  SetText(cds, F::Cd, code);
  SetText(cds, F::Nam, input.Nam.trimmed());
  for (int i = 0; i < CdFlagCount; ++i) SetText(cds, CdFlagRules()[static_cast<size_t>(i)].Field, input.Flags[static_cast<size_t>(i)]);
  cds.Post();
  return action;
}

int DeleteCdRow(TClientDataSet& cds, const QString& code) {
  if (code.isEmpty() || !LocateMasterCode(cds, code)) return caCancel;
  cds.Delete();
  return caDelete;
}

int CdInputGroup(const TCdInput& input) {
  if (input.Kn.toUpper() != u"A4") return 0;
  const QString code = MasterCodeForm(input.Cd);
  if (!code.contains(u'_')) return 0;
  const int n = GrpCodeToIndex(code);
  return n >= 1 && n <= 79 ? n : 0;
}

// ---- filter

TCdRange CdItemRange(int item, bool byGs) {
  TCdRange r;
  r.Kn = GetKnSjOpKn(item);
  // cls stays -1 unless the call sets it, and the default case then returns a range that
  // SetCdRange ignores.
  int cls = -1;
  const QString code = GetKnSjOpCode(item, cls);
  // With byGs the industry goes just before the code: a market item is ordered by kind, market,
  // industry, code.
  const QString sort = byGs ? QStringLiteral("Gs;") : QString();
  const QString kn = FieldOf(TCdField::Kn), cd = FieldOf(TCdField::Cd);
  switch (cls) {
    case 0:
      r.Class = 0;
      r.Index = kn + u';' + sort + cd;
      break;
    case 1:
      r.Class = 1;
      r.Sj = code;
      r.Index = kn + u';' + FieldOf(TCdField::Sj) + u';' + sort + cd;
      break;
    case 2:
      r.Field = GetKnSjOpByCode(code);
      // Without a flag field the class stays -1, so no filter is built on an empty field name.
      if (r.Field.isEmpty()) break;
      r.Class = 2;
      // X2 looks for the value 2 and X3 for 3, while other codes, X1 included, look for 1.
      r.Value = code == u"X2" ? QStringLiteral("2") : code == u"X3" ? QStringLiteral("3") : QStringLiteral("1");
      r.Index = kn + u';' + r.Field + u';' + sort + cd;
      break;
    default:
      break;
  }
  return r;
}

void SetCdRange(TClientDataSet& cds, const TCdRange& range) {
  if (range.Class < 0) return;
  const QString knName = FieldOf(TCdField::Kn), sjName = FieldOf(TCdField::Sj);
  // The filter is off while the order and the predicate change, and is switched on last, so rows
  // are tested against the new range only.
  cds.SetFiltered(false);
  cds.SetIndexFieldNames(range.Index);
  // The range and the names are captured by value because the dataset keeps the function after
  // this call returns.
  cds.OnFilterRecord = [range, knName, sjName](TClientDataSet& ds) {
    if (ds.FieldByName(knName)->AsString() != range.Kn) return false;
    if (range.Class == 1) return ds.FieldByName(sjName)->AsString() == range.Sj;
    if (range.Class == 2) return ds.FieldByName(range.Field)->AsString() == range.Value;
    return true;
  };
  cds.SetFiltered(true);
}

void DropCdRange(TClientDataSet& cds) {
  cds.SetFiltered(false);
  cds.OnFilterRecord = nullptr;
}

QString CdRangeHint(TClientDataSet& cds, int item) {
  int rows = 0, dust = 0;
  if (cds.Active()) {
    const int dustField = cds.FieldByName(FieldOf(TCdField::Dust))->Index();
    rows = cds.RecordCount();
    for (int i = 0; i < rows; ++i)
      if (cds.TextAt(i, dustField) == u"1") ++dust;
  }
  const QLocale c = QLocale::c();
  // With 120 rows of which 5 are trash, the text shows 115 and 5.
  return QStringLiteral(" ＜%1＞ %2 銘柄　(ごみ箱 %3)　").arg(GetKnSjOpCaption(item), c.toString(rows - dust)).arg(dust);
}

QString CdEntryGuide(const QString& kind, const QString& itemField) {
  QStringList lines;
  auto add = [&lines](std::initializer_list<const char*> l) {
    for (const char* s : l) lines << QString::fromUtf8(s);
  };
  // The A0 items with a flag field must be tested before plain A0, which would otherwise catch
  // them.
  if (kind == u"A0" && itemField == FieldOf(TCdField::Tpx))
    add({"[市場]を「東証プライム」として選んで下さい", "[業種]を下記の「業種」から選んで下さい",
         "※大型株：Topix100, 中型株：Topix Mid, 小型株：Topix Small", "※「日本水産」の株コードを参照"});
  else if (kind == u"A0" && itemField == FieldOf(TCdField::JPX4))
    add({"[市場]を選んで下さい", "多くは東証プライムですが、他市場もあります", "[業種]を下記の「業種」から選んで下さい",
         "※「日本水産」の株コードを参照"});
  else if (kind == u"A0")
    add({"[市場]を上記の「市場区分」から選んで下さい", "[業種]を下記の「業種」から選んで下さい",
         "※「日本水産」の株コードを参照"});
  else if (kind == u"A2")
    add({"[市場]は銘柄の市場から選んで下さい", "[業種]を下記の「業種」から選んで下さい", "　　　　ETF / REIT 等"});
  else if (kind == u"A4")
    add({"[市場]は不要で空白です", "[業種]は不要で空白です"});
  else if (kind == u"C0")
    add({"[市場]を上記の「市場区分」から選んで下さい", "[業種]を下記の「業種」から選んで下さい",
         "香港市場は、コード末尾に[.HK]", "上海市場[.SS]　新セン市場[.SZ]"});
  else if (kind == u"C2")
    add({"[市場]は不要で空白です", "[業種]を下記の「業種」から選んで下さい", "　　　　ETF 等",
         "　コード末尾は「中国株式」と同様です"});
  else if (kind == u"B0")
    add({"[市場]を上記の「市場区分」から選んで下さい", "[業種]を下記の「業種」から選んで下さい",
         "コードは、３～５桁のアルファベット", "※「米ヤフー」のコードを参照"});
  else if (kind == u"B2")
    add({"[市場]は不要で空白です", "[業種]を下記の「業種」から選んで下さい", "　　　　ETF 等",
         "コード「米国株式」同様アルファベットです"});
  else if (kind == u"B3")
    add({"[市場]は不要で空白です", "[業種]は不要で空白です", "コード「米国株式」同様アルファベットです"});
  else if (kind == u"E0")
    add({"[市場]は不要で空白です", "[業種]は任意です", "ドイツ末尾[.DH]、ロンドン[.L]、フランス[.PA]",
         "メキシコ[.DH]、トロント[.TO]、ブエノスアイレス[.BA]"});
  else if (kind == u"E4")
    add({"[市場]は不要で空白です", "[業種]は不要で空白です", "コードは、冒頭の[%5E]から始まる"});
  else if (kind == u"KW")
    add({"[市場]は不要で空白です", "[業種]は不要で空白です", "コードは、[***jpy=x]形式です",
         "※「日本ヤフー」の為替コードを参照"});
  else
    add({"[市場][業種][コード]は任意です", "※コンバートエラーでここに分類された場合", "　市場・業種などを正常に合わせて",
         "　[銘柄修正]して下さい"});
  add({"", "[新規追加]は、似通った銘柄を表示し", "コードと銘柄名を変更するのが一番簡単です"});
  return lines.join(QStringLiteral("\r\n"));
}

bool CdGridShows(TCdField field, const QString& kind, int item) {
  using F = TCdField;
  switch (field) {
    case F::Ns:
    case F::N225:
    case F::JPX4:
    case F::Tpx:
      return kind == u"A0";
    case F::DJIA:
    case F::NQ100:
    case F::SP500:
      return kind == u"B0";
    case F::Rate:
      return kind == u"VU";
    case F::HSI:
      // The only column here that depends on the item as well as the kind.
      return kind == u"C0" && (item == 15 || item == 16);
    default:
      return true;
  }
}

bool CdInputShows(TCdField field, const QString& kind) {
  // Ns is not a flag and has no entry in CdFlagRules, so it needs its own test.
  if (field == TCdField::Ns) return kind == u"A0";
  // An empty Kind matches every kind, and a field without a rule falls through to true.
  for (const TCdFlagRule& r : CdFlagRules())
    if (r.Field == field) return *r.Kind == 0 || kind == QLatin1String(r.Kind);
  return true;
}

QStringList ThemeListDisplay(const QStringList& listRows) {
  QStringList out;
  for (const QString& row : listRows)
    out << (RowKey(row).size() == 1 ? RowValue(row) : QStringLiteral("　") + RowValue(row));
  return out;
}

// ---- search box

bool IsCodeText(const QString& text) {
  // Empty text passes. The limit also turns away half-width katakana, which lie far above 0x7E in
  // Unicode.
  for (QChar c : text)
    if (c.unicode() > 0x7E) return false;
  return true;
}

QStringList FindCdByName(TClientDataSet& cds, const QString& part) {
  QStringList out;
  // An empty part would be contained in every name and list the whole master.
  if (!cds.Active() || part.isEmpty()) return out;
  TClientDataSet look;
  // The clone is reset, so it does not take over the filter of cds, and reading it leaves the
  // cursor of cds where it is.
  look.CloneCursor(cds, true);
  const int nam = look.FieldByName(FieldOf(TCdField::Nam))->Index();
  const int cd = look.FieldByName(FieldOf(TCdField::Cd))->Index();
  const int n = look.RecordCount();
  for (int i = 0; i < n; ++i) {
    const QString name = look.TextAt(i, nam);
    if (name.contains(part)) out << QStringLiteral("%1 <%2>").arg(name, look.TextAt(i, cd));
  }
  return out;
}

QString CodeOfSearchEntry(const QString& entry) {
  // Searching from the end lets a name hold "<" itself: "A<B <1301>" gives 1301.
  const qsizetype open = entry.lastIndexOf(u'<');
  const qsizetype close = entry.lastIndexOf(u'>');
  if (open < 0 || close < open) return {};
  return entry.mid(open + 1, close - open - 1);
}

QString NameOfSearchEntry(const QString& entry) {
  const qsizetype open = entry.lastIndexOf(QStringLiteral(" <"));
  return open < 0 ? entry : entry.left(open);
}

bool StepCdNumber(const QString& text, int delta, QString& next) {
  bool ok = false;
  const int n = text.trimmed().toInt(&ok);
  // 0 is refused as a start but allowed as a result: "1" with delta -1 gives "0000", and "9999"
  // with delta 1 gives "10000".
  if (!ok || n <= 0 || n + delta < 0) return false;
  next = QStringLiteral("%1").arg(n + delta, 4, 10, QLatin1Char('0'));
  return true;
}

bool WebCheckCd(const QString& code, TGetKB& answer, QString* unreached) {
  if (unreached) unreached->clear();
  if (!WebDmF || code.isEmpty()) return false;
  // A message left by an earlier call would otherwise be taken for the reason of this one.
  WebDmF->ReadFailure.clear();
  const bool found = WebDmF->GetKBMaster(code, answer, false);
  // No answer is no verdict on the code: the caller must not call it unknown.
  if (!found && unreached && !WebDmF->ReadFailure.isEmpty() && HttpSiteUnreached()) *unreached = WebDmF->ReadFailure;
  return found;
}
