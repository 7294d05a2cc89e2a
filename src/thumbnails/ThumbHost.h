#pragma once
// What the thumbnail charts ask of the main window: the selection mark of a
// code in the stock tree. The main window registers its host at start-up;
// without one nothing is marked. Main thread only.

#include <QObject>
#include <QString>

class TThumbHost {
 public:
  virtual ~TThumbHost() = default;
  // Toggles the selection mark of Code in the stock tree.
  virtual void ToggleTreeSelect(const QString& /*code*/) {}
  // Code carries the selection mark.
  virtual bool InCdList(const QString& /*code*/) const { return false; }
};

// Null restores the stand-in; with Owner the registration undoes itself when
// Owner is destroyed.
void SetThumbHost(TThumbHost* host, QObject* owner = nullptr);
TThumbHost& ThumbHost();
