#include "downloadui/GetWeb.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "controls/KvDBGrid.h"
#include "controls/ProgressBarA.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

TGetWebF::TGetWebF(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral(" Ｗｅｂ読込"));
  setWindowFlag(Qt::WindowStaysOnTopHint);
  setAttribute(Qt::WA_DeleteOnClose);
  cdsGetCd.FieldDefs() = {
      {"Kn", TFieldType::ftString, 2}, {"Cd", TFieldType::ftString, 10},  {"Nam", TFieldType::ftString, 20},
      {"Up", TFieldType::ftDateTime},  {"Ret", TFieldType::ftString, 20}, {"Cnt", TFieldType::ftString, 20},
      {"Read", TFieldType::ftBoolean}, {"Split", TFieldType::ftBoolean},  {"Try", TFieldType::ftInteger}};
  cdsGetCd.CreateDataSet();

  auto* top = new QVBoxLayout(this);
  dbgGetCd = new TKvDBGrid(this);
  dbgGetCd->SetBrowseMode();
  dbgGetCd->SetDataSet(&cdsGetCd);
  dbgGetCd->SetColumns({{QStringLiteral("Cd"), QStringLiteral("コード"), 65},
                        {QStringLiteral("Nam"), QStringLiteral("銘　柄　名"), 130},
                        {QStringLiteral("Up"), QStringLiteral("最終更新日"), 110, taCenter, true},
                        {QStringLiteral("Ret"), QStringLiteral("読込結果"), 60, taCenter, true},
                        {QStringLiteral("Cnt"), QStringLiteral("日足件数"), 60, taRightJustify, true}});
  // A code never read shows dashes in place of an empty date.
  dbgGetCd->OnDrawSingle = [](QObject*, int dataCol, TRowCollect&, TAlignment&, QString& text) {
    if (dataCol == 2 && text.trimmed().isEmpty()) text = QStringLiteral("-----");
  };
  top->addWidget(dbgGetCd, 1);

  auto* settings = new QHBoxLayout;
  auto* jp = new QGroupBox(QStringLiteral(" 日本株の株価取得先"), this);
  auto* jpLayout = new QVBoxLayout(jp);
  auto* jpGroup = new QButtonGroup(jp);
  const QString jpNames[5] = {QStringLiteral("日本ヤフー"), QStringLiteral("米ヤフー"), QStringLiteral("無尽蔵"),
                              QStringLiteral("その他"), QStringLiteral("YahooAPI")};
  for (int i = 0; i < 5; ++i) {
    rdoJPFrom[i] = new QRadioButton(jpNames[i], jp);
    jpGroup->addButton(rdoJPFrom[i], i);
    jpLayout->addWidget(rdoJPFrom[i]);
  }
  if (::JPFrom >= 0 && ::JPFrom < 5) rdoJPFrom[::JPFrom]->setChecked(true);
  connect(jpGroup, &QButtonGroup::idClicked, this, [this](int id) { JPFromClicked(id); });
  settings->addWidget(jp);

  auto* threads = new QGroupBox(QStringLiteral(" 株価読込スレッド数"), this);
  auto* thLayout = new QVBoxLayout(threads);
  ThreadCntE = new QSpinBox(threads);
  ThreadCntE->setRange(1, 100);
  ThreadCntE->setValue(::ThreadCnt);
  connect(ThreadCntE, &QSpinBox::valueChanged, this, [this](int v) {
    if (!ThreadCntEValidate(v)) ThreadCntE->setValue(::ThreadCnt);
  });
  thLayout->addWidget(ThreadCntE);
  thLayout->addWidget(new QLabel(QStringLiteral("初期値[4]、1：安定～32：高速だが不安定"), threads));
  chkShowForm = new QCheckBox(QStringLiteral("画面表示"), threads);
  chkShowForm->setChecked(::GetShowForm);
  connect(chkShowForm, &QCheckBox::toggled, this, [this](bool on) {
    ::GetShowForm = on;
    if (!Creating_ && Pool.Running()) setVisible(on);
  });
  thLayout->addWidget(chkShowForm);
  settings->addWidget(threads);
  top->addLayout(settings);

  Progress = new TProgressBarA(this);
  top->addWidget(Progress);
  auto* bottom = new QHBoxLayout;
  lblStatus = new QLabel(this);
  bottom->addWidget(lblStatus, 1);
  btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
  btnCancel->setToolTip(QStringLiteral("読込を中断する"));
  btnCancel->hide();
  btnDo = new QPushButton(QStringLiteral("実 行"), this);
  btnDo->setDefault(true);
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  bottom->addWidget(btnCancel);
  bottom->addWidget(btnDo);
  bottom->addWidget(btnClose);
  top->addLayout(bottom);

  tmrDo = new QTimer(this);
  tmrDo->setSingleShot(true);
  tmrDo->setInterval(100);
  connect(tmrDo, &QTimer::timeout, this, &TGetWebF::btnDoClick);
  connect(btnDo, &QPushButton::clicked, this, &TGetWebF::btnDoClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCancel, &QPushButton::clicked, this, &TGetWebF::btnCancelClick);

  connect(&Pool, &TReadPool::StatusChanged, lblStatus, &QLabel::setText);
  connect(&Pool, &TReadPool::RowsReset, this, &TGetWebF::FillRows);
  connect(&Pool, &TReadPool::RowChanged, this, &TGetWebF::ShowRow);
  connect(&Pool, &TReadPool::ProgressChanged, this, [this](int pos, int max, const QString& text) {
    Progress->Setup(max, 0, 1, pos, true);
    Progress->SetAddText(text);
  });
  connect(&Pool, &TReadPool::VisibilityWanted, this, [this](bool v) {
    if (isVisible() != v) setVisible(v);
  });
  Creating_ = false;
}

TGetWebF::~TGetWebF() {
  if (Pool.Running()) JobCancelled = true;
  dbgGetCd->SetDataSet(nullptr);
  cdsGetCd.Close();
}

void TGetWebF::showEvent(QShowEvent* Event) {
  Pool.Shown = true;
  QDialog::showEvent(Event);
}

void TGetWebF::hideEvent(QHideEvent* Event) {
  Pool.Shown = false;
  QDialog::hideEvent(Event);
}

bool TGetWebF::ThreadCntEValidate(int Value) {
  if (Value < 1 || Value > 32) return false;
  ::ThreadCnt = Value;
  return true;
}

void TGetWebF::JPFromClicked(int Index) {
  const bool archiveBefore = ::JPFrom == 2;
  ::JPFrom = Index;
  if (!Creating_ && archiveBefore != (Index == 2)) {
    const TReadModeSetup& s = Pool.SetMode(Pool.Setup().Mode);
    setWindowTitle(s.Caption);
  }
}

int TGetWebF::SetMode(int Mode, bool Modal) {
  Modal_ = Modal;
  const TReadModeSetup& s = Pool.SetMode(Mode);
  setWindowTitle(s.Caption);
  if (s.AutoStart) tmrDo->start();
  if (Modal) {
    exec();
    return ReadModeResult(JobCancelled, Pool.AnyRead());
  }
  if (::GetShowForm)
    show();
  else
    tmrDo->start();
  return 7;
}

void TGetWebF::btnDoClick() {
  tmrDo->stop();
  if (Pool.Running()) return;
  btnClose->hide();
  btnCancel->show();
  btnCancel->setEnabled(true);
  btnDo->setEnabled(false);
  Pool.Run();
  Progress->hide();
  btnCancel->hide();
  btnClose->show();
  btnDo->setEnabled(true);
  if (::AfterWeb) {
    const QString msg = TReadPool::ClosingMessage(JobCancelled, Pool.CurrentPhases().ClosingParts());
    if (!msg.isEmpty()) ConfirmMsg(msg, this);
    if (::GetShowForm) show();
  } else if (Modal_) {
    done(JobCancelled ? QDialog::Rejected : QDialog::Accepted);
  } else {
    close();
  }
}

void TGetWebF::btnCancelClick() {
  btnCancel->setEnabled(false);
  Pool.Cancel();
}

void TGetWebF::FillRows() {
  cdsGetCd.EmptyDataSet();
  for (const TGetCdRow& r : Pool.Rows()) {
    cdsGetCd.Append();
    cdsGetCd.FieldByName("Kn")->SetAsString(r.Kn);
    cdsGetCd.FieldByName("Cd")->SetAsString(r.Cd);
    cdsGetCd.FieldByName("Nam")->SetAsString(r.Nam);
    cdsGetCd.FieldByName("Up")->SetAsDateTime(r.Up);
    cdsGetCd.FieldByName("Ret")->SetAsString(r.Ret);
    cdsGetCd.FieldByName("Cnt")->SetAsString(r.Cnt);
    cdsGetCd.FieldByName("Read")->SetAsBoolean(r.Read);
    cdsGetCd.FieldByName("Split")->SetAsBoolean(r.Split);
    cdsGetCd.FieldByName("Try")->SetAsInteger(r.Try);
    cdsGetCd.Post();
  }
  cdsGetCd.First();
}

void TGetWebF::ShowRow(int Row) {
  const auto& rows = Pool.Rows();
  if (Row < 0 || Row >= static_cast<int>(rows.size()) || cdsGetCd.RecordCount() != static_cast<int>(rows.size())) {
    FillRows();
    return;
  }
  const TGetCdRow& r = rows[static_cast<size_t>(Row)];
  cdsGetCd.SetRecNo(Row + 1);
  cdsGetCd.Edit();
  cdsGetCd.FieldByName("Up")->SetAsDateTime(r.Up);
  cdsGetCd.FieldByName("Ret")->SetAsString(r.Ret);
  cdsGetCd.FieldByName("Cnt")->SetAsString(r.Cnt);
  cdsGetCd.FieldByName("Read")->SetAsBoolean(r.Read);
  cdsGetCd.FieldByName("Split")->SetAsBoolean(r.Split);
  cdsGetCd.FieldByName("Try")->SetAsInteger(r.Try);
  cdsGetCd.Post();
}

TGetWebLink::~TGetWebLink() {
  if (Dialog_) delete Dialog_.data();
}

void TGetWebLink::CreateReadDialog() {
  if (!Dialog_) Dialog_ = new TGetWebF(nullptr);
}

int TGetWebLink::SetReadMode(int kind, bool modal, const TJobSettingsPtr& settings) {
  CreateReadDialog();
  Dialog_->Pool.TakeSettings = [settings] { return settings; };
  return Dialog_->SetMode(kind, modal);
}

bool TGetWebLink::ReadDialogReading() const { return Dialog_ && Dialog_->Reading(); }

void TGetWebLink::CancelReadDialog() {
  if (Dialog_) Dialog_->btnCancelClick();
}
