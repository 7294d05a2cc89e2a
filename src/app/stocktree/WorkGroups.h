#pragma once
// The ten work groups of the stock tree: code lists the user registers from
// the selected stocks and shows one at a time. They live only in memory.

#include <QColor>
#include <QString>
#include <QStringList>
#include <array>

#include "datastore/masters/CodeLists.h"

class TWorkGroups {
 public:
  static constexpr int Count = 10;

  // The active group 1..10, 0 for none.
  int No() const { return No_; }
  bool Active() const { return No_ >= 1 && No_ <= Count; }
  void SetNo(int no) { No_ = no; }
  // The codes of group N (1..10); null outside.
  const QStringList* Group(int n) const { return n >= 1 && n <= Count ? &Groups[size_t(n - 1)] : nullptr; }
  int CodeCount(int n) const { return Group(n) ? int(Group(n)->size()) : 0; }
  // Registers the selection as the next group (the tenth is overwritten
  // once all are used) and makes it active; false, changing nothing, for an
  // empty selection.
  bool Add(const TCdNams& selection);
  void ClearAll();

  // The label WGL: "[WG%d：%d]" in red while a group is active, else
  // "[WG：無]" in navy.
  QString LabelText() const;
  QColor LabelColor() const;
  // The caption of the show action of group N.
  QString ActionCaption(int n, const QString& current) const;

 private:
  std::array<QStringList, Count> Groups;
  int No_ = 0;
};
