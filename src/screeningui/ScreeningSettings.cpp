/*
 * Holds the logic behind the screening form as free functions that work on global settings.
 * ScrGridRow turns the stored state of one parameter set into display values, while SetScrBaseSet,
 * SetScrMyFit and ApplyScrSample change that state. The base set is kept in DefMyFitKey and the
 * choice for each set in SimSelect, so changing the base affects several rows and they have to be
 * built again afterwards.
 */
#include "screeningui/ScreeningSettings.h"

#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/settings/Settings.h"

QString ScrSrcCaption(int kind) {
  switch (kind) {
    case 2:
      return QStringLiteral(" スクリーニング市場の「スクリーニング(指標計算)」");
    case 3:
      return QStringLiteral(" サムネイルの「スクリーニング(指標計算)」");
    case 6:
      return QStringLiteral(" チャートの「指標計算」");
    default:
      return QStringLiteral(" *** Program Error ***");
  }
}

// The style check wins when both inputs are wrong, and the dates are compared only with oldLim
// set. A focus pointer is written on success too, with None.
QString ScreeningInputError(const TScrStyles& styles, bool oldLim, int dayS, int dayE, TScrInputFocus* focus) {
  TScrInputFocus where = TScrInputFocus::None;
  QString msg;
  if (!styles.Any()) {
    where = TScrInputFocus::Styles;
    msg = QStringLiteral("[日足/週足/月足]を選んで下さい");
  } else if (oldLim && dayE < dayS) {
    where = TScrInputFocus::StartDate;
    msg = QStringLiteral("[期間指定]の「開始日」と「終了日」が異常です");
  }
  if (focus) *focus = where;
  return msg;
}

QStringList ScrAutoModeItems() {
  return {QStringLiteral("最適な組合せ"), QStringLiteral("指標成績"), QStringLiteral("ダイバージェンス"),
          QStringLiteral("２番天底ﾀﾞｲﾊﾞｰｼﾞｪﾝｽ"), QStringLiteral("四季ゾーン")};
}

QStringList CpuKindItems() {
  return {QStringLiteral("シングル・コアＣＰＵ　（１コアＣＰＵ）"),
          QStringLiteral("デュアル・コアＣＰＵ　（２コアＣＰＵ）"),
          QStringLiteral("クアッド・コアＣＰＵ　（４コアＣＰＵ）"),
          QStringLiteral("６コアＣＰＵ"),
          QStringLiteral("８コアＣＰＵ"),
          QStringLiteral("１２コアＣＰＵ"),
          QStringLiteral("１６コアＣＰＵ"),
          QStringLiteral("２０コアＣＰＵ"),
          QStringLiteral("２４コアＣＰＵ")};
}

namespace {
bool SetInRange(int& setting, int value, int lo, int hi) {
  if (value < lo || value > hi) return false;
  setting = value;
  return true;
}
}  // namespace

bool SetScrAutoCnt(int value) { return SetInRange(ScrAutoCnt, value, 1, 50); }
bool SetScrTasuCnt(int value) { return SetInRange(ScrTasuCnt, value, 3, 100); }
bool SetScrTasuAnd(int value) { return SetInRange(ScrTasuAnd, value, 1, 20); }

// Does no range check of its own: set must be a valid index into both SimNames[1] and SimSelect.
TScrGridRow ScrGridRow(int set) {
  TScrGridRow row;
  row.Set = set;
  row.Base = set == DefMyFitKey;
  row.Name = SimNames[1][static_cast<size_t>(set)];
  if (row.Base) row.BaseHelp = QStringLiteral("銘柄リスト項目値");
  const int value = SimSelect[static_cast<size_t>(set)];
  // A stored 3 or -1 shows as 0 here, but SimSelect itself is left as it is.
  row.MyFit = value >= 0 && value <= 2 ? value : 0;
  row.MyFitItems = {QStringLiteral("何もしない"),
                    set == 0 ? QStringLiteral("最適化する") : QStringLiteral("個別計算する"),
                    QStringLiteral("基準値を流用")};
  if (row.MyFit > 0) row.MyFitHelp = QStringLiteral("売買マーク有効");
  return row;
}

void SetScrBaseSet(int set) {
  if (set < 0 || set >= ChtSetCount) return;
  // The range check has to come before this narrowing, or a large value could wrap round to
  // another set.
  DefMyFitKey = static_cast<uint8_t>(set);
  SetSimSelect(set);
}

void SetScrMyFit(int set, int index) {
  if (set < 0 || set >= ChtSetCount || index < 0 || index > 2) return;
  // In the base row an index of 0 or 2 is stored as 1.
  SimSelect[static_cast<size_t>(set)] = set == DefMyFitKey ? 1 : index;
}

void ApplyScrSample(int button) {
  const int tags[] = {0, 8, 8};
  if (button < 1 || button > 3) return;
  SetScrBaseSet(tags[button - 1]);
  // Has to follow SetScrBaseSet, which resets the choices of the other sets and would clear this
  // mark.
  if (button == 2) SimSelect[9] = 1;
  if (button == 3) {
    ScrDay = true;
    ScrWeek = false;
    ScrMon = false;
  }
}
