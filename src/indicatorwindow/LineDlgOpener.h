#pragma once
// The line and colour style dialog as the indicator panel opens it from the
// pen and band buttons of its pages. The dialog lives with the chart window;
// the program connects it here at start-up, and until then a button opens
// nothing.

#include <QString>
#include <functional>

class QWidget;
class TChartA;

// Chart: the chart the panel serves (none in the screening's tool window);
// Caption: the indicator of the page; IsLine: a pen button (true) or a band
// button; Sender: the button. True when the dialog changed something.
using TLineDlgOpener = std::function<bool(TChartA* chart, const QString& caption, bool isLine, QWidget* sender)>;

// An empty opener puts back the one that opens nothing.
void SetLineDlgOpener(TLineDlgOpener opener);
bool OpenLineDlg(TChartA* chart, const QString& caption, bool isLine, QWidget* sender);
