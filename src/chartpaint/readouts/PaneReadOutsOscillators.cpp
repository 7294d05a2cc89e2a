// The read-out blocks of the MACD, directional and oscillator panes: the
// two MACDs, STC, the three directional panes, the vector, the momentum
// average, Aroon, the oscillators with an optional second line (RSI, SRSI,
// VLDMI, RCI, %R, CCI, Coppock, UO, S-ROC) and those with two fixed lines
// (QQE, Doda stochastics, WAD, RSIOMA), the stochastics, the psychological
// line, the candle-power panes, the A/B ratio and Elder.

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartpaint/PaintHelpers.h"
#include "chartpaint/readouts/PaneReadOuts.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/ValueFormats.h"

namespace {

using TSeries = TSeriesArray TChartSeriesFields::*;
using TField = Currency TDataIdx::*;
using TParamInt = int TChartParam::*;

// A pane of one or two oscillator lines in percent: title on line 1, its
// change, the line-2 row and the gap.
struct TTwoLinePane {
  TChtItem Item;
  TSeries Series;
  const char* Title;
  TParamInt TitleParam;  // null: the title has no number
  const char* Line2;
  TParamInt Line2Param;
  TField Value1, Value2;
  bool Line2Fixed;     // the second line always belongs to the pane (anchor -4)
  bool ChangeOfLine2;  // the change row follows the line-2 row and reads line 2
};
constexpr TTwoLinePane TwoLinePanes[] = {
    {chiStc1, &TChartSeriesFields::FLineSrStc, "ＳＴＣ ( %d ", &TChartParam::StcTc1, "ＳＴＣ ( %2d ",
     &TChartParam::StcTc2, &TDataIdx::Stc1, &TDataIdx::StcLine2, false, false},
    {chiRSI1, &TChartSeriesFields::FLineSrRSI, "ＲＳＩ (%3d ", &TChartParam::Rsi1, "ＲＳＩ (%3d ", &TChartParam::Rsi2,
     &TDataIdx::RSI1, &TDataIdx::RsiLine2, false, false},
    {chiRSIMA, &TChartSeriesFields::FLineSrRSIMA, "RSI　(%3d ", &TChartParam::RsiMa, "RSIOMA(%2d ",
     &TChartParam::RsiMa1, &TDataIdx::RsiMaRsi, &TDataIdx::RsiMaSg, true, true},
    {chiSRsi1, &TChartSeriesFields::FLineSrSRsi, "ＳＲＳＩ (%3d ", &TChartParam::SRsi1, "ＳＲＳＩ (%3d ",
     &TChartParam::SRsi2, &TDataIdx::SRsi1, &TDataIdx::SRsiLine2, false, false},
    {chiVd1, &TChartSeriesFields::FLineSrVd, "ＶＬＤＭＩ", nullptr, "VLDMI(%3d ", &TChartParam::VDmiA4, &TDataIdx::Vd1,
     &TDataIdx::Vd1Sg, false, false},
    {chiQQE, &TChartSeriesFields::FLineSrQQE, "ＱＱＥ", nullptr, "シグナル", nullptr, &TDataIdx::QQE,
     &TDataIdx::QQETrail, true, false},
};
// After the stochastics (their own rows) come these.
constexpr TTwoLinePane LaterTwoLinePanes[] = {
    {chiDSto, &TChartSeriesFields::FLineSrDSto, "Doda-Sto", nullptr, "シグナル", nullptr, &TDataIdx::DSto,
     &TDataIdx::DStoSg, true, false},
    {chiR1, &TChartSeriesFields::FLineSrR, "％Ｒ (%3d ", &TChartParam::Rr1, "％Ｒ (%3d ", &TChartParam::Rr2,
     &TDataIdx::R1, &TDataIdx::RLine2, false, false},
};
constexpr TTwoLinePane ClosingTwoLinePanes[] = {
    {chiCci1, &TChartSeriesFields::FLineSrCci, "ＣＣＩ (%3d ", &TChartParam::Cci1, "シグナル", nullptr, &TDataIdx::Cci1,
     &TDataIdx::CciSg, false, false},
    {chiCo1, &TChartSeriesFields::FLineSrCo, "コポック", nullptr, "平均 (%3d ", &TChartParam::Cop3, &TDataIdx::Co1,
     &TDataIdx::CoSg, false, false},
};
constexpr TTwoLinePane UoWadPanes[] = {
    {chiUo1, &TChartSeriesFields::FLineSrUo, "ＵＯ (%3d ", &TChartParam::UUo1, "ＵＯ (%3d ", &TChartParam::UUo2,
     &TDataIdx::Uo1, &TDataIdx::UoSg, false, false},
    {chiWAD, &TChartSeriesFields::FLineSrWAD, "WAD (%3d ", &TChartParam::Wad1, "WAD (%3d ", &TChartParam::Wad2,
     &TDataIdx::WAD, &TDataIdx::WAD2, true, false},
};
constexpr TTwoLinePane SRocPane[] = {
    {chiSRoc1, &TChartSeriesFields::FLineSrSRoc, "S-ROC(%3d ", &TChartParam::SRoc2, "S-ROC(%3d ", &TChartParam::SRoc4,
     &TDataIdx::SRoc1, &TDataIdx::SRocLine2, false, false},
};

// A pane of three plain lines in percent.
struct TThreeLinePane {
  TSeries Series;
  const char* Caps[3];
  TField Values[3];
};
constexpr TThreeLinePane Dmi1Pane{&TChartSeriesFields::FLineSrDMI1,
                                  {"＋ＤＩ", "－ＤＩ", "ＡＤＸ"},
                                  {&TDataIdx::DMI1, &TDataIdx::DmiMinus, &TDataIdx::Adx}};
constexpr TThreeLinePane Dmi2Pane{
    &TChartSeriesFields::FLineSrDMI2, {"ＤＸ", "ＡＤＸ", "ADX-R"}, {&TDataIdx::Dx2, &TDataIdx::Adx2, &TDataIdx::Adxr2}};

// The histogram series of a value's sign: [1] at or above 0, [2] below.
const TChartSeries* BySign(const TSeriesArray& A, Currency V) { return A[V >= Currency() ? 1 : 2]; }

}  // namespace

void TPaneReadOuts::OscillatorPanes() {
  const TChartParam& p = Prm();
  const auto twoLine = [&](std::span<const TTwoLinePane> panes) {
    for (const TTwoLinePane& pane : panes) {
      const TSeriesArray& s = C.*pane.Series;
      if (!s[1]) continue;
      const bool line2 = pane.Line2Fixed || s[2];
      RowPos = line2 ? -4 : -2;
      const QString title = pane.TitleParam ? FormatCaption(U8(pane.Title), p.*pane.TitleParam) : U8(pane.Title);
      const QString cap2 = pane.Line2Param ? FormatCaption(U8(pane.Line2), p.*pane.Line2Param) : U8(pane.Line2);
      const Currency v1 = Cur.X().*pane.Value1, v2 = Cur.X().*pane.Value2;
      TitleRow(s[1], title, FormatCurr(ReadOutPctFormat, v1));
      if (!pane.ChangeOfLine2) ValueRow(s[1], ReadOutChangeCaption, v1 - Prev.X().*pane.Value1, 1);
      TitleRow(s[2], cap2, FormatCurr(ReadOutPctFormat, v2));
      if (pane.ChangeOfLine2) ValueRow(s[1], ReadOutChangeCaption, v2 - Prev.X().*pane.Value2, 1);
      if (line2) ValueRow(s[1], ReadOutGapCaption, v1 - v2, 1);
    }
  };
  const auto threeLine = [&](const TThreeLinePane& pane) {
    const TSeriesArray& s = C.*pane.Series;
    if (!s[1]) return;
    RowPos = -3;
    for (int k = 0; k < 3; ++k) TitleRow(s[size_t(k + 1)], U8(pane.Caps[k]), FormatCurr(ReadOutPctFormat, Cur.X().*pane.Values[k]));
  };

  // The two MACDs: line, signal, the histogram on the series of its sign
  // and its stored change.
  const auto macd = [&](const TSeriesArray& lines, const TSeriesArray& bars, int period, int mode, Currency line,
                        Currency signal, Currency hist, Currency change) {
    if (!lines[1]) return;
    const QString fmt = mode != 0 ? ReadOutPctFormat : QStringLiteral("0.00;; ");
    RowPos = -4;
    TitleRow(lines[1], FormatCaption(QStringLiteral("MACD( %d "), period), FormatCurr(fmt, line));
    TitleRow(lines[2], QStringLiteral("シグナル"), FormatCurr(fmt, signal));
    TitleRow(BySign(bars, hist), QStringLiteral("ﾋｽﾄｸﾞﾗﾑ"), FormatCurr(fmt, hist));
    ValueRow(lines[1], ReadOutChangeCaption, change, 1);
  };
  macd(C.FLineSrMACD, C.FBarSrMACD, p.Macd1, p.MacdD, Cur.MacdLine, Cur.X().MacdSg, Cur.X().MACD, Cur.X().MacdPctChg);
  macd(C.FLineSrMACB, C.FBarSrMACB, p.MacB1, p.MacBD, Cur.MacBLine, Cur.X().MacBSg, Cur.X().MACB, Cur.X().MacBPctChg);
  twoLine(std::span(TwoLinePanes).first(1));  // STC

  threeLine(Dmi1Pane);
  // The ±DI difference on the histogram of its sign, and the pane's ADX.
  if (C.FBarSrDmiA[1] || C.FBarSrDmiA[2]) {
    RowPos = -4;
    const TChartSeries* adx = C.FLineSrDmiA;
    TitleRow(BySign(C.FBarSrDmiA, Cur.X().DmiDiff), QStringLiteral("±ＤＩ差"), FormatCurr(ReadOutPctFormat, Cur.X().DmiDiff));
    ValueRow(C.FBarSrDmiA[1] ? C.FBarSrDmiA[1] : C.FBarSrDmiA[2], QStringLiteral("〃 前比"), Cur.X().DmiDiffCh, 1);
    TitleRow(adx, QStringLiteral("± ADX"), FormatCurr(ReadOutPctFormat, Cur.X().DxAv));
    ValueRow(adx, QStringLiteral("〃 前比"), Cur.X().DxAv - Prev.X().DxAv, 1);
  }
  threeLine(Dmi2Pane);

  // The vector in per mille (per cent on minute bars, whose moves are
  // larger).
  if (const TChartSeries* v = C.FLineSrVec[1]) {
    const bool minute = C.IsFunStyle();
    const QString fmt = QStringLiteral("0.00 ") + (minute ? QStringLiteral("%") : QStringLiteral("‰"));
    const int kind = minute ? 4 : 3;
    RowPos = -4;
    TitleRow(v, QStringLiteral("ベクトル"), FormatCurr(fmt, Cur.X().Vec));
    ValueRow(v, ReadOutChangeCaption, Cur.X().Vec - Prev.X().Vec, kind);
    TitleRow(C.FLineSrVec[2], QStringLiteral("平均"), FormatCurr(fmt, Cur.X().VecSg));
    ValueRow(v, ReadOutGapCaption, Cur.X().Vec - Cur.X().VecSg, kind);
  }
  if (const TChartSeries* m = C.FLineSrMoMaD) {
    RowPos = -2;
    TitleRow(m, FormatCaption(QStringLiteral("モメンタム( %d "), p.MoMa1), FormatCurr(ReadOutPctFormat, Cur.X().MoMaD));
    ValueRow(m, ReadOutChangeCaption, Cur.X().MoMaD - Prev.X().MoMaD, 1);
  }
  if (C.FLineSrArn[1]) {
    RowPos = -4;
    TitleRow(C.FLineSrArn[1], QStringLiteral("アップ"), FormatCurr(ReadOutPctFormat, Cur.X().ArnUp));
    TitleRow(C.FLineSrArn[2], QStringLiteral("ダウン"), FormatCurr(ReadOutPctFormat, Cur.X().ArnDn));
    const TChartSeries* osc = p.ArnD >= 2 ? C.FLineSrArn[3] : BySign(C.FBarSrArn, Cur.X().Arn);
    TitleRow(osc, QStringLiteral("オシレータ"), FormatCurr(ReadOutPctFormat, Cur.X().Arn));
    ValueRow(C.FLineSrArn[1], ReadOutChangeCaption, Cur.X().Arn - Prev.X().Arn, 1);
  }
  // The averaged-candle panes: the turn counter of the multi-bar grouping,
  // the oscillators of slot 1 and of the chosen slot, and the variable
  // grouping's bar count.
  const int slot = p.CanAvS;
  if (const TChartSeries* s = C.FLineSrCaAvs; s && slot >= 1 && slot <= 9) {
    const int run = Cur.X().CaAv[size_t(slot)].Run;
    const TColor col = GetUpDnColor(run, true);
    RowPos = -2;
    TitleRow(s, FormatCaption(QStringLiteral("平均足ﾏﾙﾁ足組 (%2d "), slot), {});
    RowPos = DrawLegendRow(s, RowPos, QStringLiteral("   陰陽"), FormatTrend(run, 0), false, TLineColor(col), col);
  }
  if (const TChartSeries* s = C.FLineSrCaAvO[1]; s && slot >= 1 && slot <= 9) {
    const bool pct = p.CanAD1 != 0;
    const QString fmt = pct ? QStringLiteral("0.00 %;;") : QStringLiteral("0.00;; ");
    const auto osc = [pct](const TData& d, int k) { return pct ? d.X().CaAv[size_t(k)].DiffPct : d.X().CaAv[size_t(k)].Diff; };
    RowPos = -4;
    TitleRow(s, FormatCaption(QStringLiteral("平均足(%2d "), 1), FormatCurr(fmt, osc(Cur, 1)));
    ValueRow(s, ReadOutChangeCaption, osc(Cur, 1) - osc(Prev, 1), 1);
    TitleRow(C.FLineSrCaAvO[2], FormatCaption(QStringLiteral("平均足(%2d "), slot), FormatCurr(fmt, osc(Cur, slot)));
    ValueRow(s, ReadOutChangeCaption, osc(Cur, slot) - osc(Prev, slot), 1);
  }
  if (const TChartSeries* s = C.FLineSrSGVaD) {
    RowPos = -2;
    TitleRow(s, QStringLiteral("可変組足"), FormatFloat(QStringLiteral("0 本"), Cur.X().SGVaD));
  }
  if (const TChartSeries* ps = C.FLineSrPsyc) {
    RowPos = -2;
    TitleRow(ps, QStringLiteral("サイコロ"), FormatCurr(ReadOutPctFormat, Cur.X().Psyc));
    ValueRow(ps, ReadOutChangeCaption, Cur.X().Psyc - Prev.X().Psyc, 1);
  }
  twoLine(std::span(TwoLinePanes).subspan(1, 1));  // RSI
  // The RSI in its bands: the signal bands' multiples frame the RSI's place
  // in sigma.
  if (const TChartSeries* s = C.FLineSrRSIBB[1]) {
    const TSimThRec& t = C.GetSimThs();
    const QString place = Cur.X().RsiBZ >= Currency() ? FormatCurr(QStringLiteral(" 0.0 σ"), Cur.X().RsiBZ)
                                                  : FormatCurr(QStringLiteral("0.0 σ"), Cur.X().RsiBZ);
    RowPos = -3;
    DetailRow(C.FLineSrRSIBB[2], QStringLiteral("      ") + FormatCurr(QStringLiteral("0.0 σ"), t.SimRsBu),
              FormatCurr(ReadOutPctFormat, Cur.X().RsiBBand1));
    TitleRow(s, QStringLiteral("ＲＳＩ") + place, FormatCurr(ReadOutPctFormat, Cur.X().RSIBB));
    DetailRow(C.FLineSrRSIBB[3], QStringLiteral("     ") + FormatCurr(QStringLiteral("0.0 σ"), t.SimRsBk),
              FormatCurr(ReadOutPctFormat, Cur.X().RsiBBand2));
  }
  twoLine(std::span(TwoLinePanes).subspan(2));  // RSIOMA, SRSI, VLDMI, QQE

  // RCI: up to three lines; with the third the block sits one row higher.
  if (const TChartSeries* r1 = C.FLineSrRCI[1]) {
    const bool line2 = C.FLineSrRCI[2] != nullptr;
    RowPos = (line2 ? -4 : -2) - (p.Rci3 >= 1 ? 1 : 0);
    TitleRow(r1, FormatCaption(QStringLiteral("ＲＣＩ (%3d "), p.Rci1), FormatCurr(ReadOutPctFormat, Cur.X().RCI1));
    ValueRow(r1, ReadOutChangeCaption, Cur.X().RCI1 - Prev.X().RCI1, 1);
    TitleRow(C.FLineSrRCI[2], FormatCaption(QStringLiteral("ＲＣＩ (%3d "), p.Rci2), FormatCurr(ReadOutPctFormat, Cur.X().RciLine2));
    if (line2) ValueRow(r1, ReadOutGapCaption, Cur.X().RCI1 - Cur.X().RciLine2, 1);
    if (p.Rci3 >= 1)
      TitleRow(C.FLineSrRCI[3], FormatCaption(QStringLiteral("ＲＣＩ (%3d "), p.Rci3), FormatCurr(ReadOutPctFormat, Cur.X().RciLine3));
  }
  // Stochastics: slow (%D and slow %D) or fast (%K and %D, whose change is
  // the move of the gap %K - %D).
  if (C.FLineSrSto[1] || C.FLineSrSto[2]) {
    RowPos = -4;
    if (C.IsItem(chiSto2)) {
      TitleRow(C.FLineSrSto[2], QStringLiteral("％Ｄ"), FormatCurr(ReadOutPctFormat, Cur.X().Sto1));
      ValueRow(C.FLineSrSto[2], ReadOutChangeCaption, Cur.X().Sto1 - Prev.X().Sto1, 1);
      TitleRow(C.FLineSrSto[3], QStringLiteral("SlowD"), FormatCurr(ReadOutPctFormat, Cur.X().Sto2));
      ValueRow(C.FLineSrSto[2], ReadOutGapCaption, Cur.X().Sto1 - Cur.X().Sto2, 1);
    } else {
      TitleRow(C.FLineSrSto[1], QStringLiteral("％Ｋ"), FormatCurr(ReadOutPctFormat, Cur.X().StoK));
      ValueRow(C.FLineSrSto[1], ReadOutChangeCaption, (Cur.X().StoK - Cur.X().Sto1) - (Prev.X().StoK - Prev.X().Sto1), 1);
      TitleRow(C.FLineSrSto[2], QStringLiteral("％Ｄ"), FormatCurr(ReadOutPctFormat, Cur.X().Sto1));
      ValueRow(C.FLineSrSto[1], ReadOutGapCaption, Cur.X().StoK - Cur.X().Sto1, 1);
    }
  }
  twoLine(LaterTwoLinePanes);  // Doda stochastics, %R
  // The candle-power panes: the line, its slope and the slope's change.
  const auto candlePower = [&](const TChartSeries* s, const QString& title, Currency value, Currency rate,
                               Currency prevRate) {
    if (!s) return;
    RowPos = -3;
    TitleRow(s, title, FormatCurr(QStringLiteral("0.00 ％"), value));
    DetailRow(s, QStringLiteral(" 〃 傾き"), FormatPermil(false, rate));
    ValueRow(s, ReadOutChangeCaption, rate - prevRate, 3);
  };
  candlePower(C.FLineSrC1, FormatCaption(QStringLiteral("ＣＰ (%3d "), p.Cc1), Cur.X().C1, Cur.X().C1Rate, Prev.X().C1Rate);
  candlePower(C.FLineSrC2, FormatCaption(QStringLiteral("C＆V (%3d "), p.Cc2), Cur.X().C2, Cur.X().C2Rate, Prev.X().C2Rate);
  twoLine(ClosingTwoLinePanes);  // CCI, Coppock
  // The A/B ratio: both lines, or the B ratio alone with its change.
  {
    const TChartSeries* a = C.FLineSrShino[1];
    const TChartSeries* b = C.FLineSrShino[2];
    if (a && b) {
      RowPos = -3;
      TitleRow(a, QStringLiteral("Ａレシオ"), FormatCurr(ReadOutPctFormat, Cur.X().Shin1));
      TitleRow(b, QStringLiteral("Ｂレシオ"), FormatCurr(ReadOutPctFormat, Cur.X().Shin2));
      DetailRow(b, QStringLiteral("Ｂ－Ａ"), FormatCurr(ReadOutPctFormat, Cur.X().Shin2 - Cur.X().Shin1));
    } else if (b) {
      RowPos = -2;
      TitleRow(b, QStringLiteral("Ｂレシオ"), FormatCurr(ReadOutPctFormat, Cur.X().Shin2));
      ValueRow(b, ReadOutChangeCaption, Cur.X().Shin2 - Prev.X().Shin2, 1);
    }
  }
  twoLine(UoWadPanes);
  // Elder: each power on the bar series of its sign.
  if (C.FBarSrEld[1] || C.FBarSrEld[5]) {
    const QString fmt = p.EldD != 0 ? ReadOutPctFormat : QStringLiteral("0.00;; ");
    RowPos = -3;
    TitleRow(Cur.X().Eld >= Currency() ? C.FBarSrEld[1] : C.FBarSrEld[5], QStringLiteral("ブル･ﾊﾟﾜｰ"),
             FormatCurr(fmt, Cur.X().Eld));
    TitleRow(Cur.X().EldBear >= Currency() ? C.FBarSrEld[1] : C.FBarSrEld[5], QStringLiteral("ベア･ﾊﾟﾜｰ"),
             FormatCurr(fmt, Cur.X().EldBear));
    const TChartSeries* any = C.FBarSrEld[1] ? C.FBarSrEld[1] : C.FBarSrEld[5];
    ValueRow(any, QStringLiteral("ｴﾙﾀﾞ前比"), Cur.X().EldRate - Prev.X().EldRate, 1);
  }
  twoLine(SRocPane);
}
