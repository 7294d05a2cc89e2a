/*
 * Chooses the picture format from the file name, writes the image in it, and can first extend a
 * capture by a footer strip. SaveSnapShot relies on SnapFormatOf alone, so a name and its content
 * agree; AddSnapFooter only builds a new image and leaves its source unchanged.
 */
#include "maintenance/SnapShotImage.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "components/files/ImageSave.h"
#include "platform/AtomicFile.h"
#include "platform/Exception.h"

TSnapFormat SnapFormatOf(const QString& fileName) {
  // Only the part after the last dot counts: "a.gif.PNG" is a PNG.
  const QString ext = QFileInfo(fileName).suffix().toLower();
  if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg")) return TSnapFormat::Jpeg;
  if (ext == QLatin1String("gif")) return TSnapFormat::Gif;
  if (ext == QLatin1String("png")) return TSnapFormat::Png;
  if (ext == QLatin1String("bmp")) return TSnapFormat::Bmp;
  return TSnapFormat::None;
}

bool SaveSnapShot(const QString& fileName, const QImage& image, int quality) {
  switch (SnapFormatOf(fileName)) {
    case TSnapFormat::Jpeg:
      return SaveBitmapJpg(fileName, image, quality);
    case TSnapFormat::Gif:
      return SaveBitmapGif(fileName, image);
    case TSnapFormat::Png:
      return SaveBitmapPng(fileName, image);
    // The bitmap is encoded in memory first, so a failed encoding raises before the target file is
    // touched.
    case TSnapFormat::Bmp: {
      QByteArray bytes;
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      if (!image.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP"))
        throw Exception(QStringLiteral("「%1」の画像を作成できません").arg(fileName));
      QString error;
      if (!WriteFileAtomic(fileName, bytes, &error)) throw Exception(error);
      return QFileInfo::exists(fileName);
    }
    case TSnapFormat::None:
      break;
  }
  return false;
}

QImage AddSnapFooter(const QImage& shot, int width, int height, const QFont& font, const QString& left,
                     const QString& right) {
  // Limited to the shot and to at least 1: a width of 800 on a 640 pixel shot gives 640, and 0
  // gives 1, which keeps the image valid.
  const int w = std::max(1, std::min(width, shot.width()));
  const int h = std::max(1, std::min(height, shot.height()));
  const QFontMetrics metrics(font);
  // Three pixels above and three below the text: a font height of 14 makes a footer of 20.
  const int footer = metrics.height() + 6;
  QImage out(w, h + footer, QImage::Format_RGB32);
  out.fill(Qt::white);
  QPainter p(&out);
  p.drawImage(0, 0, shot, 0, 0, w, h);
  p.setFont(font);
  p.setPen(Qt::black);
  const int baseline = h + 3 + metrics.ascent();
  p.drawText(6, baseline, left);
  p.drawText(w - 4 - metrics.horizontalAdvance(right), baseline, right);
  p.setPen(Qt::gray);
  p.drawLine(0, h - 1, w - 1, h - 1);
  // drawRect paints one pixel beyond the given width and height, hence the -1 to keep the right
  // and bottom edges inside.
  p.drawRect(0, 0, w - 1, h + footer - 1);
  return out;
}
