/*
 * Lets the user choose a chart's first comparison code, either from the index list or by typing
 * into the code combo. Both ways end in CdFind, which compares the code with the chart's, stores
 * it through SetExCd, and then has the chart refresh and save. The chart holds the code; the combo
 * and the label only mirror it, and FitToChart brings them in line again whenever the strip is
 * placed.
 */
#include "chartwindow/ExCdPickerF.h"

#include <QHBoxLayout>
#include <QLabel>

#include "chart/ChartA.h"
#include "chartpaint/ChartPainting.h"
#include "chartview/ChartAWidget.h"
#include "chartwindow/ExCdPicker.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/combos/KvComboBoxEx.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "widgetbase/FormColors.h"

void TCdExListCombo::DropDown() {
  // The list has to be filled before the base class opens it, or the popup would show the rows of
  // the previous time.
  CdExListLink().CdExDropDown(*this);
  TKvComboBoxEx::DropDown();
}

TChartExCdF::TChartExCdF(TChartA& AChart, QWidget* AParent)
    : QWidget(AParent, AParent ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      Chart_(AChart) {
  setObjectName(QStringLiteral("ChartExCdF"));
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, ColorToQColor(0x00EEEEEE));
  setPalette(pal);
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(1);
  cmbCdEx = new TCdExListCombo(this);
  cmbCdEx->SetDropDownWidth(300);
  cmbCdEx->setObjectName(QStringLiteral("cmbCdEx"));
  cmbCdEx->setFixedWidth(17);
  cmbCdEx->setMaxVisibleItems(100);
  cmbCdEx->setToolTip(QStringLiteral("指標／グループ指数／為替の一覧"));
  cmbCd = new TKvComboBoxCd(this);
  cmbCd->setObjectName(QStringLiteral("cmbCd"));
  cmbCd->setFixedWidth(90);
  cmbCd->setMaxVisibleItems(30);
  cmbCd->DropSaveCount = 30;
  cmbCd->setToolTip(QStringLiteral("銘柄ツリーの検索：銘柄コード、銘柄名の一部を入力して[Enter]"));
  QPalette navy = cmbCd->palette();
  navy.setColor(QPalette::Text, ColorToQColor(clNavy));
  cmbCd->setPalette(navy);
  NamL = new QLabel(this);
  NamL->setObjectName(QStringLiteral("NamL"));
  QFont bold = NamL->font();
  bold.setBold(true);
  NamL->setFont(bold);
  QPalette namPal = NamL->palette();
  namPal.setColor(QPalette::WindowText, ColorToQColor(clNavy));
  NamL->setPalette(namPal);
  h->addWidget(cmbCdEx);
  h->addWidget(cmbCd);
  h->addWidget(NamL, 1);
  resize(230, 19);

  cmbCd->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 10); };
  cmbCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  cmbCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  cmbCd->OnAddDropList = [](QObject*, const QString& search, QStringList& items) {
    // With no stock master open, items stays as the combo passed it.
    if (LibDmF && LibDmF->cdsCd_->Active()) items = ExCdNameSearch(*LibDmF->cdsCd_, search);
  };
  cmbCd->OnFind = [this](QObject*, const QString& code, const QString&) { CdFind(code); };
  cmbCdEx->OnSelect_ = [this](QObject*) { CdExSelect(cmbCdEx->currentText()); };
  cmbCd->setEditText(QString());
  NamL->clear();
}

void TChartExCdF::FitToChart() {
  auto* w = dynamic_cast<TChartAWidget*>(Chart_.View());
  if (w) {
    const QRect title = w->Painting().TitleRect;
    QRect r;
    w->GetExCdRect(title.isValid() ? title.left() : w->width() / 2, r);
    if (r.width() > 0) {
      // As a child of the chart's widget the strip takes the rectangle unchanged; as a window of
      // its own it needs screen coordinates.
      setGeometry(parentWidget() == w ? r : QRect(w->mapToGlobal(r.topLeft()), r.size()));
      show();
      raise();
    } else {
      setGeometry(QRect(r.topLeft(), QSize(0, r.height())));
      hide();
    }
  }
  QPalette pal = palette();
  // Done even without a chart widget, so colour and code follow the chart although no place can be
  // worked out.
  pal.setColor(QPalette::Window, ColorToQColor(Chart_.Color));
  setPalette(pal);
  SetExCd(GetExCd());
}

QString TChartExCdF::GetExCd() const {
  QString code;
  Chart_.GetExCd(1, code);
  return code;
}

void TChartExCdF::SetExCd(const QString& ACode) {
  // Both sides are compared because either can change alone: when the chart switches to another
  // set, its code differs from the combo's. The combo's code is compared with the upper-case form
  // of ACode.
  if (GetExCd() == ACode && cmbCd->GetCd() == ACode.toUpper()) return;
  cmbCd->SetCd(ACode);
  Chart_.SetExCd(1, ACode);
  // Read after SetCd, since the combo supplies the name that belongs to its new code.
  NamL->setText(cmbCd->GetNam());
}

bool TChartExCdF::CdFind(const QString& ACode) {
  // Must be tested before SetExCd, after which the two codes would agree and no change could be
  // seen.
  if (ACode == GetExCd()) return false;
  SetExCd(ACode);
  Chart_.RefreshChart(false, false);
  Chart_.SaveChanges(false);
  return true;
}

void TChartExCdF::CdExSelect(const QString& ACaption) {
  const QString code = CdExListLink().CdExGetCd(ACaption);
  // An empty answer means a section header was opened or closed, so the chart keeps its code.
  if (code.isEmpty()) return;
  CdFind(code);
}
