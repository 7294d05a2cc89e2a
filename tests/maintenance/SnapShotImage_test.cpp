// The snapshot's file by extension in any case, the refused ones, and the
// client-area footer.
#include "maintenance/SnapShotImage.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QImageReader>

#include "maintenance/BackupFixture.h"

namespace {

// The picture is 64 by 40 in a single colour, so sizes and pixels in the results can be checked
// against fixed values. One test writes it to disk and reads it back, the other puts the footer
// under a part of it in memory.
class SnapShotImageTest : public BackupTest {
 protected:
  static QImage Picture() {
    QImage image(64, 40, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 200));
    return image;
  }
};

TEST_F(SnapShotImageTest, WritesTheFormatOfTheExtensionInAnyCase) {
  const struct {
    const char* Name;
    const char* Format;  // what the reader finds, "" when refused
  } cases[] = {
      {"a.jpg", "jpeg"}, {"b.JPEG", "jpeg"}, {"c.Jpg", "jpeg"}, {"d.gif", "gif"}, {"e.PNG", "png"},
      {"f.bmp", "bmp"},  {"g.tif", ""},      {"h.TIFF", ""},    {"i", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = Home.Path() + c.Name;
    const bool written = SaveSnapShot(file, Picture(), 80);
    // An empty Format marks a refused name: the call must return false and, by the next check,
    // leave no file behind.
    EXPECT_EQ(written, *c.Format != '\0');
    EXPECT_EQ(QFileInfo::exists(file), written);
    if (written) {
      QImageReader reader(file);
      EXPECT_EQ(reader.format(), QByteArray(c.Format));
      // Size is compared and not colour, because JPEG does not keep pixels exactly.
      EXPECT_EQ(reader.read().size(), QSize(64, 40));
    }
  }
}

TEST_F(SnapShotImageTest, TheClientAreaCarriesTheFooter) {
  QFont font;
  font.setPixelSize(12);
  // The client area of 50 by 30 is smaller than the picture, so the result must be cropped to it
  // before the footer adds its height.
  const QImage out = AddSnapFooter(Picture(), 50, 30, font, "maker", "Ruvelo Ver 1.0");
  EXPECT_EQ(out.width(), 50);
  EXPECT_EQ(out.height(), 30 + QFontMetrics(font).height() + 6);
  // The picture above, the grey line under it, the white footer and the frame.
  EXPECT_EQ(out.pixelColor(10, 10), QColor(10, 120, 200));
  // The grey line takes the last row of the picture area, y = 29 of 0 to 29.
  EXPECT_EQ(out.pixelColor(10, 29), QColor(Qt::gray));
  EXPECT_EQ(out.pixelColor(1, out.height() - 2), QColor(Qt::white));
  EXPECT_EQ(out.pixelColor(0, 10), QColor(Qt::gray));
  // Looks for any dark pixel in the footer, inside the bottom frame row. The limit of 100 lies
  // below the lightness of both the grey and the white, so just the text can meet it.
  bool text = false;
  for (int x = 0; x < out.width() && !text; ++x)
    for (int y = 31; y < out.height() - 1; ++y)
      if (out.pixelColor(x, y).lightness() < 100) text = true;
  EXPECT_TRUE(text);
}

}  // namespace
