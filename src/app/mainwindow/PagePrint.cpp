/*
 * Supplies the title, the shrink test and the colour reduction for printing a page. The functions
 * keep no state and can be called in any order.
 */
#include "app/mainwindow/PagePrint.h"


QString PrintPageTitle(int page, const QString& code, const QString& name) {
  switch (page) {
    case 0:
      return QStringLiteral("サムネイル");
    case 1:
      // The two-argument arg fills both places in one pass, so a % sequence inside code is not
      // taken for a place mark.
      return QStringLiteral("%1：%2").arg(code, name);
    case 3:
      return QStringLiteral("取引記録");
    case 4:
      return QStringLiteral("損益計算");
    default:
      return QString();
  }
}

// Both limits are exclusive: 1034 x 778 stays as it is, 1035 x 778 shrinks.
bool PrintShrinks(int width, int height) { return width > 1034 || height > 778; }

QImage PrintPicture(const QImage& grab, int prnPixel) {
  switch (prnPixel) {
    case 0:
      return grab.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case 1: {
      // Sixteen colours: the indexed format with a table of at most 16.
      QImage img = grab.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
      if (img.colorCount() > 16) {
        QList<QRgb> table;
        for (int r : {0, 128, 255})
          for (int g : {0, 128, 255})
            for (int b : {0, 255})
              if (table.size() < 16) table << qRgb(r, g, b);
        // Converts from grab again, not from img, so colours are not reduced twice.
        img = grab.convertToFormat(QImage::Format_Indexed8, table, Qt::ThresholdDither);
      }
      return img;
    }
    case 2:
      return grab.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    default:
      return grab;
  }
}
