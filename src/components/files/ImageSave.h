#pragma once
// Saving a picture as PNG, GIF or JPEG, chosen by the file name's extension.
//
// Each routine saves only when the extension is its own (any case) and then
// answers whether the file exists afterwards; for any other extension it
// saves nothing and answers false. A picture that cannot be encoded or a file
// that cannot be written raises Exception; the file is replaced atomically,
// so a failed save never leaves a torn picture behind.
//
// The writers are libpng (with zlib), giflib and libjpeg; alpha is dropped
// (the pictures are opaque screen images).

#include <QImage>
#include <QString>

bool SaveBitmapPng(const QString& fileName, const QImage& bitmap);
// GIF has at most 256 colours: a picture with more is reduced by a
// median-cut palette quantiser.
bool SaveBitmapGif(const QString& fileName, const QImage& bitmap);
// Quality 1..100; any other value saves at 100. Extensions ".jpg" and ".jpeg".
bool SaveBitmapJpg(const QString& fileName, const QImage& bitmap, int quality);

// The encoders behind the routines above; they raise Exception on failure.
QByteArray EncodePng(const QImage& bitmap);
QByteArray EncodeGif(const QImage& bitmap);
QByteArray EncodeJpeg(const QImage& bitmap, int quality);
