#include "app/mainwindow/PagePrint.h"

#include <QDate>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

QString PrintPageTitle(int page, const QString& code, const QString& name) {
  switch (page) {
    case 0:
      return QStringLiteral("サムネイル");
    case 1:
      return QStringLiteral("%1：%2").arg(code, name);
    case 3:
      return QStringLiteral("取引記録");
    case 4:
      return QStringLiteral("損益計算");
    default:
      return QString();
  }
}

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

QRect TPageReport::PictureRect(const QRect& pageRect, int titleHeight) const {
  if (Picture.isNull()) return {};
  const int top = pageRect.top() + titleHeight;
  const int availW = pageRect.width();
  const int availH = pageRect.height() - titleHeight * 2;
  QSize size = Picture.size();
  size.scale(availW, std::max(availH, 1), Qt::KeepAspectRatio);
  return QRect(QPoint(pageRect.left() + (availW - size.width()) / 2, top), size);
}

void TPageReport::Paint(QPrinter& printer) const {
  QPainter p(&printer);
  const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
  const QRect area(0, 0, page.width(), page.height());
  QFont font = p.font();
  font.setPointSize(12);
  p.setFont(font);
  const int titleHeight = p.fontMetrics().height() * 2;
  if (!Title.isEmpty()) p.drawText(QRect(area.left(), area.top(), area.width(), titleHeight), Qt::AlignCenter, Title);
  const QRect pic = PictureRect(area, titleHeight);
  if (!pic.isEmpty()) {
    p.drawImage(pic, Picture);
    p.setPen(QPen(Qt::gray, std::max(1, printer.resolution() / 96)));
    p.drawRect(pic.adjusted(-1, -1, 0, 0));
  }
  if (Footer) {
    font.setPointSize(8);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(area.left(), area.bottom() - titleHeight, area.width(), titleHeight),
               Qt::AlignRight | Qt::AlignVCenter, QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
  }
}

void TPageReport::Run(int mode) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(Title.isEmpty() ? QStringLiteral("Ruvelo") : Title);
  printer.setPageOrientation(Picture.width() > Picture.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (mode == 2) {
    QPrintPreviewDialog preview(&printer);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter* pr) { Paint(*pr); });
    preview.exec();
  } else {
    QPrintDialog dialog(&printer);
    if (dialog.exec() == QDialog::Accepted) Paint(printer);
  }
}
