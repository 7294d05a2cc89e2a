#pragma once
// The mouse pointer as the chart reads and moves it (the cursor read-out
// puts the pointer onto the cursor bar; keys move it while a line is drawn).
// One replaceable service: tests install their own pointer. Where the
// platform refuses to move the pointer (offscreen, some desktops) a move is
// simply lost; nothing relies on it having happened.

#include <QPoint>

class TChartPointer {
 public:
  virtual ~TChartPointer() = default;
  // The pointer in global coordinates.
  virtual QPoint Pos();
  virtual void SetPos(const QPoint& AGlobal);
};

// The service in use; SetChartPointer(nullptr) restores the system pointer.
// The caller keeps ownership of what it installs.
TChartPointer& ChartPointer();
void SetChartPointer(TChartPointer* APointer);
