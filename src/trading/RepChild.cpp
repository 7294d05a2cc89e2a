/*
 * Puts one picture into the detail band and scales it to the space between the page header and
 * footer.
 */
#include "trading/RepChild.h"

#include <algorithm>

TRepChildF::TRepChildF() {
  auto image = std::make_unique<TKvQRImage>();
  qrImage = qrbDetail.Add(std::move(image));
  qrbColumnHeader.Height = 0;
}

void TRepChildF::SetPicture(const QImage& picture) {
  qrImage->Picture = picture;
  qrImage->FramePen = QPen(Qt::gray, 1);
  const int width = PrintWidth();
  const int room =
      RepTenthsToPixels(PageLength - TopMargin - BottomMargin) - qrbPageHeader.Height - qrbPageFooter.Height - 2;
  // A null picture counts as one pixel high, so the scaling has a usable ratio and the band stays
  // minimal.
  QSize size = picture.isNull() ? QSize(width, 1) : picture.size();
  size.scale(width, std::max(room, 1), Qt::KeepAspectRatio);
  qrImage->Bounds = QRect((width - size.width()) / 2, 0, size.width(), size.height());
  qrbDetail.Height = size.height();
}
