/*
 * Turns the codes of a stock row (kind, market, industry, size class, index flags) into names and
 * filter items, and back. Names come from "key=name" rows searched by ListValue; the lists are
 * LibDmF's when it exists and the built-in rows otherwise. The filter rests on the table
 * KnSjOpItems: FindKnSjOpItem goes from codes to an item, ItemHolds checks a row against one item,
 * and IsCdInKnSjOp joins the two. The end of the code maps group numbers to one-character codes
 * and holds the sort state shared by the list views.
 */
#include "datastore/masters/MarketLists.h"

#include "components/text/TextUtils.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

namespace {

QStringList Rows(std::initializer_list<const char*> rows) {
  QStringList list;
  list.reserve(static_cast<qsizetype>(rows.size()));
  for (const char* r : rows) list.append(QString::fromUtf8(r));
  return list;
}

QString Str(const char* s) { return QString::fromUtf8(s); }

// True when codes contains the item's index, market or kind code; one of the three is enough. This
// is a substring test, so several codes need a separator: "VJP1" run together would also hit "JP".
// Headings and spacers have only empty codes and never match.
bool ItemCodeIn(const TKnSjOpItem& item, const QString& codes) {
  for (const char* c : {item.IdxCd, item.Sj, item.Kn})
    if (*c && codes.contains(QLatin1String(c))) return true;
  return false;
}

// Tests the current row of cds against one item. Every code the item fills in must agree, so a
// kind-only item such as "A2" accepts any market. A row without a kind belongs to no item, which
// also keeps headings, whose Kn is empty, from matching.
bool ItemHolds(const TClientDataSet& cds, int index, bool excludeDust) {
  if (index < 0 || index >= KnSjOpCount) return false;
  const TKnSjOpItem& item = KnSjOpItems[static_cast<size_t>(index)];
  using F = TCdField;
  const QString kn = FieldText(cds, CdFieldName(F::Kn));
  if (kn.isEmpty()) return false;
  if (excludeDust && FieldText(cds, CdFieldName(F::Dust)) == u"1") return false;
  if (kn != QLatin1String(item.Kn)) return false;
  if (*item.Sj && FieldText(cds, CdFieldName(F::Sj)) != QLatin1String(item.Sj)) return false;
  const QString idx = QLatin1String(item.IdxCd);
  // The three size classes share the one field Tpx, so its value is compared with the digit of the
  // code: "X2" needs "2". The other index codes each have a flag field of their own that must be
  // "1".
  if (idx == u"X1" || idx == u"X2" || idx == u"X3") return FieldText(cds, CdFieldName(F::Tpx)) == idx.right(1);
  if (!idx.isEmpty()) return item.FldNam && FieldText(cds, CdFieldName(*item.FldNam)) == u"1";
  return true;
}

}  // namespace

QStringList KnListRows() {
  return Rows({"A0=国内株式", "A2=上場投信", "A4=指標・先物", "C0=中国株式", "C2=中国ＥＴＦ", "B0=米国株式",
               "B2=米国ＥＴＦ", "B3=米国ＡＤＲ", "E0=外国株式", "E4=外国指標", "KW=為替", "VJ=暗号資産 円",
               "VU=暗号資産 ＄"});
}

// Order matters here: N1, N2 and NS occur more than once and ListValue takes the first, so "N1"
// reads 名証PRM. The X1 to X3 rows serve GetTpxNam.
QStringList SijoListRows() {
  return Rows({"P1=東証PRM", "P2=東証STD", "P3=東証GRT", "T9=東証", "N1=名証PRM", "N2=名証MN", "NS=名証NXT", "N1=名証",
               "N1=名証1部", "N2=名証2部", "NS=名古屋セ", "JP=その他市場株", "HK=香港", "SS=上海Ａ･他本土",
               "NY=ＮＹＳＥ", "NQ=ＮＡＳＤＡＱ", "X1=大型株", "X2=中型株", "X3=小型株"});
}

QStringList GyoshListRows() {
  return Rows({"0050=水産・農林業",
               "1050=鉱業",
               "2050=建設業",
               "3050=食料品",
               "3100=繊維製品",
               "3150=パルプ・紙",
               "3200=化学",
               "3250=医薬品",
               "3300=石油・石炭製品",
               "3350=ゴム製品",
               "3400=ガラス・土石製品",
               "3450=鉄鋼",
               "3500=非鉄金属",
               "3550=金属製品",
               "3600=機械",
               "3650=電気機器",
               "3700=輸送用機器",
               "3750=精密機器",
               "3800=その他製品",
               "4050=電気・ガス業",
               "5050=陸運業",
               "5100=海運業",
               "5150=空運業",
               "5200=倉庫・運輸関連業",
               "5250=情報・通信",
               "6050=卸売業",
               "6100=小売業",
               "7050=銀行業",
               "7100=証券業",
               "7150=保険業",
               "7200=その他金融業",
               "8050=不動産業",
               "9050=サービス業",
               "9999=複合企業",
               "ETF=ETF",
               "REIT=REIT",
               "ZZZZ=その他"});
}

// A one-letter key is the heading of the two-character keys after it. ListValue compares whole
// keys, so "A" finds the heading and not "A1".
QStringList GyoshGrpListRows() {
  return Rows({"A=＜資源・エネルギー＞",
               "A1=鉱業・エネルギー開発",
               "A2=電力・ガス",
               "B=＜素材＞",
               "B1=紡績・繊維",
               "B2=製紙・紙製品",
               "B3=化学・化成品",
               "B4=ゴム・ゴム製品",
               "B5=窯業・土石製品",
               "B6=製鉄・金属製品",
               "B7=産業用資材",
               "C=＜機械・エレクトロニクス＞",
               "C1=産業用装置・重電設備",
               "C2=製造用機械・電気機械",
               "C3=業務用機械器具",
               "C4=情報機器・通信機器",
               "C5=家庭用電気機器",
               "C6=半導体・電子部品",
               "C7=総合電機",
               "D=＜輸送機器＞",
               "D1=自動車",
               "D2=自動車部品",
               "D3=造船",
               "D4=輸送用機械",
               "E=＜食品＞",
               "E1=食品製造",
               "E2=飲料・たばこ・嗜好品",
               "F=＜生活＞",
               "F1=衣料品・服飾品",
               "F2=日用品・生活用品",
               "F3=趣味・娯楽用品",
               "G=＜医療医薬・バイオ＞",
               "G1=バイオ・医薬品関連",
               "G2=医療・ヘルスケア・介護",
               "H=＜建設・不動産＞",
               "H1=建設・土木",
               "H2=建設資材・設備",
               "H3=不動産・住宅",
               "I=＜商社・卸売＞",
               "I1=総合商社",
               "I2=繊維・化学・製紙卸",
               "I3=建材・電気機械・金属卸",
               "I4=医薬品・医療品卸",
               "I5=食品卸",
               "I6=生活関連用品卸",
               "J=＜小売＞",
               "J1=総合小売・食料品小売",
               "J2=衣料品・服飾品小売",
               "J3=専門店・ドラッグストア",
               "J4=家電小売",
               "J5=自動車小売",
               "J6=通信販売",
               "K=＜外食・飲食サービス＞",
               "K1=飲食店",
               "K2=弁当・デリバリー",
               "L=＜金融＞",
               "L1=銀行",
               "L2=証券",
               "L3=保険",
               "L4=消費者・事業者金融",
               "L5=リース・レンタル",
               "L6=投資",
               "L7=不動産投資信託",
               "L8=金融仲介",
               "M=＜物流・運輸＞",
               "M1=倉庫・物流",
               "M2=陸運",
               "M3=海運",
               "M4=空運",
               "N=＜情報・通信・広告＞",
               "N1=マスメディア",
               "N2=通信サービス",
               "N3=広告",
               "N4=コンテンツ制作・配信",
               "N5=インターネットサイト運営",
               "N6=システム・ソフトウエア",
               "O=＜サービス＞",
               "O1=レジャー・レジャー施設",
               "O2=生活関連サービス",
               "O3=教育",
               "O4=人材紹介・人材派遣",
               "O5=企業向け専門サービス",
               "O6=旅行・ホテル",
               "Z=＜その他＞",
               "Z1=-----"});
}

// The first row whose key matches wins, ignoring case. The split is at the first '=', so a name
// may itself contain one. Rows without '=' are skipped, and an unknown key gives an empty string,
// just as an empty name would.
QString ListValue(const QStringList& list, const QString& key) {
  for (const QString& row : list) {
    const qsizetype eq = row.indexOf(u'=');
    if (eq < 0) continue;
    if (QStringView(row).left(eq).compare(key, Qt::CaseInsensitive) == 0) return row.mid(eq + 1);
  }
  return QString();
}

// Returns a reference, not a copy: when it comes from LibDmF it must not be kept beyond that
// object's life. The same holds for the getters below.
const QStringList& GetKnList() {
  static const QStringList builtIn = KnListRows();
  return LibDmF ? LibDmF->KnList : builtIn;
}
const QStringList& GetGyoshList() {
  static const QStringList builtIn = GyoshListRows();
  return LibDmF ? LibDmF->GyoshList : builtIn;
}
const QStringList& GetGyoshGrpList() {
  static const QStringList builtIn = GyoshGrpListRows();
  return LibDmF ? LibDmF->GyoshGrpList : builtIn;
}
const QStringList& GetSijoList() {
  static const QStringList builtIn = SijoListRows();
  return LibDmF ? LibDmF->SijoList : builtIn;
}
// Has no built-in rows, so callers get an empty list while LibDmF does not exist.
const QStringList& GetLstSuList() {
  static const QStringList none;
  return LibDmF ? LibDmF->LstSuList : none;
}

QString GetSijoNam(const QString& sj, const QString& kn) {
  // For these kinds the kind's name is shown even when a market is set: "P1" with "A0" gives
  // 東証PRM, but with "A2" 上場投信. The check for an empty kn is needed because contains() is true for
  // an empty string, which would hide the market name.
  if (sj.isEmpty() || (!kn.isEmpty() && QStringLiteral("A2,A4,B2,B3,C2,E0,E4,KW").contains(kn, Qt::CaseInsensitive)))
    return ListValue(GetKnList(), kn);
  return ListValue(GetSijoList(), sj);
}

void GetGyoshNam(const QString& gyosh, const QString& sj, const QString& kn, QString& name, int maxLen) {
  name = ListValue(GetGyoshList(), gyosh);
  // An industry code that is empty or not in the list falls back to the market or kind name.
  if (name.isEmpty()) name = GetSijoNam(sj, kn);
  name = LeftChars(name, maxLen);
}

// Size class "1" is looked up as "X1" among the market rows. Text that is no number, zero,
// negatives and numbers without a row all give an empty name.
QString GetTpxNam(const QString& tpx) {
  bool ok = false;
  const int n = tpx.trimmed().toInt(&ok);
  if (!ok || n <= 0) return QString();
  return ListValue(GetSijoList(), QStringLiteral("X%1").arg(n));
}

// clang-format off
const std::array<TKnSjOpItem, KnSjOpCount> KnSjOpItems = {{
    {"---＜東証＞---", "", "", "", {}},
    {"日経２２５", "A0", "", "NK", TCdField::N225},
    {"ＪＰＸ４００", "A0", "", "JX", TCdField::JPX4},
    {"東証プライム", "A0", "P1", "", {}},
    {"　大型株 100", "A0", "", "X1", TCdField::Tpx},
    {"　中型株 Mid", "A0", "", "X2", TCdField::Tpx},
    {"　小型株 Small", "A0", "", "X3", TCdField::Tpx},
    {"東証スタンダード", "A0", "P2", "", {}},
    {"東証グロース", "A0", "P3", "", {}},
    {"東証", "A0", "T9", "", {}},
    {"---＜名証＞---", "", "", "", {}},
    {"名証プレミア", "A0", "N1", "", {}},
    {"名証メイン", "A0", "N2", "", {}},
    {"名証ネクスト", "A0", "NS", "", {}},
    {"---＜中国＞---", "", "", "", {}},
    {"香港", "C0", "HK", "", {}},
    {"　ハンセン", "C0", "", "HS", TCdField::HSI},
    {"上海Ａ･他本土", "C0", "SS", "", {}},
    {"中国ＥＴＦ", "C2", "", "", {}},
    {"", "", "", "", {}},
    {"--＜暗号資産＞--", "", "", "", {}},
    {"ＪＰＹ(円)", "VJ", "", "", {}},
    {"ＵＳＤ(＄)", "VU", "", "", {}},
    {"", "", "", "", {}},
    {"---＜国内＞---", "", "", "", {}},
    {"その他市場株", "A0", "JP", "", {}},
    {"ＥＴＦ・ＲＥＩＴ", "A2", "", "", {}},
    {"指標・先物", "A4", "", "", {}},
    {"---＜米国＞---", "", "", "", {}},
    {"ＮＹＳＥ", "B0", "NY", "", {}},
    {"　NY Dow 30", "B0", "", "D3", TCdField::DJIA},
    {"ＮＡＳＤＡＱ", "B0", "NQ", "", {}},
    {"　NASDAQ 100", "B0", "", "Q1", TCdField::NQ100},
    {"Ｓ＆Ｐ５００", "B0", "", "S5", TCdField::SP500},
    {"米国ＥＴＦ", "B2", "", "", {}},
    {"米国ＡＤＲ", "B3", "", "", {}},
    {"", "", "", "", {}},
    {"", "", "", "", {}},
    {"---＜外国＞---", "", "", "", {}},
    {"外国株式", "E0", "", "", {}},
    {"外国指標", "E4", "", "", {}},
    {"為替", "KW", "", "", {}},
}};
// clang-format on

QString GetKnSjOpCaption(int index) {
  return index >= 0 && index < KnSjOpCount ? Str(KnSjOpItems[static_cast<size_t>(index)].Caption) : QString();
}

QString GetKnSjOpKn(int index) {
  return index >= 0 && index < KnSjOpCount ? Str(KnSjOpItems[static_cast<size_t>(index)].Kn) : QString();
}

QString GetKnSjOpCode(int index, int& kind) {
  kind = -1;
  if (index < 0 || index >= KnSjOpCount) return QString();
  const TKnSjOpItem& item = KnSjOpItems[static_cast<size_t>(index)];
  if (*item.IdxCd) {
    kind = 2;
    return Str(item.IdxCd);
  }
  if (*item.Sj) {
    kind = 1;
    return Str(item.Sj);
  }
  if (*item.Kn) {
    kind = 0;
    return Str(item.Kn);
  }
  return QString();
}

// Searches from the given position onwards, so a caller can continue with the last hit plus 1 to
// visit every matching item. A negative start counts as 0; -1 means no further match.
int FindKnSjOpItem(const QString& codes, int from) {
  for (int i = std::max(from, 0); i < KnSjOpCount; ++i)
    if (ItemCodeIn(KnSjOpItems[static_cast<size_t>(i)], codes)) return i;
  return -1;
}

// Gives the name of the field behind an index code, by exact match. X1, X2 and X3 all lead to the
// Tpx field, so the caller still needs the digit to tell them apart.
QString GetKnSjOpByCode(const QString& idxCd) {
  if (idxCd.isEmpty()) return QString();
  for (const TKnSjOpItem& item : KnSjOpItems)
    if (idxCd == QLatin1String(item.IdxCd)) return item.FldNam ? CdFieldName(*item.FldNam) : QString();
  return QString();
}

// Picks one item for the current row, although a stock can fit several. The order of the tests is
// the priority: a row flagged N225 with Tpx "1" gives "NK", not "X1". The market is used only when
// no index applies, and the kind only when the market is empty too. Without an open data set code
// is empty and the result is -1.
int GetCdSijoItem(const TClientDataSet* cds, QString& code) {
  code.clear();
  if (!cds || !cds->Active()) return -1;
  using F = TCdField;
  const auto is1 = [&](F f) { return FieldText(*cds, CdFieldName(f)) == u"1"; };
  const QString tpx = FieldText(*cds, CdFieldName(F::Tpx));
  const QString kn = FieldText(*cds, CdFieldName(F::Kn));
  if (is1(F::N225))
    code = QStringLiteral("NK");
  else if (is1(F::JPX4))
    code = QStringLiteral("JX");
  else if (tpx == u"1" || tpx == u"2" || tpx == u"3")
    code = u'X' + tpx;
  else if (is1(F::HSI))
    code = QStringLiteral("HS");
  else if (is1(F::DJIA))
    code = QStringLiteral("D3");
  else if (is1(F::NQ100))
    code = QStringLiteral("Q1");
  else if (is1(F::SP500))
    code = QStringLiteral("S5");
  else if (kn == u"B3")
    code = kn;
  else {
    code = FieldText(*cds, CdFieldName(F::Sj));
    if (code.isEmpty()) code = kn;
  }
  return FindKnSjOpItem(code, 0);
}

// A non-empty codes replaces index altogether. The row then needs to fit just one of the items
// found: "P1,P2" tests the items of those two markets in turn.
bool IsCdInKnSjOp(const TClientDataSet& cds, int index, const QString& codes, bool excludeDust) {
  if (!cds.Active()) return false;
  if (codes.isEmpty()) return ItemHolds(cds, index, excludeDust);
  for (int i = FindKnSjOpItem(codes, 0); i >= 0; i = FindKnSjOpItem(codes, i + 1))
    if (ItemHolds(cds, i, excludeDust)) return true;
  return false;
}

// The position of a character is the group number, so reordering or inserting characters would
// change the meaning of existing codes. Upper-case F at the end is distinct from the lower-case f.
const QString GrpChars79 = QString::fromUtf8(
    "1234567890abcdefghijklmnopqrstuvwxyz()+-"
    "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖF");

// Numbers start at 1: 1 gives "_1", 10 gives "_0", 11 gives "_a" and 79 gives "_F". Outside that
// range the code is empty.
QString GrpIndexToCode(int index) {
  if (index < 1 || index > GrpChars79.size()) return QString();
  return u'_' + GrpChars79.mid(index - 1, 1);
}

// The inverse of GrpIndexToCode; the underscore may be missing. 0 means no group.
int GrpCodeToIndex(const QString& code) {
  QString rest = code;
  rest.remove(u'_');
  // Only one group character names a group; a longer rest is no group code.
  if (rest.size() != 1) return 0;
  // The case must count, or "_F" would find f at 16 instead of 79. An unknown character gives -1
  // from indexOf and so 0.
  return static_cast<int>(GrpChars79.indexOf(rest, 0, Qt::CaseSensitive)) + 1;
}

// One entry per column; 0 means the column takes no part in the sort.
std::array<int, ColumnSortCount> ColumnSorts{};
int TreeSortMode = 0;

// Leaves TreeSortMode as it is, so IsColumnSort stays true afterwards while that mode is above 0.
void ClearColumnSort() { ColumnSorts.fill(0); }

bool IsColumnSort() {
  for (int s : ColumnSorts)
    if (s != 0) return true;
  return TreeSortMode > 0;
}

// Counts columns only; TreeSortMode does not add to the number.
bool IsMultiColumnSort() {
  int n = 0;
  for (int s : ColumnSorts)
    if (s != 0) ++n;
  return n > 1;
}
