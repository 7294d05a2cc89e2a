/*
 * Lists the automatic backup generations as radio buttons and copies the ticked items of the
 * chosen one over the data folder. A generation's index in Generations is also its button id and
 * the number in its folder name, so the checked id leads straight back to the folder. The
 * constructor puts in a placeholder, and the generations are read when the window first shows. The
 * restore hands the grid's ticks to KBBackRestore, checks the folders, copies, and closes the
 * window after a copy that succeeded.
 */
#include "maintenanceui/AutoRestore.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "controls/grid/KvGrid.h"
#include "datastore/files/DataFolders.h"
#include "datastore/settings/Settings.h"
#include "maintenanceui/BackupItemGrid.h"
#include "platform/ProgramFolder.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

// No separator is put between the two parts, so ProgramFolder() has to end in a slash itself.
QString GenerationFolder(int no) { return QStringLiteral("%1BackUp%2/").arg(ProgramFolder()).arg(no); }

TAutoRestoreF::TAutoRestoreF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AutoRestoreF"));
  setWindowTitle(QStringLiteral("自動バックアップの「リストア」"));
  auto* root = new QVBoxLayout(this);
  auto* titles = new QHBoxLayout;
  for (const char* t : {"< 更新日時 >", "< 取引記録 >", "< 銘柄マスタ　更新日時　銘柄数 >"})
    titles->addWidget(new QLabel(QString::fromUtf8(t), this));
  titles->addStretch();
  root->addLayout(titles);
  rdgBackNo = new QGroupBox(QStringLiteral("自動バックアップ"), this);
  rdgBackNo->setObjectName(QStringLiteral("rdgBackNo"));
  RadioLayout_ = new QVBoxLayout(rdgBackNo);
  BackNoGroup = new QButtonGroup(this);
  // The placeholder stays outside BackNoGroup, so Selected() gives -1 until FillGenerations has
  // replaced it.
  auto* working = new QRadioButton(QStringLiteral("----- 作業中 -----"), rdgBackNo);
  working->setAutoExclusive(false);
  RadioLayout_->addWidget(working);
  root->addWidget(rdgBackNo);
  kvgTarget = new TKvGrid(this);
  kvgTarget->setObjectName(QStringLiteral("kvgTarget"));
  SetupBackupGrid(*kvgTarget);
  FillBackupGrid(*kvgTarget, false);
  root->addWidget(kvgTarget);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  btnDo = new QPushButton(QStringLiteral("リストア"), this);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  btnDo->setDefault(true);
  connect(btnDo, &QPushButton::clicked, this, &TAutoRestoreF::btnDoExecute);
  bottom->addWidget(btnDo);
  btnClose = new QPushButton(QStringLiteral("閉じる"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  bottom->addWidget(btnClose);
  root->addLayout(bottom);
  ApplyFormColors(this, 0);
  resize(720, 560);
}

void TAutoRestoreF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // std::exchange returns the old flag while setting it, so showing the window again keeps the
  // list and the selection.
  if (!std::exchange(Filled_, true)) FillGenerations();
}

void TAutoRestoreF::FillGenerations() {
  TWaitCursor wait;
  setUpdatesEnabled(false);
  // takeAt only takes the item out of the layout. The radio button belongs to rdgBackNo and must
  // be deleted as well, which also removes it from BackNoGroup and frees its id.
  while (QLayoutItem* item = RadioLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  Generations.clear();
  for (int i = 0; i < kBackupGenerations; ++i) {
    Generations.push_back(ReadBackupGeneration(i, GenerationFolder(i)));
    auto* radio = new QRadioButton(BackupGenerationText(Generations.back()), rdgBackNo);
    radio->setObjectName(QStringLiteral("rdoBackNo%1").arg(i));
    BackNoGroup->addButton(radio, i);
    RadioLayout_->addWidget(radio);
  }
  const int latest = LatestBackupGeneration(Generations);
  // A negative result leaves no button checked, and btnDoExecute then returns at once.
  if (latest >= 0) BackNoGroup->button(latest)->setChecked(true);
  setUpdatesEnabled(true);
}

int TAutoRestoreF::Selected() const { return BackNoGroup->checkedId(); }

void TAutoRestoreF::btnDoExecute() {
  const int no = Selected();
  if (no < 0) return;
  const QString folder = GenerationFolder(no);
  KBBackRestore.Items = BackupGridItems(*kvgTarget);
  if (!KBBackRestore.CheckFolders(folder, GetDatDir())) return;
  if (!KBBackRestore.CopyItems(folder, GetDatDir(), true, false)) return;
  // The restored generation becomes the current one; a restore that failed
  // or was declined leaves the backup order as it was.
  AutoBackNo = no;
  accept();
}

int ShowAutoRestore() {
  TAutoRestoreF* form = nullptr;
  return ShowModalForm(form);
}
