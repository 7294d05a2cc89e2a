#pragma once
// The folder tree of the take-in and LAN windows: the file system's folders,
// a chosen one handed on with a trailing "/".

#include <QTreeView>

class QFileSystemModel;

class TFolderTree : public QTreeView {
  Q_OBJECT

 public:
  explicit TFolderTree(QWidget* parent = nullptr);
  // The selected folder with a trailing "/", empty without one.
  QString SelectedPath() const;
  void SelectPath(const QString& folder);

 signals:
  // A folder was chosen, or the tree lost the focus with one selected.
  void PathChosen(const QString& path);

 protected:
  void focusOutEvent(QFocusEvent* event) override;

 private:
  QFileSystemModel* Model_;
};

// Text with a trailing "/" when it is not empty.
QString WithTrailingSlash(QString text);
