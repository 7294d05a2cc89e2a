// The main window's side of the stock list's export and of the presets'
// saved orders: the buttons, the export options and the order file editor.

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>

#include "app/columns/ColumnHeaderBar.h"
#include "app/columns/ColumnPanel.h"
#include "app/columns/TreeRowPainter.h"
#include "app/mainwindow/MainF.h"
#include "app/stocktree/MainTree.h"
#include "app/stocktree/StockTreeModel.h"
#include "app/stocktree/TreeExport.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/files/Processes.h"
#include "controls/ControlEnvironment.h"
#include "controls/combos/ComboBoxAA.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "widgetbase/KelvoLib.h"

namespace {

// The stored preset number may lie outside the table, so it is forced into 0..TreeSijoCount - 1
// before it indexes the combo box or TreeSjJuns. A stored -1 gives preset 0.
int TreeOutPreset(const TMainTree& tree) { return std::clamp(tree.SijoIndex(), 0, TreeSijoCount - 1); }

// The memos of the exported stocks, read once from the master.
QHash<QString, std::array<QString, 3>> TreeOutMemos(const QSet<QString>& codes) {
  QHash<QString, std::array<QString, 3>> memos;
  // Without an open master the map stays empty. The export still runs then, because a code missing
  // from the map yields three empty memos.
  if (!LibDmF || !LibDmF->cdsCd || !LibDmF->cdsCd->Active()) return memos;
  TClientDataSet cursor;
  // A cloned cursor has its own position, so the walk to the end does not move the record on which
  // cdsCd stands.
  cursor.CloneCursor(*LibDmF->cdsCd);
  const QString cd = CdFieldName(TCdField::Cd);
  const QString txt[3] = {CdFieldName(TCdField::Txt), CdFieldName(TCdField::Txt2), CdFieldName(TCdField::Txt3)};
  for (cursor.First(); !cursor.Eof(); cursor.Next()) {
    const QString code = cursor.FieldByName(cd)->AsString();
    // The test comes before the three memo fields are read, which keeps the cost of a large master
    // down to one field per record for stocks outside the export.
    if (!codes.contains(code)) continue;
    std::array<QString, 3>& m = memos[code];
    for (int i = 0; i < 3; ++i) m[size_t(i)] = cursor.FieldByName(txt[i])->AsString();
  }
  return memos;
}

}  // namespace

void TMainF::CreateTreeOut() {
  TMainTree& t = *Tree_;
  connect(t.btnTreeOut, &QToolButton::clicked, this, &TMainF::actTreeOutExecute);
  // clicked fires for the user's clicks but not for setChecked, so showing the stored settings in
  // these boxes does not write them back.
  for (QCheckBox* c : {t.chkOutEx, t.chkTxt, t.chkTxt2, t.chkTxt3})
    connect(c, &QCheckBox::clicked, this, [this, c] { chkTxtClick(c); });
  // The panel shows the stored settings each time it opens.
  connect(t.btnTreeOut, &QWidget::customContextMenuRequested, this, [this] { chkTxtClick(nullptr); });
  connect(t.btnTreeSjJun, &QToolButton::clicked, this, &TMainF::btnTreeSjJunClick);
  connect(t.btnTreeSjJunFile, &QToolButton::clicked, this, &TMainF::btnTreeSjJunFileClick);
  // A picker assigned before this call is kept, and the file dialog is installed only into an
  // empty slot. The same holds for OpenTextEditor below.
  if (!PickTreeOutFile)
    PickTreeOutFile = [this](const QString& start) {
      QFileDialog dialog(this, QStringLiteral("名前を付けて保存"), start, SaveDialogFilter());
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setDefaultSuffix(QStringLiteral("csv"));
      // A cancelled dialog gives an empty string, which actTreeOutExecute takes as the sign to
      // export nothing.
      return ExecModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                     : QString();
    };
  if (!OpenTextEditor)
    OpenTextEditor = [](const QString& file) {
      // The desktop's opener may run the editor itself or hand the file on
      // and return; one that comes back this soon did the latter.
      constexpr qint64 HandedOnMs = 3000;
      QElapsedTimer clock;
      clock.start();
      const int code = RunAndWait(QStringLiteral("xdg-open"), {file}, SW_SHOWNORMAL, true);
      if (code != 0) return TEditorRun::NotStarted;
      // An opener that is back after 400 ms counts as Returned, with the editor perhaps still
      // open. One that is back after 20 seconds counts as Ended, with the edit finished.
      return clock.elapsed() < HandedOnMs ? TEditorRun::Returned : TEditorRun::Ended;
    };
  chkTxtClick(nullptr);
}

// Works in two directions. With a null sender all four boxes take the values of their settings;
// with a box as sender only that box's state goes into its setting, and the other three stay
// untouched.
void TMainF::chkTxtClick(QCheckBox* sender) {
  TMainTree& t = *Tree_;
  const std::array<std::pair<QCheckBox*, bool*>, 4> boxes{
      {{t.chkOutEx, &TreeOutEx}, {t.chkTxt, &TreeOutTxt}, {t.chkTxt2, &TreeOutTxt2}, {t.chkTxt3, &TreeOutTxt3}}};
  for (const auto& [box, setting] : boxes) {
    if (!sender) {
      const QSignalBlocker block(box);
      box->setChecked(*setting);
    } else if (box == sender) {
      *setting = box->isChecked();
    }
  }
  // The units option changes what the cells hand to the export.
  if (sender == t.chkOutEx) UpdateRowPainter(false);
}

void TMainF::actTreeOutExecute() {
  if (!Tree_ || !PickTreeOutFile) return;
  const QString file = PickTreeOutFile(TreeOutFile);
  if (file.isEmpty()) return;
  // The path is remembered before the file is written, so the next dialog starts from it even when
  // this export fails.
  TreeOutFile = file;
  TreeOutToFile(file);
}

// Gathers captions, rows and memos first and opens no file until all lines are ready. It returns
// false without a message when the tree, the row delegate, the column panel or the model is
// missing; later failures are reported to the user.
bool TMainF::TreeOutToFile(const QString& file) {
  if (!Tree_ || !RowDelegate_ || !ColumnPanel_) return false;
  TMainTree& t = *Tree_;
  auto* model = qobject_cast<TStockTreeModel*>(t.VTree->model());
  if (!model) return false;
  // The tree waits while the lines are built.
  t.VTree->setUpdatesEnabled(false);
  QString error;
  bool ok = false;
  try {
    TTreeOutSpec spec;
    spec.Order = model->Tree().Order;
    const int shown = RowDelegate_->Geometry().Count;
    // Captions come from the header in slot order and stop at the delegate's column count, so the
    // heading line covers the same number of columns as are laid out in the tree.
    for (int slot = 0; slot < shown; ++slot) spec.Captions << ColumnPanel_->Header->Label(slot)->text();
    spec.Memos = {TreeOutTxt, TreeOutTxt2, TreeOutTxt3};
    const QModelIndexList indexes = t.ExportIndexes();
    QSet<QString> codes;
    // RowAt must give a row for each exported index, as its result is used directly here and again
    // in the loop below.
    for (const QModelIndex& i : indexes) codes.insert(model->RowAt(i)->Cd);
    // The walk through the whole master is skipped when none of the three memo options is on.
    const auto memos = spec.Memos[0] || spec.Memos[1] || spec.Memos[2] ? TreeOutMemos(codes)
                                                                       : QHash<QString, std::array<QString, 3>>{};
    std::vector<TTreeOutRow> rows;
    rows.reserve(size_t(indexes.size()));
    for (const QModelIndex& i : indexes) {
      const TTreeRow& r = *model->RowAt(i);
      // The values fill TTreeOutRow by position, so their order must follow the order of its
      // fields.
      TTreeOutRow out{r.Cd, r.Nam, r.Kn, r.Gs, r.Ns, RowDelegate_->RowTexts(*model, i, true), memos.value(r.Cd)};
      rows.push_back(std::move(out));
    }
    ok = WriteTreeOutFile(file, TreeOutLines(spec, rows), &error);
  } catch (const std::exception& e) {
    error = ExceptionMessage(e);
  }
  // Placed after the catch, so the tree starts painting again when building or writing the lines
  // has thrown a standard exception.
  t.VTree->setUpdatesEnabled(true);
  if (!ok) ReportError(this, error, QStringLiteral("TMainF.actTreeOutExecute"), {}, {}, false, IsFileInUseMsg(error));
  return ok;
}

void TMainF::btnTreeSjJunClick() {
  if (!Tree_) return;
  TMainTree& t = *Tree_;
  const int preset = TreeOutPreset(t);
  QString error;
  // The codes are written in the order the tree shows them now, into the file belonging to the
  // current preset. On failure the method stops here and the order in the tree stays as it is.
  if (!WriteTreeSjJunFile(GetTreeSjJunFileName(preset), t.cmbSijo->itemText(preset), t.ShownCodes(), &error)) {
    ReportError(this, error, QStringLiteral("TMainF.btnTreeJunClick"));
    return;
  }
  // The preset again: the file now exists, so the saved order can be chosen.
  t.cmbSijoSelect_(false);
  ApplyTreeSjJun();
}

void TMainF::btnTreeSjJunFileClick() {
  if (!Tree_) return;
  const int preset = TreeOutPreset(*Tree_);
  const QString file = GetTreeSjJunFileName(preset);
  if (!QFileInfo::exists(file) || !OpenTextEditor) {
    ControlBeep();
    return;
  }
  // The window keeps running while the editor does: no second editor meanwhile.
  QToolButton* button = Tree_->btnTreeSjJunFile;
  button->setEnabled(false);
  const TEditorRun run = OpenTextEditor(file);
  button->setEnabled(true);
  if (run == TEditorRun::NotStarted) {
    WarningMsg(QStringLiteral("並び順を編集するソフトを起動できません") + QStringLiteral("\r\n\r\n") + file, this);
    return;
  }
  // If the preset does not sort by its saved order, the edited file has no effect on the list now
  // shown, so the question is left out.
  if (!TreeSjJuns[size_t(preset)]) return;
  // An editor still running on its own: the answer waits for the user to
  // come back from it.
  const QString ask = run == TEditorRun::Returned ? QStringLiteral("並び順を編集して保存してから、答えてください") +
                                                        QStringLiteral("\r\n\r\n「編集結果」で並び替えますか？")
                                                  : QStringLiteral("「編集結果」で並び替えますか？");
  if (AskYesNo(ask, this)) ApplyTreeSjJun();
}
