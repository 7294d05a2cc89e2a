#include "indicatorwindow/PagePens.h"

#include <QHash>
#include <algorithm>
#include <array>

#include "chart/series/SeriesBuildTable.h"
#include "chartwindow/linestyles/LineStyleGroups.h"
#include "datastore/chartshared/ChartPens.h"
#include "indicatorwindow/IndexCatalogue.h"

namespace {

struct TPagePen {
  int Page;
  int Pen;
};

// Pages whose lines the painting draws without a series of the chart:
// the Fibonacci division, channel and fan and the Gann angles.
constexpr TPagePen PaintedPens[] = {{111, 310}, {112, 325}, {113, 334}, {114, 87}};

// Lines the chart draws outside its series table: Kagi's rising line, the
// inverse watch curve, the volume's bars, the pattern forecast's first
// projection, the exits' buy line, the first comparison chart and the first
// old-price shift.
constexpr TPagePen OwnLinePens[] = {{56, 149}, {58, 117}, {93, 82}, {95, 154}, {105, 141}, {108, 96}, {110, 56}};

// Chart kinds the painting draws as candles of their own colours (averaged
// candles, new-price bars, Renko, variable bars, parent-chart bars): their
// rising candle's line, for pages whose items have no line series.
constexpr TPagePen CandlePens[] = {{53, 233}, {54, 393}, {55, 395}, {61, 179}, {62, 351}};

// The bands the painting fills for the band pages: Ichimoku's clouds, the
// envelopes of the three averages, the regression channel, the ATR band's
// upper zone, the high-low band, the two regression trends, the two
// Bollinger bands and the safe zone.
constexpr TPagePen PageBands[] = {{8, 0},   {9, 30},  {10, 3},  {11, 6},  {12, 9},  {24, 20}, {26, 70},
                                  {30, 23}, {34, 11}, {35, 14}, {36, 17}, {37, 53}, {104, 68}};

struct TPagePenCaption {
  int Pen;
  const char* Caption;
};

// The names of the lines on their buttons, as the settings pages of the
// thumbnail page name the same lines.
constexpr TPagePenCaption PenCaptions[] = {
    {0, "転換線："},
    {1, "基準線："},
    {2, "先行１："},
    {3, "先行２："},
    {4, "遅行："},
    {5, "平均線："},
    {11, "下部乖離："},
    {12, "平均線："},
    {18, "下部乖離："},
    {19, "平均線："},
    {25, "下部乖離："},
    {157, "平均線："},
    {159, "平均線："},
    {161, "平均線："},
    {249, "短期期間："},
    {250, "長期期間："},
    {381, "移動平均："},
    {382, "シグナル："},
    {391, "〃 下部："},
    {392, "〃 下部："},
    {376, "基準期間："},
    {377, "傾き："},
    {378, "乖離率："},
    {26, "トレンドライン分割："},
    {260, "バンド期間："},
    {122, "下部ATR："},
    {264, "下部 乖離："},
    {300, "売持ち線(陰転)："},
    {301, "買持ち線(陽転)："},
    {29, "売持ち線："},
    {30, "買持ち線："},
    {127, "Ｈバンド期間："},
    {129, "Ｌバンド期間："},
    {144, "ＮＲ期間："},
    {33, "ＭＡ期間："},
    {38, "ＭＡ期間："},
    {247, "下部幅："},
    {46, "下部σ："},
    {43, "バンド："},
    {197, "ワニの唇LIPS："},
    {198, "ワニの歯TEETH："},
    {199, "ワニのアゴJAW："},
    {63, "ＭＡＣＤ："},
    {64, "シグナル："},
    {244, "ＳＴＣ１："},
    {104, "ＳＴＣ２："},
    {60, "＋ＤＩ："},
    {61, "-ＤＩ："},
    {62, "ADX："},
    {146, "DX："},
    {147, "ADX　期間："},
    {148, "ADX-R 期間："},
    {120, "ベクトル期間："},
    {121, "移動平均期間："},
    {238, "オシレータ短期："},
    {239, "長期："},
    {149, "陽線："},
    {150, "陰線："},
    {353, "影線："},
    {53, "売持ち：[○]"},
    {54, "買持ち：[×]"},
    {117, "移動平均期間："},
    {119, "終点マーク色："},
    {151, "期間："},
    {65, "短期期間："},
    {66, "長期期間："},
    {305, "ＲＳＩ期間："},
    {306, "平均期間："},
    {116, "標準偏差期間："},
    {355, "ＲＳＩ期間："},
    {356, "シグナル："},
    {68, "短期期間："},
    {69, "長期期間："},
    {70, "参考期間："},
    {71, "％Ｋ："},
    {72, "％Ｄ："},
    {73, "Ｓｌｏｗ％Ｄ："},
    {349, "Stochas期間："},
    {350, "シグナル："},
    {286, "％Ｒ期間："},
    {235, "CP　期間："},
    {236, "C＆V期間："},
    {75, "ＵＯ期間："},
    {67, "短期期間："},
    {399, "長期期間："},
    {206, "上昇バー："},
    {208, "同値バー："},
    {207, "下降バー："},
    {211, "過去参照："},
    {77, "コポック線："},
    {152, "ＯＢＶ線："},
    {153, "短期期間："},
    {165, "長期期間："},
    {79, "レシオ期間："},
    {130, "参考(短期)期間："},
    {123, "Force期間："},
    {124, "参考期間："},
    {192, "短期期間："},
    {400, "長期期間："},
    {108, "出来高バー："},
    {81, "買残："},
    {80, "売残："},
    {125, "上昇バー："},
    {126, "下落バー："},
    {109, "出来高バー："},
    {96, "比較銘柄："},
    {106, "乖離率上："},
    {107, "乖離率下："},
    {95, "直線１："},
    {94, "直線２："},
    {93, "直線３："},
    {92, "直線４："},
    {91, "基本線："},
    {90, "直線６："},
    {89, "直線７："},
    {88, "直線８："},
    {87, "直線９："},
    {139, "日柄："},
    {140, "日柄："},
};

// The band buttons' captions: the clouds and the envelopes by their name,
// every other band as the band its indicator fills.
QString PageBandCaption(int band) {
  if (band == 0 || band == 30) return QStringLiteral("雲色設定：");
  if (band == 3 || band == 6 || band == 9) return QStringLiteral("エンベ：");
  return QStringLiteral("バンド色：");
}

QString PenCaptionWithColon(const QString& text) {
  if (text.endsWith(u'：') || text.endsWith(u':')) return text;
  return text + u'：';
}

}  // namespace

int ItemLinePen(TChtItem item) {
  for (auto rows : {PriceSeriesRows(), PaneSeriesRows()})
    for (const TSeriesRow& r : rows) {
      bool drawn = false;
      for (TChtItem i : r.Items) drawn = drawn || i == item;
      if (!drawn || r.Slots.empty()) continue;
      for (const TSeriesSlot& s : r.Slots)
        if (s.Kind == TSlotKind::Line && !s.LineHidden) return s.Pen;
      return r.Slots.front().Pen;
    }
  return -1;
}

int PageLinePen(int page) {
  for (const TPagePen& p : PaintedPens)
    if (p.Page == page) return p.Pen;
  for (int row = 0; row < TreeItemCount; ++row) {
    if (TreeItems[size_t(row)].PageNo != page) continue;
    const int pen = ItemLinePen(RowChtItem(row));
    if (pen >= 0 && pen < LinePenCount) return pen;
  }
  for (const TPagePen& p : OwnLinePens)
    if (p.Page == page) return p.Pen;
  for (const TPagePen& p : CandlePens)
    if (p.Page == page) return p.Pen;
  return -1;
}

int PageBand(int page) {
  for (const TPagePen& p : PageBands)
    if (p.Page == page) return p.Pen;
  return -1;
}

std::vector<TPageStyleButton> PageStyleButtons(int page) {
  std::vector<TPageStyleButton> buttons;
  const int first = PageLinePen(page);
  if (first >= 0) {
    static const QHash<int, QString> own = [] {
      QHash<int, QString> h;
      for (const TPagePenCaption& c : PenCaptions) h.insert(c.Pen, QString::fromUtf8(c.Caption));
      return h;
    }();
    // The lines the dialog gathers for the first one, each with a button
    // (a line the group names twice keeps one).
    const bool secondPricePage = page == 116;
    const TLineGroup group = FindLineGroup(first, false, secondPricePage);
    const TLineGroup thumb = FindLineGroup(first, true, secondPricePage);
    QHash<int, QString> thumbCaptions;
    for (size_t i = 0; i < thumb.Keys.size(); ++i) thumbCaptions.insert(thumb.Keys[i], thumb.Captions[i]);
    QList<int> seen;
    std::vector<int> keys = group.Keys;
    std::vector<QString> captions = group.Captions;
    // The page's own line leads when its group gathers others only.
    if (std::find(keys.begin(), keys.end(), first) == keys.end()) {
      keys.insert(keys.begin(), first);
      captions.insert(captions.begin(), QString());
    }
    for (size_t i = 0; i < keys.size(); ++i) {
      const int key = keys[i];
      if (key < 0 || key >= LineBandKeyBase || seen.contains(key)) continue;
      seen << key;
      QString caption = own.value(key);
      if (caption.isEmpty() && !captions[i].isEmpty()) caption = PenCaptionWithColon(captions[i]);
      if (caption.isEmpty() && !thumbCaptions.value(key).isEmpty())
        caption = PenCaptionWithColon(thumbCaptions.value(key));
      // A line no table names: numbered after the page's others.
      if (caption.isEmpty()) caption = QStringLiteral("ライン%1：").arg(seen.size());
      buttons.push_back({caption, key, true});
    }
  }
  const int band = PageBand(page);
  if (band >= 0) buttons.push_back({PageBandCaption(band), band, false});
  return buttons;
}
