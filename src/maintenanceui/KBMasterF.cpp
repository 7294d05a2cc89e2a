/*
 * Edits the rows of one stock's price file in a grid, through the dataset cdsKabu. SetStyle
 * chooses minute, daily, weekly or monthly data and calls OpenKabu, which closes the previous
 * file, loads the new one and connects grid and navigator. Posts and deletions reach Changed,
 * which sets Dirty; CloseKabu finishes the file under a job gate. When the window ends, done
 * closes the file first and then redraws the chart if it shows the same stock. Cd names the loaded
 * stock, and grid and dataset must be kept in step with SyncFromDataSet after changes made in
 * code.
 */
#include "maintenanceui/KBMasterF.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/NumberFormat.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/datagrids/DBNavigator.h"
#include "controls/datagrids/KvDBGrid.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartLookups.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastoreui/ModalForms.h"
#include "download/WebDm.h"
#include "maintenance/KBEditRows.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

// The grid of the editor: its date column shows and takes the date text;
// a text that is no date cancels the row's edit.
class TKBMasterGrid : public TKvDBGrid {
 public:
  explicit TKBMasterGrid(QWidget* parent) : TKvDBGrid(parent) {}
  // Set by OpenKabu before the file is loaded. It decides both the date text, with or without a
  // time, and the type in which an edited date is stored.
  bool Minute = false;

  // Column 0 is the date and the other columns keep the base behaviour. A failure is reported and
  // gives an empty text, since an exception must not escape into Qt's event handling.
  QString GetEditText(int dataCol, int row) override {
    if (dataCol != 0 || !DataSetActive()) return TKvDBGrid::GetEditText(dataCol, row);
    try {
      return KBDtText(PriceField(*DataSet(), TPriceField::Dt)->AsFloat(), Minute);
    } catch (const std::exception& e) {
      ReportError(this, ExceptionMessage(e), QStringLiteral("TKBMasterF.cdsKabuDt_GetText"));
      return QString();
    }
  }
  // Takes a date typed in column 0: unreadable text cancels the row's edit, an unchanged date does
  // nothing, and a new date is written to the field but not yet posted.
  void SetEditText(int dataCol, int row, const QString& text) override {
    if (dataCol != 0) {
      TKvDBGrid::SetEditText(dataCol, row, text);
      return;
    }
    // Grid rows count from 0 and RecNo from 1, so row 4 belongs to record 5. Text for a row that
    // is not the current record is dropped, as it would change the wrong one.
    if (!DataSetActive() || DataSet()->RecNo() != row + 1) return;
    TClientDataSet& ds = *DataSet();
    try {
      TField* dt = PriceField(ds, TPriceField::Dt);
      TDateTime v = 0;
      if (!KBDtFromText(text, Minute, v)) {
        if (ds.State() != TDataSetState::dsBrowse) ds.Cancel();
      } else if (v != dt->AsFloat()) {
        // Edit is called just from the browse state; a row already being edited or inserted stays
        // in its state. An unchanged date never gets here, so merely visiting the cell does not
        // start an edit.
        if (ds.State() == TDataSetState::dsBrowse) ds.Edit();
        // Minute data keeps the time in the date field, while the other kinds hold a whole day
        // number: 43248.0 is stored as 43248.
        if (Minute)
          dt->SetAsDateTime(v);
        else
          dt->SetAsInteger(static_cast<int>(v));
      }
    } catch (const std::exception& e) {
      ReportError(this, ExceptionMessage(e), QStringLiteral("TKBMasterF.cdsKabuDt_SetText"));
      if (ds.State() != TDataSetState::dsBrowse) ds.Cancel();
    }
    // Repaints after a rejected text too, so the cell falls back to the stored date.
    viewport()->update();
  }
};

// Auto-default is switched off because Enter is used in the code box and must not press a button
// of this window.
QPushButton* KBMasterButton(QWidget* parent, const QString& text, const char* name, const QString& hint) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// The dataset comes first because the callbacks below use it, and the file is opened last, by
// SetStyle, when grid, navigator and labels all exist.
TKBMasterF::TKBMasterF(const QString& code, TChartStyle style, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("KBMasterF"));
  cdsKabu = new TClientDataSet(this, QStringLiteral("cdsKabu"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  cmbCd = new TKvComboBoxCd(this);
  cmbCd->setObjectName(QStringLiteral("cmbCd"));
  cmbCd->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]"));
  cmbCd->setMinimumWidth(140);
  cmbCd->DropSaveCount = 30;
  top->addWidget(cmbCd);
  NamL = new QLabel(this);
  NamL->setObjectName(QStringLiteral("NamL"));
  NamL->setMinimumWidth(200);
  top->addWidget(NamL, 1);
  auto* kinds = new QGroupBox(this);
  auto* kindRow = new QHBoxLayout(kinds);
  kindRow->setContentsMargins(4, 0, 4, 0);
  for (int i = 0; i < 4; ++i) {
    // Button i stands for TChartStyle(i + 1), so button 0 is the minute chart; SetStyle goes back
    // with style - 1.
    rdoStyle[i] = new QRadioButton(GetStyleNam(TChartStyle(i + 1), false), kinds);
    rdoStyle[i]->setObjectName(QStringLiteral("rdoStyle%1").arg(i));
    kindRow->addWidget(rdoStyle[i]);
    connect(rdoStyle[i], &QRadioButton::clicked, this, [this, i] {
      if (Updating_) return;
      // Input mode is left before another file replaces the one in the grid.
      SetInputMode(false);
      SetStyle(TChartStyle(i + 1));
    });
  }
  top->addWidget(kinds);
  root->addLayout(top);

  auto* tools = new QHBoxLayout;
  dbnKabu = new TDBNavigator(this);
  dbnKabu->setObjectName(QStringLiteral("dbnKabu"));
  tools->addWidget(dbnKabu);
  btnInsert = new QToolButton(this);
  btnInsert->setObjectName(QStringLiteral("nbInsert"));
  btnInsert->setText(QStringLiteral("＋"));
  btnInsert->setToolTip(QStringLiteral("レコードの挿入"));
  btnDelete = new QToolButton(this);
  btnDelete->setObjectName(QStringLiteral("nbDelete"));
  btnDelete->setText(QStringLiteral("－"));
  btnDelete->setToolTip(QStringLiteral("レコードの削除"));
  for (QToolButton* b : {btnInsert, btnDelete}) {
    b->setFixedSize(24, 22);
    // Without a focus policy these buttons leave the focus in the grid when clicked, so the user
    // goes on from the same row.
    b->setFocusPolicy(Qt::NoFocus);
    tools->addWidget(b);
  }
  btnDelBefore = KBMasterButton(this, QStringLiteral("前"), "btnDelBefore", QStringLiteral("選択行以前を削除します"));
  btnDelAfter = KBMasterButton(this, QStringLiteral("後"), "btnDelAfter", QStringLiteral("選択行以降を削除します"));
  btnGyoCopy = KBMasterButton(this, QStringLiteral("行コピー追加"), "btnGyoCopy", QString());
  for (QPushButton* b : {btnDelBefore, btnDelAfter, btnGyoCopy}) tools->addWidget(b);
  chkShowEditor = new QCheckBox(QStringLiteral("入力モード"), this);
  chkShowEditor->setObjectName(QStringLiteral("chkShowEditor"));
  tools->addWidget(chkShowEditor);
  tools->addStretch(1);
  RecCntL = new QLabel(this);
  RecCntL->setObjectName(QStringLiteral("RecCntL"));
  tools->addWidget(RecCntL);
  root->addLayout(tools);

  auto* grid = new TKBMasterGrid(this);
  dbgKabu = grid;
  dbgKabu->setObjectName(QStringLiteral("dbgKabu"));
  // The filter sees F2 and Delete before the grid does; see eventFilter.
  dbgKabu->installEventFilter(this);
  root->addWidget(dbgKabu, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("[2018/05/28] 日付形式　[Ｆ２：編集切替]"), this));
  bottom->addStretch(1);
  chkShowKabuka = new QCheckBox(QStringLiteral("終了時、チャートを更新"), this);
  chkShowKabuka->setObjectName(QStringLiteral("chkShowKabuka"));
  chkShowKabuka->setChecked(true);
  bottom->addWidget(chkShowKabuka);
  auto* btnClose = KBMasterButton(this, QStringLiteral("閉じる"), "btnClose", QString());
  bottom->addWidget(btnClose);
  root->addLayout(bottom);

  // Prices ",0.###", volumes ",#"; the date through the editor's text.
  dbgKabu->OnDrawSingle = [grid, this](QObject*, int dataCol, TRowCollect&, TAlignment&, QString& text) {
    // Painting uses the grid's own drawing cursor, so it does not move the current record of
    // cdsKabu.
    TClientDataSet* ds = grid->DrawDataSet();
    if (!ds) return;
    // The drawing cursor sees posted rows only: the row being edited shows
    // the edit's values, so a cell shows what was typed at once.
    if (cdsKabu->State() == TDataSetState::dsEdit && ds->RecNo() == cdsKabu->RecNo()) ds = cdsKabu;
    try {
      // Columns 1 to 4 are cast straight to TPriceField, so the column order set in OpenKabu must
      // follow that enumeration; the volume, column 5, is named on its own.
      if (dataCol == 0)
        text = KBDtText(PriceField(*ds, TPriceField::Dt)->AsFloat(), grid->Minute);
      else if (dataCol == 5)
        text = FormatCurr(QStringLiteral(",#"), PriceField(*ds, TPriceField::Dk)->AsCurrency());
      else if (dataCol >= 1 && dataCol <= 4)
        text = FormatCurr(QStringLiteral(",0.###"), PriceField(*ds, TPriceField(dataCol))->AsCurrency());
    } catch (const std::exception& e) {
      ReportError(grid, ExceptionMessage(e), QStringLiteral("TKBMasterF.cdsKabuDt_GetText"));
    }
  };
  cmbCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
  cmbCd->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 0, true); };
  cmbCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  cmbCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  cmbCd->OnFind = [this](QObject*, const QString& cd, const QString&) {
    // The found code replaces the typed text because SetStyle later reads the box again when the
    // user changes the chart kind.
    cmbCd->setCurrentText(cd);
    NamL->setText(GetCdNam(cd, 0, true));
    OpenKabu(cd);
  };
  // Rows changed by hand and rows deleted by the methods here both pass these two hooks, so no
  // caller has to set Dirty itself.
  cdsKabu->AfterPost = [this](TClientDataSet&) { Changed(); };
  cdsKabu->AfterDelete = [this](TClientDataSet&) { Changed(); };
  // The navigator moves the dataset directly, and the grid has to be brought to the same record.
  dbnKabu->OnClick = [this](TNavButton) { dbgKabu->SyncFromDataSet(); };
  connect(btnInsert, &QToolButton::clicked, this, [this] {
    if (!cdsKabu->Active()) return;
    // This opens a new row only; Changed runs when the row is posted.
    cdsKabu->Insert();
    dbgKabu->SyncFromDataSet();
    dbnKabu->UpdateButtons();
  });
  connect(btnDelete, &QToolButton::clicked, this, [this] { DeleteRows(); });
  connect(btnDelBefore, &QPushButton::clicked, this, [this] { DelBeforeAfter(false); });
  connect(btnDelAfter, &QPushButton::clicked, this, [this] { DelBeforeAfter(true); });
  connect(btnGyoCopy, &QPushButton::clicked, this, [this] { GyoCopy(); });
  connect(chkShowEditor, &QCheckBox::clicked, this, [this](bool on) { SetInputMode(on); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  Ask = [this](const QString& text) { return AskYesNoDefNo(text, this); };

  ApplyFormColors(this, 0);
  resize(640, 600);
  SetInputMode(false);
  // The code must be in the box before SetStyle, which opens whatever stock the box names.
  cmbCd->setCurrentText(code.toUpper());
  NamL->setText(code.isEmpty() ? QString() : GetCdNam(code.toUpper(), 0, true));
  // chtNone and styles beyond the monthly one have no price file to edit here, so the daily file
  // is opened.
  SetStyle(style == chtNone || style > chtMon ? chtDay : style);
}

// Covers a window destroyed without done; CloseKabu leaves a dataset that is not active alone.
TKBMasterF::~TKBMasterF() { CloseKabu(); }

// Runs after each post and deletion, so the count follows the edit and done knows that the chart
// may be out of date.
void TKBMasterF::Changed() {
  Dirty = true;
  ShowCount();
}

// A closed dataset gives an empty label and not "0 Records"; the navigator buttons are updated in
// both cases.
void TKBMasterF::ShowCount() {
  RecCntL->setText(cdsKabu->Active()
                       ? QStringLiteral("%1 Records").arg(FormatFloat(QStringLiteral(",0"), cdsKabu->RecordCount()))
                       : QString());
  dbnKabu->UpdateButtons();
}

// Ext must be set before OpenKabu, which uses it to find the file.
void TKBMasterF::SetStyle(TChartStyle style) {
  Style = style;
  Ext = GetStyleExt(style);
  setWindowTitle(
      QStringLiteral("「%1用」株価マスタ (直接入力...未サポートです「理解出来る方」のみ自己責任でお使い下さい)")
          .arg(GetStyleNam(style, false)));
  // While this flag is set, the handler of the radio buttons returns at once, so SetStyle is not
  // entered a second time.
  Updating_ = true;
  if (style >= chtFun && style <= chtMon) rdoStyle[style - 1]->setChecked(true);
  Updating_ = false;
  OpenKabu(cmbCd->currentText().trimmed().toUpper());
}

// The previous file is closed first, so after a false return the window may stand empty. False
// means no code, no WebDmF, a damaged file, a running job or a failed load.
bool TKBMasterF::OpenKabu(const QString& code) {
  CloseKabu();
  if (code.isEmpty() || !WebDmF) return false;
  bool exists = false;
  int count = 0;
  WebDmF->KBFileCount(code, Ext, exists, count);
  // A file that exists but yields no records is taken as damaged and is not opened. A missing file
  // passes this test and is left to MakeCds.
  if (exists && count == 0) {
    ErrorMsg(
        QStringLiteral(
            "***** 「%1：%2」の「%3」 *****\n株価データ・ファイルが破損しています\n\n[株価データ削除]で削除して下さい")
            .arg(code, GetCdNam(code, 0, true), GetStyleNam(Style, false)),
        this);
    return false;
  }
  // The editor changes price files: never beside a running read.
  if (JobGateBusy(QStringLiteral("株価マスタ"), true)) return false;
  // Cd is emptied during the load and set again after it succeeds, so a failed load does not leave
  // the name of the earlier stock behind.
  Cd.clear();
  dbgKabu->SetDataSet(nullptr);
  const bool minute = Style == chtFun;
  // The cast holds because the constructor puts a TKBMasterGrid, and nothing else, into dbgKabu.
  static_cast<TKBMasterGrid*>(dbgKabu)->Minute = minute;
  if (!WebDmF->MakeCds(code, Ext, cdsKabu, true, false)) return false;
  Cd = code;
  // The edit mask must match the text that KBDtText gives for the same Minute flag: minute data
  // has a time part, the rest a date alone.
  const QString mask = minute ? QStringLiteral("0000/00/00 00:00;1; ") : QStringLiteral("0000/00/00;1; ");
  // The positions 0 to 5 are relied on by the drawing callback and by the date editing of
  // TKBMasterGrid, so a moved column has to be changed there too.
  dbgKabu->SetColumns({{QStringLiteral("Dt"), QStringLiteral("日　付"), 122, taLeftJustify, true, {}, mask},
                       {QStringLiteral("St"), QStringLiteral("始　値"), 85},
                       {QStringLiteral("Hi"), QStringLiteral("高　値"), 85},
                       {QStringLiteral("Lo"), QStringLiteral("安　値"), 85},
                       {QStringLiteral("Ed"), QStringLiteral("終　値"), 85},
                       {QStringLiteral("Dk"), QStringLiteral("出来高"), 85}});
  // Moves to the last record before the grid is attached, so the window opens at the end of the
  // data.
  cdsKabu->Last();
  dbgKabu->SetDataSet(cdsKabu);
  dbnKabu->SetDataSet(cdsKabu);
  dbgKabu->SyncFromDataSet();
  ShowCount();
  dbgKabu->setFocus();
  return true;
}

// Detaches grid and navigator before the dataset closes, so neither works on data that is going
// away. An error is reported and not passed on, because this also runs from the destructor, where
// an escaping exception would end the program.
void TKBMasterF::CloseKabu() {
  if (cdsKabu->Active()) {
    dbgKabu->SetDataSet(nullptr);
    dbnKabu->SetDataSet(nullptr);
    try {
      const TJobGate gate;  // no read starts while the file is written
      CloseKBFile(*cdsKabu);
    } catch (const std::exception& e) {
      ReportError(this, ExceptionMessage(e), QStringLiteral("TKBMasterF.CloseKabu"), Cd);
    }
  }
  RecCntL->clear();
}

// Keeps tick box and grid in the same mode, whoever asks for the change. setChecked does not emit
// clicked, so the tick box does not call back here.
void TKBMasterF::SetInputMode(bool on) {
  chkShowEditor->setChecked(on);
  if (on)
    dbgKabu->SetEditMode();
  else
    dbgKabu->SetBrowseMode();
  // Several rows can be selected in browse mode, which DeleteRows depends on.
  if (!on) dbgKabu->SetOptions(dbgKabu->Options() | dgMultiSelect);
  dbgKabu->setFocus();
}

// Deletes the current row and the other selected ones after one question. An unset Ask counts as a
// refusal.
void TKBMasterF::DeleteRows() {
  if (!cdsKabu->Active() || cdsKabu->IsEmpty()) return;
  if (!Ask || !Ask(QStringLiteral("レコードを削除しますか？"))) return;
  // The other selected rows by date, then the current one.
  std::vector<TDateTime> dates;
  const TField* dt = PriceField(*cdsKabu, TPriceField::Dt);
  // The other rows are remembered by date because numbers shift with each deletion: once record 2
  // is gone, record 5 is record 4. SelectedRows counts from 0, so row + 1 is compared with RecNo
  // to leave the current row out.
  const int current = cdsKabu->RecNo();
  for (const int row : dbgKabu->SelectedRows())
    if (row + 1 != current) dates.push_back(cdsKabu->ValueAt(row, dt->Index()).toDouble());
  cdsKabu->Delete();
  for (const TDateTime d : dates) {
    try {
      // The key is given in the type of the date field, an integer day or a date with time. A date
      // no longer found is passed over.
      if (cdsKabu->Locate(QStringLiteral("Dt"),
                          dt->DataType() == TFieldType::ftInteger ? QVariant(int(d)) : QVariant(d)))
        cdsKabu->Delete();
    } catch (const std::exception&) {
      // a row that cannot be deleted is passed over
    }
  }
  // The selection still points at old row numbers and would mark other records now.
  dbgKabu->clearSelection();
  dbgKabu->SyncFromDataSet();
  ShowCount();
}

// Deletes from the current row's date to one end of the file and saves at once, without waiting
// for CloseKabu.
void TKBMasterF::DelBeforeAfter(bool after) {
  if (!cdsKabu->Active() || cdsKabu->IsEmpty()) return;
  const QString what = after ? QStringLiteral("選択行以降を削除します") : QStringLiteral("選択行以前を削除します");
  if (!Ask || !Ask(what + QStringLiteral("\n\n削除しますか？"))) return;
  TWaitCursor wait;
  // An edit in progress is posted first, so the date read next is the one the user sees in the
  // row.
  if (cdsKabu->State() != TDataSetState::dsBrowse) cdsKabu->Post();
  const TDateTime d = PriceField(*cdsKabu, TPriceField::Dt)->AsFloat();
  // The grid is detached during the mass deletion, so it does not follow every single removal.
  dbgKabu->SetDataSet(nullptr);
  DeleteKBRows(*cdsKabu, d, after);
  dbgKabu->SetDataSet(cdsKabu);
  dbgKabu->clearSelection();
  dbgKabu->SyncFromDataSet();
  try {
    // The gate covers the saving alone. If saving fails, the error is reported and the rows stay
    // deleted in the dataset on screen.
    const TJobGate gate;
    cdsKabu->SaveToFile(cdsKabu->FileName());
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TKBMasterF.btnDelBeforeClick"), Cd);
  }
  ShowCount();
}

void TKBMasterF::GyoCopy() {
  if (!cdsKabu->Active() || cdsKabu->IsEmpty()) return;
  // Posting first lets the copy take the values just typed into the row.
  if (cdsKabu->State() != TDataSetState::dsBrowse) cdsKabu->Post();
  CopyKBRow(*cdsKabu);
  dbgKabu->SyncFromDataSet();
  ShowCount();
}

// F2 switches the mode at any time. Delete removes rows in browse mode only; in input mode it goes
// on to the grid, where it belongs to the text being edited. Returning true keeps the grid from
// handling the key as well.
bool TKBMasterF::eventFilter(QObject* watched, QEvent* e) {
  if (watched == dbgKabu && e->type() == QEvent::KeyPress) {
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_F2) {
      SetInputMode(!chkShowEditor->isChecked());
      return true;
    }
    if (k->key() == Qt::Key_Delete && !chkShowEditor->isChecked()) {
      DeleteRows();
      return true;
    }
  }
  return QDialog::eventFilter(watched, e);
}

// Accepting, rejecting and closing a QDialog end here. The file is closed before the chart is
// redrawn, so the chart reads the finished file, and Dirty is tested after that, so a row posted
// while closing counts too.
void TKBMasterF::done(int r) {
  const QString cd = Cd;
  CloseKabu();
  if (Dirty && chkShowKabuka->isChecked() && !cd.isEmpty() &&
      ChartPageLink().Cd().compare(cd, Qt::CaseInsensitive) == 0)
    ChartPageLink().ReDsp(true);
  QDialog::done(r);
}

// The null pointer gives ShowModalNoCS the form type; code and style are passed on for the
// constructor.
int ShowKBMaster(const QString& code, TChartStyle style) {
  TKBMasterF* form = nullptr;
  return ShowModalNoCS(form, code, style);
}
