/*
 * Builds a dialog for exchanging price data with text files and runs its preview, with the stock,
 * bar kind, date form and field order chosen on screen. Selecting a file in the list sets FNameE
 * and goes through FileSelected to TestRead, which fills Lines, guesses the layout and shows the
 * first rows in Grid. The grid header is the column mapping itself: Columns reads the field order
 * back from it, so moving a section reads the file again. The Port settings are shared globals
 * that the handlers write at once, except PortCd, which done stores. The constructor does not call
 * SetStyle, and until it is called the header has no captions from PortCaption and no bar kind is
 * checked.
 */
#include "maintenanceui/PortF.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/combos/KvComboBoxEx.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/files/DataFolders.h"
#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/services/DataModuleServices.h"
#include "datastore/settings/Settings.h"
#include "maintenanceui/KBToolsLink.h"
#include "widgetbase/FormColors.h"

namespace {

// A function-local static is built at its first use, so SetPortCdExList works however early it is
// called. Its callbacks may be unset, which is why both users test them before calling.
TPortCdExList& PortCdExList() {
  static TPortCdExList list;
  return list;
}

// The list button fills itself from the main window's sections each time
// it opens.
class TPortCdExCombo : public TKvComboBoxEx {
 public:
  using TKvComboBoxEx::TKvComboBoxEx;

 protected:
  // The items are filled in before the inherited DropDown runs, so the list that opens already
  // holds them.
  void DropDown() override {
    if (PortCdExList().DropDown) PortCdExList().DropDown(*this);
    TKvComboBoxEx::DropDown();
  }
};

// Gives a folder path one closing slash: "/data" becomes "/data/", and "/data/" stays as it is. An
// empty text would become "/", the root, so Folder returns before calling it with one.
QString WithSlash(const QString& f) { return f.endsWith(u'/') ? f : f + u'/'; }

}  // namespace

void SetPortCdExList(TPortCdExList AList) { PortCdExList() = std::move(AList); }

TPortF::TPortF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("PortF"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* root = new QVBoxLayout(this);

  // The stock and the bar kind.
  auto* top = new QHBoxLayout;
  cmbCd = new TKvComboBoxCd(this);
  cmbCd->setObjectName(QStringLiteral("cmbCd"));
  cmbCd->setToolTip(QStringLiteral("銘柄コード、銘柄名の一部を入力して[Enter]"));
  cmbCd->setMinimumWidth(120);
  cmbCd->DropSaveCount = 30;
  cmbCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
  // SetCode does the lookup and all the field updates, so a typed code and one picked from cmbCdEx
  // take the same path.
  cmbCd->OnFind = [this](QObject*, const QString& code, const QString&) {
    if (!code.isEmpty()) SetCode(code);
  };
  cmbCd->OnGetCdNam = [](QObject*, const QString& code, QString& nam) { nam = GetCdNam(code); };
  // The drop-down history lives in the global CdList, read and written through this pair, so it
  // outlasts the dialog.
  cmbCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  cmbCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  top->addWidget(cmbCd);
  cmbCdEx = new TPortCdExCombo(this);
  cmbCdEx->setObjectName(QStringLiteral("cmbCdEx"));
  cmbCdEx->setToolTip(QStringLiteral("指標／グループ指数／為替の一覧"));
  cmbCdEx->setFixedWidth(17);
  cmbCdEx->SetDropDownWidth(300);
  cmbCdEx->setMaxVisibleItems(100);
  // Only the shown text is known here, and GetCd turns it into a code. An empty answer, or no
  // GetCd set, leaves the current stock alone.
  cmbCdEx->OnSelect_ = [this](QObject*) {
    const QString code = PortCdExList().GetCd ? PortCdExList().GetCd(cmbCdEx->currentText()) : QString();
    if (!code.isEmpty()) SetCode(code);
  };
  top->addWidget(cmbCdEx);
  Nam_ = new QLineEdit(this);
  Nam_->setObjectName(QStringLiteral("Nam_"));
  Nam_->setReadOnly(true);
  top->addWidget(Nam_, 1);
  pnlChartStyle = new QGroupBox(this);
  pnlChartStyle->setObjectName(QStringLiteral("pnlChartStyle"));
  auto* styles = new QHBoxLayout(pnlChartStyle);
  styles->setContentsMargins(4, 0, 4, 0);
  // Button i stands for style i + 1, so the four buttons cover styles 1 to 4 and SetStyle checks
  // rdoStyle[Style - 1]. Clicks are ignored while Loading is set, which showEvent clears.
  for (int i = 0; i < 4; ++i) {
    rdoStyle[i] = new QRadioButton(GetStyleNam(TChartStyle(i + 1), false), pnlChartStyle);
    rdoStyle[i]->setObjectName(QStringLiteral("rdoStyle%1").arg(i));
    styles->addWidget(rdoStyle[i]);
    connect(rdoStyle[i], &QRadioButton::clicked, this, [this, i] {
      if (!Updating && !Loading) SetStyle(i + 1);
    });
  }
  top->addWidget(pnlChartStyle);
  root->addLayout(top);

  // File naming, old data, date form, title lines.
  auto* modes = new QHBoxLayout;
  auto* naming = new QGroupBox(QStringLiteral("ファイル名"), this);
  auto* namingRow = new QHBoxLayout(naming);
  rdoFileCd = new QRadioButton(QStringLiteral("コード.csv"), naming);
  rdoFileCd->setObjectName(QStringLiteral("rdoFileCd"));
  rdoFileFree = new QRadioButton(QStringLiteral("自由"), naming);
  rdoFileFree->setObjectName(QStringLiteral("rdoFileFree"));
  namingRow->addWidget(rdoFileCd);
  namingRow->addWidget(rdoFileFree);
  (PortCd == 1 ? rdoFileCd : rdoFileFree)->setChecked(true);
  modes->addWidget(naming);
  pnlOldData = new QGroupBox(this);
  pnlOldData->setObjectName(QStringLiteral("pnlOldData"));
  auto* oldRow = new QVBoxLayout(pnlOldData);
  oldRow->setSpacing(0);
  // The index of a caption is the mode number that SetOldDataMode stores, so reordering them would
  // change the meaning of saved settings.
  const QString oldCaps[3] = {QStringLiteral("既存の株価データへ追加"),
                              QStringLiteral("既存の株価データへ上書き (旧データの全削除)"),
                              QStringLiteral("既存の株価データへ上書き (旧データの重複削除)")};
  for (int i = 0; i < 3; ++i) {
    rdoOldData[i] = new QRadioButton(oldCaps[i], pnlOldData);
    rdoOldData[i]->setObjectName(QStringLiteral("rdoOldData%1").arg(i));
    oldRow->addWidget(rdoOldData[i]);
    connect(rdoOldData[i], &QRadioButton::clicked, this, [this, i] {
      if (!Updating) SetOldDataMode(i);
    });
  }
  modes->addWidget(pnlOldData);
  auto* dates = new QGroupBox(QStringLiteral("日付"), this);
  auto* dateRow = new QVBoxLayout(dates);
  dateRow->setSpacing(0);
  const QString dateCaps[PortDateFormatCount] = {QStringLiteral("2008年4月19日"), QStringLiteral("2008-4-19"),
                                                 QStringLiteral("2008/4/19"), QStringLiteral("2008.4.19"),
                                                 QStringLiteral("20220401")};
  // The button index is the date format number handed to PortParseDate and PreviewPortLines, so
  // the captions must keep the order those functions use.
  for (int i = 0; i < PortDateFormatCount; ++i) {
    rdoDate[i] = new QRadioButton(dateCaps[i], dates);
    rdoDate[i]->setObjectName(QStringLiteral("rdoDate%1").arg(i));
    dateRow->addWidget(rdoDate[i]);
  }
  rdoDate[0]->setChecked(true);
  modes->addWidget(dates);
  auto* titleBox = new QVBoxLayout;
  cmbPortTtlGyo = new QComboBox(this);
  cmbPortTtlGyo->setObjectName(QStringLiteral("cmbPortTtlGyo"));
  cmbPortTtlGyo->addItems({QStringLiteral("データの１行目から株価データ"),
                           QStringLiteral("データの１行はタイトル行で、２行から株価データ"),
                           QStringLiteral("データの２行はタイトル行で、３行から株価データ"),
                           QStringLiteral("データの３行はタイトル行で、４行から株価データ")});
  // The index equals the number of title lines to skip, 0 to 3. The clamp keeps a setting outside
  // that range from leaving the box without a selection.
  cmbPortTtlGyo->setCurrentIndex(std::clamp(PortTtlGyo, 0, 3));
  // The activated signal comes only from the user's choice, not from setCurrentIndex, so TestRead
  // has to store PortTtlGyo itself.
  connect(cmbPortTtlGyo, &QComboBox::activated, this, [](int i) { PortTtlGyo = i; });
  titleBox->addWidget(cmbPortTtlGyo);
  chkPortClose = new QCheckBox(QStringLiteral("作業終了後、フォームを閉じる"), this);
  chkPortClose->setObjectName(QStringLiteral("chkPortClose"));
  chkPortClose->setChecked(PortClose);
  connect(chkPortClose, &QCheckBox::clicked, this, [](bool on) { PortClose = on; });
  titleBox->addWidget(chkPortClose);
  // Added while still empty, which fixes its place under the close option for widgets put in
  // later.
  OptionRow = new QHBoxLayout;
  titleBox->addLayout(OptionRow);
  titleBox->addStretch(1);
  modes->addLayout(titleBox, 1);
  root->addLayout(modes);

  // The header and the preview: the header's logical section is the item,
  // its visual position the field of the line.
  Grid = new QTableWidget(5, PortItemCount, this);
  Grid->setObjectName(QStringLiteral("Grid"));
  Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grid->horizontalHeader()->setSectionsMovable(true);
  Grid->horizontalHeader()->setMinimumSectionSize(40);
  Grid->horizontalHeader()->setFixedHeight(44);
  Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
  Grid->verticalHeader()->setDefaultSectionSize(20);
  Grid->setFixedHeight(44 + 5 * 20 + 22);
  // Runs for moves made in code as well as by the mouse, so the moveSection calls in SetStyle and
  // TestRead come through here too. The file is read again because a new field order changes how
  // each line is interpreted.
  connect(Grid->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
    PlaceOptionBoxes();
    if (!FNameE->text().isEmpty() && QFileInfo(FNameE->text()).isFile()) TestRead(FNameE->text());
  });
  connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceOptionBoxes(); });
  // The three option boxes are children of the header, drawn over its sections. They do not follow
  // a section by themselves, so PlaceOptionBoxes must run after each move or resize.
  chkUz = new QCheckBox(Grid->horizontalHeader());
  chkUz->setObjectName(QStringLiteral("chkUz"));
  chkUz->setChecked(PortUz);
  connect(chkUz, &QCheckBox::clicked, this, [](bool on) { PortUz = on; });
  chkKz = new QCheckBox(Grid->horizontalHeader());
  chkKz->setObjectName(QStringLiteral("chkKz"));
  chkKz->setChecked(PortKz);
  connect(chkKz, &QCheckBox::clicked, this, [](bool on) { PortKz = on; });
  chkTxt = new QCheckBox(Grid->horizontalHeader());
  chkTxt->setObjectName(QStringLiteral("chkTxt"));
  chkTxt->setChecked(PortTxt);
  connect(chkTxt, &QCheckBox::clicked, this, [](bool on) { PortTxt = on; });
  root->addWidget(Grid);

  ExtraBox = new QVBoxLayout;
  root->addLayout(ExtraBox);

  // The file picker.
  auto* nav = new QHBoxLayout;
  btnBack = new QPushButton(QStringLiteral("上へ"), this);
  btnBack->setObjectName(QStringLiteral("btnBack"));
  connect(btnBack, &QPushButton::clicked, this, [this] {
    QDir d(Folder());
    if (d.cdUp()) ShowFolder(d.absolutePath());
  });
  btnAll = new QPushButton(QStringLiteral("ALL"), this);
  btnAll->setObjectName(QStringLiteral("btnAll"));
  btnAll->setToolTip(QStringLiteral("ＣＳＶファイルをすべて選択"));
  // Adds every .csv file of the shown folder to the selection, "A.CSV" as well as "a.csv", and
  // keeps what was selected before. The button is enabled only under code naming (UpdateIdle).
  connect(btnAll, &QPushButton::clicked, this, [this] {
    const QModelIndex parent = ShellListView->rootIndex();
    auto* sel = ShellListView->selectionModel();
    for (int r = 0; r < Files_->rowCount(parent); ++r) {
      const QModelIndex i = Files_->index(r, 0, parent);
      if (Files_->fileName(i).endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        sel->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
  });
  FNameE = new QLineEdit(this);
  FNameE->setObjectName(QStringLiteral("FNameE"));
  // Reacts to typing only, since setText does not send textEdited. Once the text names a folder,
  // the cells of the former file would mislead and are emptied.
  connect(FNameE, &QLineEdit::textEdited, this, [this](const QString& t) {
    if (QFileInfo(t).isDir()) ClearPreview();
  });
  nav->addWidget(btnBack);
  nav->addWidget(btnAll);
  nav->addWidget(FNameE, 1);
  root->addLayout(nav);
  auto* split = new QSplitter(this);
  // Folders and files use separate models because each needs its own filter, and an index of one
  // model is not valid in the other.
  Dirs_ = new QFileSystemModel(this);
  Dirs_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  Dirs_->setRootPath(QDir::rootPath());
  ShellTreeView = new QTreeView(split);
  ShellTreeView->setObjectName(QStringLiteral("ShellTreeView"));
  ShellTreeView->setModel(Dirs_);
  for (int c = 1; c < Dirs_->columnCount(); ++c) ShellTreeView->hideColumn(c);
  ShellTreeView->setHeaderHidden(true);
  connect(ShellTreeView, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    // The closing slash matters for the comparison below: absolutePath of "/data/" is "/data", but
    // of "/data" it is "/".
    const QString folder = WithSlash(Dirs_->filePath(index));
    ShowFolder(folder);
    // A file name already in the clicked folder is kept with its preview. With "/data/a.csv" in
    // FNameE, clicking /data changes nothing, while clicking /data/old puts "/data/old/" there and
    // clears the cells.
    if (FNameE->text().isEmpty() || QFileInfo(FNameE->text()).absolutePath() != QFileInfo(folder).absolutePath()) {
      FNameE->setText(folder);
      ClearPreview();
    }
  });
  Files_ = new QFileSystemModel(this);
  Files_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  ShellListView = new QTreeView(split);
  ShellListView->setObjectName(QStringLiteral("ShellListView"));
  ShellListView->setModel(Files_);
  ShellListView->setRootIsDecorated(false);
  ShellListView->setSortingEnabled(true);
  ShellListView->sortByColumn(0, Qt::AscendingOrder);
  ShellListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ShellListView->header()->resizeSection(0, 215);
  // An empty selection is ignored, so the clearSelection in ShowFolder does not wipe FNameE. With
  // several files selected, only the topmost one is named and previewed.
  connect(ShellListView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    const QStringList files = SelectedFiles();
    if (files.isEmpty()) return;
    FNameE->setText(files.first());
    FileSelected(files.first());
  });
  // Calls the handler directly, which bypasses the button, so the enabled state has to be tested
  // here.
  connect(ShellListView, &QTreeView::doubleClicked, this, [this] {
    if (btnDo->isEnabled()) btnDoClick();
  });
  split->setStretchFactor(0, 1);
  split->setStretchFactor(1, 2);
  root->addWidget(split, 1);

  auto* status = new QHBoxLayout;
  MsgL = new QLabel(this);
  MsgL->setObjectName(QStringLiteral("MsgL"));
  StatusL = new QLabel(this);
  StatusL->setObjectName(QStringLiteral("StatusL"));
  status->addWidget(MsgL, 1);
  status->addWidget(StatusL, 1);
  root->addLayout(status);
  ButtonRow = new QHBoxLayout;
  Progress = new TProgressBarA(this);
  Progress->setObjectName(QStringLiteral("Progress"));
  Progress->setVisible(false);
  ButtonRow->addWidget(Progress, 1);
  btnDo = new QPushButton(QStringLiteral("実行"), this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  connect(btnDo, &QPushButton::clicked, this, [this] { btnDoClick(); });
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  ButtonRow->addWidget(btnDo);
  ButtonRow->addWidget(btnClose);
  root->addLayout(ButtonRow);

  // Polls the state of the controls every 300 ms, so a change of the naming mode reaches btnAll
  // with a short delay instead of through a signal.
  Idle_ = new QTimer(this);
  Idle_->setInterval(300);
  connect(Idle_, &QTimer::timeout, this, [this] { UpdateIdle(); });
  Idle_->start();

  ApplyFormColors(this, 0);
  resize(980, 820);
  // Starts on the stock of the main window's current page. With no such stock the code is empty,
  // and SetCode returns without a change.
  SetCode(GetToolCd());
}

TPortF::~TPortF() = default;

// Switches the bar kind and everything that depends on it. The clamp keeps the button index valid:
// 0 becomes 1 and 9 becomes 4. Style is set first because GetOldDataMode, the captions and the
// preview all depend on it.
void TPortF::SetStyle(int S) {
  Style = std::clamp(S, 1, 4);
  rdoOldData[2]->setVisible(Style == 1);
  QHeaderView* h = Grid->horizontalHeader();
  // Every section back to its own position.
  for (int item = 0; item < PortItemCount; ++item) {
    const int at = h->visualIndex(item);
    if (at != item) h->moveSection(at, item);
  }
  // Captions and widths are set by logical section, that is by item, so they travel with a section
  // when the user drags it.
  for (int item = 0; item < PortItemCount; ++item) {
    auto* cap = new QTableWidgetItem(PortCaption(Style, item));
    Grid->setHorizontalHeaderItem(item, cap);
    Grid->setColumnWidth(item, 81);
  }
  chkUz->setVisible(Style >= 2);
  chkKz->setVisible(Style >= 2);
  chkTxt->setVisible(Style == 2);
  // Taken from the settings again, as they are global and may have changed since the boxes were
  // made. setChecked does not send clicked, so nothing is written back.
  chkUz->setChecked(PortUz);
  chkKz->setChecked(PortKz);
  chkTxt->setChecked(PortTxt);
  // The click handlers of the style and old-data buttons do nothing while Updating is set, so
  // checking buttons here cannot start another SetStyle or store a mode.
  Updating = true;
  rdoStyle[Style - 1]->setChecked(true);
  rdoOldData[std::clamp(GetOldDataMode(), 0, 2)]->setChecked(true);
  Updating = false;
  PlaceOptionBoxes();
  // The cells were parsed for the former style, whose items may differ.
  ClearPreview();
}

void TPortF::SetMulti(int M) { Multi = M; }

// Puts each box 70 pixels left of its section's right edge and 2 above the header's bottom. For a
// section at 162 with width 81 the right edge is 243 and the box starts at 173; in the 44-pixel
// header a box 17 high sits at 25.
void TPortF::PlaceOptionBoxes() {
  QHeaderView* h = Grid->horizontalHeader();
  const std::pair<QCheckBox*, int> boxes[] = {{chkUz, piUz}, {chkKz, piKz}, {chkTxt, piTxt}};
  for (const auto& [box, item] : boxes) {
    const int right = h->sectionViewportPosition(item) + h->sectionSize(item);
    box->move(right - 70, h->height() - box->sizeHint().height() - 2);
    box->resize(box->sizeHint());
  }
}

// Empties the cells only: Lines and the header order stay. QTableWidget deletes the old item when
// it is given nullptr.
void TPortF::ClearPreview() {
  for (int r = 0; r < Grid->rowCount(); ++r)
    for (int c = 0; c < Grid->columnCount(); ++c) Grid->setItem(r, c, nullptr);
}

// Tells which field of a line holds Item, counted from 0 in the header's present order, or -1 for
// an item number out of range.
int TPortF::ColumnIndex(int Item) const {
  if (Item < 0 || Item >= PortItemCount) return -1;
  return Grid->horizontalHeader()->visualIndex(Item);
}

TPortColumns TPortF::Columns() const {
  TPortColumns c;
  // Build the order by moving each item to its header position in turn.
  for (int pos = 0; pos < PortItemCount; ++pos) {
    const int item = Grid->horizontalHeader()->logicalIndex(pos);
    // Positions are settled from left to right. The item wanted at pos cannot be among those
    // already placed, so it is always taken from pos or further right.
    c.Move(c.ColumnIndex(item), pos);
  }
  return c;
}

void TPortF::GuessDateFormat(const QString& Text) {
  // The :: is needed, as the plain name would find this method instead of the free function. A
  // result outside the button range leaves the present choice alone.
  const int f = ::GuessDateFormat(Text, DateFormat());
  if (f >= 0 && f < PortDateFormatCount) rdoDate[f]->setChecked(true);
}

int TPortF::DateFormat() const {
  for (int i = 0; i < PortDateFormatCount; ++i)
    if (rdoDate[i]->isChecked()) return i;
  return 0;
}

int TPortF::ParseDate(const QString& Text) const { return PortParseDate(Text, DateFormat()); }

// Reads the file into Lines and previews it, adapting the header order, the date button and the
// title-line count to what it finds. Everything old is cleared first, so a failure leaves Lines
// and the cells empty. A path that is not a file, or a file without lines, gives false without a
// message.
bool TPortF::TestRead(const QString& FileName) {
  StatusL->clear();
  ClearPreview();
  Lines.clear();
  if (!QFileInfo(FileName).isFile()) return false;
  QString error;
  try {
    if (!ReadPortFile(FileName, Lines, &error)) {
      // A file held by another program is an everyday case, so it gets a sound and a status text
      // but no ReportError.
      if (IsFileInUseMsg(error) || QFileInfo(FileName).isReadable() == false) {
        BeepShort(false);
        StatusL->setText(QStringLiteral("ファイルにアクセスできません。別のプロセス(Excel等)が使用中です"));
      } else {
        // An encoding it cannot read, for instance: the user must see why.
        BeepShort(false);
        StatusL->setText(error);
        ReportError(this, error, QStringLiteral("TPortF.TestRead"), FileName);
      }
      return false;
    }
    HasSession = HasSessionText(Lines.join(u'\n'));
    // Session text in the file brings that section to field 1; without it, a session section
    // standing at field 1 is moved away to 9. The move fires sectionMoved, which calls TestRead
    // again for the file in FNameE, but that inner call finds the section in place and moves
    // nothing, so the nesting ends.
    QHeaderView* h = Grid->horizontalHeader();
    if (HasSession && h->logicalIndex(1) != piSession)
      h->moveSection(h->visualIndex(piSession), 1);
    else if (!HasSession && h->logicalIndex(1) == piSession)
      h->moveSection(1, 9);
    PlaceOptionBoxes();
    // Columns is read only now, after the session section has moved, or the fields would be split
    // in the old order.
    const TPortPreview p = PreviewPortLines(Lines, Columns(), Style, DateFormat());
    for (size_t r = 0; r < p.Rows.size(); ++r)
      for (int k = 0; k < PortItemCount && k < p.Rows[r].size(); ++k) {
        auto* cell = new QTableWidgetItem(p.Rows[r][k]);
        cell->setTextAlignment((PortRightAligned(Style, h->logicalIndex(k)) ? Qt::AlignRight : Qt::AlignHCenter) |
                               Qt::AlignVCenter);
        // The preview's cells follow the header's positions.
        Grid->setItem(static_cast<int>(r), h->logicalIndex(k), cell);
      }
    // A negative format means none was recognised, and the user's button stays checked.
    if (p.DateFormat >= 0) rdoDate[p.DateFormat]->setChecked(true);
    // More than three title lines are cut to the last choice, so 5 becomes 3. The result is stored
    // by hand because setCurrentIndex does not send activated.
    cmbPortTtlGyo->setCurrentIndex(std::clamp(p.TitleLines, 0, 3));
    PortTtlGyo = cmbPortTtlGyo->currentIndex();
  } catch (const std::exception& e) {
    ReportError(this, QString::fromUtf8(e.what()), QStringLiteral("TPortF.TestRead"), FileName);
    return false;
  }
  return !Lines.isEmpty();
}

// Looks up the name before touching anything, so an unknown code returns false and leaves the
// former stock complete in Cd, Nam_ and CdNam. WuviWav runs only for a non-empty unknown code
// under code naming, where the file name stands for the code.
bool TPortF::SetCode(const QString& Code) {
  const QString nam = Code.isEmpty() ? QString() : GetCdNam(Code);
  if (nam.isEmpty()) {
    if (CodeNameMode() && !Code.isEmpty()) WuviWav(0);
    return false;
  }
  cmbCd->SetCd(Code);
  IsFutures = IsSakimonoCd(Code, false);
  Cd = Code;
  Nam_->setText(nam);
  CdNam = QStringLiteral("%1：%2").arg(Code, nam);
  return true;
}

QString TPortF::GetToolCd() { return KBToolsLink().CurCd(); }

// Style 1 has a setting of its own, and styles 2 to 4 share the other. A mode chosen at style 3
// therefore also shows at style 4, but not at style 1.
int TPortF::GetOldDataMode() const { return Style == 1 ? PortOldDataF : PortOldDataD; }

// The conditional yields the variable itself, so the assignment goes into the same setting that
// GetOldDataMode reads.
void TPortF::SetOldDataMode(int Mode) { (Style == 1 ? PortOldDataF : PortOldDataD) = Mode; }

bool TPortF::CodeNameMode() const { return rdoFileCd->isChecked(); }

QStringList TPortF::SelectedFiles() const {
  QStringList out;
  QModelIndexList rows = ShellListView->selectionModel()->selectedRows(0);
  // The selection model promises no order, so the rows are sorted to give the files as the list
  // shows them.
  std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
  for (const QModelIndex& i : rows) out << Files_->filePath(i);
  return out;
}

// Gives the folder of the text in FNameE with a closing slash, or an empty string for no text.
// "/data/a.csv" gives "/data/". A folder that does not exist yet counts as one only when it ends
// in a slash: "/data/new/" is kept, but "/data/new" gives "/data/".
QString TPortF::Folder() const {
  const QString t = FNameE->text().trimmed();
  if (t.isEmpty()) return QString();
  if (QFileInfo(t).isDir() || t.endsWith(u'/')) return WithSlash(t);
  return WithSlash(QFileInfo(t).absolutePath());
}

void TPortF::ShowFolder(const QString& Folder, const QString& File) {
  const QString folder = QDir(Folder).absolutePath();
  const QModelIndex d = Dirs_->index(folder);
  ShellTreeView->setCurrentIndex(d);
  ShellTreeView->scrollTo(d);
  // setRootPath returns the folder's index in Files_, which the list needs; the index d belongs to
  // Dirs_ and would not work here.
  ShellListView->setRootIndex(Files_->setRootPath(folder));
  ShellListView->clearSelection();
  if (!File.isEmpty()) {
    const QModelIndex f = Files_->index(File);
    if (f.isValid()) {
      // Selecting the row fires selectionChanged, so FNameE is set and the file is read without a
      // further call.
      ShellListView->selectionModel()->select(f, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      ShellListView->setCurrentIndex(f);
    }
  }
}

void TPortF::btnDoClick() {
  if (PortClose) accept();
}

void TPortF::UpdateIdle() { btnAll->setEnabled(CodeNameMode()); }

void TPortF::FileSelected(const QString& File) { TestRead(File); }

// Clears Loading at every show, but sets up the file and folder only at the first, so hiding and
// showing the dialog again keeps the user's place.
void TPortF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  Loading = false;
  if (Activated_) return;
  Activated_ = true;
  try {
    // A remembered path that is no longer a file, or is a folder, is replaced by the external data
    // folder. That is why isFile is asked again below, and why mkpath may have to create the
    // folder.
    if (!QFileInfo(PortFile).isFile()) PortFile = GetExtDataDir();
    FNameE->setText(PortFile);
    if (QFileInfo(PortFile).isFile()) {
      ShowFolder(QFileInfo(PortFile).absolutePath(), PortFile);
      TestRead(PortFile);
    } else {
      QDir().mkpath(PortFile);
      ShowFolder(PortFile);
    }
    ShellListView->setFocus();
  } catch (const std::exception& e) {
    ReportError(this, QString::fromUtf8(e.what()), QStringLiteral("TPortF.FormActivate"), QString());
  }
}

// QDialog sends accept, reject and the window's close button through done, so the naming mode is
// stored however the dialog ends.
void TPortF::done(int r) {
  PortCd = CodeNameMode() ? 1 : 0;
  QDialog::done(r);
}
