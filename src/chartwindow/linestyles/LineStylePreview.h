#pragma once
// The schematic preview of the line-and-colour style dialog, painted into an
// image with the entries' own pens and brushes: level lines, zigzag lines,
// band areas, lines with bands, the cloud, candles, and the miniature chart
// of the user colours. Each paint places the entries' labels, which the hit
// test reads. No widget: the dialog shows the image.

#include <QImage>
#include <QPoint>
#include <QString>

#include "chartwindow/linestyles/LineStyleList.h"

// Position J of N equal parts between A and B (the last one at B).
int PreviewColumn(int A, int B, int N, int J);
// The label text of a caption: four blanks for the radio mark, one after.
QString PreviewLabelText(const QString& Caption);
// The panel's colour: the chart background of the bar kind, in the
// user-colour group the overall background being edited.
TColor PreviewBackground(const TLineStyleList& List);

// Paints the preview of List over the whole of Image and sets every entry's
// label point and width. CheckBoxHeight: the 3D check box above the
// miniature chart.
void PaintLinePreview(QImage& Image, TLineStyleList& List, int CheckBoxHeight);

// The entry whose label holds P, -1 when none ("Hide" entries have none).
int PreviewHit(const TLineStyleList& List, QPoint P);
