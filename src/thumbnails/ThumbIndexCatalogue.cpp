/*
 * Keeps the fixed table of selectable chart items and moves their on-state to and from an item
 * set. FromItems loads the rows from a set, CheckRow and SetOnByName change them, and StoreItems
 * builds a new set from the result. Rows and chart items are joined by name, so a table name must
 * equal what ChtItemToStr gives, apart from case. The row index ties the table, the captions and
 * the on-state array together. The functions at the end turn tree counts, typed text and
 * moving-average kinds into plain numbers.
 */
#include "thumbnails/ThumbIndexCatalogue.h"

#include "components/Dialogs.h"

namespace ThumbIndex {

namespace {

// One row per selectable item, in tree order. The Elder ray's two power
// lines (rows 69 and 70) name no item of their own: the pane draws both with
// its parent, so they carry no check box.
constexpr TTreeItem Items[RowCount] = {
    {"日柄表示", 0, "chiHg", 60, "", ""},  // 0
    {"描画(直線etc)", 0, "chiDraw", 61, "", ""},  // 1
    {"一目均衡表", 1, "chiIchi", 1, "", ""},  // 2
    {"移動平均－１", 1, "chiAv1", 2, "", ""},  // 3
    {"エンベロープ", 1, "chiAv1E", 2, "chiAv1", ""},  // 4
    {"高安値バンド", 1, "chiAv1HL", 2, "chiAv1", ""},  // 5
    {"乖離率", 1, "chiAv1B", 2, "chiAv1", ""},  // 6
    {"移動平均－２", 1, "chiAv2", 3, "", ""},  // 7
    {"エンベロープ", 1, "chiAv2E", 3, "chiAv2", ""},  // 8
    {"高安値バンド", 1, "chiAv2HL", 3, "chiAv2", ""},  // 9
    {"乖離率", 1, "chiAv2B", 3, "chiAv2", ""},  // 10
    {"移動平均－３", 1, "chiAv3", 4, "", ""},  // 11
    {"エンベロープ", 1, "chiAv3E", 4, "chiAv3", ""},  // 12
    {"高安値バンド", 1, "chiAv3HL", 4, "chiAv3", ""},  // 13
    {"乖離率", 1, "chiAv3B", 4, "chiAv3", ""},  // 14
    {"パーフェクトオーダ", 1, "chiAvZB", 5, "", ""},  // 15
    {"移動平均－Ａ", 1, "chiAvA", 6, "", ""},  // 16
    {"移動平均－Ｂ", 1, "chiAvB", 7, "", ""},  // 17
    {"移動平均－Ｃ", 1, "chiAvC", 8, "", ""},  // 18
    {"ＧＭＭＡ", 1, "chiGMMA", 9, "", ""},  // 19
    {"EMA/DEMA/TEMA", 1, "chiAv4", 10, "", ""},  // 20
    {"シグナル 下部", 1, "chiAv4B", 10, "chiAv4", ""},  // 21
    {"KAMA適応移動平均", 1, "chiKAMA", 11, "", ""},  // 22
    {"傾き", 1, "chiKAMAS", 11, "chiKAMA", ""},  // 23
    {"乖離率", 1, "chiKAMAK", 11, "chiKAMA", ""},  // 24
    {"トレンド分析 (Zumek)", 1, "chiTrend", 12, "", ""},  // 25
    {"ＡＴＲバンド (Zumek)", 1, "chiAtrB", 13, "", ""},  // 26
    {"乖離率", 1, "chiAtrK", 13, "chiAtrB", ""},  // 27
    {"ＡＴＲ(ワイルダー)", 1, "chiAtr", 13, "chiAtrB", ""},  // 28
    {"Ｖボラ・ストップ", 1, "chiVvs", 14, "", ""},  // 29
    {"パラボリック", 1, "chiPara", 15, "", ""},  // 30
    {"ＨＬバンド", 1, "ChiHLk", 16, "", ""},  // 31
    {"ＮＲ三角持合", 1, "chiNR", 17, "", ""},  // 32
    {"線形回帰トレンド－１", 1, "chiSenkA", 18, "", ""},  // 33
    {"線形回帰トレンド－２", 1, "chiSenkB", 19, "", ""},  // 34
    {"ボリンジャー・バンド", 1, "chiBoA", 20, "", ""},  // 35
    {"終値σ　下部", 1, "chiBoAB", 20, "chiBoA", ""},  // 36
    {"バンド幅", 1, "chiBoAW", 20, "chiBoA", ""},  // 37
    {"カオス・アリゲーター", 1, "chiAvK", 21, "", ""},  // 38
    {"ＭＡＣＤ", 1, "chiMACD", 22, "", ""},  // 39
    {"ヒストグラム上部", 1, "chiMacdU", 22, "chiMACD", ""},  // 40
    {"ＳＴＣ", 1, "chiStc1", 23, "", ""},  // 41
    {"ＤＭＩ", 1, "chiDMI1", 24, "", ""},  // 42
    {"ＤＭＩ 上部", 1, "chiDmi1U", 24, "chiDMI1", ""},  // 43
    {"ＤＭＩ２", 1, "chiDMI2", 25, "", ""},  // 44
    {"ベクトル", 1, "chiVec", 26, "", ""},  // 45
    {"アームズ・ボックス", 1, "chiArms", 27, "", ""},  // 46
    {"平均足 (コマ足)", 2, "chiCanAv", 28, "", ""},  // 47
    {"平均足オシレータ", 2, "chiCaAvO", 28, "chiCanAv", ""},  // 48
    {"マルチタイム", 2, "chiCaAvs", 28, "chiCanAv", ""},  // 49
    {"時系列新値足", 2, "chiSinNe", 29, "", ""},  // 50
    {"練行足", 2, "chiRenko", 30, "", ""},  // 51
    {"カギ足", 2, "chiKagi", 31, "", ""},  // 52
    {"Ｐ＆Ｆ (改)", 2, "chiPF", 32, "", ""},  // 53
    {"逆ウォッチ曲線", 2, "chiAnWt", 33, "", ""},  // 54
    {"サイコロジカルライン", 3, "chiPsyc", 34, "", ""},  // 55
    {"ＲＳＩクロス", 3, "chiRSI2", 35, "", ""},  // 56
    {"ＲＳＩＯＭＡ", 3, "chiRSIMA", 36, "", ""},  // 57
    {"ＶＬＤＭＩ", 3, "chiVd1", 37, "", ""},  // 58
    {"ＱＱＥ", 3, "chiQQE", 38, "", ""},  // 59
    {"ＲＣＩクロス", 3, "chiRCI2", 39, "", ""},  // 60
    {"ストキャスティクス", 3, "chiSto1", 40, "", ""},  // 61
    {"スロー・ストキャス", 3, "chiSto2", 40, "", ""},  // 62
    {"Doda・ストキャス", 3, "chiDSto", 41, "", ""},  // 63
    {"％Ｒオシレータ", 3, "chiR1", 42, "", ""},  // 64
    {"キャンドルパワー", 3, "chiC1", 43, "", ""},  // 65
    {"ＵＯ (究極のｵｼﾚｰﾀ)", 3, "chiUo1", 44, "", ""},  // 66
    {"ＷＡＤ(ﾗﾘｰｳｨﾘｱﾑｽﾞ)", 3, "chiWAD", 45, "", ""},  // 67
    {"ｴﾙﾀﾞｰ線ブル･ベア", 3, "chiEld", 46, "", ""},  // 68
    {"　〃　ブル・パワー", 3, "chiEldA", 46, "chiEld", "1"},  // 69
    {"　〃　ベア・パワー", 3, "chiEldB", 46, "chiEld", "1"},  // 70
    {"Ｓ－ＲＯＣ", 3, "chiSRoc1", 47, "", ""},  // 71
    {"コポック", 3, "chiCo1", 48, "", ""},  // 72
    {"ＯＢＶ短長期", 4, "chiObv2", 49, "", ""},  // 73
    {"ﾎﾞﾘｭｰﾑﾚｼｵ (改)", 4, "chiVo", 50, "", ""},  // 74
    {"Force Index (改)", 4, "chiFo", 51, "", ""},  // 75
    {"Ａ／Ｄ(ﾗﾘｰｳｨﾘｱﾑｽﾞ)", 4, "chiAd", 52, "", ""},  // 76
    {"出来高(買残＋売残)", 4, "chiDeki", 53, "", ""},  // 77
    {"価格帯別出来高", 4, "chiKaDk", 54, "", ""},  // 78
    {"窓開き", 5, "chiMado", 55, "", ""},  // 79
    {"ドル円換算チャート", 6, "chiCnv", 56, "", ""},  // 80
    {"比較チャート", 6, "chiExCd", 57, "", ""},  // 81
    {"乖離率", 6, "chiExCdK", 57, "chiExCd", ""},  // 82
    {"フィボナッチ分割", 6, "chiFibo", 58, "", ""},  // 83
    {"ギャン・アングル", 6, "chiGann", 59, "", ""},  // 84
};

// The eight main bar kinds that exclude each other, in the order a newly
// added one is looked for.
constexpr TChtItem MainKindOrder[] = {chiArms, chiCanAv, chiSinNe, chiRenko, chiKagi, chiPF, chiAnWt, chiLine};

}  // namespace

// The span views a table with static storage, so callers may keep it, and pointers to its rows,
// for the whole run.
std::span<const TTreeItem> TreeItems() { return Items; }

const std::array<QString, GroupCount>& TreeGroups() {
  // Built on the first call and shared afterwards, so the returned reference stays valid.
  static const std::array<QString, GroupCount> groups = {
      QStringLiteral("全般(日柄・描画)"), QStringLiteral("トレンドフォロー系"), QStringLiteral("非時系列"),
      QStringLiteral("オシレーター系"),   QStringLiteral("出来高系"),           QStringLiteral("酒田系"),
      QStringLiteral("その他(比較・ﾌｨﾎﾞ・ｷﾞｬﾝ)")};
  return groups;
}

QString RowCaption(int row) {
  // The range test also takes the -1 of RowOfItem, so a failed lookup gives an empty caption
  // instead of a read before the table.
  return row >= 0 && row < RowCount ? QString::fromUtf8(Items[row].Cap) : QString();
}

TChtItem GetChtOfName(const QString& name) {
  // Walks the enumeration from 0 and stops before chiNone, so chiNone can never be a match and
  // stays free to mean failure.
  for (int i = 0; i < chiNone; ++i)
    if (ChtItemToStr(TChtItem(i)).compare(name, Qt::CaseInsensitive) == 0) return TChtItem(i);
  ShowMessage(QStringLiteral("GetChtOfName(%1)Error").arg(name));
  return chiNone;
}

int TTreeRows::RowOfItem(const QString& name) {
  // Ignoring case matters here: row 31 is spelled ChiHLk, while the other rows begin with a small
  // c.
  for (int r = 0; r < RowCount; ++r)
    if (name.compare(QLatin1String(Items[r].ItemNam), Qt::CaseInsensitive) == 0) return r;
  return -1;
}

QString TTreeRows::PageItemName(int page) {
  // Where rows share a page, the top row stands before its sub-items and is the one found: page 2
  // covers rows 3 to 6 and gives chiAv1. Reordering the table could change the answer.
  for (const TTreeItem& t : Items)
    if (t.PageNo == page) return QString::fromLatin1(t.ItemNam);
  return QString();
}

bool TTreeRows::SetOnByName(const QString& kind, const QString& name, bool on) {
  // Unlike the item name, the kind is compared with its case.
  if (kind != QLatin1String("ChtIndex")) return false;
  const int row = RowOfItem(name);
  if (row < 0) return false;
  On_[size_t(row)] = on;
  return true;
}

void TTreeRows::FromItems(const TChtItems& items) {
  // Starting from all off keeps earlier ticks from surviving on rows that the loop below does not
  // reach.
  ClearAll();
  // Only item names reach a row: the rows without an item stay off.
  for (int v = 0; v < chiNone; ++v) {
    // Chart items without a row give -1 and are skipped, with no message.
    const int row = RowOfItem(ChtItemToStr(TChtItem(v)));
    if (row >= 0) On_[size_t(row)] = items.Contains(TChtItem(v));
  }
}

int TTreeRows::CheckRow(int row, bool on) {
  if (row < 0 || row >= RowCount) return -1;
  On_[size_t(row)] = on;
  // Unticking has no side effect: both stochastics may be off, but CheckRow never leaves both on.
  if (!on) return -1;
  const QString item = QString::fromLatin1(Items[row].ItemNam);
  QString other;
  // Ticking row 61 (chiSto1) clears row 62 (chiSto2) and returns 62; ticking row 62 does the
  // reverse. For other items the name stays empty and nothing else changes.
  if (item.compare(QLatin1String("chiSto1"), Qt::CaseInsensitive) == 0) other = QStringLiteral("chiSto2");
  if (item.compare(QLatin1String("chiSto2"), Qt::CaseInsensitive) == 0) other = QStringLiteral("chiSto1");
  if (other.isEmpty()) return -1;
  const int otherRow = RowOfItem(other);
  if (otherRow < 0) {
    ShowMessage(QStringLiteral("SetChecked(%1, )Error").arg(other));
    return -1;
  }
  On_[size_t(otherRow)] = false;
  // Returned even if that row was off already, so the result does not prove that a change took
  // place.
  return otherRow;
}

TChtItems StoreItems(const TChtItems& old, const TTreeRows& rows) {
  // The set starts empty and is filled from the rows alone; old serves only to tell which main
  // kind is new.
  TChtItems now;
  for (int r = 0; r < RowCount; ++r)
    if (rows.IsOn(r)) now.Include(GetChtOfName(QString::fromLatin1(Items[r].ItemNam)));
  // If old has chiRenko and the rows now have chiRenko and chiKagi, chiRenko is passed over as not
  // new, then chiKagi clears all eight and goes back in alone. With no new kind, the set stays as
  // the rows gave it.
  for (TChtItem x : MainKindOrder) {
    if (!now.Contains(x) || old.Contains(x)) continue;
    // This removes x as well, so the Include has to come after the loop.
    for (TChtItem k : MainKindOrder) now.Exclude(k);
    now.Include(x);
    break;  // one kind per change
  }
  return now;
}

bool MainKindsDiffer(const TChtItems& a, const TChtItems& b) {
  for (TChtItem k : MainKindOrder)
    if (a.Contains(k) != b.Contains(k)) return true;
  return false;
}

int TreeState(int groupsOpen, int parents, int parentsOpen) {
  if (groupsOpen != GroupCount) return 0;
  // The groups are themselves counted as parents and are taken out first. The division rounds
  // down: with 19 parents, 12 are not groups, half is 6, and 13 open parents are enough for state
  // 2.
  const int half = (parents - groupsOpen) / 2;
  return parentsOpen - groupsOpen >= half ? 2 : 1;
}

// A mode above 3 also goes back to 0.
int NextValHLine(int mode) { return mode + 1 > 3 ? 0 : mode + 1; }

int PeriodOfText(const QString& text) {
  bool ok = false;
  // Spaces around the number are accepted, but empty text, a fraction such as 12.5 or other
  // trailing characters make toInt fail.
  const int n = text.trimmed().toInt(&ok);
  return ok && n >= 1 && n <= 30000 ? n : 0;
}

// Stored kind 4 is the third combo entry, so kind and index agree only for 0 and 1. Kinds 2 and 3
// have no entry. MaIndexToKind must remain the exact inverse.
int MaKindToIndex(int kind) {
  switch (kind) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 4:
      return 2;
    default:
      return -1;
  }
}

int MaIndexToKind(int index) {
  switch (index) {
    case 0:
      return 0;
    case 1:
      return 1;
    case 2:
      return 4;
    default:
      return -1;
  }
}

}  // namespace ThumbIndex
