#include "downloadui/GetWeb.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "components/Dialogs.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/datagrids/KvDBGrid.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/services/JobSettings.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "downloadui/KBDownload.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"
#include "widgetbase/Windows.h"

namespace {

// A code never read has no date: the field stays empty, drawn as dashes.
void SetUpField(TField& Field, TDateTime Up) {
  if (Up > 0)
    Field.SetAsDateTime(Up);
  else
    Field.Clear();
}

}  // namespace

TGetWebF::TGetWebF(QWidget* Parent) : QDialog(Parent) {
  setWindowTitle(QStringLiteral(" Ｗｅｂ読込"));
  // Kept above its owner as a transient child, not as a stay-on-top window:
  // a form opened while a read runs (the start-up read, say) must come above it.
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

  // The archive panel: shown in the archive modes, its two lines filled by
  // the archive read.
  pnlMujinzo = new QGroupBox(QStringLiteral("   無尽蔵"), this);
  auto* mujinzoLayout = new QVBoxLayout(pnlMujinzo);
  for (QLabel*& l : lblMujinzo) {
    l = new QLabel(pnlMujinzo);
    mujinzoLayout->addWidget(l);
  }
  pnlMujinzo->hide();
  top->addWidget(pnlMujinzo);

  auto* settings = new QHBoxLayout;
  plStartWeb = AddRadioPanel(settings, QStringLiteral(" 起動時の株価読込"),
                             {{QStringLiteral("「株価読込市場」読込"), 1},
                              {QStringLiteral("平日はリアル更新"), 2},
                              {QStringLiteral("読込まない"), 0}},
                             ::StartWeb);
  rdoJPFrom = AddRadioPanel(settings, QStringLiteral(" 日本株の株価取得先"),
                            {{QStringLiteral("日本ヤフー"), 0},
                             {QStringLiteral("米ヤフー"), 1},
                             {QStringLiteral("無尽蔵"), 2},
                             {QStringLiteral("その他"), 3},
                             {QStringLiteral("YahooAPI"), 4}},
                            ::JPFrom);
  rdoUSFrom = AddRadioPanel(
      settings, QStringLiteral(" 米国株の株価取得先"),
      {{QStringLiteral("米国ヤフー"), 0}, {QStringLiteral("日本ヤフー"), 1}, {QStringLiteral("YahooAPI"), 2}},
      ::USFrom);
  plWebSinyo = AddRadioPanel(
      settings, QStringLiteral(" 読込後の信用残読込"),
      {{QStringLiteral("毎回読込む"), 1}, {QStringLiteral("必要時(月・火)のみ"), 2}, {QStringLiteral("読込まない"), 0}},
      ::WebSinyo);
  // A change to or away from the archive source re-labels the mode.
  connect(rdoJPFrom.Group, &QButtonGroup::idClicked, this, [this](int id) { JPFromClicked(id); });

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
    JobsLink().CheckGetShowForm(on);
    // Only a running read hides itself: an idle dialog hidden here could
    // not be brought back.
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
  connect(tmrDo, &QTimer::timeout, this, [this] {
    UserStart_ = false;
    btnDoClick();
    UserStart_ = true;
  });
  connect(btnDo, &QPushButton::clicked, this, [this] {
    btnDoClick();
    // The run button closes a modal dialog once its run is over.
    if (Modal_ && isVisible()) done(QDialog::Accepted);
  });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnCancel, &QPushButton::clicked, this, &TGetWebF::btnCancelClick);

  Pool.Phases = &Phases;
  connect(&Pool, &TReadPool::RunStarted, this, [this] { Phases.ClearMessages(); });
  Phases.ArchiveLabel = [this](int line, const QString& text) {
    if (line >= 0 && line < 2) lblMujinzo[line]->setText(text);
  };
  // Only a run the user started warns; Cancel aborts the whole run.
  Phases.ConfirmShortage = [this](const QString& text) {
    if (!UserStart_) return true;
    return ShowMsgDlg(text, mtWarning, {mbCancel, mbIgnore}, mbCancel, this) != MsgDlgButtonResult(mbCancel);
  };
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
  JPFromShown_ = ::JPFrom;
  ApplyFormColors(this, 0);
  AdjustFormWidth(this);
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

bool TGetWebF::Reading() const { return tmrDo->isActive() || Pool.Running(); }

bool TGetWebF::ThreadCntEValidate(int Value) {
  if (Value < 1 || Value > 32) return false;
  ::ThreadCnt = Value;
  return true;
}

TGetWebF::TRadioPanel TGetWebF::AddRadioPanel(QHBoxLayout* Row, const QString& Caption,
                                              std::initializer_list<std::pair<QString, int>> Items, int& Setting) {
  TRadioPanel p;
  p.Box = new QGroupBox(Caption, this);
  p.Group = new QButtonGroup(p.Box);
  auto* layout = new QVBoxLayout(p.Box);
  for (const auto& [caption, value] : Items) {
    auto* b = new QRadioButton(caption, p.Box);
    p.Group->addButton(b, value);
    layout->addWidget(b);
  }
  // The panel shows its setting; only a user's click stores into it.
  if (QAbstractButton* b = p.Group->button(Setting)) b->setChecked(true);
  int* setting = &Setting;
  connect(p.Group, &QButtonGroup::idClicked, this, [setting](int id) { *setting = id; });
  Row->addWidget(p.Box);
  return p;
}

void TGetWebF::JPFromClicked(int Index) {
  // The setting is stored already; a switch to or away from the archive
  // source re-labels the mode (never under a running read).
  const bool switched = (JPFromShown_ == 2) != (Index == 2);
  JPFromShown_ = Index;
  if (!Creating_ && switched && !Pool.Running()) ApplySetup(Pool.SetMode(Pool.Setup().Mode));
}

void TGetWebF::ApplySetup(const TReadModeSetup& Setup) {
  setWindowTitle(Setup.Caption);
  pnlMujinzo->setVisible(Setup.ArchiveMode);
  for (QLabel* l : lblMujinzo) l->clear();
}

int TGetWebF::SetMode(int Mode, bool Modal) {
  Modal_ = Modal;
  const TReadModeSetup& s = Pool.SetMode(Mode);
  ApplySetup(s);
  if (s.AutoStart) tmrDo->start();
  if (Modal) {
    // exec() would delete a dialog that frees itself on close before its
    // answer is read: it is freed afterwards instead.
    setAttribute(Qt::WA_DeleteOnClose, false);
    exec();
    const int result = ReadModeResult(JobCancelled, Pool.AnyRead());
    setAttribute(Qt::WA_DeleteOnClose, true);
    deleteLater();
    return result;
  }
  if (::GetShowForm)
    ShowOnTop();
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
  Progress->show();  // hidden by the end of an earlier run
  Pool.Run();
  Progress->hide();
  btnCancel->hide();
  btnClose->show();
  btnDo->setEnabled(true);
  if (CloseWhenDone_) {
    // The program is closing: nobody waits for the results.
    if (Modal_)
      done(QDialog::Rejected);
    else
      close();
  } else if (::AfterWeb) {
    const QString msg = TReadPool::ClosingMessage(JobCancelled, Pool.CurrentPhases().ClosingParts());
    if (!msg.isEmpty()) ConfirmMsg(msg, this);
    // The results stay on screen, also after a hidden run.
    ShowOnTop();
  } else if (Modal_) {
    done(JobCancelled ? QDialog::Rejected : QDialog::Accepted);
  } else {
    close();
  }
}

void TGetWebF::EndForClose() {
  CloseWhenDone_ = true;
  tmrDo->stop();
  if (Pool.Running()) {
    btnCancelClick();
    return;
  }
  if (Modal_)
    done(QDialog::Rejected);
  else
    close();
}

void TGetWebF::ShowOnTop() {
  show();
  raise();
  activateWindow();
  KeepOnScreen();
  // Painted now: the run that may follow at once keeps the event loop busy.
  repaint();
}

void TGetWebF::KeepOnScreen() {
  const QScreen* s = screen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  const QRect frame = frameGeometry();
  QPoint to = frame.topLeft();
  // The caption first: wholly inside, or at least its top-left corner.
  if (frame.right() > area.right()) to.rx() -= frame.right() - area.right();
  if (frame.bottom() > area.bottom()) to.ry() -= frame.bottom() - area.bottom();
  to.setX(std::max(to.x(), area.left()));
  to.setY(std::max(to.y(), area.top()));
  if (to != frame.topLeft()) move(to);
}

void TGetWebF::reject() {
  // Esc or the title bar's close during a run cancels it; the dialog closes
  // once the run has ended.
  if (Pool.Running()) {
    btnCancelClick();
    return;
  }
  QDialog::reject();
}

void TGetWebF::closeEvent(QCloseEvent* Event) {
  if (Pool.Running()) {
    Event->ignore();
    btnCancelClick();
    return;
  }
  QDialog::closeEvent(Event);
}

void TGetWebF::btnCancelClick() {
  // The button stays in place after a run until the dialog is laid out
  // again: a press then closes the finished dialog.
  if (!Pool.Running()) {
    reject();
    return;
  }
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
    SetUpField(*cdsGetCd.FieldByName("Up"), r.Up);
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
  SetUpField(*cdsGetCd.FieldByName("Up"), r.Up);
  cdsGetCd.FieldByName("Ret")->SetAsString(r.Ret);
  cdsGetCd.FieldByName("Cnt")->SetAsString(r.Cnt);
  cdsGetCd.FieldByName("Read")->SetAsBoolean(r.Read);
  cdsGetCd.FieldByName("Split")->SetAsBoolean(r.Split);
  cdsGetCd.FieldByName("Try")->SetAsInteger(r.Try);
  cdsGetCd.Post();
}

void TGetWebLink::ShowKBDownload() {
  // The install fetches from the update service; without one the window
  // could only say so, so a first start goes straight to the program.
  if (UpdateServiceUrl().isEmpty()) return;
  // A tool window centred on the main window.
  TKBDownloadF form(MainForm());
  form.setWindowFlag(Qt::Tool);
  if (QWidget* main = MainForm())
    form.move(main->frameGeometry().center() - QPoint(form.width() / 2, form.height() / 2));
  ExecModal(form);
}

TGetWebLink::~TGetWebLink() {
  if (Dialog_) delete Dialog_.data();
}

void TGetWebLink::CreateReadDialog() {
  if (Dialog_) return;
  // A window of the main window: it stays above it, and does not keep the
  // program running once the main window has closed.
  Dialog_ = new TGetWebF(MainForm());
  QObject::connect(&Dialog_->Pool, &TReadPool::RunStarted, Dialog_, [this] { LastReadFailed_ = false; });
  QObject::connect(&Dialog_->Pool, &TReadPool::RunFinished, Dialog_,
                   [this, pool = &Dialog_->Pool] { LastReadFailed_ = pool->Failed() > 0; });
  // Centred over the active form, just below its top.
  Dialog_->adjustSize();
  PlaceForm(Dialog_, 0, 10);
}

int TGetWebLink::SetReadMode(int kind, bool modal, const TJobSettingsPtr& settings) {
  CreateReadDialog();
  if (settings) {
    Dialog_->Pool.TakeSettings = [settings] { return settings; };
  } else {
    // Taken when the read first asks for it, then the same copy for the rest
    // of the mode's reads, as one given here would be.
    Dialog_->Pool.TakeSettings = [taken = std::make_shared<TJobSettingsPtr>()] {
      if (!*taken) *taken = TJobSettings::Take();
      return *taken;
    };
  }
  return Dialog_->SetMode(kind, modal);
}

bool TGetWebLink::ReadDialogReading() const { return Dialog_ && Dialog_->Reading(); }

void TGetWebLink::CancelReadDialog() {
  if (Dialog_) Dialog_->btnCancelClick();
}

void TGetWebLink::EndReadDialog() {
  if (Dialog_) Dialog_->EndForClose();
}
