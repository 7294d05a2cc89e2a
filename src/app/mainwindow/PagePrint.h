#pragma once
// The page picture: a grab of the current page printed on one sheet with
// its title, or shown in the print preview first.
//
// The page-picture report of the trading-record subsystem is not built yet;
// TPageReport stands in for it on QPrinter: the picture scaled to the page
// width (aspect kept) under the title, a grey frame around it, and the
// footer (the print date) on the pages that ask for it.

#include <QImage>
#include <QRect>
#include <QString>

class QPrinter;

// The report's title of page Page: "サムネイル", "<code>：<name>" for the
// chart, "取引記録", "損益計算"; none for the browser page.
QString PrintPageTitle(int page, const QString& code, const QString& name);
// The window is shrunk to 1024 x 768 for the picture when it is wider than
// 1034 or higher than 778 pixels.
bool PrintShrinks(int width, int height);
// The picture's depth by PrnPixel: 0 one bit, 1 four bits (an indexed
// 16-colour image), 2 eight bits, otherwise the device's own.
QImage PrintPicture(const QImage& grab, int prnPixel);

class TPageReport {
 public:
  TPageReport(QImage picture, QString title, bool footer)
      : Picture(std::move(picture)), Title(std::move(title)), Footer(footer) {}
  // Mode 2 shows the print preview, 3 prints through the print dialog.
  void Run(int mode);
  // Paints the sheet onto Printer (also a PDF printer of a test).
  void Paint(QPrinter& printer) const;
  // The picture's place on a sheet of PageRect (device pixels).
  QRect PictureRect(const QRect& pageRect, int titleHeight) const;
  const QString& ReportTitle() const { return Title; }
  bool HasFooter() const { return Footer; }
  const QImage& ReportPicture() const { return Picture; }

 private:
  QImage Picture;
  QString Title;
  bool Footer;
};
