// The read-out blocks of the volume and cycle panes: OBV, the volume ratio,
// SVR, Force, A/D, CVD, CPVD and its slope, the four-season row, the
// cycle-count pane, the volume Force pane and the volume pane with the
// margin balances.

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/readouts/PaneReadOuts.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/ValueFormats.h"

// Writes the text blocks of the volume and cycle panes for the cursor bar, and of the trade and
// simulation panes too, by comparing the bar's record Cur with the one before it, Prev. Most
// blocks are guarded by their chart series, so a pane that is switched off writes nothing. RowPos
// is the shared cursor: a block sets it first, usually to minus the number of rows it will write,
// and the row calls then move it on. TradePanes, SimPane and VolumePane run from here and set
// RowPos themselves. SimPane reads totals in the form SimFiguresOf builds and scales profit with
// AnnualisedProfit.
void TPaneReadOuts::VolumePanes() {
  const TChartParam& p = Prm();
  if (const TChartSeries* obv = C.FLineSrObv2[1]) {
    RowPos = -5;
    TitleRow(obv, QStringLiteral("ＯＢＶ"), FormatCurr(ReadOutPctFormat, Cur.X().Obv2));
    TitleRow(C.FLineSrObv2[2], FormatCaption(QStringLiteral("OBV (%3d "), p.Obv2), FormatCurr(ReadOutPctFormat, Cur.X().ObvAv1));
    // The change belongs to the first average, not to the OBV value on the top row; the gap
    // further down is first average minus second.
    ValueRow(obv, ReadOutChangeCaption, Cur.X().ObvAv1 - Prev.X().ObvAv1, 1);
    TitleRow(C.FLineSrObv2[3], FormatCaption(QStringLiteral("OBV (%3d "), p.Obv3), FormatCurr(ReadOutPctFormat, Cur.X().ObvAv2));
    ValueRow(obv, ReadOutGapCaption, Cur.X().ObvAv1 - Cur.X().ObvAv2, 1);
  }
  if (const TChartSeries* vo = C.FLineSrVo[1]) {
    RowPos = -3;
    // The second line is written first, so that the change row below the first line's title reads
    // as that line's change.
    TitleRow(C.FLineSrVo[2], FormatCaption(QStringLiteral("Ｖｏｌ (%3d "), p.Vol2), FormatCurr(ReadOutPctFormat, Cur.X().VoLine2));
    TitleRow(vo, FormatCaption(QStringLiteral("Ｖｏｌ (%3d "), p.Vol1), FormatCurr(ReadOutPctFormat, Cur.X().Vo));
    ValueRow(vo, ReadOutChangeCaption, Cur.X().Vo - Prev.X().Vo, 1);
  }
  if (const TChartSeries* svr = C.FLineSrSVR[1]) {
    static const char* const smoothings[] = {"SMA (%3d ", "EMA (%3d ", "DEMA(%3d ", "TEMA(%3d "};
    // The range test protects the array read. An SvrD2 of 2 picks the DEMA caption with the period
    // Svr2, while 4 or -1 gives the fixed signal caption without a period.
    const QString sig = p.SvrD2 >= 0 && p.SvrD2 <= 3 ? FormatCaption(QString::fromUtf8(smoothings[p.SvrD2]), p.Svr2)
                                                     : QStringLiteral("Nシグナル");
    RowPos = -4;
    TitleRow(svr, FormatCaption(QStringLiteral("SVR (%3d "), p.Svr1), FormatCurr(ReadOutPctFormat, Cur.X().SVR));
    ValueRow(svr, ReadOutChangeCaption, Cur.X().SVR - Prev.X().SVR, 1);
    TitleRow(C.FLineSrSVR[2], sig, FormatCurr(ReadOutPctFormat, Cur.X().SvrSig));
    ValueRow(svr, ReadOutGapCaption, Cur.X().SVR - Cur.X().SvrSig, 1);
  }
  // Force: the marks say which line the bars follow.
  if (const TChartSeries* fo = C.FLineSrFo[1]) {
    // All three marks start as one blank, so a line without a mark keeps the same caption length.
    // Values 0 and 1 both mark the first line, with different signs; 2 marks the second line and 3
    // the difference.
    QString a = QStringLiteral(" "), b = a, cd = a;
    if (p.ForD3 == 0) a = QStringLiteral("*");
    if (p.ForD3 == 1) a = QStringLiteral(">");
    if (p.ForD3 == 2) b = QStringLiteral(">");
    if (p.ForD3 == 3) cd = QStringLiteral(">");
    const bool pct = p.ForD2 != 0;
    const QString fmt = pct ? ReadOutPctFormat : QStringLiteral(",#;; ");
    // Values, previous value and difference all switch together on pct, so the change row is in
    // the same unit as the title above it.
    const Currency v1 = pct ? Cur.X().ForAv1Pct : Cur.X().ForAv1, pv1 = pct ? Prev.X().ForAv1Pct : Prev.X().ForAv1;
    const Currency v2 = pct ? Cur.X().ForAv2Pct : Cur.X().ForAv2, diff = pct ? Cur.X().ForDiffPct : Cur.X().ForDiff;
    RowPos = -4;
    TitleRow(fo, FormatCaption(a + QStringLiteral("Force(%3d "), p.For1), FormatCurr(fmt, v1));
    ValueRow(fo, ReadOutChangeCaption, v1 - pv1, 1);
    TitleRow(C.FLineSrFo[2], FormatCaption(b + QStringLiteral("Force(%3d "), p.For2), FormatCurr(fmt, v2));
    // The pen is chosen by the sign of the difference, and exactly zero has a pen of its own
    // rather than counting as positive.
    const int pen = diff > Currency() ? 341 : (diff == Currency() ? 342 : 343);
    RowPos = DrawLegendRow(fo, RowPos, cd + QStringLiteral("ForceCD  "), FormatCurr(fmt, diff), true,
                           TLineColor(LinePens[size_t(pen)].Color), 0);
  }
  // Shared layout for a pane with a main and a second line: value, change against the previous
  // bar, second value, gap between the two. Only s[1] is tested, so it alone decides whether the
  // block appears.
  const auto twoLine = [&](const TSeriesArray& s, const QString& t1, const QString& t2, Currency v1, Currency pv1,
                           Currency v2) {
    if (!s[1]) return;
    RowPos = -4;
    TitleRow(s[1], t1, FormatCurr(ReadOutPctFormat, v1));
    ValueRow(s[1], ReadOutChangeCaption, v1 - pv1, 1);
    TitleRow(s[2], t2, FormatCurr(ReadOutPctFormat, v2));
    ValueRow(s[1], ReadOutGapCaption, v1 - v2, 1);
  };
  twoLine(C.FLineSrAd, FormatCaption(QStringLiteral("A/D (%3d "), p.VoAd1),
          FormatCaption(QStringLiteral("A/D (%3d "), p.VoAd2), Cur.X().Ad, Prev.X().Ad, Cur.X().Ad2);
  if (const TChartSeries* cvd = C.FLineSrCvd) {
    RowPos = -4;
    TitleRow(cvd, FormatCaption(QStringLiteral("CVD(%3d "), p.Cvd1), FormatCurr(QStringLiteral(",0"), Cur.Cvd));
    ValueRow(cvd, ReadOutChangeCaption, Cur.Cvd - Prev.Cvd, 1);
    // The slope row sits in the same block as the CVD itself, so two change rows follow each
    // other: the first in CVD units, the second in percent points of the slope.
    DetailRow(cvd, QStringLiteral(" 〃 傾き"), FormatCurr(ReadOutPctFormat, Cur.CvdRate));
    ValueRow(cvd, ReadOutChangeCaption, Cur.CvdRate - Prev.CvdRate, 1);
  }
  if (const TChartSeries* cpvd = C.FLineSrCpvd) {
    RowPos = -2;
    TitleRow(cpvd, FormatCaption(QStringLiteral("CPVD(%3d "), p.Cpvd1),
             FormatCurr(C.IsFunStyle() ? QStringLiteral(",0.00") : QStringLiteral(",0"), Cur.Cpvd));
    ValueRow(cpvd, ReadOutChangeCaption, Cur.Cpvd - Prev.Cpvd, 1);
  }
  if (const TChartSeries* cpvs = C.FLineSrCpvS) {
    RowPos = -2;
    TitleRow(cpvs, QStringLiteral("CPVD傾き"), FormatCurr(ReadOutPctFormat, Cur.CpvS));
    ValueRow(cpvs, ReadOutChangeCaption, Cur.CpvS - Prev.CpvS, 1);
  }
  // The four-season row at the top of its strip, drawn even below the
  // price pane.
  if (const TChartAxis* axis = C.FAxis(chiDvr3I); axis && axis->Visible) {
    QString season;
    TColor col = 0;
    C.GetSeasonAt(C.CursorIdx, season, col);
    // The position is three pixels below the start of the strip's axis, not a negative row count.
    // The returned position is dropped, which is harmless to the blocks below because they set
    // RowPos again.
    DrawLegendRow(C.FLineSrBase, axis->IStartPos() + 3, QStringLiteral("四季一致"), season, true, TLineColor(col), 0);
  }
  // The cycle count: bars since the last turn of the cycle signal.
  if (const TChartAxis* axis = C.FAxis(chiHg); axis && C.IsItem(chiHg)) {
    // One run counter supplies both the text and the colour, so they cannot disagree.
    const int run = Cur.S().SimRuns[smTo1k];
    const TColor col = GetUpDnColor(run, true);
    DrawAxisLegendRow(axis, -1, QStringLiteral("日柄"), FormatTrend(run, 2), true, TLineColor(col), col, false);
  }
  // The volume averages, in percent of their range or as volumes.
  if (const TChartSeries* a1 = C.FLineSrDkAv1[1]; a1 && C.HasDk) {
    const bool pct = p.DkAvD1;
    const double scale = C.DkScale;
    // Raw volumes go through this scale before they are shown; the percent figures are ratios
    // already and must not be scaled.
    const auto vol = [scale](Currency v) { return Currency(v.ToDouble() * scale); };
    // A second period below 1 means there is no second average; the block then shrinks from four
    // rows to two.
    const TChartSeries* a2 = p.DkAv2 >= 1 ? C.FLineSrDkAv1[2] : nullptr;
    RowPos = p.DkAv2 >= 1 ? -4 : -2;
    TitleRow(a1, FormatCaption(QStringLiteral("VolAv (%3d "), p.DkAv1),
             pct ? FormatCurr(ReadOutPctFormat, Cur.X().DkAv1) : FormatCurr(QStringLiteral(",#"), vol(Cur.X().DkAv1Raw)));
    QString cap, diff;
    if (pct) {
      // In percent mode the change is a plain difference in points: 52 after 50 gives 2, not 4.
      cap = FormatCurr(ReadOutPctFormat, Cur.X().DkAv1 - Prev.X().DkAv1);
    } else {
      // The rate takes the unscaled volumes, since a common factor cancels in a ratio; the amount
      // below needs the scaled ones.
      P.GetRateText(false, cap, Cur.X().DkAv1Raw, Prev.X().DkAv1Raw);
    }
    P.GetAmountText(false, diff, vol(Cur.X().DkAv1Raw), vol(Prev.X().DkAv1Raw));
    DetailRow(a1, cap, diff);
    if (a2) {
      TitleRow(a2, FormatCaption(QStringLiteral("VolAv (%3d "), p.DkAv2),
               pct ? FormatCurr(ReadOutPctFormat, Cur.X().DkAv2) : FormatCurr(QStringLiteral(",#"), vol(Cur.X().DkAv2Raw)));
      if (pct) {
        ValueRow(a1, ReadOutGapCaption, Cur.X().DkAv1 - Cur.X().DkAv2, 1);
      } else {
        // The raw volumes are subtracted first and the result scaled once, and the sign of that
        // scaled gap sets the colour.
        const Currency d = vol(Cur.X().DkAv1Raw - Cur.X().DkAv2Raw);
        const TColor col = P.GetSignColor(d);
        RowPos = DrawLegendRow(a1, RowPos, ReadOutGapCaption, FormatSigned(QStringLiteral(",0"), d), false, TLineColor(col), col);
      }
    }
  }
  // Both calls are unconditional because each method tests its own series before it writes.
  TradePanes();
  SimPane();
  // The volume Force on the bar series of its sign.
  if (C.FBarSrDkFo[1] || C.FBarSrDkFo[2]) {
    const bool pct = p.DkFoD == 1;
    // The unit is settled before the series is picked, since the sign of the shown value selects
    // the bar series; zero counts as positive.
    const Currency v = pct ? Cur.X().DkFlowPct : Cur.X().DkFlow;
    RowPos = -1;
    TitleRow(C.FBarSrDkFo[v >= Currency() ? 1 : 2], QStringLiteral("Force"),
             FormatCurr(pct ? ReadOutPctFormat : QStringLiteral(",#;; "), v));
  }
  VolumePane();
}

// Writes volume, its change, the turnover and, where there is room, the margin balances. It needs
// both the volume series and the volume item switched on.
void TPaneReadOuts::VolumePane() {
  const TChartSeries* vol = C.FBarSrDeki;
  if (!vol || !C.IsItem(chiDeki)) return;
  const double scale = C.DkScale;
  const auto scaled = [scale](Currency v) { return Currency(v.ToDouble() * scale); };
  // Callers pass the older value first, while GetAmountText takes the newer one first, so the
  // arguments are swapped here.
  const auto amount = [this](Currency from, Currency to) {
    QString s;
    P.GetAmountText(false, s, to, from);
    return s;
  };
  const TChartSeries* buyBal = C.FLineSrDeki[2];
  const TChartSeries* sellBal = C.FLineSrDeki[1];
  // With balance data the block starts at position 0 to leave room for further rows; without it,
  // -3 matches the three rows of volume, change and turnover.
  RowPos = buyBal && buyBal->Count() > 0 ? 0 : -3;
  TitleRow(vol, QStringLiteral("出来高"), FormatCurr(QStringLiteral(",#"), scaled(Cur.Dk)));
  QString rate, diff;
  // A change needs a positive volume on both bars. Otherwise both texts stay empty and the row is
  // still written, so the rows below keep their place.
  if (Cur.Dk > Currency() && Prev.Dk > Currency()) {
    P.GetRateText(false, rate, Cur.Dk, Prev.Dk);
    diff = amount(scaled(Prev.Dk), scaled(Cur.Dk));
  }
  DetailRow(vol, rate, diff);
  QString unit, money;
  C.GetVolUnit(false, true, unit);
  // Turnover is estimated from the close, not from the prices traded within the bar, and shown in
  // thousands: a close of 500 and a scaled volume of 2000 give 500 x 2000 / 1000 = 1000.
  P.PriceToStr(2, false, money, Cur.Ed * scaled(Cur.Dk) / Currency(1000));
  TitleRow(vol, QStringLiteral("代金 %1").arg(unit), money);
  // The balances only where the pane has room for them (or is the lowest).
  const TChartAxis* axis = vol->GetVertAxis();
  // The emptiness test must come first, because back() on an empty container is undefined.
  const bool lowest = !C.PaneAxes.empty() && C.PaneAxes.back() == axis;
  // RowPos is a pixel position by now, so it can be compared with the end of the axis; three text
  // heights must still fit below it. A series without an axis counts as having room.
  const bool room = lowest || !axis || axis->IEndPos() >= RowPos + 3 * P.GetTextH();
  if (room) {
    const auto balance = [&](const TChartSeries* s, const char* cap, Currency cur, Currency prev) {
      // The change is left out when the balance did not move or either value is not positive. The
      // field width of 6 pads even an empty text, which keeps the captions at a steady width.
      const QString d =
          cur != prev && cur > Currency() && prev > Currency() ? amount(scaled(prev), scaled(cur)) : QString();
      TitleRow(s, QString::fromUtf8(cap).arg(d, 6), FormatCurr(QStringLiteral(",#"), scaled(cur)));
    };
    balance(buyBal, "買残 %1 ", Cur.Kz, Prev.Kz);
    balance(sellBal, "売残 %1 ", Cur.Uz, Prev.Uz);
  }
  // A ratio of zero is written as an empty text, so the row shows its caption only.
  if (!C.IsFunStyle())
    RowPos = DrawLegendRow(buyBal, RowPos, QStringLiteral("信用倍率"),
                           Cur.Sb == Currency() ? QString() : FormatCurr(QStringLiteral("0.00"), Cur.Sb), false,
                           lcSeries, 0, '-', 0, false);
  if (buyBal) {
    QString u;
    C.GetVolUnit(true, false, u);
    TChartCanvas& c = P.Canvas();
    c.Font.Color = clBlack;
    const QRect r = C.ChartRect();
    // The unit is right-aligned to end three pixels left of the chart area and starts four pixels
    // below it: with a left edge of 60 and a text 20 wide, x is 37.
    P.TextOut(r.left() - 3 - c.TextWidth(u), r.top() + r.height() + 4, u);
  }
}

// Scales a profit linearly, without compounding, from the bars it was earned on to a year of such
// bars: a sum of 5 over 60 monthly bars gives 5 x 12 / 60 = 1. Zero bars return zero instead of
// dividing by zero, and so does any style other than day, week or month.
Currency AnnualisedProfit(Currency ASum, TChartStyle AStyle, int ABars) {
  if (ABars == 0) return {};
  double perYear = 0;
  switch (AStyle) {
    case chtDay:
      perYear = 246.2;
      break;
    case chtWeek:
      perYear = 52.179;
      break;
    case chtMon:
      perYear = 12;
      break;
    default:
      return {};
  }
  return ASum * Currency(perYear) / Currency(ABars);
}

// Writes two independent blocks, one for the positions held and one for the MySim ledgers; either
// side's line series is enough to open its block.
void TPaneReadOuts::TradePanes() {
  const auto price = [this](Currency v) {
    QString s;
    P.PriceToStr(2, false, s, v);
    return s;
  };
  const QString rateFmt = QStringLiteral("0.## %;;0");
  if (const TChartSeries* buy = C.FLineSrTrade[1]; buy || C.FLineSrTrade[2]) {
    // The profit amounts: the rate of the position's cost (average price x
    // quantity; the sold quantity is kept negative, so the sell side's
    // amount comes out with the sign of its profit).
    const Currency buyAmount = Cur.X().PosBuyPct * Cur.X().PosBuyAv * Cur.X().PosBuyQty / Currency(100);
    // A short position with a rate of -3, an average of 1000 and a quantity of -100 gives -3 x
    // 1000 x -100 / 100 = 3000, a profit.
    const Currency sellAmount = Cur.X().PosSellPct * Cur.X().PosSellAv * Cur.X().PosSellQty / Currency(100);
    RowPos = -4;
    TitleRow(buy, QStringLiteral("買利益"), FormatCurr(rateFmt, Cur.X().PosBuyPct));
    DetailRow(buy, QString(), price(buyAmount));
    // The stored rate has the opposite sign of the sell side's profit, so it is negated here to
    // agree with the amount below it.
    TitleRow(C.FLineSrTrade[2], QStringLiteral("売利益"), FormatCurr(rateFmt, -Cur.X().PosSellPct));
    DetailRow(buy, QString(), price(sellAmount));
  }
  if (const TChartSeries* buy = C.FLineSrSmTr[1]; buy || C.FLineSrSmTr[2]) {
    // Only the rates come from the ledgers; results and quantities are read from the bar's own
    // fields.
    const TMySimLedger& l = Cur.S().MySim[MySimBuySide];
    const TMySimLedger& s = Cur.S().MySim[MySimSellSide];
    const QString pct = QStringLiteral("0.00 %");
    RowPos = -4;
    TitleRow(buy, QStringLiteral("買利益"), price(Cur.X().MySimBuyRes));
    DetailRow(C.FBarSrSmTr[1], FormatFloat(QStringLiteral("数量 x 0"), double(Cur.X().MySimBuyCnt)),
              FormatCurr(pct, l.Rate));
    TitleRow(C.FLineSrSmTr[2], QStringLiteral("売利益"), price(Cur.X().MySimSellRes));
    DetailRow(C.FBarSrSmTr[2], FormatFloat(QStringLiteral("数量 x 0"), double(Cur.X().MySimSellCnt)),
              FormatCurr(pct, s.Rate));
  }
}

// Copies the chart's simulation totals into plain figures, for the whole chart and per session, so
// that SimPane can choose between the two through one common type.
TChartPainting::TSimFigures TChartPainting::SimFiguresOf(const TChartA& AChart) {
  TChartPainting::TSimFigures f;
  const TSimTotals& t = AChart.SimTotals;
  const auto side = [&t](TSimSide s) {
    return TChartPainting::TSimSideFigures{.Total = t.AmountSum[s],
                                           .Min = t.MinAdv[s],
                                           .Max = t.MaxFav[s],
                                           .TotalPct = t.RateSum[s],
                                           .MinPct = t.MinAdvPct[s],
                                           .MaxPct = t.MaxFavPct[s]};
  };
  f.Buy = side(ssLong);
  f.Sell = side(ssShort);
  f.Sessions.reserve(AChart.Sessions.size());
  // Sessions are copied in order and none is skipped, so a session number of the chart is also the
  // index into f.Sessions.
  for (const TSession& s : AChart.Sessions) {
    TChartPainting::TSimFigures::TSession out;
    out.Buy = {.Total = s.BuyAmountSum,
               .Min = s.BuyMinAdv,
               .Max = s.BuyMaxFav,
               .TotalPct = s.BuyRateSum,
               .MinPct = s.BuyMinAdvPct,
               .MaxPct = s.BuyMaxFavPct};
    out.Sell = {.Total = s.SellAmountSum,
                .Min = s.SellMinAdv,
                .Max = s.SellMaxAdv,
                .TotalPct = s.SellRateSum,
                .MinPct = s.SellMinAdvPct,
                .MaxPct = s.SellMaxAdvPct};
    out.ParentMin = s.CumMin;
    out.ParentMax = s.CumMax;
    f.Sessions.push_back(out);
  }
  return f;
}

// Writes the simulation block: gain and extremes per side, the total, then a yearly figure on day,
// week and month bars or the session rows on minute bars.
void TPaneReadOuts::SimPane() {
  const TChartSeries* buy = C.FLineSrSim[2];
  const TChartSeries* sell = C.FLineSrSim[3];
  if (!buy && !sell) return;
  const TChartPainting::TSimFigures& f = P.SimFigures;
  const bool pct = Prm().SimD1 == 1;
  const bool minute = C.IsFunStyle();
  const int run = Cur.S().SimSide;
  const auto price = [this](Currency v) {
    QString s;
    P.PriceToStr(0, true, s, v);
    return s;
  };
  // The session's figures on minute bars inside a session, else the chart's.
  const TChartPainting::TSimFigures::TSession* session = nullptr;
  // A bar outside a session, or a number beyond the copied sessions, leaves the pointer null, and
  // the chart-wide figures are used.
  int no = -1;
  if (minute && C.GetSessionNo(C.CursorIdx, no) && no >= 0 && no < int(f.Sessions.size()))
    session = &f.Sessions[size_t(no)];
  QString a, b, total, buyMin, buyMax, sellMin, sellMax;
  if (!pct) {
    // The sign of run is the side and 1 marks the bar of the turn, where the gain shown is that of
    // the side just left. So 3 and -1 show the buy gain, -4 and 1 the sell gain, and 0 shows one
    // only through its flag. The buy test comes first and wins if both apply; the other text stays
    // empty.
    if (run >= 2 || run == -1 || Cur.S().SimFlags[smYsmu])
      a = price(Cur.S().SimBuyGain);
    else if (run < -1 || run == 1 || Cur.S().SimFlags[smYsmk])
      b = price(Cur.S().SimSellGain);
    // The total covers the whole chart even inside a session; only the extremes below switch to
    // the session.
    total = price(f.Buy.Total + f.Sell.Total);
    const TChartPainting::TSimSideFigures& bs = session ? session->Buy : f.Buy;
    const TChartPainting::TSimSideFigures& ss = session ? session->Sell : f.Sell;
    buyMin = price(bs.Min);
    buyMax = price(bs.Max);
    sellMin = price(ss.Min);
    sellMax = price(ss.Max);
  } else {
    // Percent mode shows the gains of both sides at once, whatever the run, and its extremes are
    // those of the whole chart.
    const QString fmt = QStringLiteral("0.## %");
    a = FormatCurr(fmt, Cur.S().SimBuyGainPct);
    b = FormatCurr(fmt, Cur.S().SimSellGainPct);
    total = FormatCurr(fmt, f.Buy.TotalPct + f.Sell.TotalPct);
    const QString ext = QStringLiteral("0.# %");
    buyMin = FormatCurr(ext, f.Buy.MinPct);
    buyMax = FormatCurr(ext, f.Buy.MaxPct);
    sellMin = FormatCurr(ext, f.Sell.MinPct);
    sellMax = FormatCurr(ext, f.Sell.MaxPct);
  }
  RowPos = -6;
  TitleRow(buy, QStringLiteral("買利益"), a);
  DetailRow(buy, QStringLiteral("Min ") + buyMin, QStringLiteral(" Max ") + buyMax);
  TitleRow(sell, QStringLiteral("売利益"), b);
  RowPos = DrawLegendRow(sell, RowPos, QStringLiteral("Min ") + sellMin, QStringLiteral(" Max ") + sellMax, false,
                         lcSeries, 0, '-', 0, false);
  // The total on the line of its side; its colour follows the price total.
  const Currency priceTotal = f.Buy.Total + f.Sell.Total;
  // The line follows the sign of the total as displayed, the colour that of the price total, and
  // the two can differ: 1.5 percent with a price total of -200 sits on the buy line in the colour
  // of a loss.
  const Currency shown = pct ? f.Buy.TotalPct + f.Sell.TotalPct : priceTotal;
  const TChartSeries* line = shown >= Currency() ? buy : sell;
  const TColor col = P.GetSignColor(priceTotal);
  RowPos = DrawLegendRow(line, RowPos, QStringLiteral("利益計"), total, true, TLineColor(col), col, '-', 0, false);
  // These are the three styles AnnualisedProfit has a factor for; any other would print a
  // meaningless zero.
  if (C.Style == chtDay || C.Style == chtWeek || C.Style == chtMon) {
    const Currency annual = AnnualisedProfit(C.GetBuyProfit() + C.GetSellProfit(), C.Style, C.GetCandleCnt());
    RowPos = DrawLegendRow(line, RowPos, QStringLiteral("年換算利益"), FormatCurr(QStringLiteral("0.00 %"), annual),
                           true, TLineColor(col), col, '-', 0, false);
  }
  if (minute) {
    // The session total: the parent-bar profit alone on a turn bar, else
    // with the open trade's profits.
    const Currency x = run == 1 || run == -1 ? Cur.S().SimProfit : Cur.S().SimProfit + Cur.S().SimBuyGain + Cur.S().SimSellGain;
    const TColor xc = P.GetSignColor(x);
    RowPos = DrawLegendRow(line, RowPos, QStringLiteral("親足計"),
                           QStringLiteral("%1 (%2)").arg(FormatCurr(QStringLiteral(",0"), x),
                                                         FormatCurr(QStringLiteral(",0"), Cur.S().SimProfit)),
                           true, TLineColor(xc), xc, '-', 0, false);
    // Outside a session the texts stay empty and the row shows only its Min and Max labels.
    const QString pmin = session ? price(session->ParentMin) : QString();
    const QString pmax = session ? price(session->ParentMax) : QString();
    RowPos = DrawLegendRow(line, RowPos, QStringLiteral("Min ") + pmin, QStringLiteral(" Max ") + pmax, false, lcSeries,
                           0, '-', 0, false);
  }
}
