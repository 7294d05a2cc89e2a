/*
 * Lets the user enter a new quantity or unit price for one stock and rescales that stock's
 * recorded lines. The two new values are kept in step through SplitPriceOf and SplitQuantityOf as
 * each field is left. Run checks the input, then has AdjustSplit change the open record between
 * the two page callbacks. Nothing is written to a file here.
 */
#include "tradingui/ChangeSuTaF.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/input/DatTypes.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "trading/TradeSplit.h"
#include "widgetbase/FormColors.h"

namespace {

TKvMaskEdit* NumberEdit(QWidget* parent, const char* name, TDatType type) {
  auto* e = new TKvMaskEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->SetDataType(type);
  e->setFixedWidth(120);
  return e;
}

// An empty field comes back as 0, which NewSuLeft and Run take as "not entered"; MoneyOf does the
// same for prices.
int IntOf(const TKvMaskEdit* e) { return VarAsTypeDef(e->Value(), TVarType::Integer, QVariant(0)).toInt(); }

Currency MoneyOf(const TKvMaskEdit* e) {
  return VarAsTypeDef(e->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
}

QVariant MoneyValue(Currency c) { return VarFromCurrency(c); }

}  // namespace

TChangeSuTaF::TChangeSuTaF(TClientDataSet* trading, std::function<void()> beforeAdjust,
                           std::function<void()> afterAdjust, QWidget* parent)
    : QDialog(parent), Trading_(trading), BeforeAdjust_(std::move(beforeAdjust)), AfterAdjust_(std::move(afterAdjust)) {
  setObjectName(QStringLiteral("ChangeSuTaF"));
  setWindowTitle(QStringLiteral("　銘柄別　数量・単価変更"));
  auto* main = new QVBoxLayout(this);
  auto* code = new QHBoxLayout;
  code->addWidget(new QLabel(QStringLiteral("銘柄"), this));
  cmbSrcCd = new TKvComboBoxCd(this);
  cmbSrcCd->setObjectName(QStringLiteral("cmbSrcCd"));
  cmbSrcCd->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]...初期値：[    ]"));
  cmbSrcCd->setMinimumWidth(140);
  cmbSrcCd->DropSaveCount = 30;
  code->addWidget(cmbSrcCd);
  SrcCdL = new QLabel(this);
  SrcCdL->setObjectName(QStringLiteral("SrcCdL"));
  SrcCdL->setMinimumWidth(200);
  code->addWidget(SrcCdL, 1);
  main->addLayout(code);

  auto* grid = new QGridLayout;
  OldSuE = NumberEdit(this, "OldSuE", dtInteger);
  OldTaE = NumberEdit(this, "OldTaE", dtCurrency);
  NewSuE = NumberEdit(this, "NewSuE", dtInteger);
  NewTaE = NumberEdit(this, "NewTaE", dtCurrency);
  OldSuE->setReadOnly(true);
  OldTaE->setReadOnly(true);
  OldTaE->SetDispMask(QStringLiteral("0.00##"));
  NewTaE->SetDispMask(QStringLiteral("0.00##"));
  NewSuE->setToolTip(QStringLiteral("新しい数量"));
  NewTaE->setToolTip(QStringLiteral("新しい単価"));
  OldTkL = new QLabel(QStringLiteral("単価"), this);
  NewTkL = new QLabel(QStringLiteral("単価"), this);
  grid->addWidget(new QLabel(QStringLiteral("変更前　数量"), this), 0, 0);
  grid->addWidget(OldSuE, 0, 1);
  grid->addWidget(OldTkL, 0, 2);
  grid->addWidget(OldTaE, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("変更後　数量"), this), 1, 0);
  grid->addWidget(NewSuE, 1, 1);
  grid->addWidget(NewTkL, 1, 2);
  grid->addWidget(NewTaE, 1, 3);
  main->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnDo = new QPushButton(QStringLiteral("設　定"), this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnDo->setAutoDefault(false);
  btnClose->setAutoDefault(false);
  buttons->addWidget(btnDo);
  buttons->addWidget(btnClose);
  main->addLayout(buttons);

  cmbSrcCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
  cmbSrcCd->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 0, true); };
  // The drop-down history is the shared CdList text, so codes chosen here turn up wherever else
  // that list is used.
  cmbSrcCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  cmbSrcCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  cmbSrcCd->OnFind = [this](QObject*, const QString& cd, const QString&) { CodeFound(cd); };
  NewSuE->OnExit = [this](TKvMaskEdit&) { NewSuLeft(); };
  NewTaE->OnExit = [this](TKvMaskEdit&) { NewTaLeft(); };
  connect(btnDo, &QPushButton::clicked, this, [this] { Run(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  ApplyFormColors(this, 0);
  OldSuE->SetValue(SplitOldSu);
  OldTaE->SetValue(MoneyValue(SplitOldTa));
  cmbSrcCd->setCurrentText(QString());
  CodeFound(QString());
}

// An empty code skips the lookups and counts as kind 0, so the name is cleared and the plain
// labels return. Kinds 8 and 13 get blue labels that ask for the price in local currency. The
// constructor calls this with an empty code to set the first state.
void TChangeSuTaF::CodeFound(const QString& code) {
  SrcCdL->setText(code.isEmpty() ? QString() : GetCdNam(code, 0, true));
  const uint8_t kbn = code.isEmpty() ? 0 : GetSijoKbn(code);
  const bool local = kbn == 8 || kbn == 13;
  for (QLabel* l : {OldTkL, NewTkL}) {
    l->setText(local ? QStringLiteral("単価(現地通貨)") : QStringLiteral("単価"));
    l->setStyleSheet(local ? QStringLiteral("color: blue;") : QString());
  }
  NewSuE->setFocus();
}

void TChangeSuTaF::NewSuLeft() {
  const int su = IntOf(NewSuE);
  // Zero leaves the price alone, so passing through an empty field does not wipe what was typed in
  // the other one.
  if (su != 0) NewTaE->SetValue(MoneyValue(SplitPriceOf(su)));
}

void TChangeSuTaF::NewTaLeft() {
  const Currency ta = MoneyOf(NewTaE);
  if (ta != Currency(0)) NewSuE->SetValue(SplitQuantityOf(ta));
}

// Each refusal returns 0 before the record is touched; the beep, and the focus where one field is
// to blame, show the reason. The code is compared in upper case without blanks.
int TChangeSuTaF::Run() {
  const QString code = cmbSrcCd->currentText().trimmed().toUpper();
  if (code.isEmpty()) {
    cmbSrcCd->setFocus();
    WuviWav(0);
    return 0;
  }
  const int newSu = IntOf(NewSuE);
  const Currency newTa = MoneyOf(NewTaE);
  if (newSu <= 0) {
    NewSuE->setFocus();
    WuviWav(0);
    return 0;
  }
  if (newTa <= Currency(0)) {
    NewTaE->setFocus();
    WuviWav(0);
    return 0;
  }
  // The price is used just for this check. AdjustSplit receives the new quantity alone, so the two
  // fields have to describe the same ratio.
  if (!SplitRatioAccepted(newSu, newTa)) {
    WuviWav(0);
    return 0;
  }
  if (!Trading_ || !Trading_->Active()) return 0;
  // Keeps the window from taking another click while the lines are being changed.
  setEnabled(false);
  if (BeforeAdjust_) BeforeAdjust_();
  int count = 0;
  try {
    count = AdjustSplit(*Trading_, code, newSu);
  } catch (const std::exception& e) {
    // Every line was put back: the record is as it was.
    ReportError(this, ExceptionMessage(e), QStringLiteral("TChangeSuTaF.btnDoClick"), code);
    count = 0;
  }
  // A count of 0 covers both an exception and a stock for which no line was changed.
  if (count == 0)
    ErrorMsg(QStringLiteral("数量・単価の変更に「失敗」しました"), this);
  else
    ShowMsg(QStringLiteral("%1 件の変更に「成功」しました").arg(count), mtInformation, TMsgDlgButtons{mbOK});
  // Runs after a failure too, because BeforeAdjust_ has already altered the page.
  if (AfterAdjust_) AfterAdjust_();
  setEnabled(true);
  // After a failure the window stays open with the input still in place.
  if (count > 0) accept();
  return count;
}
