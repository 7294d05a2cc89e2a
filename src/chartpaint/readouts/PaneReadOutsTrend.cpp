// The read-out blocks of the lower panes that measure price against a line
// or a band: the fourth and fifth moving averages, the HMA and KAMA slopes,
// the golden- and dead-cross gaps, the alligator gaps, the ATR panes, the
// parabolic, the pivot and Fibonacci-pivot positions, the narrow-range
// pane, the two regression channels, the two Bollinger bands with their
// widths, the Keltner comparison and the three VWAP panes.

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "chartpaint/legends/LegendRows.h"
#include "chartpaint/readouts/PaneReadOuts.h"
#include "components/numbers/MoneyMath.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

const QString Trade = QStringLiteral(" 〃 売買");

// A slope or deviation pane of one line with its change and its signal's
// state counter.
struct TSlopePane {
  TChartSeries* TChartSeriesFields::*Series;
  const char* Title;
  int TChartParam::*Param;  // null: a fixed title
  Currency TDataIdx::*Value;
  bool Permil;  // per mille (change Kind 3), else percent (Kind 1)
  TSimItem Sim;
};
constexpr TSlopePane SlopePanes[] = {
    {&TChartSeriesFields::FLineSrHMAS, "HMA傾(%d", &TChartParam::Hama12, &TDataIdx::HMAS, true, smHm1k},
    {&TChartSeriesFields::FLineSrHMAR, "HMA%R(%d", &TChartParam::Hama22, &TDataIdx::HMAR, false, smHm2k},
    {&TChartSeriesFields::FLineSrKAMAS, "KAMA傾き", nullptr, &TDataIdx::KAMAS, true, smKm1k},
    {&TChartSeriesFields::FLineSrKAMAK, "KAMA乖離", nullptr, &TDataIdx::KAMAK, false, smKm2k},
};

}  // namespace

void TPaneReadOuts::TrendPanes() {
  const TChartParam& p = Prm();
  const TSimThRec& t = C.GetSimThs();
  const auto price = [this](Currency v) {
    QString s;
    P.PriceToStr(0, false, s, v);
    return s;
  };
  const auto amount = [this](Currency from, Currency to) {
    QString s;
    P.GetAmountText(false, s, to, from);
    return s;
  };
  // How far the close stood from a line one bar ago and now.
  const auto closeToLine = [&](Currency prevLine, Currency line) {
    return QStringLiteral("%1 → %2").arg(amount(prevLine, Prev.Ed), amount(line, Cur.Ed));
  };

  // The fourth moving average: its two lines and their gap in percent of
  // the close.
  if (const TChartSeries* l1 = C.FLineSrAv4B[1]) {
    QString n1, n2;
    C.GetAv4LineName(true, true, n1);
    C.GetAv4LineName(false, true, n2);
    RowPos = -4;
    TitleRow(l1, n1, price(Cur.X().Av4B));
    ValueRow(l1, ReadOutChangeCaption, Cur.X().Av4B - Prev.X().Av4B, -1);
    TitleRow(C.FLineSrAv4B[2], n2, price(Cur.X().Av4));
    ValueRow(l1, ReadOutGapCaption, DivCurrDef((Cur.X().Av4B - Cur.X().Av4) * Currency(100), Cur.Ed, Currency()), 1);
  }
  if (const TChartSeries* l1 = C.FLineSrAv5[1]) {
    // One percent sign: the doubled sign of the format tables is the one
    // a format routine leaves single.
    const QString fmt = QStringLiteral("0.00 %");
    RowPos = -4;
    TitleRow(l1, QStringLiteral("長短(%1-%2").arg(p.Ave5Fs).arg(p.Ave5Sl), FormatCurr(fmt, Cur.X().Av5));
    ValueRow(l1, ReadOutChangeCaption, Cur.X().Av5 - Prev.X().Av5, 4);
    TitleRow(C.FLineSrAv5[2], QStringLiteral("Nシグナル"), FormatCurr(fmt, Cur.X().Av5Trail));
    ValueRow(l1, ReadOutGapCaption, Cur.X().Av5 - Cur.X().Av5Trail, 4);
  }
  for (const TSlopePane& pane : SlopePanes) {
    const TChartSeries* s = C.*pane.Series;
    if (!s) continue;
    const Currency v = Cur.X().*pane.Value;
    // A doubled percent sign of the template prints one.
    QString title = pane.Param ? FormatCaption(U8(pane.Title), p.*pane.Param) : U8(pane.Title);
    RowPos = -3;
    TitleRow(s, title, pane.Permil ? FormatPermil(false, v) : FormatCurr(ReadOutPctFormat, v));
    ValueRow(s, ReadOutChangeCaption, v - Prev.X().*pane.Value, pane.Permil ? 3 : 1);
    StateRow(s, Trade, pane.Sim);
  }
  const auto cross = [&](const TChartSeries* s, const char* cap, int code, Currency v, Currency prev) {
    if (!s) return;
    RowPos = -2;
    TitleRow(s, U8(cap) + AvPairName(p, code), FormatCurr(ReadOutPctFormat, v));
    ValueRow(s, ReadOutChangeCaption, v - prev, 1);
  };
  cross(C.FLineSrAvGcB, "ＧＣ(", t.SimAvAk, Cur.X().AvGcB, Prev.X().AvGcB);
  cross(C.FLineSrAvDcB, "ＤＣ(", t.SimAvAu, Cur.X().AvDcB, Prev.X().AvDcB);
  if (C.FBarSrAvKB[1] || C.FBarSrAvKB[2]) {
    RowPos = -2;
    TitleRow(C.FBarSrAvKB[1], QStringLiteral("Lips_Teeth"), FormatCurr(QStringLiteral(",0.00"), Cur.X().AvKB1));
    TitleRow(C.FBarSrAvKB[2], QStringLiteral("Teeth_Jaw"), FormatCurr(QStringLiteral(",0.00"), Cur.X().AvKB2));
  }
  if (const TChartSeries* s = C.FLineSrAtrK) {
    RowPos = -4;
    TitleRow(s, QStringLiteral("ATR 乖離率"), FormatCurr(QStringLiteral("0.00"), Cur.X().AtrK));
    ValueRow(s, ReadOutChangeCaption, Cur.X().AtrK - Prev.X().AtrK, 1);
    DetailRow(s, QStringLiteral("ATR = ") + price(Cur.X().Atr), price(Cur.Ed - Cur.X().AtrBase));
    TitleRow(s, FormatCurr(QStringLiteral("仕掛幅: x 0.0 "), t.SimAtrKu - t.SimAtrKk),
             price(Cur.X().AtrBUpMid - Cur.X().AtrBLoMid));
  }
  if (const TChartSeries* s = C.FLineSrAtr) {
    RowPos = -2;
    TitleRow(s, QStringLiteral("ＡＴＲ"),
             p.AtrD != 0 ? FormatCurr(QStringLiteral("0.00 %;;"), Cur.X().AtrDsp) : price(Cur.X().AtrDsp));
    ValueRow(s, ReadOutChangeCaption, Cur.X().AtrDsp - Prev.X().AtrDsp, 1);
  }
  // The candle panes of the pivot family: high, open with close, low.
  const auto candle = [&](const TChartSeries* s, const QString& high, const QString& open, const QString& close,
                          const QString& low) {
    RowPos = -3;
    DetailRow(s, QStringLiteral("   高値："), high, clBlue);
    DetailRow(s, QStringLiteral("始：") + open, QStringLiteral("終：") + close);
    DetailRow(s, QStringLiteral("   安値："), low, clRed);
  };
  if (const TChartSeries* s = C.FLineSrPvDn) {
    // Relative to the previous close (1) or the own open (2) as prices, to
    // the pivot (0) as plain numbers.
    const auto text = [&](Currency v) { return p.PivoD2 == 0 ? FormatCurr(QStringLiteral(",0.00"), v) : price(v); };
    candle(s, text(Cur.X().PivoHi), p.PivoD2 == 2 ? QStringLiteral("0") : text(Cur.X().PivoSt), text(Cur.X().PivoEd),
           text(Cur.X().PivoLo));
  }
  const bool curOk = C.InDataRange(C.CursorIdx) && Cur.Ed > Currency();
  if (const TChartSeries* s = C.FLineSrKjEd; s && curOk && C.InDataRange(C.CursorIdx - 1) && Prev.Ed > Currency()) {
    const Currency base = Prev.Ed;
    candle(s, price(Cur.Hi - base), price(Cur.St - base), price(Cur.Ed - base), price(Cur.Lo - base));
  }
  if (const TChartSeries* s = C.FLineSrKjSt; s && curOk) {
    const Currency base = Cur.St;
    candle(s, price(Cur.Hi - base), QStringLiteral("0"), price(Cur.Ed - base), price(Cur.Lo - base));
  }
  // The parabolic: the distance on the line of its side, or the neutral
  // title before it has started.
  if (C.FLineSrParaB[1] || C.FLineSrParaB[2]) {
    const int side = Cur.X().ParaB;
    if (side == 1 || side == 2) {
      const TChartSeries* s = C.FLineSrParaB[size_t(side)];
      const Currency v = C.GetItemValue(chiParaB, C.CursorIdx, 0);
      const Currency pv = C.CursorIdx >= 1 ? C.GetItemValue(chiParaB, C.CursorIdx - 1, 0) : Currency();
      const int run = Cur.S().SimRuns[smPa1k];
      const TColor col = GetUpDnColor(run, true);
      RowPos = -3;
      TitleRow(s, QStringLiteral("Parabo乖離"), price(v));
      ValueRow(s, QStringLiteral(" 　〃　前比"), v - pv, -1);
      RowPos = DrawLegendRow(C.FLineSrParaB[1], RowPos, QStringLiteral(" 　〃　売買"), FormatTrend(run, 2), false,
                             TLineColor(col), col);
    } else {
      RowPos = -1;
      TitleRow(C.FLineSrParaB[2], QStringLiteral("Parabolic"), {});
    }
  }
  const auto pivot = [&](const TChartSeries* s, const QString& title, Currency v, const char* upper,
                         const char* lower) {
    if (!s) return;
    RowPos = -3;
    TitleRow(s, title, FormatCurr(QStringLiteral("0.00"), v));
    DetailRow(s, U8(upper), {});
    DetailRow(s, {}, U8(lower));
  };
  pivot(C.FLineSrPivoD, FormatCaption(QStringLiteral("ピボット( %d "), p.Pivo0), Cur.X().PivoD, "R2:2, R1:1, Pivot:0,",
        "S1:-1, S2:-2");
  pivot(C.FLineSrFbPvD, FormatCaption(QStringLiteral("フィボピボ( %d "), p.FbPv0), Cur.X().FbPvD, "FR2:2, FR1:1, Pv:0",
        "FS1:-1, FS2:-2");
  if (const TChartSeries* s = C.FLineSrNRD) {
    RowPos = -3;
    TitleRow(s, FormatCaption(QStringLiteral("ＮＲ( %d "), p.NRng1), FormatCurr(QStringLiteral("0.00%"), Cur.X().NRD));
    DetailRow(s, QStringLiteral("　〃　値幅狭順"), FormatFloat(QStringLiteral("0;; "), Cur.X().NrRank));
    QString fmt;
    P.GetPriceFmt(0, fmt);
    const Currency rate = DivCurrDef(Cur.X().NrTr * Currency(100), Prev.Ed, Currency());
    DetailRow(s, FormatCurr(QStringLiteral("  値幅 0.00 %"), rate), FormatCurr(fmt + QStringLiteral(";;0"), Cur.X().NrTr));
  }

  // The regression channels: the close's place in sigma, how far it stood
  // from the centre line, the change and the entry width.
  const auto channel = [&](const TChartSeries* s, const QString& title, Currency v, Currency pv, Currency centre,
                           Currency prevCentre, Currency width, Currency sellEntry, Currency buyEntry) {
    if (!s) return;
    RowPos = -4;
    TitleRow(s, title, FormatCurr(QStringLiteral("0.00σ"), v));
    DetailRow(s, QStringLiteral(" 〃 乖離"), closeToLine(prevCentre, centre));
    ValueRow(s, ReadOutChangeCaption, v - pv, 1);
    TitleRow(s, FormatCurr(QStringLiteral("仕掛幅: 0.0σ"), width), price(sellEntry - buyEntry));
  };
  const auto channelWidth = [&](const TChartSeries* s, Currency v, Currency pv, Currency sigma) {
    if (!s) return;
    RowPos = -3;
    TitleRow(s, QStringLiteral("１σ絶対幅"), FormatCurr(ReadOutPctFormat, v));
    ValueRow(s, QStringLiteral(" 〃 前比率"), v - pv, 1);
    DetailRow(s, QStringLiteral(" 〃 価格幅"), FormatCurr(QStringLiteral(",0.00"), sigma));
  };
  channel(C.FLineSrSnkAB, FormatCaption(QStringLiteral("線形１( %d "), p.SenkA1), Cur.X().SnkAB, Prev.X().SnkAB, Cur.X().SenkA[3],
          Prev.X().SenkA[3], t.SimSeAu - t.SimSeAk, Cur.X().SenkA[1], Cur.X().SenkA[5]);
  channelWidth(C.FLineSrSnkAW, Cur.X().SnkAW, Prev.X().SnkAW, Cur.X().SnkAS);
  channel(C.FLineSrSnkBB, FormatCaption(QStringLiteral("線形２( %d "), p.SenkB1), Cur.X().SnkBB, Prev.X().SnkBB, Cur.X().SenkB[3],
          Prev.X().SenkB[3], t.SimSeBu - t.SimSeBk, Cur.X().SenkB[1], Cur.X().SenkB[5]);
  channelWidth(C.FLineSrSnkBW, Cur.X().SnkBW, Prev.X().SnkBW, Cur.X().SnkBS);
  channel(C.FLineSrBoAB, FormatCaption(QStringLiteral("ボリン( %d "), p.BoriA1), Cur.X().BoAB, Prev.X().BoAB, Cur.X().BoAMid,
          Prev.X().BoAMid, t.SimBo1u - t.SimBo1k, Cur.X().BoAUpSim, Cur.X().BoALoSim);
  channel(C.FLineSrBoBB, FormatCaption(QStringLiteral("ボリン( %d "), p.BoriB1), Cur.X().BoBB, Prev.X().BoBB, Cur.X().BoBMid,
          Prev.X().BoBMid, t.SimBoB1u - t.SimBoB1k, Cur.X().BoBUpSim, Cur.X().BoBLoSim);
  // The band widths: relative or absolute in percent, or one sigma in price.
  const auto bandWidth = [&](const TChartSeries* s, int mode, Currency w, Currency pw, Currency sigma,
                             Currency prevSigma) {
    if (!s) return;
    if (mode != 0) {
      RowPos = -3;
      TitleRow(s, mode == 1 ? QStringLiteral("１σ相対幅") : QStringLiteral("１σ絶対幅"), FormatCurr(ReadOutPctFormat, w));
      ValueRow(s, QStringLiteral(" 〃 前比率"), w - pw, 1);
      DetailRow(s, QStringLiteral(" 〃 価格幅"), FormatCurr(QStringLiteral(",0.00"), sigma));
    } else {
      RowPos = -2;
      TitleRow(s, QStringLiteral("１σ価格幅"), FormatCurr(QStringLiteral(",0.00"), sigma));
      ValueRow(s, QStringLiteral(" 〃 前比額"), sigma - prevSigma, 0);
    }
  };
  bandWidth(C.FLineSrBoAW, p.BoriAW, Cur.X().BoAW, Prev.X().BoAW, Cur.X().BoASg, Prev.X().BoASg);
  bandWidth(C.FLineSrBoBW, p.BoriBW, Cur.X().BoBW, Prev.X().BoBW, Cur.X().BoBSg, Prev.X().BoBSg);
  // Keltner against Bollinger widths, and their difference on the bar
  // series of its sign.
  if (C.FLineSrKltBo[1] || C.FLineSrKltBo[2]) {
    const QString fmt = p.KltBoD == 0 ? QStringLiteral(",0.00") : QStringLiteral(",0.00 %");
    RowPos = -3;
    TitleRow(C.FLineSrKltBo[2], QStringLiteral("ボリンジャ"), FormatCurr(fmt, Cur.X().KeltBoWd));
    TitleRow(C.FLineSrKltBo[1], QStringLiteral("ＡＴＲ"), FormatCurr(fmt, Cur.X().KeltWd));
    TitleRow(C.FBarSrKltBo[Cur.X().KltBo >= Currency() ? 1 : 2], QStringLiteral("Bo-ATR 差"), FormatCurr(fmt, Cur.X().KltBo));
  }
  // The three VWAP panes.
  const QString vfmt = QStringLiteral(",0.00 %");
  if (const TChartSeries* s = C.FLineSrVwp1) {
    RowPos = DrawAxisLegendRow(s->GetVertAxis(), -3, QStringLiteral("VWAP傾き"), FormatCurr(vfmt, Cur.X().Vwp1), true,
                               lcSeries, 0, true);
    ValueRow(s, ReadOutChangeCaption, Cur.X().Vwp1 - Prev.X().Vwp1, 1);
    StateRow(s, Trade, smVw1k);
  }
  if (const TChartSeries* s = C.FLineSrVwp2) {
    RowPos = -4;
    TitleRow(s, QStringLiteral("VWAP乖離"), FormatCurr(vfmt, Cur.X().Vwp2));
    ValueRow(s, ReadOutChangeCaption, Cur.X().Vwp2 - Prev.X().Vwp2, 1);
    DetailRow(s, QStringLiteral(" 〃 乖離"),
              QStringLiteral("%1 ⇒ %2").arg(amount(Prev.X().Vwap, Prev.X().VwapPrice), amount(Cur.X().Vwap, Cur.X().VwapPrice)));
    StateRow(s, Trade, smVw2k);
  }
  if (const TChartSeries* s = C.FLineSrVwp3) {
    RowPos = -3;
    TitleRow(s, QStringLiteral("モメンタム"), FormatCurr(vfmt, Cur.X().Vwp3));
    ValueRow(s, ReadOutChangeCaption, Cur.X().Vwp3 - Prev.X().Vwp3, 1);
    StateRow(s, Trade, smVw3k);
  }
}
