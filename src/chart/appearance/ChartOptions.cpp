// The chart's window onto the per-style options (one record per bar kind,
// shared by every chart of that kind), with the setters' side effects, and
// the colour and text-metric accessors the painting uses.

#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartServices.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartshared/ValueFormats.h"


// A bar kind outside the table falls back to the chtNone row, so the index is valid for any Style.
// The reference leads into the shared table: a write through it changes the option for every chart
// of the same kind, including those that are not repainted now.
TStyleIni& TChartA::StyleIni() { return StyleInis[size_t(Style >= 0 && Style < ChtStyleRows ? Style : chtNone)]; }
const TStyleIni& TChartA::StyleIni() const {
  return StyleInis[size_t(Style >= 0 && Style < ChtStyleRows ? Style : chtNone)];
}

int TChartA::GetMarginV() const { return StyleIni().MarginV; }
void TChartA::SetMarginV(int AValue) { StyleIni().MarginV = AValue; }
int TChartA::GetCandleWdth() const { return StyleIni().CandleWdth; }
int TChartA::GetRMargin() const { return StyleIni().RMargin; }
int TChartA::GetIchiMargin() const { return StyleIni().IchiMargin; }
int TChartA::GetLogar() const { return StyleIni().Logar; }

// Only the value 1 means a log axis; any other number is stored but gives a linear one.
void TChartA::SetLogar(int AValue) {
  StyleIni().Logar = AValue;
  TChartAxis* price = LeftAxis();
  // A log axis cannot hold a negative end: the range starts again from 0.
  if (AValue == 1 && price->Minimum() < 0) price->SetMinMax(0, 0);
  price->Logarithmic = AValue == 1;
  AdjustAxes();
  if (View_ && !CalcOnly) View_->SetScaleGlyph(AValue);
}

int TChartA::GetLogarX() const { return StyleIni().LogarX; }
void TChartA::SetLogarX(int AValue) { StyleIni().LogarX = AValue; }
bool TChartA::GetMinimum0() const { return StyleIni().Minimum0; }
bool TChartA::GetRightLine() const { return StyleIni().RightLine; }
int TChartA::GetDnHeight() const { return StyleIni().DnHeight; }

// A number outside 0 to 5 is refused and the stored one stays. A calculation-only chart refuses it
// without a message.
void TChartA::SetTxtCount(int AValue) {
  if (AValue < 0 || AValue > 5) {
    if (View_ && !CalcOnly) View_->ShowMessage(QStringLiteral("[0]～[5] です"));
    return;
  }
  StyleIni().TxtCount = AValue;
  if (View_ && !CalcOnly) View_->LayoutDiaryRows();
  Resize();
}

int TChartA::GetTxtGyoCnt() const { return StyleIni().TxtGyoCnt; }

// Unlike SetTxtCount, a refused number does not keep the old value: 31 stores 10. That path
// returns before the panel is laid out again.
void TChartA::SetTxtGyoCnt(int AValue) {
  if (AValue < 0 || AValue > 30) {
    if (View_ && !CalcOnly) View_->ShowMessage(QStringLiteral("[0]～[30] です"));
    StyleIni().TxtGyoCnt = 10;
    return;
  }
  StyleIni().TxtGyoCnt = AValue;
  if (!CalcOnly) ChartToolsLink().IndexPanelDiaryResize();
}

int TChartA::GetTxtPos() const { return StyleIni().TxtPos; }

// Follows the same pattern as SetTxtGyoCnt: a position outside 0 to 7 stores 3 and returns without
// a new panel layout.
void TChartA::SetTxtPos(int AValue) {
  if (AValue < 0 || AValue > 7) {
    if (View_ && !CalcOnly) View_->ShowMessage(QStringLiteral("[0]～[7] です"));
    StyleIni().TxtPos = 3;
    return;
  }
  StyleIni().TxtPos = AValue;
  if (!CalcOnly) ChartToolsLink().IndexPanelDiaryResize();
}

int TChartA::GetDspLegend() const { return StyleIni().DspLegend; }

void TChartA::SetDspLegend(int AValue) {
  StyleIni().DspLegend = AValue;
  if (View_) View_->Invalidate();
}

// The mode is stored before any refresh or command runs, so whatever reads the option during them
// sees the new value. Zero or less closes the panel, and a positive mode shows it.
void TChartA::SetDspAnalyze(int AMode) {
  const int old = StyleIni().DspAnalyze;
  StyleIni().DspAnalyze = AMode;
  if (AMode <= 0) {
    AnalyzeCmd(QStringLiteral("Show:False"));
  } else {
    // The trend and parent-gap panels read tables that a display fills.
    if (AMode == 2 || AMode == 4) RefreshChart(false, false);
    AnalyzeCmd(QStringLiteral("Show:True"));
  }
  // Only the change from 2 to exactly 0 displays the chart again; going from 2 to another panel,
  // or from 4 to 0, does not come here.
  if (old == 2 && AMode == 0) RefreshChart(false, false);
}

bool TChartA::GetDspEd() const { return StyleIni().DspEd; }
void TChartA::SetDspEd(bool AValue) { StyleIni().DspEd = AValue; }
bool TChartA::GetDspExCdEd() const { return StyleIni().DspExCdEd; }
void TChartA::SetDspExCdEd(bool AValue) { StyleIni().DspExCdEd = AValue; }

// The cursor glyph changes for the modes 0, 1, 2 and 4 only. Another mode is still stored and
// repainted, and the glyph stays as it was.
void TChartA::SetValueHLine(int AMode) {
  StyleIni().ValueHLine = AMode;
  if (View_ && !CalcOnly) {
    if (AMode == 0 || AMode == 1 || AMode == 2 || AMode == 4) View_->SetCursorGlyph(AMode);
    View_->Invalidate();
  }
}

int TChartA::GetValueTips() const { return StyleIni().ValueTips; }
void TChartA::SetValueTips(int AValue) { StyleIni().ValueTips = AValue; }
int TChartA::GetValueBar() const { return StyleIni().ValueBar; }

void TChartA::SetValueBar(int AValue) {
  StyleIni().ValueBar = AValue;
  if (View_) View_->Invalidate();
}

int TChartA::GetValueDsp() const { return StyleIni().ValueDsp; }
void TChartA::SetValueDsp(int AValue) { StyleIni().ValueDsp = AValue; }
int TChartA::GetValueHg() const { return StyleIni().ValueHg; }
void TChartA::SetValueHg(int AValue) { StyleIni().ValueHg = AValue; }
bool TChartA::GetFiboDL() const { return StyleIni().FiboDL; }

void TChartA::SetFiboDL(bool AValue) {
  StyleIni().FiboDL = AValue;
  if (View_) View_->Invalidate();
}

int TChartA::GetBkLineNo() const { return StyleIni().BkLineNo; }
int TChartA::GetBkColorNo() const { return StyleIni().BkColorNo; }
int TChartA::GetCandleNo() const { return StyleIni().CandleNo; }
TColor TChartA::GetClSafty() const { return StyleIni().clSafty; }
TColor TChartA::GetClKaiB() const { return StyleIni().clKaiB; }
TColor TChartA::GetClKaiL() const { return StyleIni().clKaiL; }
TColor TChartA::GetClUriB() const { return StyleIni().clUriB; }
TColor TChartA::GetClUriL() const { return StyleIni().clUriL; }

// Changes the brush and pen colours of the shared canvas and does not restore them; their styles
// and the pen width stay as the caller left them.
void TChartA::SetKaiUriColor(bool ABuy) {
  TChartCanvas& c = Canvas();
  c.Brush.Color = ABuy ? GetClKaiB() : GetClUriB();
  c.Pen.Color = ABuy ? GetClKaiL() : GetClUriL();
}

// View3D is this chart's own copy of the shared option. Comparing first means a repaint is asked
// for only when the option really changed.
void TChartA::SyncView3D() {
  if (View3D != StyleIni().View3D) {
    View3D = StyleIni().View3D;
    if (View_) View_->Invalidate();
  }
}

// When the index of the highest bar is not in the displayed range the result is 0, so a caller
// must not take 0 for a price. GetRangeLow behaves the same way.
Currency TChartA::GetRangeHigh() const { return InDspRange(HiIdx) ? Datas[size_t(HiIdx)].Hi : Currency(); }
Currency TChartA::GetRangeLow() const { return InDspRange(LoIdx) ? Datas[size_t(LoIdx)].Lo : Currency(); }

// Measured in the font the canvas holds at that moment, so the font has to be chosen before the
// call.
int TChartA::GetTextW() { return Canvas().TextWidth(QStringLiteral("0")); }
int TChartA::GetTextH2() { return GetTextH() / 2; }

// Grows with the candle width up to a fixed 12: width 1 gives 2 * 1.4 = 2.8 and so 3, width 6
// gives 9.8 and so 10, and from 7 on it is 12. Without the item the size is 0.
int TChartA::GetMoonSize() const {
  if (!IsItem(chiMoon)) return 0;
  const int w = GetCandleWidth(nullptr);
  if (w > 6) return 12;
  return int(std::nearbyint((w + 1) * 1.4));  // halves to even
}

bool TChartA::IsSQbiShown() const { return IsItem(chiSQbi); }

void TChartA::GetAnalyzePos(QPoint& P) { P = MainAnalyzePos(); }

// The position is shared and not kept per chart. It is stored even for a calculation-only chart,
// which then leaves the windows alone. An unchanged position returns at once, which spares the
// windows a needless recalculation.
void TChartA::MoveAnalyze(const QPoint& P) {
  if (P == MainAnalyzePos()) return;
  SetMainAnalyzePos(P);
  if (CalcOnly) return;
  TChartToolsLink& tools = ChartToolsLink();
  // While the profit window is visible it is recalculated in place of the panel command; the two
  // are not both done.
  if (tools.UsRiekiVisible())
    tools.UsRiekiReCalc(*this);
  else
    AnalyzeCmd(QStringLiteral("Position"));
}

void TChartA::GetPriceFmt(int AKind, QString& AFmt) const { AFmt = GetPriceFormat(Code, AKind); }

// Zero never goes through the price format: it becomes "0" or, without AZero, an empty text that
// leaves the place blank. Other values, negative ones included, are formatted by the code's own
// price format for AKind.
void TChartA::PriceToStr(int AKind, bool AZero, Currency AValue, QString& S) const {
  if (AValue == Currency()) {
    S = AZero ? QStringLiteral("0") : QString();
    return;
  }
  QString fmt;
  GetPriceFmt(AKind, fmt);
  S = FormatCurr(fmt, AValue);
}

void TChartA::ClearCntTbl() {
  for (auto& row : CntTbl) row.fill(Currency());
}

void TChartA::ClearTrendTbl() {
  for (auto& row : TrendCntTbl) row.fill(Currency());
}

// After a code was shown the panel kind of the bar kind is applied again. A
// calculation-only chart has no panel, and it must not write the shared
// option from its worker thread.
void TChartA::ApplyDspAnalyze() {
  // Handing the stored mode back changes no option but runs its effects again. With mode 2 or 4
  // this includes a RefreshChart before the panel is shown, so this must not be called from inside
  // that refresh.
  if (!CalcOnly) SetDspAnalyze(GetDspAnalyze());
}
