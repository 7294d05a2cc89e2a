// The temporary prices of the newest bars: the bar-edit strip changes the
// open, high, low or close of a bar at or after the newest priced bar (an
// empty bar beyond it starts from the last close) to see the chart with a
// price that has not traded. Only the bars in memory change; the price file
// is never written, and closing the strip loads the prices again.

#include <QVariant>
#include <cmath>

#include "chartview/ChartAWidget.h"
#include "components/input/DatTypes.h"
#include "controls/edits/KvEditRules.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/edits/UpDown.h"
#include "datastore/market/PriceRules.h"
#include "platform/Exception.h"

namespace {

Currency AsCurrency(const QVariant& v) {
  if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>();
  return Currency(v.toDouble());
}

Currency PriceOf(const TData& b, int AKind) {
  switch (AKind) {
    case 0:
      return b.St;
    case 1:
      return b.Hi;
    case 2:
      return b.Lo;
    default:
      return b.Ed;
  }
}

const char* const KindNames[] = {"始値", "高値", "安値", "終値"};

}  // namespace

bool TChartAWidget::BarEditVisible() { return FBarEditBase && !FBarEditBase->isHidden(); }

bool TChartAWidget::PriceEditVisible() { return FEditPrice && BarEditVisible() && !FEditPrice->isHidden(); }

void TChartAWidget::BtnFreePriceClick(QObject* Sender) {
  TChartA& c = ChartA();
  const bool show = Sender && !BarEditVisible();
  FBarEditBase->setVisible(show);
  FBtnAnime->setVisible(!show);
  if (show) {
    FBarEditBase->raise();
    FBarEditBase->update();
    FBtnFreePrice->setIcon(Pictures.BmpNewEd1);
    FEditDate->setEnabled(c.GetParam().PtCanO == 0);
    ShowEditPrice();
    ApplyEditPrice();
  } else {
    FBtnFreePrice->setIcon(Pictures.BmpNewEd0);
    // The reload drops the temporary prices.
    if (Sender) c.RefreshChart(true, false);
  }
}

void TChartAWidget::ShowEditPrice() {
  TChartA& c = ChartA();
  if (!PriceEditVisible() || !c.InDspRange(c.EditIdx) || !c.InDspRange(c.FCdsHigh)) return;
  FillEmptyEditBar(c.Datas, c.EditIdx);
  if (c.EditKind > 3) c.EditKind = 3;
  if (c.EditKind < 0) c.EditKind = 0;
  FEditKind->SetValue(QString::fromUtf8(KindNames[c.EditKind]));
  const Currency p = PriceOf(c.Datas[size_t(c.EditIdx)], c.EditKind);
  if (!(p > Currency())) return;
  if (TKvUpDown* ud = FEditPrice->UpDown()) {
    ud->Max_ = p * Currency(1.2);
    ud->Min_ = p * Currency(0.8);
    ud->Increment_ = PriceEntryStep(FEditPrice->DataType() == dtCurrency, p);
  }
  FEditPrice->SetValue(VarFromCurrency(p));
}

void TChartAWidget::ApplyEditPrice() {
  TChartA& c = ChartA();
  if (!PriceEditVisible() || !c.InDspRange(c.EditIdx)) return;
  try {
    const Currency v = AsCurrency(FEditPrice->Value());
    TData& bar = c.Datas[size_t(c.EditIdx)];
    ApplyEditValue(bar, c.EditKind, v);
    if (c.IsFunStyle()) {
      FEditDate->SetDataType(dtTime);
      FEditDate->SetDispMask(QStringLiteral("hh:nn"));
      FEditDate->SetEditMask_(QStringLiteral("00:00"));
      FEditDate->SetValue(bar.Dt - std::trunc(bar.Dt));
    } else {
      FEditDate->SetDataType(dtDate);
      FEditDate->SetValue(bar.Dt);
    }
    c.SetCursorIdx(c.EditIdx);
    c.RefreshChart(false, false);
    FEditPrice->setFocus(Qt::OtherFocusReason);
  } catch (...) {
    // A value that does not convert changes nothing.
  }
}

void TChartAWidget::EditPriceValidate(QObject* Sender, bool& CanNext, QString& ErrMsg) {
  if (FEditPrice->Modified()) ApplyEditPrice();
}

void TChartAWidget::EditPriceUpDownClick(QObject* Sender, int Button) { ApplyEditPrice(); }

void TChartAWidget::EditPriceKeyPress(QObject* Sender, QChar& Key) {
  if (Key == QChar(27)) BtnFreePriceClick(nullptr);
}

void TChartAWidget::EditKindUpDownClick(QObject* Sender, int Button) {
  if (!FEditKind->isVisible()) return;
  TChartA& c = ChartA();
  c.EditKind = StepEditKind(c.EditKind, Button == int(btNext));
  ShowEditPrice();
}

void TChartAWidget::EditDateUpDownClick(QObject* Sender, int Button) {
  if (!FEditDate->isVisible()) return;
  TChartA& c = ChartA();
  const bool forward = Button == int(btNext);
  const int b = c.EditIdx + (forward ? 1 : -1);
  if (b >= c.FCdsHigh && c.InDspRange(b)) {
    c.EditIdx = b;
    c.EditKind = forward ? 0 : 3;
    ShowEditPrice();
    ApplyEditPrice();
  } else {
    Beep();
  }
}

void TChartAWidget::SetPriceEditDecimals(bool decimals) {
  if (FEditPrice) FEditPrice->SetDataType(decimals ? dtCurrency : dtInteger);
}
