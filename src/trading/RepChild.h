#pragma once
// The page picture report: a grab of the main window's current page,
// stretched to the printable width (its aspect kept) under the page's
// title, with a grey frame; the page footer only where the page asks for it.

#include <QImage>
#include <QString>

#include "trading/BandReport.h"

class TRepChildF : public TRepF {
 public:
  TRepChildF();
  TKvQRImage* qrImage;
  // Takes the picture (a grey frame is drawn around it) and sizes the
  // detail band to it.
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return qrImage->Picture; }
  void SetFooter(bool on) { qrbPageFooter.Enabled = on; }
  bool HasFooter() const { return qrbPageFooter.Enabled; }
};
