/*
 * Builds the screening dialog, keeps its controls and the program-wide settings in step, and
 * carries out one run. Most controls write their setting as soon as the user changes them, and
 * ShowSettings goes the other way under the Filling_ flag; the period is read when a run starts.
 * Screening checks the input, copies the choices into a plan and holds the run object in Run_,
 * which also blocks closing and a second start until it is reset. The link at the end creates the
 * form on demand and remembers whether the last run completed.
 */
#include "screeningui/ScrF.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "controls/bars/ProgressBarA.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/files/DataFolders.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/settings/Settings.h"
#include "platform/DateTime.h"
#include "screening/ScreeningHost.h"
#include "screeningui/ScreeningSettings.h"
#include "widgetbase/FormColors.h"

namespace {

// Hands back the pointer with its own type, so one expression can create a widget, name it and
// assign it to its member.
template <class T>
T* Named(T* w, const char* name) {
  w->setObjectName(QLatin1String(name));
  return w;
}

// The two date types count days from different origins, so both conversions go through year, month
// and day.
QDate ToQDate(int serial) {
  int y = 0, m = 0, d = 0;
  DecodeDate(serial, y, m, d);
  return QDate(y, m, d);
}

int FromQDate(const QDate& date) { return static_cast<int>(EncodeDate(date.year(), date.month(), date.day())); }

// The order must match the header labels in FormCreate and the texts array in ShowGrid; colCount
// stays last because it serves as the number of columns.
enum TGridCol { colFitKey, colName, colFitKeyHlp, colMyFit, colMyFitHlp, colCount };

}  // namespace

TDateTime ScrOldDayDefaultStart(TDateTime today) { return IncMonth(today, -12); }

TScrF::TScrF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ScrF"));
  setWindowTitle(QStringLiteral("スクリーニング(指標最適化)"));
  // The form frees itself once a close is accepted, so it must be created with new, and holders
  // need a pointer that notices its end, as Form_ in TScrFormLink does.
  setAttribute(Qt::WA_DeleteOnClose);
  FormCreate();
}

TScrF::~TScrF() = default;

void TScrF::FormCreate() {
  auto* main = new QVBoxLayout(this);

  auto* styles = Named(new QGroupBox(QStringLiteral("足種"), this), "grpStyle");
  auto* styleRow = new QHBoxLayout(styles);
  chkDay = Named(new QCheckBox(QStringLiteral("日足"), styles), "chkDay");
  chkWeek = Named(new QCheckBox(QStringLiteral("週足"), styles), "chkWeek");
  chkMon = Named(new QCheckBox(QStringLiteral("月足"), styles), "chkMon");
  for (QCheckBox* c : {chkDay, chkWeek, chkMon}) {
    styleRow->addWidget(c);
    // One handler serves all three boxes and stores all three states. The toggled signal also
    // fires on setChecked, so without the Filling_ test a half-filled form would write back: with
    // ScrDay and ScrWeek both true and both boxes still clear, checking chkDay would set ScrWeek
    // to false.
    connect(c, &QCheckBox::toggled, this, [this] {
      if (Filling_) return;
      ScrDay = chkDay->isChecked();
      ScrWeek = chkWeek->isChecked();
      ScrMon = chkMon->isChecked();
      ShowStyleChecks();
    });
  }
  main->addWidget(styles);

  auto* search = Named(new QGroupBox(QStringLiteral("指標最適化"), this), "grpSearch");
  auto* grid = new QGridLayout(search);
  cmbScrAutoMode = Named(new QComboBox(search), "cmbScrAutoMode");
  cmbScrAutoMode->addItems(ScrAutoModeItems());
  lblScrAutoCnt = new QLabel(QStringLiteral("選択数"), search);
  ScrAutoCntE = Named(new QSpinBox(search), "ScrAutoCntE");
  ScrTasuCntE = Named(new QSpinBox(search), "ScrTasuCntE");
  ScrTasuAndE = Named(new QSpinBox(search), "ScrTasuAndE");
  // The edits take any number; the range check refuses what lies outside.
  for (QSpinBox* e : {ScrAutoCntE, ScrTasuCntE, ScrTasuAndE}) e->setRange(-9999, 9999);
  grid->addWidget(cmbScrAutoMode, 0, 0, 1, 2);
  grid->addWidget(lblScrAutoCnt, 1, 0);
  grid->addWidget(ScrAutoCntE, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("多数決の指標数"), search), 2, 0);
  grid->addWidget(ScrTasuCntE, 2, 1);
  grid->addWidget(new QLabel(QStringLiteral("多数決の一致数"), search), 3, 0);
  grid->addWidget(ScrTasuAndE, 3, 1);
  // The activated signal comes from the user's choice alone, not from setCurrentIndex, so this
  // handler needs no Filling_ test. The settings are shown again because the mode decides whether
  // the count can be edited.
  connect(cmbScrAutoMode, &QComboBox::activated, this, [this](int index) {
    ScrAutoMode = index;
    ShowSettings();
  });
  // Checked when editing ends, not at each keystroke, so a half-typed number is not refused.
  connect(ScrAutoCntE, &QSpinBox::editingFinished, this, [this] { ScrAutoCntEValidate(ScrAutoCntE->value()); });
  connect(ScrTasuCntE, &QSpinBox::editingFinished, this, [this] { ScrTasuCntEValidate(ScrTasuCntE->value()); });
  connect(ScrTasuAndE, &QSpinBox::editingFinished, this, [this] { ScrTasuAndEValidate(ScrTasuAndE->value()); });
  main->addWidget(search);

  auto* period = Named(new QGroupBox(QStringLiteral("期間"), this), "grpPeriod");
  auto* periodRow = new QHBoxLayout(period);
  // The two radio buttons share a parent, which makes them exclusive. Neither they nor the date
  // edits have a handler here: Screening reads them when a run starts.
  rdoScrOldLimF = Named(new QRadioButton(QStringLiteral("全期間"), period), "rdoScrOldLimF");
  rdoScrOldLimT = Named(new QRadioButton(QStringLiteral("期間指定"), period), "rdoScrOldLimT");
  dtpScrOldDayS = Named(new QDateEdit(period), "dtpScrOldDayS");
  dtpScrOldDayE = Named(new QDateEdit(period), "dtpScrOldDayE");
  for (QDateEdit* d : {dtpScrOldDayS, dtpScrOldDayE}) {
    d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    d->setCalendarPopup(true);
  }
  periodRow->addWidget(rdoScrOldLimF);
  periodRow->addWidget(rdoScrOldLimT);
  periodRow->addWidget(dtpScrOldDayS);
  periodRow->addWidget(new QLabel(QStringLiteral("～"), period));
  periodRow->addWidget(dtpScrOldDayE);
  main->addWidget(period);

  auto* options = Named(new QGroupBox(QStringLiteral("実行方法"), this), "grpOptions");
  auto* optRow = new QGridLayout(options);
  cmbCPUkubun = Named(new QComboBox(options), "cmbCPUkubun");
  cmbCPUkubun->addItems(CpuKindItems());
  chkScrExe = Named(new QCheckBox(QStringLiteral("スクリーニング高速化"), options), "chkScrExe");
  chkShowForm = Named(new QCheckBox(QStringLiteral("画面表示"), options), "chkShowForm");
  chkScrBeforeCls = Named(new QCheckBox(QStringLiteral("旧結果クリア"), options), "chkScrBeforeCls");
  optRow->addWidget(cmbCPUkubun, 0, 0, 1, 3);
  optRow->addWidget(chkScrExe, 1, 0);
  optRow->addWidget(chkShowForm, 1, 1);
  optRow->addWidget(chkScrBeforeCls, 1, 2);
  connect(cmbCPUkubun, &QComboBox::activated, this, [](int index) { CPUkubun = index; });
  connect(chkScrExe, &QCheckBox::toggled, this, [this](bool on) {
    if (!Filling_) ScrExe = on;
  });
  connect(chkShowForm, &QCheckBox::toggled, this, [this](bool on) {
    if (Filling_) return;
    ScrShowForm = on;
    // The host is told only of a change by the user; filling the box from the setting returns
    // above.
    ScreeningHost().CheckScrShowForm(on);
  });
  connect(chkScrBeforeCls, &QCheckBox::toggled, this, [this](bool on) {
    if (!Filling_) ScrBeforeCls = on;
  });
  main->addWidget(options);

  ScrGrid = Named(new QTableWidget(ChtSetCount, colCount, this), "ScrGrid");
  ScrGrid->setHorizontalHeaderLabels(
      {QStringLiteral("基準"), QStringLiteral("指標セット"), QString(), QStringLiteral("計算方法"), QString()});
  ScrGrid->verticalHeader()->hide();
  ScrGrid->horizontalHeader()->setStretchLastSection(true);
  ScrGrid->setColumnWidth(colFitKey, 40);
  ScrGrid->setColumnWidth(colName, 140);
  ScrGrid->setColumnWidth(colFitKeyHlp, 120);
  ScrGrid->setColumnWidth(colMyFit, 130);
  ScrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ScrGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int r = 0; r < ChtSetCount; ++r) {
    auto* pick = new QComboBox(ScrGrid);
    // The combo boxes are created once and stay in their cells; ShowGrid only refills them. That
    // matters because a choice in one of them leads to ShowGrid while its own signal is still
    // being handled.
    ScrGrid->setCellWidget(r, colMyFit, pick);
    connect(pick, &QComboBox::activated, this, [this, r](int index) { ScrGridListCloseUp(r, index); });
  }
  connect(ScrGrid, &QTableWidget::cellClicked, this, [this](int row, int col) {
    if (col == colFitKey) ScrGridButtonClick(row);
  });
  main->addWidget(ScrGrid, 1);

  auto* samples = new QHBoxLayout();
  const char* sampleCaptions[] = {"設定例：[最適指標]基準値",
                                  "設定例：[ユーザ設定１]基準値、[ユーザ設定２]売買マーク有効",
                                  "初期値：[ユーザ設定１]を基準値にし、最速計算する"};
  for (int i = 0; i < 3; ++i) {
    btnSample[i] = new QPushButton(QString::fromUtf8(sampleCaptions[i]), this);
    btnSample[i]->setObjectName(QStringLiteral("btnSample%1").arg(i + 1));
    // The buttons count from 0 here but the presets from 1, so btnSample[0] asks for preset 1.
    connect(btnSample[i], &QPushButton::clicked, this, [this, i] { SampleClick(i + 1); });
    samples->addWidget(btnSample[i]);
  }
  main->addLayout(samples);

  pnlBottom = Named(new QLabel(this), "pnlBottom");
  Progress = Named(new TProgressBarA(this), "Progress");
  main->addWidget(pnlBottom);
  main->addWidget(Progress);

  auto* buttons = new QHBoxLayout();
  btnSc = Named(new QPushButton(QStringLiteral("指標設定"), this), "btnSc");
  btnScr = Named(new QPushButton(QStringLiteral("実 行"), this), "btnScr");
  btnClose = Named(new QPushButton(QStringLiteral("閉じる"), this), "btnClose");
  btnScrCancel = Named(new QPushButton(QStringLiteral("キャンセル"), this), "btnScrCancel");
  btnScrCancel->hide();  // takes the close button's place during a run
  buttons->addWidget(btnSc);
  buttons->addStretch();
  buttons->addWidget(btnScr);
  buttons->addWidget(btnClose);
  buttons->addWidget(btnScrCancel);
  main->addLayout(buttons);
  connect(btnScr, &QPushButton::clicked, this, &TScrF::btnScrClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
  connect(btnScrCancel, &QPushButton::clicked, this, &TScrF::CancelScr);
  connect(btnSc, &QPushButton::clicked, this, &TScrF::btnScClick);

  Filling_ = true;
  const TDateTime today = std::floor(Now());
  // A stored day below 1 counts as not set: the start then falls back to one year before today and
  // the end to today. The dates are filled only here, so a later ShowSettings leaves them as the
  // user set them.
  dtpScrOldDayS->setDate(ToQDate(ScrOldDayS >= 1 ? ScrOldDayS : static_cast<int>(ScrOldDayDefaultStart(today))));
  dtpScrOldDayE->setDate(ToQDate(ScrOldDayE >= 1 ? ScrOldDayE : static_cast<int>(today)));
  Filling_ = false;
  // Comes after all controls exist, since it reaches into the grid and its combo boxes as well.
  ShowSettings();
  ApplyFormColors(this, 0);
}

void TScrF::ShowSettings() {
  Filling_ = true;
  chkDay->setChecked(ScrDay);
  chkWeek->setChecked(ScrWeek);
  chkMon->setChecked(ScrMon);
  rdoScrOldLimT->setChecked(ScrOldLim);
  rdoScrOldLimF->setChecked(!ScrOldLim);
  // A value outside 0 to 8 is shown as entry 2, but the setting itself is left alone: with
  // CPUkubun 9 the box shows entry 2 and the plan still gets 9 until the user picks an entry.
  cmbCPUkubun->setCurrentIndex(CPUkubun >= 0 && CPUkubun <= 8 ? CPUkubun : 2);
  chkScrExe->setChecked(ScrExe);
  chkShowForm->setChecked(ScrShowForm);
  chkScrBeforeCls->setChecked(ScrBeforeCls);
  // Index -1 leaves the box blank for an unknown mode.
  cmbScrAutoMode->setCurrentIndex(ScrAutoMode >= 0 && ScrAutoMode <= 4 ? ScrAutoMode : -1);
  ScrAutoCntE->setValue(ScrAutoCnt);
  ScrTasuCntE->setValue(ScrTasuCnt);
  ScrTasuAndE->setValue(ScrTasuAnd);
  // Only mode 0 disables the count and its label.
  lblScrAutoCnt->setEnabled(ScrAutoMode != 0);
  ScrAutoCntE->setEnabled(ScrAutoMode != 0);
  // Cleared before the two calls below, which change no check box and so need no guard.
  Filling_ = false;
  ShowStyleChecks();
  ShowGrid();
}

void TScrF::ShowStyleChecks() {
  for (QCheckBox* c : {chkDay, chkWeek, chkMon}) {
    QFont f = c->font();
    f.setBold(c->isChecked());
    f.setUnderline(c->isChecked());
    c->setFont(f);
    QPalette p = c->palette();
    // The plain colour is taken from the form's palette, because the box's own palette may still
    // hold the blue from when it was checked.
    p.setColor(QPalette::WindowText, c->isChecked() ? QColor(Qt::blue) : palette().color(QPalette::WindowText));
    c->setPalette(p);
  }
}

// Rebuilds every row, not just the changed one, because a new base set also changes the mark and
// colour of the row that was the base before.
void TScrF::ShowGrid() {
  for (int r = 0; r < ChtSetCount; ++r) {
    const TScrGridRow row = ScrGridRow(r);
    const QColor back = row.Base ? QColor(0xff, 0xff, 0xe1) : QColor(Qt::white);  // clInfoBk / clWindow
    const QString texts[] = {row.Base ? QStringLiteral("◉") : QStringLiteral("○"), row.Name, row.BaseHelp, QString(),
                             row.MyFitHelp};
    for (int c = 0; c < colCount; ++c) {
      // This cell holds the combo box; its empty entry in texts only keeps the column numbers
      // aligned.
      if (c == colMyFit) continue;
      auto* item = new QTableWidgetItem(texts[c]);
      item->setBackground(back);
      // The table owns its items and deletes the one that is replaced, so repeated calls do not
      // pile up items.
      ScrGrid->setItem(r, c, item);
    }
    auto* pick = static_cast<QComboBox*>(ScrGrid->cellWidget(r, colMyFit));
    pick->clear();
    pick->addItems(row.MyFitItems);
    pick->setCurrentIndex(row.MyFit);
  }
}

void TScrF::SetScrSrc(int kind) {
  ScrSrc_ = kind;
  setWindowTitle(ScrSrcCaption(kind));
}

// On refusal the edit goes back to the stored value. Setting it from code does not raise
// editingFinished, so the check does not run again. The two checks below work the same way.
bool TScrF::ScrAutoCntEValidate(int value) {
  const bool ok = SetScrAutoCnt(value);
  if (!ok) ScrAutoCntE->setValue(ScrAutoCnt);
  return ok;
}

bool TScrF::ScrTasuCntEValidate(int value) {
  const bool ok = SetScrTasuCnt(value);
  if (!ok) ScrTasuCntE->setValue(ScrTasuCnt);
  return ok;
}

bool TScrF::ScrTasuAndEValidate(int value) {
  const bool ok = SetScrTasuAnd(value);
  if (!ok) ScrTasuAndE->setValue(ScrTasuAnd);
  return ok;
}

void TScrF::ScrGridButtonClick(int row) {
  SetScrBaseSet(row);
  ShowGrid();
}

void TScrF::ScrGridListCloseUp(int row, int index) {
  SetScrMyFit(row, index);
  ShowGrid();
}

void TScrF::SampleClick(int button) {
  ApplyScrSample(button);
  // A preset may change several settings at once, so the whole form is filled again before the
  // cursor moves to the preset's row.
  ShowSettings();
  ScrGrid->setCurrentCell(DefMyFitKey, colName);
}

void TScrF::RefuseInput(const QString& msg, int type) {
  // A screening child has nobody to answer a dialog: it logs and ends.
  if (!CmdParam1.isEmpty()) {
    ReportError(this, msg, QStringLiteral("TScrF.Screening"));
    return;
  }
  ShowMsg(msg, static_cast<TMsgDlgType>(type), {mbOK});
}

int TScrF::DateSerial(const QDateEdit* edit) const { return FromQDate(edit->date()); }

// Leaves btnScr alone: RunStarted is what swaps it for the cancel button. The close and indicator
// buttons are hidden rather than greyed.
void TScrF::SetControlsEnabled(bool on) {
  for (QWidget* w : std::initializer_list<QWidget*>{
           chkDay, chkWeek, chkMon, cmbScrAutoMode, ScrAutoCntE, ScrTasuCntE, ScrTasuAndE, rdoScrOldLimT, rdoScrOldLimF,
           dtpScrOldDayS, dtpScrOldDayE, cmbCPUkubun, chkScrExe, chkShowForm, chkScrBeforeCls, ScrGrid})
    w->setEnabled(on);
  for (QPushButton* b : btnSample) b->setEnabled(on);
  btnClose->setVisible(on);
  btnSc->setVisible(on);
}

void TScrF::btnScClick() {
  if (!IndicatorPanelA().ShowScrSetIndex(this))
    ShowMsg(QStringLiteral("「指標設定」は、このバージョンではまだ使用できません。"), mtInformation, {mbOK});
  // The chart is redrawn even when the indicator choice could not be shown.
  ChartPageLink().ReDsp(true);
}

void TScrF::btnScrClick() {
  // A timer-started job may have begun since the form opened.
  if (RunActive() || JobGateBusy(QStringLiteral("スクリーニング"), true)) return;
  // Lives until Screening returns, so it spans the whole run.
  TJobGate gate;
  Screening(TJobSettings::Take());
}

TScreeningEnd TScrF::Screening(const TJobSettingsPtr& settings) {
  // Guards callers that come through the link and so skip the test in btnScrClick.
  if (RunActive()) return TScreeningEnd::NotRun;
  // 1. the styles; 3. the period.
  const TScrStyles styles{chkDay->isChecked(), chkWeek->isChecked(), chkMon->isChecked()};
  ScrDay = styles.Day;
  ScrWeek = styles.Week;
  ScrMon = styles.Mon;
  TScrInputFocus focus = TScrInputFocus::None;
  // Passing false and zero dates leaves the period out of this first check, so missing styles are
  // refused before the list columns are touched.
  QString msg = ScreeningInputError(styles, false, 0, 0, &focus);
  if (!msg.isEmpty()) {
    RefuseInput(msg, mtWarning);
    chkDay->setFocus();
    return TScreeningEnd::NotRun;
  }
  // The list columns and their settings grid shown afresh for the results.
  PagesLink().ApplyColumns();
  PagesLink().FillColumnGrid(true);
  ScrOldLim = rdoScrOldLimT->isChecked();
  // For the whole period the stored dates stay as they were, ready for the next limited run.
  if (ScrOldLim) {
    ScrOldDayS = DateSerial(dtpScrOldDayS);
    ScrOldDayE = DateSerial(dtpScrOldDayE);
  }
  // Second check, now with the period; a refusal returns before any control is disabled, so the
  // user can correct the dates and start again.
  msg = ScreeningInputError(styles, ScrOldLim, ScrOldDayS, ScrOldDayE, &focus);
  if (!msg.isEmpty()) {
    RefuseInput(msg, mtError);
    dtpScrOldDayS->setFocus();
    return TScreeningEnd::NotRun;
  }
  // 4. From here on the form closes when the run ends.
  JobCancelled = false;
  setVisible(ScrShowForm);
  SetControlsEnabled(false);

  // The job's copy, taken again now that this form's choices (styles,
  // period) are stored, before any worker starts.
  // (The starter's copy predates them.)
  (void)settings;
  const TJobSettingsPtr jobSettings = TJobSettings::Take();
  TScreeningPlan plan;
  // The plan takes copies, so a later SetScrSrc does not affect a run already under way.
  plan.Source = ScrSrc_;
  plan.Styles = styles;
  plan.CpuKind = CPUkubun;
  plan.ScrExe = ScrExe;
  plan.BeforeCls = ScrBeforeCls;
  // The same test as in RefuseInput: a non-empty CmdParam1 means this process is itself a
  // screening child.
  plan.InChild = !CmdParam1.isEmpty();
  plan.ChildProgram = QCoreApplication::applicationFilePath();
  // From here until the reset, RunActive is true, closing is refused and CancelScr has something
  // to act on.
  Run_ = std::make_unique<TScreeningRun>(plan, jobSettings, this);
  TScreeningEnd end = TScreeningEnd::NotRun;
  try {
    end = Run_->Run();
  } catch (...) {
    // Must come before close, since closeEvent ignores the request while Run_ is set and the form
    // would stay behind. The exception then goes on to the caller.
    Run_.reset();
    close();
    throw;
  }
  Run_.reset();
  // Qt defers the deletion that follows a close, so the form still exists while this function
  // returns.
  close();
  return end;
}

void TScrF::CancelScr() {
  if (!Run_) return;
  // Disabled and repainted at once, so the click shows even if the event loop is busy. Run_ is not
  // released here; Screening does that after Run has returned.
  btnScrCancel->setEnabled(false);
  btnScrCancel->repaint();
  Run_->Cancel();
}

void TScrF::ShowBottom(const QString& text) {
  pnlBottom->setText(text);
  // Paints immediately instead of waiting for the event loop, which a long calculation may hold
  // up.
  pnlBottom->repaint();
}

void TScrF::SetProgress(int position, int max, const QString& addText) {
  Progress->SetAddText(addText);
  Progress->Setup(max, 0, 1, position, true);
}

void TScrF::StepProgress() { Progress->StepItText(); }

void TScrF::StockDone(const QString& code) {
  pnlBottom->setText(QStringLiteral("*** [ 銘柄：%1 ] 計算中 ***").arg(code));
  Progress->StepItText();
  // Compared after each stock, so a change of ScrShowForm during the run shows or hides the form
  // at the next one.
  if (isVisible() != ScrShowForm) setVisible(ScrShowForm);
}

void TScrF::RunStarted() {
  btnScr->hide();
  btnScrCancel->show();
  btnScrCancel->setEnabled(true);
}

void TScrF::closeEvent(QCloseEvent* event) {
  // Workers write into this form's displays until they end.
  if (Run_ || JobsLink().RunningWorkers() > 0) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape reaches a dialog here without a close event, so the test in closeEvent has to be repeated
// or the form could vanish during a run.
void TScrF::reject() {
  if (Run_ || JobsLink().RunningWorkers() > 0) return;
  QDialog::reject();
}

// ------------------------------------------------------------------ link

void TScrFormLink::CreateScrForm(bool visible) {
  // Form_ turns null by itself when the form is deleted, so the next call makes a new one; a form
  // still open is reused with its state. Passing false does not hide a form already shown.
  if (!Form_) Form_ = new TScrF(nullptr);
  if (visible) {
    Form_->show();
    Form_->raise();
  }
}

void TScrFormLink::SetScrSrc(int kind) {
  // Without a form the kind is dropped, so CreateScrForm has to come first; a form that Screening
  // creates itself keeps source 0.
  if (Form_) Form_->SetScrSrc(kind);
}

void TScrFormLink::Screening(const TJobSettingsPtr& settings) {
  // Reset first, so an exception from the run leaves it false.
  LastOk_ = false;
  if (!Form_) CreateScrForm(false);
  // Any other ending, refused input included, counts as not ok. Form_ is not used after this call,
  // as the form may be on its way out.
  LastOk_ = Form_->Screening(settings) == TScreeningEnd::Complete;
}

void TScrFormLink::CancelScreening() {
  if (Form_) Form_->CancelScr();
}
