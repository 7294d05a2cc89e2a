/*
 * Checks the picture writers by drawing a test image, saving it into a scratch folder and decoding
 * the file again with QImage. One parameterised test takes the writer from the file name and
 * bounds the mean and worst colour error. The other tests cover small palettes, refused
 * extensions, JPEG quality, failures and overwriting. Names are appended straight to
 * folder.Path(), with no separator added.
 */
#include "components/files/ImageSave.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include "common/TestSupport.h"
#include "platform/Exception.h"

namespace {

// A picture with smooth gradients (far more than 256 colours) and a few flat
// blocks, so both the quantiser and exact colours are exercised.
QImage TestPicture() {
  // The channels peak at 238, 237 and 198, so no gradient wraps and introduces a sharp edge.
  QImage img(120, 80, QImage::Format_RGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgb(x * 2, y * 3, (x + y) % 256));
  QPainter p(&img);
  // Covers x and y from 10 to 29, so the pixel at (20, 20) that the round trip samples lies well
  // inside, away from JPEG edge blur.
  p.fillRect(10, 10, 20, 20, QColor(255, 0, 0));
  p.fillRect(40, 10, 20, 20, QColor(0, 0, 255));
  return img;
}

int MaxChannelDiff(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Mean and worst colour distance (JPEG may miss at sharp edges by its chroma
// subsampling, so only its mean is bounded) between two pictures of the same size.
void Compare(const QImage& a, const QImage& b, double& mean, int& worst) {
  long long sum = 0;
  worst = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const int d = MaxChannelDiff(a.pixel(x, y), b.pixel(x, y));
      sum += d;
      worst = std::max(worst, d);
    }
  // The cast comes before the division to keep fractions: a sum of 4800 over 9600 pixels gives
  // 0.5, which integer division would turn into 0 and pass the PNG limit.
  mean = static_cast<double>(sum) / (a.width() * a.height());
}

struct TCase {
  const char* Name;
  int MaxMean;
  int MaxWorst;
};

class ImageSaveTest : public ::testing::TestWithParam<TCase> {};

TEST_P(ImageSaveTest, SavedPictureDecodesToSameSizeAndCloseColours) {
  TScopedProgramFolder folder;
  const QString path = folder.Path() + QString::fromLatin1(GetParam().Name);
  const QImage src = TestPicture();
  // Lowercased for choosing the writer, while the path keeps its case, so "PIC.PNG" also tests
  // that the writer itself accepts capitals.
  const QString ext = path.section(u'.', -1).toLower();
  bool saved = false;
  if (ext == u"png") saved = SaveBitmapPng(path, src);
  if (ext == u"gif") saved = SaveBitmapGif(path, src);
  if (ext == u"jpg" || ext == u"jpeg") saved = SaveBitmapJpg(path, src, 95);
  ASSERT_TRUE(saved);
  QImage back(path);
  ASSERT_FALSE(back.isNull()) << path.toStdString();
  // Has to stop the test on a mismatch, because Compare reads both pictures at the coordinates of
  // the first.
  ASSERT_EQ(back.size(), src.size());
  double mean;
  int worst;
  Compare(src, back.convertToFormat(QImage::Format_RGB32), mean, worst);
  EXPECT_LE(mean, GetParam().MaxMean) << GetParam().Name;
  EXPECT_LE(worst, GetParam().MaxWorst) << GetParam().Name;
  // The flat red block survives every writer.
  EXPECT_LE(MaxChannelDiff(back.pixel(20, 20), qRgb(255, 0, 0)), 24) << GetParam().Name;
}

// PNG is lossless, hence 0 and 0. GIF has at most 256 colours, so it gets some slack. A worst
// value of 255 is no bound at all.
INSTANTIATE_TEST_SUITE_P(Writers, ImageSaveTest,
                         ::testing::Values(TCase{"pic.png", 0, 0}, TCase{"PIC.PNG", 0, 0}, TCase{"pic.gif", 16, 64},
                                           TCase{"pic.JPG", 4, 255}, TCase{"pic.jpeg", 4, 255}));

TEST(ImageSave, FewColoursKeepExactPaletteInGif) {
  TScopedProgramFolder folder;
  QImage src(9, 5, QImage::Format_RGB32);
  src.fill(qRgb(10, 20, 30));
  src.setPixel(3, 2, qRgb(250, 240, 1));
  const QString path = folder.Path() + "few.gif";
  ASSERT_TRUE(SaveBitmapGif(path, src));
  QImage back(path);
  ASSERT_EQ(back.size(), src.size());
  // The mask drops the alpha byte, leaving just the colour to compare.
  EXPECT_EQ(back.pixel(0, 0) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
  EXPECT_EQ(back.pixel(3, 2) & 0xFFFFFF, qRgb(250, 240, 1) & 0xFFFFFF);
}

// A wrong extension is answered with false, not an exception, and no file is created.
TEST(ImageSave, OtherExtensionSavesNothing) {
  TScopedProgramFolder folder;
  const QImage src = TestPicture();
  for (const char* name : {"a.bmp", "a.gif", "a.jpg", "noext"}) {
    const QString path = folder.Path() + name;
    EXPECT_FALSE(SaveBitmapPng(path, src)) << name;
    EXPECT_FALSE(QFile::exists(path)) << name;
  }
  EXPECT_FALSE(SaveBitmapGif(folder.Path() + "a.png", src));
  EXPECT_FALSE(SaveBitmapJpg(folder.Path() + "a.png", src, 50));
  EXPECT_FALSE(QFile::exists(folder.Path() + "a.png"));
}

TEST(ImageSave, JpegQualityOutsideRangeMeansBest) {
  const QImage src = TestPicture();
  const QByteArray q0 = EncodeJpeg(src, 0), q100 = EncodeJpeg(src, 100), q101 = EncodeJpeg(src, 101);
  EXPECT_EQ(q0, q100);
  EXPECT_EQ(q101, q100);
  // Shows that quality does reach the encoder; the two equalities above would also hold if it were
  // ignored.
  EXPECT_LT(EncodeJpeg(src, 10).size(), q100.size());
}

TEST(ImageSave, MissingFolderRaisesAndLeavesNothing) {
  TScopedProgramFolder folder;
  const QImage src = TestPicture();
  const QString dir = folder.Path() + "no/such/folder/";
  EXPECT_THROW(SaveBitmapPng(dir + "a.png", src), Exception);
  EXPECT_THROW(SaveBitmapGif(dir + "a.gif", src), Exception);
  EXPECT_THROW(SaveBitmapJpg(dir + "a.jpg", src, 80), Exception);
  // Checking the topmost missing folder is enough, since creating any deeper one would have
  // created it too.
  EXPECT_FALSE(QDir(folder.Path() + "no").exists());
}

TEST(ImageSave, EmptyPictureRaises) {
  TScopedProgramFolder folder;
  EXPECT_THROW(SaveBitmapPng(folder.Path() + "e.png", QImage()), Exception);
  EXPECT_FALSE(QFile::exists(folder.Path() + "e.png"));
}

TEST(ImageSave, ReplacesAnExistingFileWhole) {
  TScopedProgramFolder folder;
  const QString path = folder.Path() + "r.png";
  ASSERT_TRUE(WriteFileBytes(path, QByteArray(100000, 'x')));
  ASSERT_TRUE(SaveBitmapPng(path, TestPicture()));
  // Byte equality also catches old 'x' bytes left behind the new content.
  EXPECT_EQ(ReadFileBytes(path), EncodePng(TestPicture()));
}

}  // namespace
