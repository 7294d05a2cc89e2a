// The head lists of the price-pane legend, drawn before the keyed rows in
// every order: divergences of the cursor bar, the combined season, the
// pattern forecast, the next parabolic stops, the trend counts of the
// special charts, the inverse watch, shapes, shadows, gaps and runs.

#include <algorithm>
#include <vector>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/legends/PriceLegend.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"

namespace {

TColor Pen(int AId) { return LinePens[size_t(AId)].Color; }

}  // namespace

// Draws straight to RowPos without a Collect mode, so the order of the blocks in this method is
// the order on screen. Each row moves RowPos on for the next one, and a block whose item is off
// takes no space.
void TPriceLegend::HeadLists() {
  const TChartSeries* legend = C.FLineSrBase;
  const int cursor = C.CursorIdx;

  // Divergences that end on the cursor bar, first list then second.
  for (int list = 0; list < 2; ++list) {
    for (const TChartA::TZoneRec& d : list == 0 ? C.Dvr1Zones : C.Dvr2Zones) {
      // Only codes K (buy) and U (sell) are listed, and only when the second end of the divergence
      // is the cursor bar itself.
      if ((d.Code != 'K' && d.Code != 'U') || d.Second != cursor) continue;
      const bool buy = d.Code == 'K';
      // Written to the member rather than a local, because the season rows below reuse the last
      // colour set here. Each list has its own pair of pens, buy first.
      RowColor = Pen(list == 0 ? (buy ? 195 : 196) : (buy ? 213 : 214));
      QString name;
      C.GetItemName(d.Item, name);
      RowPos = DrawLegendRow(legend, RowPos, name, FormatCurr(QStringLiteral(",0 %"), d.Strength), true, RowColor, 0,
                             d.Code, list == 0 ? 1 : 2, true);
    }
  }
  // The season of each indicator that has season zones, the last listed
  // first, framed in the colour the rows before left.
  if (C.IsItem(chiDvr3) && C.IsSimPair(smDv3k) && !C.KindSeasons.empty()) {
    // Collects each kind once, in the order of its first zone, then walks the list backwards.
    // Zones of kinds 3, 5, 3 give the list 3, 5 and the rows 5, 3.
    std::vector<uint8_t> kinds;
    for (const TChartA::TSeasonZone& z : C.KindSeasons)
      if (std::find(kinds.begin(), kinds.end(), uint8_t(z.Kind)) == kinds.end()) kinds.push_back(uint8_t(z.Kind));
    for (auto it = kinds.rbegin(); it != kinds.rend(); ++it) {
      QString name, season;
      C.GetItemName(TChtItem(*it), name);
      C.GetZoneSeason(cursor, *it, season);
      RowPos = DrawLegendRow(legend, RowPos, name, season, true, RowColor, 0);
    }
  }
  if (C.IsItem(chiDvr3I) && C.IsSimPair(smDv3Ik)) {
    QString season;
    TColor col = 0;
    // Unlike the rows per indicator, this one takes its colour from the season itself.
    C.GetSeasonAt(cursor, season, col);
    RowPos = DrawLegendRow(legend, RowPos, QStringLiteral("四季一致"), season, true, col, 0);
  }
  if (C.IsItem(chiShift)) ForecastRows();

  // The parabolic stops of the bar after the last loaded one.
  const int next = C.FCdsHigh + 1;
  // Shown only with the cursor on the last loaded bar or on the one after it. The size test comes
  // first because that next bar need not exist in Datas.
  if (C.IsItem(chiPara) && next < int(C.Datas.size()) && (cursor == C.FCdsHigh || cursor == next)) {
    const TData& n = C.Datas[size_t(next)];
    // The order matches the series slots: k = 0 is the upper stop in slot 1, k = 1 the lower stop
    // in slot 2. A stop of zero counts as absent and draws no row.
    const Currency stops[] = {n.X().ParaHi, n.X().ParaLo};
    for (int k = 0; k < 2; ++k)
      if (stops[k] > Currency()) Boxed(C.FPointSrPara[size_t(k + 1)], QStringLiteral("パラボ◎"), Price(stops[k]));
  }
  const auto trend = [this](TChtItem item, const char* cap, int count) {
    if (C.IsItem(item)) RowPos = DrawTrendRow(nullptr, RowPos, QString::fromUtf8(cap), true, count, false, 0);
  };
  trend(chiWdr, "ワイルダー", Cur.X().WdrCnt);
  trend(chiFrc, "フラクタル", Cur.X().FrcCnt);
  trend(chiSinNe, "新値足", Cur.X().SinNeCnt);
  trend(chiRenko, "練行足", Cur.X().RenkoCnt);
  // Kagi and point and figure: the count, then the break pattern in the
  // count's colour.
  const auto pattern = [this, legend](TChtItem item, const char* cap, int count, int code) {
    if (!C.IsItem(item)) return;
    RowPos = DrawTrendRow(nullptr, RowPos, QString::fromUtf8(cap), true, count, false, 0);
    // Taken from the count and not from the pattern code, so that both rows of a block share one
    // colour.
    const TColor col = GetUpDnColor(count, true);
    Plain(legend, QString(), FormatPattern(code), col, col);
  };
  pattern(chiKagi, "カギ足", Cur.X().KagiCnt, Cur.X().KgCnt);
  pattern(chiPF, "Ｐ＆Ｆ", Cur.X().PfCnt, Cur.X().PfSgCnt);
  if (C.IsItem(chiAnWt)) {
    const int st = Cur.X().AnWtCd;
    // The signal name serves as the number format for its own code. Without a reference close the
    // value stays empty, but the row is still drawn.
    const QString value = RefClose > Currency() ? FormatFloat(GetSignalNam(st), st) : QString();
    // The item can be on while its own line is missing; the base series then stands in for it.
    const TChartSeries* s = C.FLineSrAnWt ? C.FLineSrAnWt : legend;
    RowPos = DrawLegendRow(s, RowPos, QStringLiteral("逆ｳｵｯﾁ"), value, true, lcSeries, GetSignalColor(st));
  }
  if (C.IsItem(chiKBPn)) {
    QString name;
    GetLMHNam(C.GetShapeNo(), false, false, name);
    Boxed(legend, QStringLiteral("パタ-ン"), name);
  }
  if (C.IsItem(chiSin8)) {
    // The pen follows the sign of the count, and zero takes the rising pen 169.
    RowPos = DrawTrendRow(nullptr, RowPos, QStringLiteral("酒田新値"), true, Cur.X().Sin8Cnt, true,
                          Cur.X().Sin8Cnt >= 0 ? 169 : 170);
    RowPos = DrawTrendRow(nullptr, RowPos, QStringLiteral(" 〃  逆行"), true, Cur.X().Sin8Rev, true, 171);
    RowPos = DrawTrendRow(nullptr, RowPos, QStringLiteral(" 〃  連続"), true, Cur.X().Sin8Cnt1, true, 172);
  }
  // Candle shapes: the strength row (the shape names and their signals
  // come with the shape tables).
  const auto shape = [this, legend](TChtItem item, const char* cap, Currency strength, int up, int down) {
    if (!C.IsItem(item)) return;
    RowPos = DrawLegendRow(legend, RowPos, QString::fromUtf8(cap), FormatCurr(QStringLiteral("0.00 %"), strength), true,
                           Pen(strength >= Currency() ? up : down), 0);
  };
  shape(chiAsiA, "１本足型", Cur.X().CanPos1, 186, 187);
  if (C.IsItem(chiHige)) {
    // A positive value stands for the upper shadow and is drawn in blue; anything else counts as
    // the lower shadow, in red. With zero the third section of the format leaves the value blank.
    const bool upper = Cur.X().HigeMax > Currency();
    RowPos =
        DrawLegendRow(C.FArrowKabuka, RowPos, upper ? QStringLiteral("上髭") : QStringLiteral("下髭"),
                      FormatCurr(QStringLiteral("0.00 %;-0.00 %; "), Cur.X().HigeMax), true, upper ? clBlue : clRed, 0);
  }
  shape(chiAsiB, "２本足型", Cur.X().CanPos2, 188, 189);
  shape(chiAsiC, "３本足型", Cur.X().CanPos3, 190, 191);
  // The sign picks caption and colour, so the formats give the negative section no minus: a count
  // of -3 reads 3 under the falling caption. Zero takes the rising caption with a blank value.
  const auto run = [this](TChtItem item, const char* down, const char* up, const char* fmt, int count) {
    if (!C.IsItem(item)) return;
    RowPos = DrawLegendRow(C.FArrowKabuka, RowPos, QString::fromUtf8(count < 0 ? down : up),
                           FormatFloat(QString::fromUtf8(fmt), count), true, count < 0 ? clBlue : clRed, 0);
  };
  run(chiMado, "窓開下降", "窓開上昇", "0 空;0 空; ", Cur.X().MadoCnt);
  run(chiHei, "陰線連続", "陽線連続", "0 本; 0 本; ", Cur.X().HeiCnt);
}

// Called from HeadLists when the forecast item is on. It first draws the two combined forecasts,
// measured from the last bar's close, and then three rows for each matching past pattern. Without
// a valid last bar there is no close to start from, so nothing is drawn.
void TPriceLegend::ForecastRows() {
  const int last = C.LastIdx;
  if (last < 0 || last >= int(C.Datas.size())) return;
  const Currency lastClose = C.Datas[size_t(last)].Ed;
  const TChartSeries* first = C.FLineSrShift[1];
  // The forecast close and average, each with its change row.
  const Currency changes[] = {C.ShiftYosoH, C.ShiftYosoP};
  const char* const caps[] = {"予想終値", "予想平均"};
  for (int k = 0; k < 2; ++k) {
    const Currency ch = changes[k];
    RowPos =
        DrawLegendRow(first, RowPos, QString::fromUtf8(caps[k]), Price(lastClose * (Currency(1) + ch / Currency(100))),
                      true, ch >= Currency() ? clRed : clBlue, 0);
    QString rate, amount;
    P.GetRateText(true, rate, ch, Currency());
    P.GetAmountText(true, amount, lastClose * ch / Currency(100), Currency());
    Plain(first, rate, amount);
  }
  // The three best-matching past patterns.
  const Currency base = C.CursorIdx > last ? lastClose : RefClose;
  const bool minute = C.IsFunStyle();
  for (int i = 1; i <= 3; ++i) {
    const TChartSeries* s = C.FLineSrShift[size_t(i)];
    // The series slots count from 1 but KbDatas and ShiftRecs from 0, hence i - 1. The pens run
    // from 154 to 156.
    const Currency forecast = Cur.X().KbDatas[size_t(i - 1)].Ed;
    RowPos = DrawLegendRow(s, RowPos, QStringLiteral("ﾊﾟﾀｰﾝ%1").arg(i), Price(forecast), true, Pen(154 + i - 1), 0);
    Plain(s, Rate(base, forecast), Amount(base, forecast));
    const TShiftRec& r = C.ShiftRecs[size_t(i - 1)];
    Plain(s, QStringLiteral("一致度"), FormatCurr(QStringLiteral("0.00 %;; "), r.Similarity));
    // A bar index outside the loaded data gives an empty text instead of a read beyond Datas.
    const auto date = [this](int bar, const QString& fmt) {
      return bar >= 0 && bar < int(C.Datas.size()) ? FormatDateTime(fmt, C.Datas[size_t(bar)].Dt) : QString();
    };
    // The start carries the longer date and the end only what is likely to differ: the time on
    // minute charts, month and day otherwise. In these formats nn means minutes, since m is the
    // month.
    const QString from = date(r.First, minute ? QStringLiteral("m/d hh:nn") : QStringLiteral("yyyy/m/d"));
    const QString to = date(r.Last, minute ? QStringLiteral("hh:nn") : QStringLiteral("m/d"));
    Plain(s, QString(), QStringLiteral("%1 ～ %2").arg(from, to));
  }
}
