#pragma once
// The legend of the price pane: a column right of the plot area that names
// every shown price-pane indicator with its value at the cursor bar, under
// the head lists of the signals, patterns and forecasts that hold at that
// bar. The rows come in key order (legend keys 0..178), or sorted by value
// highest first, optionally placed so that the close row stands at the
// close's height (the style option DspLegend 0, 1, 2).
//
// Sorted orders run two passes: a collect pass in which each key's group
// draws nothing but registers its value and row count (AddLegendValue),
// and the display pass. The groups of the keys live in files of their own:
//   PriceLegend.cpp          the phase, passes, anchored placement, key table
//   PriceLegendHeads.cpp     the head lists
//   PriceLegendAverages.cpp  keys 0..22: close, averaged candles, averages,
//                            range extremes
//   PriceLegendChannels.cpp  keys 24..66 and 171: Ichimoku, further
//                            averages, bands, regression channels
//   PriceLegendBands.cpp     keys 67..107: ATR and volatility bands,
//                            Bollinger sets, scalping, trend-line breaks,
//                            crosses, lower-pane read-outs, Elder, alligator
//   PriceLegendReferences.cpp keys 23, 108..170, 172..178: past prices,
//                            comparison codes, pivots, own average prices,
//                            drawing levels, exit rules, Bollinger groups
// Keys whose group is not in the table draw and register nothing.

#include <span>

#include "chartpaint/legends/LegendRows.h"
#include "datastore/chartshared/BarData.h"

struct TChartParam;
struct TSimThRec;

// Where the block of sorted rows starts in the anchored order: at the
// anchor row AAnchorY less the rows above; right after the head lists when
// that would overlap them; shifted up a row at a time (at most 11 checks)
// when the block would pass ALimit.
int AnchoredLegendTop(int AHeadEnd, int AAnchorY, int ARowsAbove, int ARowsBelow, int ARowH, int ALimit);

class TPriceLegend : public TLegendRows {
 public:
  explicit TPriceLegend(TChartPainting& APainting);

  // The legend phase of the background pass (nothing when the cursor bar is
  // outside the displayed range).
  void Paint();

  // The key's group: registers (Collect) or draws its rows.
  void RunKey(int AKey);

  // ---- the state of the phase
  bool Collect = false;
  int DspLegend = 0;
  const TData& Cur;   // the cursor bar
  const TData& Prev;  // the bar before it
  Currency RefClose;
  // The reference price the pivot rows record in the collect pass.
  Currency PivotRef;

  // ---- groups by key (one member per row group; AKey selects the member)
  void HeadLists();
  void ForecastRows();  // the pattern forecast of chiShift
  void KeyClose(int AKey);
  void KeyCanAv(int AKey);
  void KeyCaAvU(int AKey);
  void KeyAverage(int AKey);
  void KeyAveX(int AKey);
  void KeyAvHL(int AKey);
  void KeyRange(int AKey);
  void KeyIchi(int AKey);
  void KeyAv4(int AKey);
  void KeySmooth(int AKey);  // HMA, KAMA, ALMA
  void KeyHLBand(int AKey);
  void KeyDR(int AKey);
  void KeyKelt(int AKey);
  void KeyVwapU(int AKey);
  void KeyEldSz(int AKey);
  void KeyPara(int AKey);
  void KeySenk(int AKey);
  void KeyAtrB(int AKey);
  void KeyVvs(int AKey);
  void KeyBoA(int AKey);
  void KeyBoB(int AKey);
  void KeyScal(int AKey);
  void KeyTrLin(int AKey);
  void KeyCross(int AKey);
  void KeyReadOut(int AKey);
  void KeyEld(int AKey);
  void KeyAvK(int AKey);
  void KeyOld(int AKey);
  void KeyExCd(int AKey);
  void KeyPivot(int AKey);
  void KeyAvPrice(int AKey);
  void KeyLevel(int AKey);
  void KeyExit(int AKey);
  void KeyBo4(int AKey);

 protected:
  const TChartParam& Prm() const;
  const TSimThRec& Ths() const;
  QString Price(Currency AValue) const;  // price text, empty for 0
  QString Rate(Currency AFrom, Currency ATo);
  QString Amount(Currency AFrom, Currency ATo);
  // A boxed row on ASeries framed in its colour, its value black.
  void Boxed(const TChartSeries* ASeries, const QString& ACaption, const QString& AValue);
  // An underlined row on ASeries, underline in the font colour.
  void Plain(const TChartSeries* ASeries, const QString& ACaption, const QString& AValue, TLineColor AColor = lcSeries,
             TColor AFont = 0);
  // The rows "前比 ..." and "乖離 ..." of a line AValue (previous APrev).
  void ChangeRows(const TChartSeries* ASeries, Currency APrev, Currency AValue, const QString& ADevCaption);
  // Collect-pass registration against the close.
  void Register(int AKey, Currency AValue, int ARows);
};

// One row group of the key table.
struct TLegendKeyGroup {
  int First, Last;
  void (TPriceLegend::*Run)(int AKey);
};
std::span<const TLegendKeyGroup> LegendKeyGroups();
