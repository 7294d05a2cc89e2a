/*
 * Lays a group bar and a select button over a thumbnail chart and turns mouse events into calls to
 * the owner. Entering the area that MouseInPlot accepts grabs the mouse, and moving past the edge
 * or leaving gives it back. A move onto the group icon opens the bar, and closing it reports to
 * the owner only if the checked groups changed. A left press arms a click, which a left release
 * inside the widget then fires.
 */
#include "thumbnailsui/ChartBWidget.h"

#include <QApplication>
#include <QMouseEvent>

#include "controls/buttons/GrpButton.h"
#include "controls/buttons/SpeedButtons.h"
#include "thumbnails/ChartB.h"
#include "thumbnails/ThumbHost.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/KeySending.h"

std::function<bool()> TChartBWidget::AppActive = [] {
  return QGuiApplication::applicationState() == Qt::ApplicationActive;
};

TChartBWidget::TChartBWidget(TChartB& chart, QWidget* parent) : TChartWidget(chart, parent), ChartB_(chart) {
  setMouseTracking(true);

  FGrpButton = new TGrpButton(this);
  FGrpButton->SetCaption(QStringLiteral("グループ"));
  FGrpButton->SetColor(ColorToQColor(clInfoBk));
  FGrpButton->SetExpandEx(expEx80);
  FGrpButton->SetBtnStartX(4);
  FGrpButton->ExpW = FGrpButton->BtnWidth() * 10 - 10 + 8;
  FGrpButton->ExpH = FGrpButton->BtnHeight() * 8 - 8 + 20;
  // The bar opens only while the chart shows a code.
  FGrpButton->SetChartBar([this] { return !ChartB_.FCd.isEmpty(); });
  FGrpButton->OnExpand = [this](TGrpButton&) { GrpExpand(); };
  FGrpButton->OnCollapse = [this](TGrpButton&) { GrpCollapse(); };
  PlaceGroupBar();

  FSelButton = new TSpeedButton(this);
  FSelButton->SetFlat(true);
  FSelButton->setAttribute(Qt::WA_TranslucentBackground);
  FSelButton->setGeometry(0, 0, 18, 18);
  if (KelvoLibF) FSelButton->SetGlyph(KelvoLibF->KvCheck0);
  FSelButton->setToolTip(QStringLiteral("銘柄を選択する...ON/OFF"));
  FSelButton->OnClick = [this](TSpeedButton&) { SelButtonClick(); };

  ChartB_.OnResize = [this](TChartB&) { PlaceGroupBar(); };
}

TChartBWidget::~TChartBWidget() {
  // The hook captures this widget and the chart outlives it, so a later resize would otherwise
  // call into a destroyed object.
  ChartB_.OnResize = nullptr;
}

void TChartBWidget::PlaceGroupBar() {
  if (!FGrpButton) return;
  // Collapsed into its icon at the top right corner.
  FGrpButton->SetExpand(TExpandMode::expColl);
  // In a chart 200 wide the icon covers 183 to 198, leaving one pixel free at the right edge.
  FGrpButton->setGeometry(ChartB_.Width() - 17, 1, 16, 16);
}

void TChartBWidget::GrpExpand() {
  if (OnExpand) OnExpand(*this);
  // Read after OnExpand, in which the owner checks the stock's groups; read before it, those
  // checks would count as a change when the bar closes.
  FGrpChecked = FGrpButton->GetChecked();
}

void TChartBWidget::GrpCollapse() {
  if (FGrpButton->GetChecked() != FGrpChecked && OnCollapse) OnCollapse(*this);
}

void TChartBWidget::SelButtonClick() {
  ThumbHost().ToggleTreeSelect(ChartB_.FCd);
  ChartB_.Invalidate();
  update();
}

void TChartBWidget::mouseMoveEvent(QMouseEvent* event) {
  TChartWidget::mouseMoveEvent(event);
  const QPoint pos = event->position().toPoint();
  // While it holds the mouse the chart gets no leave event: the pointer
  // gone past its edge ends the hold, or every click elsewhere would come
  // here.
  if (QWidget::mouseGrabber() == this && !rect().contains(pos)) {
    releaseMouse();
    update();
    return;
  }
  if (!AppActive || !AppActive()) return;
  if (FGrpButton->geometry().contains(pos) && FGrpButton->Expand() != TExpandMode::expExp)
    FGrpButton->SetExpand(TExpandMode::expExp);
  else if (parentWidget())
    SetFocus_(parentWidget());
  if (MouseInPlot && MouseInPlot(pos)) update();
}

void TChartBWidget::mousePressEvent(QMouseEvent* event) {
  TChartWidget::mousePressEvent(event);
  // Every press sets this anew, so pressing another button while the left one is held cancels the
  // click.
  LeftDown_ = event->button() == Qt::LeftButton;
  if (OnMouseDown) OnMouseDown(*this, *event);
}

void TChartBWidget::mouseReleaseEvent(QMouseEvent* event) {
  TChartWidget::mouseReleaseEvent(event);
  const bool click = LeftDown_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  LeftDown_ = false;
  if (click && OnClick) OnClick(*this);
}

void TChartBWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  TChartWidget::mouseDoubleClickEvent(event);
  // With LeftDown_ false, the release that ends a double click fires no second OnClick; the first
  // click has already fired its own.
  LeftDown_ = false;
  if (event->button() == Qt::LeftButton && OnDblClick) OnDblClick(*this);
}

void TChartBWidget::enterEvent(QEnterEvent* event) {
  TChartWidget::enterEvent(event);
  if (MouseInPlot && MouseInPlot(event->position().toPoint())) {
    grabMouse();
    update();
  }
}

void TChartBWidget::leaveEvent(QEvent* event) {
  TChartWidget::leaveEvent(event);
  if (QWidget::mouseGrabber() == this) releaseMouse();
  update();
}
