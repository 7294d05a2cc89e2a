#pragma once
// What the controls need from outside themselves, each behind one replaceable
// entry so tests can count and steer it offscreen:
// - every beep a control gives goes through ControlBeep;
// - hover menus and drop-downs read the pointer through PointerPos;
// - the tablet setting (automatic hover menus off) comes from a provider the
//   application registers; the controls never read the settings store.

#include <QPoint>
#include <functional>

// The control library's one beep (the system's plain beep).
void ControlBeep();
// How many beeps ControlBeep gave since the last reset (for tests).
int ControlBeepCount();
void ResetControlBeepCount();

// The pointer in global coordinates. A source set here replaces the real
// pointer; an empty function restores it.
QPoint PointerPos();
void SetPointerSource(std::function<QPoint()> source);

// 0: hover menus open by themselves; 1: tablet mode (open on a click only).
int TabletMenuMode();
void SetTabletMenuProvider(std::function<int()> provider);
