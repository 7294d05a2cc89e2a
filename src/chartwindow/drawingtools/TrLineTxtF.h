#pragma once
// The small box in which the user types a memo drawing's text right after
// placing it on a chart: a borderless modal box with the memo and a close
// button under which the pointer is put, so one click after typing closes
// it. Whatever was typed is kept however the box is closed (Esc or the
// button); the chart drops the memo when the text is blank.

#include <QDialog>
#include <QPoint>
#include <QRect>

class QPlainTextEdit;
class QPushButton;
class TChartAWidget;

class TTrLineTxtF : public QDialog {
 public:
  explicit TTrLineTxtF(QWidget* parent = nullptr);
  // The memo's text, its lines joined by line breaks ("\r\n").
  void GetText(QString& AText) const;
  QPlainTextEdit* TxtM = nullptr;
  QPushButton* btnClose = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

// Where the box opens for a mouse point AMouse (screen): left of the mouse
// by ATextWidth (the width of "あいうえお"), kept inside the work area AWork
// on the left and the right; its top at the mouse.
QPoint MemoBoxPos(QPoint AMouse, int ATextWidth, int ABoxWidth, const QRect& AWork);

// The chart's memo editor: opens the box at AGlobal, returns true with the
// typed text in AText (the box always closes with its text).
bool EditDrawingMemo(TChartAWidget& AChart, QPoint AGlobal, QString& AText);
