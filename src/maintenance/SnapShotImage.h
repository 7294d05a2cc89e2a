#pragma once
// The picture of a screen snapshot: the footer of a client-area capture and
// the file it is written to, by the file name's extension.

#include <QFont>
#include <QImage>
#include <QString>

enum class TSnapFormat { None, Jpeg, Gif, Png, Bmp };

// By the extension, any case: ".jpg" and ".jpeg", ".gif", ".png", ".bmp";
// None for any other.
TSnapFormat SnapFormatOf(const QString& fileName);

// Writes Image as FileName in the format of its extension (JPEG at Quality);
// false without writing for any other extension. A file that cannot be
// written raises Exception and leaves an old file as it was.
bool SaveSnapShot(const QString& fileName, const QImage& image, int quality);

// The top left Width x Height of Shot with a footer line below: white, the
// maker's text at the left, the product and version text at the right, a
// grey line above it and a grey frame around the whole picture.
QImage AddSnapFooter(const QImage& shot, int width, int height, const QFont& font, const QString& left,
                     const QString& right);
