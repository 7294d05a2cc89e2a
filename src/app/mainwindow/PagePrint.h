#pragma once
// The page picture: a grab of the current page printed on one sheet with
// its title (TRepChildF), or shown in the print preview first.

#include <QImage>
#include <QString>

// The report's title of page Page: "サムネイル", "<code>：<name>" for the
// chart, "取引記録", "損益計算"; none for the browser page.
QString PrintPageTitle(int page, const QString& code, const QString& name);
// The window is shrunk to 1024 x 768 for the picture when it is wider than
// 1034 or higher than 778 pixels.
bool PrintShrinks(int width, int height);
// The picture's depth by PrnPixel: 0 one bit, 1 four bits (an indexed
// 16-colour image), 2 eight bits, otherwise the device's own.
QImage PrintPicture(const QImage& grab, int prnPixel);
