/*
 * Fills a grid of chart widgets with consecutive codes from a list and moves that window through
 * the list by scroll bar, wheel or code search. Paging requests end in Navigate, which asks the
 * pager for the top index, loads one list entry into each cell, hides the cells left over and then
 * updates the bar and the layout. ReCount decides how many cells exist and must lay them out
 * before Navigate runs, because each chart is sized from its widget's geometry. The bar style is
 * held here, while indicator slots and minute settings are read and written directly in the shared
 * settings store.
 */
#include "thumbnailsui/ThumbChart.h"

#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include "controls/buttons/GrpButton.h"
#include "controls/buttons/SpeedButtons.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ColorPresets.h"
#include "datastore/settings/Settings.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbPaint.h"
#include "thumbnailsui/ChartBWidget.h"
#include "widgetbase/KelvoLib.h"

// One chart of the grid: the chart, its painter and its widget (the widget
// goes first, then the painter, then the chart).
struct TThumbChart::TCell {
  std::unique_ptr<TChartB> Chart;
  std::unique_ptr<TThumbPainter> Painter;
  TChartBWidget* Widget = nullptr;
  // The widget refers to the chart, and its hooks hold a bare pointer to the painter, so it has to
  // be gone before either of them. The chart is released last, as an ordinary member after this
  // body.
  ~TCell() {
    delete Widget;
    Painter.reset();
  }
};

TThumbChart::TThumbChart(QWidget* parent) : TCustomControlA(parent) {
  setObjectName(QStringLiteral("ThumbChart"));
  FScrollBar = new QScrollBar(Qt::Vertical, this);
  FScrollBar->setObjectName(QStringLiteral("ThumbScrollBar"));
  FScrollBar->setToolTip(QStringLiteral("上下に動かすか、間隔をクリックして表示位置を変更"));
  FScrollBar->hide();
  connect(FScrollBar, &QScrollBar::actionTriggered, this, [this](int action) { ScrollAction(action); });
  FLanMode = int(LanMode);
}

// The cell widgets are also Qt children of the grid. Deleting them here takes them off the child
// list before the QWidget destructor deletes whatever children remain.
TThumbChart::~TThumbChart() { FCharts.clear(); }

// ---------------------------------------------------------------- settings

int TThumbChart::GetIniMode() { return ThumbIniMode + ThumbSlotFirst; }

// Callers count modes from ThumbSlotFirst, the store counts slots from zero. The value is stored
// unchecked; ItemSet and MinuteParam test the range when they use it.
void TThumbChart::SetIniMode(int mode) { ThumbIniMode = mode - ThumbSlotFirst; }

int TThumbChart::GetChartKind() const { return GetSlotMode(TChartStyle(FStyle), GetIniMode()); }

namespace {

// Returns a pointer into the store itself, so a write through it changes the shared settings at
// once. It is null when the style or the slot is out of range, and callers have to test for that.
TItemSetRec* ItemSet(int style) {
  const int slot = TThumbChart::GetIniMode() - ThumbSlotFirst;
  if (style < chtFun || style > chtMon || slot < 0 || slot >= ThumbSlotCount) return nullptr;
  return &ThumbChtSlots[size_t(style)][size_t(slot)];
}

// Minute settings are kept under chtFun whatever bar style the grid shows, so FStyle plays no part
// here.
TChartParam* MinuteParam() {
  const int slot = TThumbChart::GetIniMode() - ThumbSlotFirst;
  if (slot < 0 || slot >= ThumbSlotCount) return nullptr;
  return &ThumbChartParams[size_t(chtFun)][size_t(slot)];
}

}  // namespace

void TThumbChart::SetCandleKind(int kind) {
  if (kind == GetChartKind()) return;
  if (TItemSetRec* set = ItemSet(FStyle)) {
    static const TChtItem kinds[] = {chiCandle, chiBar,   chiLine, chiArms, chiCanAv,
                                     chiSinNe,  chiRenko, chiKagi, chiPF,   chiAnWt};
    // The ten kinds exclude each other, so all are removed before one is added. Kind 3, for
    // example, leaves only chiArms of the ten; a kind outside 0 to 9 leaves none of them set.
    for (TChtItem it : kinds) set->ChtIndexs.Exclude(it);
    if (kind >= 0 && kind <= 9) set->ChtIndexs.Include(kinds[kind]);
  }
  Navigate(tnSame);
}

int TThumbChart::GetFunCount() const {
  const TChartParam* p = MinuteParam();
  return p ? p->FunId : 0;
}

void TThumbChart::SetFunCount(int id) {
  if (TChartParam* p = MinuteParam()) p->FunId = id;
}

int TThumbChart::GetFunCountUser() const {
  const TChartParam* p = MinuteParam();
  return p ? p->FunVal : 0;
}

void TThumbChart::SetFunCountUser(int minutes) {
  if (TChartParam* p = MinuteParam()) p->FunVal = minutes;
}

void TThumbChart::SetThumbCnt(int choice) {
  const bool changed = choice != FCntMode;
  // With the user's grid the choice can stay the same while FNx or FNy changes, so the sizes are
  // compared with those noted at the last change of count.
  const bool userResized = choice == ThumbCntUser && (FNx != FLastNx || FNy != FLastNy);
  FCntMode = choice;
  if (changed || userResized) ReCount();
}

// ---------------------------------------------------------------- charts

void TThumbChart::MakeChart(TCell& cell) {
  cell.Chart = std::make_unique<TChartB>();
  TChartB& chart = *cell.Chart;
  cell.Painter = std::make_unique<TThumbPainter>(chart);
  cell.Widget = new TChartBWidget(chart, this);
  TChartBWidget* w = cell.Widget;
  TThumbPainter* p = cell.Painter.get();
  p->MousePos = [w](QPoint& pos) {
    if (!w->underMouse()) return false;
    pos = w->mapFromGlobal(QCursor::pos());
    return true;
  };
  // Set at every paint, so only a change touches the button (each setting
  // repaints it, and through its clear background the chart under it).
  p->OnSelGlyph = [w, shown = -1](bool marked) mutable {
    // The starting value -1 matches neither state, so the first call goes through. When the images
    // or the button are missing, nothing is noted in shown, and the next paint tries again.
    if (shown == int(marked) || !KelvoLibF || !w->FSelButton) return;
    shown = int(marked);
    w->FSelButton->SetGlyph(marked ? KelvoLibF->KvCheck1 : KelvoLibF->KvCheck0);
  };
  p->OnPanelColor = [this](TColor c) { SetColor(ColorToQColor(c)); };
  w->MouseInPlot = [p](const QPoint& pos) { return p->MouseInPlot(pos); };
  w->OnExpand = [this](TChartBWidget& sender) {
    QString group;
    // The owner fills group in; without a handler it stays empty and the bar is given an empty
    // selection.
    if (OnButtonExpand) OnButtonExpand(sender.ChartB().FCd, group);
    sender.FGrpButton->SetChecked(group);
  };
  w->OnCollapse = [this](TChartBWidget& sender) {
    if (OnButtonCollapse) OnButtonCollapse(sender.ChartB().FCd, sender.FGrpButton->GetChecked());
  };
  w->FGrpButton->OnChangeHint = [this](TGrpButton&, int index, QString& hint) {
    if (OnButtonChangeHint) OnButtonChangeHint(index, hint);
  };
  w->OnClick = [this](TChartBWidget& sender) {
    if (OnChartClick) OnChartClick(sender.ChartB(), sender.ChartB().FCd);
  };
  w->OnDblClick = [this](TChartBWidget& sender) {
    if (OnChartDblClick) OnChartDblClick(sender.ChartB(), sender.ChartB().FCd);
  };
  w->OnMouseDown = [this](TChartBWidget& sender, QMouseEvent& event) {
    if (OnChartMouseDown) OnChartMouseDown(sender.ChartB(), event);
  };
  w->hide();
  chart.Loaded();
}

TChartB* TThumbChart::GetChart(int index) {
  // The index is checked against the counted charts, which may not be made yet; making them keeps
  // the count, so the index stays valid afterwards.
  if (index < 0 || index >= ChartCount()) return nullptr;
  MakePendingCharts();
  return FCharts[size_t(index)]->Chart.get();
}

TChartBWidget* TThumbChart::GetChartWidget(int index) {
  if (index < 0 || index >= ChartCount()) return nullptr;
  MakePendingCharts();
  return FCharts[size_t(index)]->Widget;
}

void TThumbChart::MakePendingCharts() {
  if (FPendingCount <= 0 || !FCharts.empty()) return;
  const int n = FPendingCount;
  // ChartCount switches from this number to the size of FCharts once the vector is filled, so both
  // give the same count before and after.
  FPendingCount = 0;
  FCharts.resize(size_t(n));
  for (size_t i = 0; i < FCharts.size(); ++i) {
    FCharts[i] = std::make_unique<TCell>();
    MakeChart(*FCharts[i]);
    // The places the last layout gave, as made charts would have kept them.
    if (i < FPendingCells.size()) FCharts[i]->Widget->setGeometry(FPendingCells[i]);
  }
  FPendingCells.clear();
}

void TThumbChart::ReCount() {
  // Only the automatic choice is held back while FRelayout is off; the other choices are still
  // counted and laid out.
  if (!FRelayout && FCntMode == ThumbCntAuto) return;
  const int n = ThumbGridCount(FCntMode, width(), FNx, FNy);
  const int old = ChartCount();
  if (n != old) {
    if (FCharts.empty() && FCdNams.empty()) {
      // Nothing to show: the charts are only counted.
      FPendingCount = std::max(n, 0);
    } else {
      // Counted charts must exist before the resize, since the loop below fills only the places
      // from old upwards and would leave the earlier ones null. Going from 6 to 9 keeps six cells
      // and makes three; going from 9 to 6 destroys the last three.
      MakePendingCharts();
      FCharts.resize(size_t(std::max(n, 0)));
      for (int i = old; i < n; ++i) {
        FCharts[size_t(i)] = std::make_unique<TCell>();
        MakeChart(*FCharts[size_t(i)]);
      }
    }
    Pager_.Count = n;
    FLastNx = FNx;
    FLastNy = FNy;
  }
  Layout();
  // New cells start hidden and without a code, so the page is loaded again. This comes after
  // Layout because Navigate takes the chart sizes from the cells' geometry.
  if (n > 0 && n != old) Navigate(tnSame);
}

void TThumbChart::Layout() {
  const int count = ChartCount();
  if (count <= 0) return;
  // The bar takes room from the cells only while it is visible, which is why UpdateScrollBar lays
  // out again when its visibility changes.
  const int w = width() - (FScrollBar->isVisible() ? FScrollBar->width() : 0);
  int cols = 0;
  const std::vector<QRect> cells = ThumbGridCells(count, FCntMode, FNx, FNy, w, height(), cols);
  Pager_.Cols = cols;
  for (size_t i = 0; i < cells.size() && i < FCharts.size(); ++i) FCharts[i]->Widget->setGeometry(cells[i]);
  if (FCharts.empty()) FPendingCells = cells;
  FScrollBar->setGeometry(width() - FScrollBar->sizeHint().width(), 0, FScrollBar->sizeHint().width(), height());
  update();
}

void TThumbChart::resizeEvent(QResizeEvent* event) {
  TCustomControlA::resizeEvent(event);
  ReCount();
}

// ---------------------------------------------------------------- list and paging

void TThumbChart::ClearList() { FCdNams.clear(); }

void TThumbChart::AddCd(const QString& code, const QString& name) { AddCdNam(FCdNams, code, name, 0); }

void TThumbChart::ClearAndShow() {
  ClearList();
  Navigate(tnSame);
}

// The pager needs the current list length and chart count before Target can work out the top
// index. Cells then take the entries from top onwards: with 9 charts, top 12 and 15 codes, cells 0
// to 2 show entries 12 to 14 and the other six are hidden. FShownCdNams is rebuilt along the way
// and so lists just the codes on the page.
void TThumbChart::Navigate(int code) {
  if (ChartCount() <= 0) return;
  if (!FCdNams.empty()) MakePendingCharts();
  TWaitCursor wait;
  Pager_.ListLen = int(FCdNams.size());
  Pager_.Count = ChartCount();
  const int top = Pager_.Target(code);
  FShownCdNams.clear();
  // A bar style out of range falls back to the daily settings, which keeps the array index valid.
  // The colours are worked out on a copy, so the stored style is untouched.
  TStyleIni& style = StyleInis[size_t(FStyle >= chtFun && FStyle <= chtMon ? FStyle : chtDay)];
  TStyleIniColors colors = style;
  GetCandleColors(colors, colors.CandleNo, MarkUpPen, MarkUpBrush, MarkDnPen, MarkDnBrush);
  // tnSame stands for changed settings or data under the same codes, so it forces a reload; so
  // does a language mode that differs from the one at the last pass.
  const bool force = int(LanMode) != FLanMode || code == tnSame;
  for (int i = 0; i < int(FCharts.size()); ++i) {
    TCell& cell = *FCharts[size_t(i)];
    const int f = top + i;
    if (f >= int(FCdNams.size())) {
      cell.Widget->hide();
      continue;
    }
    TChartB& chart = *cell.Chart;
    chart.RightAxis()->LabelsSize = 38;  // every chart's price labels the same width
    chart.FShowCd = FShowCd;
    chart.View3D = StyleInis[size_t(TChartB::GetStyle())].View3D;
    // A hidden chart gets its cell's size only when shown: the pass sizes
    // the price pane by the chart's layout, so it is laid out first.
    const QRect cellRect = cell.Widget->geometry();
    if (cellRect.width() > 0 && cellRect.height() > 0) chart.SetSize(cellRect.width(), cellRect.height());
    chart.UpdateLayout();
    const TCdNam& entry = FCdNams[size_t(f)];
    chart.ShowKabuka(entry.Code, entry.Nam, force);
    FShownCdNams.push_back(entry);
    cell.Widget->show();
    cell.Widget->update();
  }
  Pager_.Shown(top);
  FLanMode = int(LanMode);
  UpdateScrollBar();
  Layout();
  // Navigating() is true only while the handler runs, and not for tnSame, so the handler can tell
  // a move through the list from a refresh.
  FNavigating = code != tnSame;
  if (OnAfterShowChart) OnAfterShowChart();
  FNavigating = false;
}

void TThumbChart::ReShowCd(const QString& code) {
  for (auto& cell : FCharts)
    if (!cell->Widget->isHidden() && cell->Chart->FCd == code) {
      cell->Chart->ShowKabuka(cell->Chart->FCd, cell->Chart->FNam, true);
      cell->Widget->update();
      return;
    }
}

bool TThumbChart::GotoCd(const QString& code, bool force) {
  const int count = ChartCount();
  // The page covers TopIndex to TopIndex + count - 1, so top 9 with 9 charts is entries 9 to 17. A
  // code found there needs no move unless force is set, which brings it to the top of the page.
  if (!force && ThumbFindCode(FCdNams, code, Pager_.TopIndex, Pager_.TopIndex + count - 1) >= 0) return true;
  const int at = ThumbFindCode(FCdNams, code, 0, int(FCdNams.size()) - 1);
  if (at < 0) return false;
  Pager_.TopIndex = at;
  Navigate(tnSame);
  return true;
}

void TThumbChart::UpdateScrollBar() {
  const TThumbScroll s = Pager_.Scroll();
  const bool wasVisible = FScrollBar->isVisible();
  FUpdatingBar = true;
  if (s.Visible) {
    // The bar's largest value is the top of the last page: with Max 100 and a page of 9 it is 91.
    // FUpdatingBar makes ScrollAction ignore actions arriving during these settings.
    FScrollBar->setRange(s.Min, s.Max - s.PageSize);
    FScrollBar->setPageStep(s.PageSize);
    FScrollBar->setSingleStep(s.SmallChange);
    FScrollBar->setValue(s.Position);
  }
  FScrollBar->setVisible(s.Visible);
  FUpdatingBar = false;
  if (wasVisible != s.Visible) Layout();
}

void TThumbChart::ScrollAction(int action) {
  if (FUpdatingBar) return;
  switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
      Navigate(tnRowBack);
      break;
    case QAbstractSlider::SliderSingleStepAdd:
      Navigate(tnRowForward);
      break;
    case QAbstractSlider::SliderPageStepSub:
      Navigate(tnPageBack);
      break;
    case QAbstractSlider::SliderPageStepAdd:
      Navigate(tnPageForward);
      break;
    case QAbstractSlider::SliderToMinimum:
      Navigate(tnFirst);
      break;
    case QAbstractSlider::SliderToMaximum:
      Navigate(tnLast);
      break;
    case QAbstractSlider::SliderMove: {
      // Qt's range ends where the last page starts; the pager's bar is the
      // page size longer.
      TThumbScroll bar = Pager_.Scroll();
      // Qt emits actionTriggered before it takes over the new value, so the dragged place is read
      // from sliderPosition and not from value.
      const int top = Pager_.TrackTop(bar, FScrollBar->sliderPosition());
      Pager_.TopIndex = top;
      // tnKeep shows the page at the top index just set without the forced reload that tnSame
      // brings, which matters as a drag passes here many times.
      Navigate(tnKeep);
      break;
    }
    default:
      break;
  }
  // The bar shows the page the navigation chose, not where the click left it.
  if (action != QAbstractSlider::SliderMove) UpdateScrollBar();
}

void TThumbChart::wheelEvent(QWheelEvent* event) {
  const int dy = event->angleDelta().y();
  // One event moves one row, however large its delta, and none at the ends of the list. The event
  // is accepted even then, so a parent does not scroll in its place.
  if (dy < 0 && !Pager_.AtLast)
    Navigate(tnRowForward);
  else if (dy > 0 && !Pager_.AtFirst)
    Navigate(tnRowBack);
  event->accept();
}

bool TThumbChart::MouseAtScrollEnd(const QPoint& global) const {
  // A hidden bar keeps its old geometry, so it must be ruled out before its rectangle is compared
  // with the point.
  if (!FScrollBar->isVisible()) return false;
  const QRect bar(FScrollBar->mapToGlobal(QPoint(0, 0)), FScrollBar->size());
  const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  return ThumbAtScrollEnd(global, bar, arrow, Pager_.Scroll());
}
