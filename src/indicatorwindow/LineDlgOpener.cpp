/*
 * Holds one replaceable callback in a function-local static, and reports no change from the dialog
 * while that callback is empty.
 */
#include "indicatorwindow/LineDlgOpener.h"

namespace {

TLineDlgOpener& Opener() {
  static TLineDlgOpener opener;
  return opener;
}

}  // namespace

void SetLineDlgOpener(TLineDlgOpener opener) { Opener() = std::move(opener); }

bool OpenLineDlg(TChartA* chart, const QString& caption, bool isLine, QWidget* sender) {
  return Opener() ? Opener()(chart, caption, isLine, sender) : false;
}
