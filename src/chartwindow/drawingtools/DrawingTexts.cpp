/*
 * Turns the number of a drawing kind, 0 to 7, into what the user reads and which input controls
 * are shown for it. Captions, prefixes, help lines, row texts and the tab layout all rest on that
 * same numbering, and the sub-kind numbers tie the name lists to the row text and the layout. The
 * functions keep no state beyond constant tables, so they can be called in any order. Two helpers
 * at the end compute a stepped pentagon width and a watch price.
 */
#include "chartwindow/drawingtools/DrawingTexts.h"

#include <array>
#include <cmath>

#include "chart/ChartA.h"
#include "components/numbers/Dates.h"

namespace {

// The position is the kind number, so a new kind needs its entry at the same place in both tables
// and in the switches below.
const std::array<const char*, DrawKindCount> Captions = {"メモ",   "直線",         "下抜監視",    "上抜監視",
                                                         "ﾍﾟﾝﾀｺﾞﾝ", "ﾁｬﾈﾙ・ﾌｨﾎﾞ", "ｷﾞｬﾝｱﾝｸﾞﾙ", "集合足"};
const std::array<const char*, DrawKindCount> Prefixes = {"メモ", "直線", "下抜", "上抜",
                                                         "五角", "分割", "ギャン", "集合足"};

QStringList FromUtf8(std::initializer_list<const char*> items) {
  QStringList r;
  for (const char* s : items) r << QString::fromUtf8(s);
  return r;
}

QString DateText(const TChartA& c, TDateTime d) {
  return FormatDateTime(c.Style == chtFun ? QStringLiteral("hh:nn") : QStringLiteral("yy/mm/dd"), d);
}

QString Price(const TChartA& c, Currency v) {
  QString s;
  c.PriceToStr(0, true, v, s);
  return s;
}

}  // namespace

// An unknown kind gives an empty string instead of reading past the table.
QString DrawKindCaption(int AStyle) {
  return AStyle >= 0 && AStyle < DrawKindCount ? QString::fromUtf8(Captions[size_t(AStyle)]) : QString();
}

QString DrawKindPrefix(int AStyle) {
  return AStyle >= 0 && AStyle < DrawKindCount ? QString::fromUtf8(Prefixes[size_t(AStyle)]) : QString();
}

QStringList DrawHelpLines(int ATab) {
  switch (ATab) {
    case 0: return FromUtf8({"始点をクリック", "", "メモ入力画面へ", "入力し[×]クリック"});
    case 1: return FromUtf8({"始点をクリックし", "ボタンを押したまま", "終点でクリックを放す", "", "下抜・上抜監視が可能"});
    case 2: return FromUtf8({"始点をクリック", "", "下抜マークは", "銘柄リストの", "左へ表示します"});
    case 3: return FromUtf8({"始点をクリック", "", "上抜マークは", "銘柄リストの", "左へ表示します"});
    case 4:
      return FromUtf8({"始点をクリックし", "ボタンを押したまま", "終点でクリックを放す", "", "正立・倒立を選択",
                       "上下左右へ追加できます"});
    case 5:
      return FromUtf8({"始点をクリックし", "ボタンを押したまま", "終点でクリックを放す", "２～６分割と", "フィボナッチ, ",
                       "フィボナッチ・チャネル,", " フィボナッチ・ファン"});
    case 6:
      return FromUtf8({"始点をクリックし", "ボタンを押したまま", "終点でクリックを放す", "", "高安位置移動で",
                       "場所移動が出来ます"});
    case 7: return FromUtf8({"ローソク足を", "始足から終足へ", "Ｄ＆Ｄで足を合成します"});
    default: return {};
  }
}

// Indexed by Style_ of a line drawing; DrawingRowText appends entries 1 and 2 and leaves out 0, no
// watch.
QStringList LineWatchNames() { return FromUtf8({"監視なし", "下抜監視", "上抜監視"}); }

// Indexed by Style_ of kind 5. DrawTabLayout tests 4 to 6 as the Fibonacci entries and 5 and 6 as
// channel and fan, so reordering would break it.
QStringList DivideKindNames() {
  return FromUtf8({"３分割", "４分割", "５分割", "６分割", "ﾌｨﾎﾞﾅｯﾁ", "ﾌｨﾎﾞ･ﾁｬﾈﾙ", "ﾌｨﾎﾞ･ﾌｧﾝ"});
}

// Between the single drawing and the final entry for all, kind k stands at k + 1: the pentagon,
// kind 4, is at 5.
QStringList DeleteChoiceItems() {
  return FromUtf8({"１描画", "全メモ", "直線", "全下抜", "全上抜", "全ﾍﾟﾝﾀｺﾞﾝ", "全ﾁｬﾈﾙ・ﾌｨﾎﾞ", "全ｷﾞｬﾝｱﾝｸﾞﾙ",
                   "全集合足", "全描画"});
}

QStringList CrossingSoundItems() {
  return FromUtf8({"無音", "愛犬が吠える(音量調整可能)", "通常のビープ(音量調整可能)", "システム・ビープ(音量調整不可)"});
}

// Dates are filled only for Axis 0 and stay empty otherwise. Memos and watch levels are described
// by the end price alone. A dated line with Style_ 1 reads: prefix, colon, start date, both prices
// in brackets, then 下抜監視. An unknown kind leaves just the colon.
QString DrawingRowText(const TChartA& AChart, const TTrLine& ALine) {
  const TChartA& c = AChart;
  const bool dated = ALine.Axis == 0;
  const bool pf = ALine.Axis == 1;
  const QString st = dated ? DateText(c, ALine.StDt) : QString();
  const QString ed = dated ? DateText(c, ALine.EdDt) : QString();
  const QString sv = Price(c, ALine.StVal), ev = Price(c, ALine.EdVal);
  QString rest;
  switch (ALine.Style) {
    case 0:
      rest = pf ? QStringLiteral("[%1] P&F").arg(ev) : ed + QStringLiteral("[%1]").arg(ev);
      break;
    case 1:
      if (pf) {
        rest = QStringLiteral("[%1]～[%2] P&F").arg(sv, ev);
      } else {
        rest = st + QStringLiteral("[%1]～[%2]").arg(sv, ev);
        if (ALine.Style_ == 1 || ALine.Style_ == 2) rest += LineWatchNames()[ALine.Style_];
      }
      break;
    case 2: rest = QStringLiteral("[%1]以下を監視").arg(ev); break;
    case 3: rest = QStringLiteral("[%1]以上を監視").arg(ev); break;
    case 4:
    case 6: rest = st + QStringLiteral("[%1]～[%2]").arg(sv, ev); break;
    case 5: {
      const QStringList names = DivideKindNames();
      // A sub-kind outside the list leaves the name empty, so the row still shows its date and
      // prices.
      const QString sub = ALine.Style_ >= 0 && ALine.Style_ < names.size() ? names[ALine.Style_] : QString();
      rest = st + QStringLiteral("%1：[%2]～[%3]").arg(sub, sv, ev);
      break;
    }
    case 7: rest = st + QStringLiteral("～") + ed; break;
    default: break;
  }
  return DrawKindPrefix(ALine.Style) + QStringLiteral("：") + rest;
}

TDrawTabLayout DrawTabLayout(int ATab, int ASub, bool ASelected, bool AUpright) {
  TDrawTabLayout l;
  // Channel and fan also need an end date, unlike the other divisions of tab 5, which take a start
  // date and two prices.
  const bool fiboWide = ATab == 5 && (ASub == 5 || ASub == 6);
  const auto on = [ATab](std::initializer_list<int> tabs) {
    for (int t : tabs)
      if (t == ATab) return true;
    return false;
  };
  l.StartDate = on({1, 4, 5, 6, 7});
  l.StartPrice = on({1, 4, 5, 6});
  l.Tilde = on({1, 4, 6}) || fiboWide;
  l.EndDate = on({0, 1, 4, 6, 7}) || fiboWide;
  l.EndPrice = ATab >= 0 && ATab <= 6;
  l.StartEndAids = on({1, 6}) || fiboWide;
  l.HighLowPos = on({5, 6});
  l.SharedDisplay = on({2, 3});
  l.Calculator = on({2, 3});
  // For the pentagon the end date field holds a number of bars, hence the different label below.
  l.EdDtIsWidth = ATab == 4;
  // The memo of a new drawing is typed on the chart; the watch levels take
  // their text here, and the arrow kinds show their read-out text only.
  l.MemoEnabled = ASelected || on({2, 3});
  // Comes after the general rule because it overrides it: these kinds show the memo even when no
  // drawing is selected, but without typing.
  if ((ATab == 5 && ASub >= 4 && ASub <= 6) || on({6, 7})) {
    l.MemoEnabled = true;
    l.MemoReadOnly = true;
  }
  l.MemoWidth = ATab == 4 ? 322 : 388;
  if (ATab == 4) {
    l.StartPriceLabel = QStringLiteral("安値");
    l.EndPriceLabel = QStringLiteral("高値");
    l.EndDateLabel = QStringLiteral("%1の足数").arg(AUpright ? QStringLiteral("正立：底辺") : QStringLiteral("倒立：上辺"));
  } else {
    l.StartPriceLabel = l.EndPriceLabel = QStringLiteral("価格");
    l.EndDateLabel = QStringLiteral("終了");
  }
  return l;
}

int StepPentagonWidth(int AWidth, int AStep, bool& ABeep) {
  ABeep = false;
  // Added in 64 bits so that a large step cannot overflow before the limits apply. Width 3 with
  // step -1 gives 2 silently; width 2 with step -1 gives 2 with a beep. The upper limit of 1000000
  // does not beep.
  const long long w = (long long)AWidth + AStep;
  if (w < 2) {
    ABeep = true;
    return 2;
  }
  return w > 1000000 ? 1000000 : int(w);
}

Currency WatchLevelPrice(Currency ABase, double ARatio) {
  const double r = std::clamp(ARatio, -WatchRatioLimit, WatchRatioLimit);
  // The percentage is first rounded to tenths, so 2.34 counts as 2.3.
  const int64_t tenths = std::llround(r * 10);
  // In whole units of the price, from the exact product: no float rounding
  // decides a half.
  const int64_t units = Currency::DivRoundEven(__int128(ABase.Raw()) * (1000 + tenths), __int128(1000) * Currency::Scale);
  return Currency((long long)units);
}
