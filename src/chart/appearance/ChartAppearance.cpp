// The chart's appearance: the colour scheme, grid and candle colours of its
// bar kind, applied when they change on this chart, at its next display
// (another chart of the same kind changed them) or when the options are
// applied again; the companion windows driven from the right strip; the
// diary search.

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartServices.h"

// The number goes into the option record shared by the bar kind, while the colours derived from it
// are kept in this chart. Other charts of the kind catch up through SyncColors. A calculation-only
// chart takes the colours as well but touches neither a view nor the tool windows.
void TChartA::SetBkColor(int ANo) {
  TStyleIni& st = StyleIni();
  st.BkColorNo = ANo;
  GetBkPreset(st, ANo, BkColor, TxtColor, PanelColor);
  BackColor = BkColor;
  Color = PanelColor;
  TChartAView* view = CalcOnly ? nullptr : View_;
  if (view) {
    view->SetTxtBaseColor(TxtColor);
    if (!FArrowKabuka || FArrowKabuka->Count() == 0) view->PaintTxtBase();
  }
  // The invisible price series takes the back colour.
  if (FArrowKabuka) FArrowKabuka->SeriesColor = BkColor;
  if (!view) return;
  view->Invalidate();
  TChartToolsLink& tools = ChartToolsLink();
  tools.FitExCdWindow(*this);
  if (tools.IndexPanelExists()) tools.IndexPanelDiaryResize();
  AnalyzeCmd(QStringLiteral("Aliment"));
}

// Like the back colour, the number is stored for the whole bar kind and the derived grid colour is
// put on this chart's axes.
void TChartA::SetBkLine(int ANo) {
  TStyleIni& st = StyleIni();
  st.BkLineNo = ANo;
  GetGridColor(st, ANo, GridColor);
  // White grid lines are drawn solid, the others in small dots.
  const bool dots = ANo != 0;
  auto apply = [&](TChartAxis* AAxis, bool ASolid) {
    if (!AAxis) return;
    AAxis->Grid.Color = GridColor;
    AAxis->Grid.Mode = pmCopy;
    AAxis->Grid.SmallDots = dots;
    AAxis->Grid.Style = ASolid || !dots ? psSolid : psDot;
  };
  apply(LeftAxis(), false);
  // The top axis gets a solid style whatever the number is; SmallDots still follows the number.
  apply(TopAxis(), true);
  apply(FAxisDeki, false);
  // FAxisDeki was handled above and may turn up among these panes again, so it is skipped here.
  for (int i = AxisHFirst; i <= AxisHLast; ++i)
    if (TChartAxis* a = FAxis(TChtItem(i)); a && a != FAxisDeki) apply(a, false);
  if (View_ && !CalcOnly) View_->Invalidate();
}

void TChartA::SetCandleNo(int ANo) {
  StyleIni().CandleNo = ANo;
  if (View_ && !CalcOnly) View_->Invalidate();
}

// Goes through the setters, so the defaults are written to the shared record and reach every chart
// of this bar kind.
void TChartA::ResetColors() {
  SetBkColor(3);
  SetBkLine(1);
  SetCandleNo(0);
  StyleIni().View3D = true;
  SyncView3D();
}

// Compares the shared record with what this chart last applied. The colours are compared besides
// the numbers, because a colour can be edited while its number stays the same. The values are
// recorded only after the setters ran, so the next call finds no difference and does not apply
// them again.
void TChartA::SyncColors() {
  if (CalcOnly) return;
  const TStyleIni& st = StyleIni();
  if (st.BkLineNo != AppliedBkLineNo || int(st.BkLineCol) != AppliedBkLineCol) SetBkLine(st.BkLineNo);
  if (st.BkColorNo != AppliedBkColorNo || int(st.BkColorA) != AppliedBkColorA || int(st.BkColorB) != AppliedBkColorB ||
      int(st.BkColorC) != AppliedBkColorC)
    SetBkColor(st.BkColorNo);
  AppliedBkLineNo = st.BkLineNo;
  AppliedBkLineCol = int(st.BkLineCol);
  AppliedBkColorNo = st.BkColorNo;
  AppliedBkColorA = int(st.BkColorA);
  AppliedBkColorB = int(st.BkColorB);
  AppliedBkColorC = int(st.BkColorC);
  SyncView3D();
}

// The setters receive the values already stored; they are called for their side effects on the
// axes, the rows and the view. A calculation-only chart stops after them, before the view and the
// panel.
void TChartA::ApplyOptions() {
  const TStyleIni& st = StyleIni();
  SetBkColor(st.BkColorNo);
  SetBkLine(st.BkLineNo);
  SetTxtCount(st.TxtCount);
  SetDspLegend(st.DspLegend);
  SetValueHLine(st.ValueHLine);
  SyncView3D();
  SetLogar(st.Logar);
  if (CalcOnly || !View_) return;
  View_->OldKikanClick();
  View_->Invalidate();
  if (IsIndexAChart()) ChartToolsLink().RenewIndexPanel(*this);
}

void TChartA::DoOptionChange() {
  if (OnOptionChange) OnOptionChange(*this);
}

// A visible panel is only bound to this chart; a hidden one is shown for it. Nothing is created
// when the panel does not exist.
void TChartA::ShowIndexA() {
  TChartToolsLink& tools = ChartToolsLink();
  if (!tools.IndexPanelExists()) return;
  if (tools.IndexPanelVisible())
    tools.BindIndexPanel(*this);
  else
    tools.ShowIndexPanelFor(*this);
}

void TChartA::ToggleIndexAF() {
  TChartToolsLink& tools = ChartToolsLink();
  if (tools.IndexPanelExists()) {
    if (tools.IndexPanelVisible())
      tools.HideIndexPanel();
    else
      ShowIndexA();
  }
  // Raised even when no panel exists, so the listener must not take it as a sign that the panel
  // changed.
  if (OnCanHide) OnCanHide(*this);
}

void TChartA::PageShown() {
  AnalyzeCmd(QStringLiteral("Show:True"));
  CdsLinToMem();
  if (View_) View_->Invalidate();
}

void TChartA::CloseSubForms() {
  TChartToolsLink& tools = ChartToolsLink();
  if (tools.MemoSearchOpen(*this)) tools.CloseChartMemoSearch(*this);
  AnalyzeCmd(QStringLiteral("Show:False"));
}

// Starts beside the cursor bar and moves the cursor to the hit, so calling it again with the same
// text goes on to the next one. With the cursor at bar 10 the search begins at 11 forward or at 9
// backward; it does not wrap round at the ends. Case matters. Blank text returns False silently,
// while a search without a hit beeps.
bool TChartA::FindTxt(const QString& AText, bool AForward) {
  const QString t = AText.trimmed();
  if (t.isEmpty()) return false;
  // The smaller of the two limits applies, so the index stays inside Datas even when FCdsHigh is
  // beyond its last bar.
  const int last = std::min(FCdsHigh, int(Datas.size()) - 1);
  if (AForward) {
    for (int i = CursorIdx + 1; i <= last; ++i)
      if (Datas[size_t(i)].Txt.contains(t, Qt::CaseSensitive)) {
        SetCursorIdx(i);
        return true;
      }
  } else {
    for (int i = std::min(CursorIdx - 1, last); i >= 0; --i)
      if (Datas[size_t(i)].Txt.contains(t, Qt::CaseSensitive)) {
        SetCursorIdx(i);
        return true;
      }
  }
  if (View_ && !CalcOnly) View_->Beep();
  return false;
}

// Works as a toggle: an open list is closed and the call ends there. Opening needs a chart that
// can really draw, because the position comes from its view.
void TChartA::ShowMySimF() {
  if (!CanDraw(true) || Destroying_ || !View_) return;
  TChartToolsLink& tools = ChartToolsLink();
  if (tools.MySimWindowExists()) {
    tools.CloseMySimWindow();
    return;
  }
  // At the mouse pointer, raised to the top of the own-simulation pane.
  QPoint p;
  View_->MouseClientPos(p);
  if (const TChartAxis* pane = FAxis(chiSmTr); pane && pane->Visible) p.setY(pane->IStartPos());
  tools.ShowMySimWindow(*this, View_->ClientToScreen(p));
}
