/*
 * Sends pointer reads and moves through one replaceable object, which uses QCursor until another
 * is installed.
 */
#include "chartview/ChartPointer.h"

#include <QCursor>

namespace {

TChartPointer SystemPointer;
TChartPointer* Current = &SystemPointer;

}  // namespace

QPoint TChartPointer::Pos() { return QCursor::pos(); }

void TChartPointer::SetPos(const QPoint& AGlobal) { QCursor::setPos(AGlobal); }

TChartPointer& ChartPointer() { return *Current; }

void SetChartPointer(TChartPointer* APointer) { Current = APointer ? APointer : &SystemPointer; }
