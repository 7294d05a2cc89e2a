/*
 * Lets the user correct one stock's stored prices by giving an old and a new pair of quantity and
 * unit price. The old pair is fixed; leaving one new field recalculates the other, so the two are
 * normally entered as one. btnDoClick checks the pair, asks the job gate, turns both pairs into
 * factors and hands them with the end day and the ticked file kinds to RunKBConv. A success
 * refreshes the thumbnails and the chart and closes the window, while a refusal or failure leaves
 * it open with its input.
 */
#include "maintenanceui/KBConvF.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/input/DatTypes.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "download/WebDm.h"
#include "maintenance/KBConv.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

// Builds one of the four number fields, owned by the parent; read-only state and display mask are
// added by the constructor afterwards.
TKvMaskEdit* KBConvEdit(QWidget* parent, const char* name, TDatType type) {
  auto* e = new TKvMaskEdit(parent);
  e->setObjectName(QLatin1String(name));
  e->SetDataType(type);
  e->setFixedWidth(120);
  return e;
}

// The last argument is the fallback, 0, and both NewSuLeft and btnDoClick treat 0 as no quantity
// entered.
int KBConvInt(const TKvMaskEdit* e) { return VarAsTypeDef(e->Value(), TVarType::Integer, QVariant(0)).toInt(); }

// Reads a price as Currency, with zero as the fallback, so it can be compared exactly with
// Currency(0) by the callers.
Currency KBConvMoney(const TKvMaskEdit* e) {
  return VarAsTypeDef(e->Value(), TVarType::Currency, VarFromCurrency(Currency())).value<Currency>();
}

}  // namespace

// The order is widgets, callbacks, starting values: CodeFound runs at the end and writes to the
// name label, both price labels and the date field, so these must exist by then.
TKBConvF::TKBConvF(const QString& code, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("KBConvF"));
  setWindowTitle(QStringLiteral("　株価データの一括修正"));
  auto* main = new QVBoxLayout(this);
  auto* codeRow = new QHBoxLayout;
  codeRow->addWidget(new QLabel(QStringLiteral("銘柄"), this));
  cmbSrcCd = new TKvComboBoxCd(this);
  cmbSrcCd->setObjectName(QStringLiteral("cmbSrcCd"));
  cmbSrcCd->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]...初期値：[    ]"));
  cmbSrcCd->setMinimumWidth(140);
  cmbSrcCd->DropSaveCount = 30;
  codeRow->addWidget(cmbSrcCd);
  SrcCdL = new QLabel(this);
  SrcCdL->setObjectName(QStringLiteral("SrcCdL"));
  SrcCdL->setMinimumWidth(220);
  codeRow->addWidget(SrcCdL, 1);
  main->addLayout(codeRow);

  auto* grid = new QGridLayout;
  OldSuE = KBConvEdit(this, "OldSuE", dtInteger);
  OldTaE = KBConvEdit(this, "OldTaE", dtCurrency);
  NewSuE = KBConvEdit(this, "NewSuE", dtInteger);
  NewTaE = KBConvEdit(this, "NewTaE", dtCurrency);
  // The old pair is the fixed reference for the new one; it is filled below from KBConvOldSu and
  // KBConvOldTa.
  OldSuE->setReadOnly(true);
  OldTaE->setReadOnly(true);
  OldTaE->SetDispMask(QStringLiteral("0.00##"));
  NewTaE->SetDispMask(QStringLiteral("0.00##"));
  NewSuE->setToolTip(QStringLiteral("新しい数量"));
  NewTaE->setToolTip(QStringLiteral("新しい単価"));
  OldTkL = new QLabel(QStringLiteral("単価"), this);
  OldTkL->setObjectName(QStringLiteral("OldTkL"));
  NewTkL = new QLabel(QStringLiteral("単価"), this);
  NewTkL->setObjectName(QStringLiteral("NewTkL"));
  grid->addWidget(new QLabel(QStringLiteral("変更前　数量"), this), 0, 0);
  grid->addWidget(OldSuE, 0, 1);
  grid->addWidget(OldTkL, 0, 2);
  grid->addWidget(OldTaE, 0, 3);
  grid->addWidget(new QLabel(QStringLiteral("変更後　数量"), this), 1, 0);
  grid->addWidget(NewSuE, 1, 1);
  grid->addWidget(NewTkL, 1, 2);
  grid->addWidget(NewTaE, 1, 3);
  main->addLayout(grid);

  auto* period = new QGroupBox(QStringLiteral("変更する期間"), this);
  auto* periodRow = new QHBoxLayout(period);
  periodRow->addWidget(new QLabel(QStringLiteral("データの始め　～"), period));
  dtpEnd = new QDateEdit(period);
  dtpEnd->setObjectName(QStringLiteral("dtpEnd"));
  dtpEnd->setCalendarPopup(true);
  dtpEnd->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  periodRow->addWidget(dtpEnd);
  periodRow->addStretch(1);
  main->addWidget(period);

  auto* kinds = new QHBoxLayout;
  chkFun = new QCheckBox(QStringLiteral("分足"), this);
  chkFun->setObjectName(QStringLiteral("chkFun"));
  chkDay = new QCheckBox(QStringLiteral("日足・週足・月足"), this);
  chkDay->setObjectName(QStringLiteral("chkDay"));
  chkFun->setChecked(true);
  chkDay->setChecked(true);
  kinds->addWidget(chkFun);
  kinds->addWidget(chkDay);
  kinds->addStretch(1);
  main->addLayout(kinds);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  btnDo = new QPushButton(QStringLiteral("実　行"), this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  btnDo->setToolTip(QStringLiteral("数量・単価を変更"));
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  // A push button in a QDialog is an auto-default button, and Enter could press it. Enter is the
  // search key of the code box, so without this it could start the correction.
  btnDo->setAutoDefault(false);
  btnClose->setAutoDefault(false);
  buttons->addWidget(btnDo);
  buttons->addWidget(btnClose);
  main->addLayout(buttons);

  // The history of entered codes lives in the shared CdList, so a code used here is also offered
  // by the other windows reading that list.
  cmbSrcCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
  cmbSrcCd->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 0, true); };
  cmbSrcCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  cmbSrcCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  cmbSrcCd->OnFind = [this](QObject*, const QString& cd, const QString&) { CodeFound(cd); };
  // An empty number field shows "0" once entered; a click leaves the caret
  // before it, so a typed 2000 read 20000. Entered by the mouse as by Tab,
  // the field's whole text is selected and what is typed replaces it.
  for (TKvMaskEdit* e : {NewSuE, NewTaE})
    e->OnEnter = [](TKvMaskEdit& sender) {
      // The zero timer lets the current mouse or focus event finish first, as the click would
      // otherwise undo the selection. The field is the timer's context object, so nothing runs
      // once it is destroyed, and the focus test covers a focus that has already moved on.
      QTimer::singleShot(0, &sender, [&sender] {
        if (sender.hasFocus()) sender.selectAll();
      });
    };
  NewSuE->OnExit = [this](TKvMaskEdit&) { NewSuLeft(); };
  NewTaE->OnExit = [this](TKvMaskEdit&) { NewTaLeft(); };
  connect(btnDo, &QPushButton::clicked, this, [this] { btnDoClick(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  ApplyFormColors(this, 0);
  OldSuE->SetValue(KBConvOldSu);
  OldTaE->SetValue(VarFromCurrency(KBConvOldTa));
  // Starting at today takes in the stored data up to now until the user picks an earlier end day.
  dtpEnd->setDate(DateToQDate(Today()));
  cmbSrcCd->setCurrentText(code.toUpper());
  CodeFound(code.toUpper());
}

// An empty code clears the name and takes market kind 0, which gives the plain price label. Kinds
// 8 and 13 mark both prices as local currency in blue.
void TKBConvF::CodeFound(const QString& code) {
  SrcCdL->setText(code.isEmpty() ? QString() : GetCdNam(code, 0, true));
  const uint8_t kbn = code.isEmpty() ? 0 : GetSijoKbn(code);
  const bool local = kbn == 8 || kbn == 13;
  for (QLabel* l : {OldTkL, NewTkL}) {
    l->setText(local ? QStringLiteral("単価(現地通貨)") : QStringLiteral("単価"));
    // The empty style sheet takes the blue away again when a local-currency stock is followed by
    // another one.
    l->setStyleSheet(local ? QStringLiteral("color: blue;") : QString());
  }
  dtpEnd->setFocus();
}

// A quantity of 0 leaves the price as it is, so passing through an empty field does not wipe a
// price already typed.
void TKBConvF::NewSuLeft() {
  const int su = KBConvInt(NewSuE);
  if (su != 0) NewTaE->SetValue(VarFromCurrency(KBConvPriceOf(su)));
}

// The mirror of NewSuLeft: the price decides the quantity, and a zero price changes nothing.
void TKBConvF::NewTaLeft() {
  const Currency ta = KBConvMoney(NewTaE);
  if (ta != Currency(0)) NewSuE->SetValue(KBConvQuantityOf(ta));
}

// The checks run from cheap to costly, and nothing is written before all have passed. Each refusal
// returns false with the window still usable.
bool TKBConvF::btnDoClick() {
  const QString code = cmbSrcCd->currentText().trimmed().toUpper();
  if (code.isEmpty()) {
    cmbSrcCd->setFocus();
    WuviWav(1);
    return false;
  }
  const int newSu = KBConvInt(NewSuE);
  const Currency newTa = KBConvMoney(NewTaE);
  // The focus goes to the first value that is not positive: quantity 200 with price 0 leads to the
  // price field. A pair refused with both values positive gives the sound alone.
  if (!KBConvPairAccepted(newSu, newTa)) {
    if (newSu <= 0)
      NewSuE->setFocus();
    else if (newTa <= Currency(0))
      NewTaE->setFocus();
    WuviWav(1);
    return false;
  }
  // The correction rewrites price files: never beside a running read.
  if (JobGateBusy(QStringLiteral("株価データの一括修正"), true)) return false;
  // The end day is passed as a whole day number, without a time part.
  const int endDay = static_cast<int>(QDateToDate(dtpEnd->date()));
  const TKBConvFactors factors = KBConvFactors(KBConvInt(OldSuE), KBConvMoney(OldTaE), newSu, newTa);
  // Blocks input to the window during the run; both ways out below enable it again.
  setEnabled(false);
  TKBConvResult r;
  {
    // The wait cursor and the gate end with this block, so neither is still held while a message
    // box waits for the user. Without WebDmF nothing is run and r keeps its initial state.
    TWaitCursor wait;
    const TJobGate gate;
    if (WebDmF) r = RunKBConv(*WebDmF, code, endDay, factors, chkFun->isChecked(), chkDay->isChecked(), DekiSuitei);
  }
  // An error is reported but does not end the method: Ok() still decides, since one kind of file
  // may have succeeded while the other failed.
  if (!r.Error.isEmpty()) ReportError(this, r.Error, QStringLiteral("TKBConvF.btnDoClick"), code);
  if (r.NoDayFile) {
    cmbSrcCd->setFocus();
    WuviWav(1);
  }
  if (r.Ok()) {
    // The thumbnails and the chart are redrawn before the message, so the corrected prices already
    // stand behind it.
    ThumbnailLink().Refresh();
    ChartPageLink().ReDsp(true);
    QStringList lines;
    // Minute and daily results are counted apart, so the message has one line for each part that
    // succeeded.
    if (r.MinuteOk)
      lines
          << QStringLiteral("分足 %1 件の修正に「成功」しました").arg(FormatFloat(QStringLiteral(",0"), r.MinuteCount));
    if (r.DayOk)
      lines << QStringLiteral("日足 %1 件の修正に「成功」しました").arg(FormatFloat(QStringLiteral(",0"), r.DayCount));
    ShowMsg(lines.join(QStringLiteral("\n")), mtInformation, {mbOK});
    setEnabled(true);
    accept();
    return true;
  }
  ErrorMsg(QStringLiteral(
               "***** 株価データの変更に「失敗」しました *****\n\n[日足はチャートの全期間株価読込]で復元できます"),
           this);
  setEnabled(true);
  return false;
}

// The null pointer gives ShowModalNoCS the form type; the code is passed on for the constructor,
// and the modal result is returned.
int ShowKBConv(const QString& code) {
  TKBConvF* form = nullptr;
  return ShowModalNoCS(form, code);
}
