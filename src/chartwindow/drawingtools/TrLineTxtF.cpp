/*
 * Shows a small modal box for a memo's text and hands the text back to the chart. EditDrawingMemo
 * builds the box, has MemoBoxPos place it, puts the pointer over the close button, waits for the
 * box to close and then reads the text with GetText. The dialog's result code is not looked at, so
 * every way of closing gives the same outcome.
 */
#include "chartwindow/drawingtools/TrLineTxtF.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "chartview/ChartAWidget.h"
#include "widgetbase/KelvoLib.h"

TTrLineTxtF::TTrLineTxtF(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TrLineTxtF"));
  setModal(true);
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(0);
  TxtM = new QPlainTextEdit(this);
  TxtM->setObjectName(QStringLiteral("TxtM"));
  TxtM->setFixedWidth(308);
  TxtM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  TxtM->setPlainText(QString());
  btnClose = new QPushButton(QStringLiteral("×"), this);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setFixedSize(23, 31);
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
  // this one.
  btnClose->setAutoDefault(false);
  btnClose->setDefault(false);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  l->addWidget(TxtM);
  l->addWidget(btnClose);
  l->addStretch();
  setFixedSize(329, 31);
  TxtM->setFocus();
}

void TTrLineTxtF::GetText(QString& AText) const {
  AText = TxtM->toPlainText();
  // The editor separates lines with a bare line feed, while memo texts are kept with "\r\n".
  AText.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TTrLineTxtF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  raise();
  // Done on each show, so typing replaces any text already there.
  TxtM->selectAll();
  TxtM->setFocus();
}

QPoint MemoBoxPos(QPoint AMouse, int ATextWidth, int ABoxWidth, const QRect& AWork) {
  // With the mouse at x 1900, a text width of 60 and a box 329 wide, left is 1840. On a work area
  // 1920 wide the box would stick out, so it moves to 1591.
  int left = AMouse.x() - ATextWidth;
  if (left + ABoxWidth > AWork.right() + 1) left = AWork.right() + 1 - ABoxWidth;
  left = std::max({left, AWork.left(), 0});
  return {left, AMouse.y()};
}

bool EditDrawingMemo(TChartAWidget& AChart, QPoint AGlobal, QString& AText) {
  // Not a child of the chart: a chart closed while the box is open must not
  // take the box with it.
  TTrLineTxtF box;
  const QScreen* screen = AChart.screen() ? AChart.screen() : QGuiApplication::primaryScreen();
  const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const int textW = QFontMetrics(box.font()).horizontalAdvance(QStringLiteral("あいうえお"));
  box.move(MemoBoxPos(AGlobal, textW, box.width(), work));
  // Best effort: not every display server lets a program move the pointer.
  QCursor::setPos(box.pos() + box.btnClose->geometry().topLeft() + QPoint(10, 15));
  // Blocks until the box is closed; the box still exists afterwards, so its text can be read.
  ExecModal(box);
  box.GetText(AText);
  return true;
}
