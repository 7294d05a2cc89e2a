/*
 * Forwards a chart view's default prompts, beep and wait cursor to the dialog functions and Qt,
 * keeping no state of its own.
 */
#include "chart/ChartAView.h"

#include <QCursor>
#include <QGuiApplication>

#include "components/Dialogs.h"

// Qt stacks override cursors, so each true needs its own false: two trues and one false leave the
// hour-glass showing.
void TChartAView::SetBusyCursor(bool on) {
  if (on)
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}

bool TChartAView::AskDeleteDamagedFile(const QString& msg) {
  return ShowMsgDlg(msg, mtError, {mbYes, mbCancel}, mbCancel, nullptr) == mrYes;
}

void TChartAView::ShowEmptyFile(const QString& msg) { ShowMsg(msg, mtError, {mbYes}); }

void TChartAView::Beep() { BeepShort(true); }

void TChartAView::ConfirmMessage(const QString& msg) { ConfirmMsg(msg, nullptr); }

void TChartAView::WarnMessage(const QString& msg) { ShowMsg(msg, mtWarning, {mbOK}); }

bool TChartAView::AskYesNoDefNo(const QString& msg) { return ::AskYesNoDefNo(msg, nullptr); }

bool TChartAView::AskYesNo(const QString& msg) { return ::AskYesNo(msg, nullptr); }
// The leading :: matters: without it the method would call itself endlessly.
void TChartAView::ShowMessage(const QString& msg) { ::ShowMessage(msg); }
