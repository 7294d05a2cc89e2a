#pragma once
// Where two pictures of the chart differ: a pointer move paints the chart
// again into a second buffer, and only the pixels that differ from the
// shown picture go to the screen. The region is a few rectangles: rows are
// taken in bands of a few pixels, differing columns of a band closer than a
// small gap join into one span, and spans of the same columns in adjoining
// bands join into one rectangle (a cursor column is one tall rectangle, a
// read-out row one short one, and the two never join into the area between
// them).

#include <QImage>
#include <QRegion>

// Every pixel that differs between AOld and ANew lies in the region (device
// pixels); the whole picture when their sizes or formats differ or they are
// not 32-bit pictures.
QRegion ChangedRegion(const QImage& AOld, const QImage& ANew);

// ARegion in device pixels as widget coordinates of a picture drawn at
// ARatio device pixels per widget pixel (a part pixel counts whole).
QRegion DeviceToLogical(const QRegion& ARegion, qreal ARatio);

// The pixels ARegion covers.
qint64 RegionArea(const QRegion& ARegion);
