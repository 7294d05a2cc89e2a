#pragma once
// Where the chart page's tool windows open: fully inside the screen's work
// area and, for the windows placed by the chart, clear of the main window's
// menu and tool bars. The rule works on rectangles without a window; the
// window half reads the frame the window manager adds, estimates it while
// the window is not framed yet, and fits the window again once it is.

#include <QRect>

class QWidget;

// The frame AFrame (title and borders included) moved into AWork: first
// below AAvoid when it overlaps it, then left and up as far as it must to
// end inside the work area, never past its left or top edge. A frame larger
// than the work area is cut to it.
QRect FitToolWindow(const QRect& AFrame, const QRect& AWork, const QRect& AAvoid = {});

// The screen rectangle of the main window's menu and tool bars: from the top
// of its frame to the top of its central area; empty without a main window.
QRect MainBarsRect();

// Fits the top-level window AWindow on its screen's work area (with
// AAvoidBars clear of MainBarsRect as well), now and once more after the
// window manager framed it.
void FitOnScreen(QWidget* AWindow, bool AAvoidBars = false);
