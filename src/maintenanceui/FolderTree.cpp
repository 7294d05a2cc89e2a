/*
 * Shows the folders of the file system as a tree and reports the current one through PathChosen,
 * with a trailing "/" so that a file name can be appended directly.
 */
#include "maintenanceui/FolderTree.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>

QString WithTrailingSlash(QString text) {
  // Empty stays empty; a "/" added to it would mean the root folder.
  if (!text.isEmpty() && !text.endsWith(u'/')) text += u'/';
  return text;
}

TFolderTree::TFolderTree(QWidget* parent) : QTreeView(parent), Model_(new QFileSystemModel(this)) {
  Model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  Model_->setRootPath(QStringLiteral("/"));
  setModel(Model_);
  for (int c = 1; c < Model_->columnCount(); ++c) hideColumn(c);
  header()->hide();
  // The model loads folders in the background, and rows arriving later push the selected one out
  // of view.
  connect(Model_, &QFileSystemModel::directoryLoaded, this, [this] {
    if (currentIndex().isValid()) scrollTo(currentIndex());
  });
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
    if (index.isValid()) emit PathChosen(SelectedPath());
  });
}

QString TFolderTree::SelectedPath() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? WithTrailingSlash(Model_->filePath(index)) : QString();
}

void TFolderTree::SelectPath(const QString& folder) {
  if (folder.trimmed().isEmpty()) return;
  const QModelIndex index = Model_->index(QDir::cleanPath(folder));
  if (!index.isValid()) return;
  setCurrentIndex(index);
  scrollTo(index);
}

void TFolderTree::focusOutEvent(QFocusEvent* event) {
  QTreeView::focusOutEvent(event);
  // Sends the same path again even if unchanged, so receivers must accept repeats.
  if (currentIndex().isValid()) emit PathChosen(SelectedPath());
}
