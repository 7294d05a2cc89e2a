/*
 * Encodes a QImage completely in memory as PNG, JPEG or GIF and only then hands the bytes to an
 * atomic file write, so an encoding error surfaces before the file is touched. The encoders all
 * start from Rgb888 and rely on its layout: three bytes per pixel in the order R, G, B. The C
 * libraries report errors through longjmp or return codes; the callbacks and the raw functions
 * keep that inside, and the Encode functions turn a failure into an Exception.
 */
#include "components/files/ImageSave.h"

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <QFileInfo>
#include <QHash>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Exception.h"

namespace {

[[noreturn]] void RaiseImage(const QString& what) {
  throw Exception(QStringLiteral("画像の保存に失敗しました: %1").arg(what));
}

// Rejects a null or empty picture first, so the encoders may count on at least one row and one
// pixel.
QImage Rgb888(const QImage& bitmap) {
  if (bitmap.isNull() || bitmap.width() <= 0 || bitmap.height() <= 0) RaiseImage(QStringLiteral("画像が空です"));
  QImage img = bitmap.convertToFormat(QImage::Format_RGB888);
  if (img.isNull()) RaiseImage(QStringLiteral("メモリが不足しています"));
  return img;
}

// Only the part after the last dot counts: "a.tar.PNG" matches png, while a name without a dot has
// an empty suffix and matches none of the callers' lists.
bool HasExtension(const QString& fileName, std::initializer_list<const char*> exts) {
  const QString suffix = QFileInfo(fileName).suffix();
  for (const char* e : exts)
    if (suffix.compare(QLatin1String(e), Qt::CaseInsensitive) == 0) return true;
  return false;
}

void WriteWhole(const QString& fileName, const QByteArray& bytes) {
  QString error;
  if (!WriteFileAtomic(fileName, bytes, &error)) RaiseImage(error);
}

// ---- PNG -------------------------------------------------------------------

struct TPngSink {
  // Not owned; it belongs to EncodePng. One sink serves libpng both as the io pointer and as the
  // error pointer.
  QByteArray* Out;
  char Error[200];
};

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<TPngSink*>(png_get_io_ptr(png));
  // A C++ exception must not unwind through libpng's C frames, so a failed append is reported as a
  // libpng error instead.
  try {
    sink->Out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
  } catch (...) {
    png_error(png, "out of memory");
  }
}

void PngFlush(png_structp) {}

// libpng requires that an error handler does not return. The message is cut to fit Error before
// the jump, since EncodePng reads it afterwards.
void PngError(png_structp png, png_const_charp msg) {
  auto* sink = static_cast<TPngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->Error, sizeof sink->Error, "%s", msg);
  png_longjmp(png, 1);
}

void PngWarning(png_structp, png_const_charp) {}

// Only plain data lives in this frame: libpng leaves it by longjmp.
bool PngEncodeRaw(png_bytepp rows, png_uint_32 w, png_uint_32 h, TPngSink* sink) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Must come before the first call below that can fail. Both structures exist by now, so this one
  // branch can free both.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, sink, PngWrite, PngFlush);
  png_set_compression_level(png, Z_BEST_COMPRESSION);
  // Eight bits and RGB match the rows from Rgb888. The header has to be set before png_write_info,
  // and the rows must lie between that call and png_write_end.
  png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- JPEG ------------------------------------------------------------------

struct TJpegError {
  // Must stay the first member: JpegErrorExit receives a pointer to this part and casts it to the
  // whole TJpegError.
  jpeg_error_mgr Mgr;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<TJpegError*>(cinfo->err);
  cinfo->err->format_message(cinfo, err->Message);
  std::longjmp(err->Jump, 1);
}

void JpegOutput(j_common_ptr) {}

bool JpegEncodeRaw(const unsigned char* pixels, int w, int h, int stride, int quality, unsigned char** buf,
                   unsigned long* size, TJpegError* err) {
  jpeg_compress_struct cinfo;
  // Cleared before err is set, as clearing later would wipe the error handler.
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err->Mgr);
  err->Mgr.error_exit = JpegErrorExit;
  err->Mgr.output_message = JpegOutput;
  // Set before jpeg_create_compress, because that call can already fail and would jump here.
  if (setjmp(err->Jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, buf, size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // Rows lie stride bytes apart, not w * 3: QImage pads each row to a multiple of four, so a row
    // of 5 pixels holds 15 bytes and the next one starts at 16.
    JSAMPROW row = const_cast<JSAMPROW>(pixels + static_cast<size_t>(cinfo.next_scanline) * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

// ---- GIF -------------------------------------------------------------------

int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
  auto* out = static_cast<QByteArray*>(gif->UserData);
  try {
    out->append(reinterpret_cast<const char*>(data), length);
  } catch (...) {
    // A count other than length tells giflib that the write failed; the exception itself must not
    // pass through C code.
    return 0;
  }
  return length;
}

QString GifErrorText(int code) {
  const char* s = GifErrorString(code);
  return s ? QString::fromLatin1(s) : QStringLiteral("GIF error %1").arg(code);
}

// Palette indices of every pixel and the palette. Pictures of up to 256
// colours keep them exactly; others go through giflib's median-cut quantiser.
void Palettize(const QImage& rgb, std::vector<GifByteType>& indices, std::vector<GifColorType>& palette) {
  const int w = rgb.width(), h = rgb.height();
  const size_t n = static_cast<size_t>(w) * h;
  indices.assign(n, 0);
  QHash<quint32, int> exact;
  bool fits = true;
  for (int y = 0; y < h && fits; ++y) {
    const uchar* p = rgb.constScanLine(y);
    for (int x = 0; x < w; ++x, p += 3) {
      // The three bytes packed into one key: 255, 128, 0 becomes 0xFF8000.
      const quint32 key = (quint32(p[0]) << 16) | (quint32(p[1]) << 8) | p[2];
      auto it = exact.find(key);
      if (it == exact.end()) {
        // Tested only for a colour not seen before, so exactly 256 colours still fit and the 257th
        // sends the picture to the quantiser.
        if (exact.size() == 256) {
          fits = false;
          break;
        }
        // The size before the insertion is the new colour's index, which is also its place in
        // palette after the push_back.
        it = exact.insert(key, static_cast<int>(exact.size()));
        palette.push_back({p[0], p[1], p[2]});
      }
      indices[static_cast<size_t>(y) * w + x] = static_cast<GifByteType>(*it);
    }
  }
  if (fits) return;

  std::vector<GifByteType> r(n), g(n), b(n);
  for (int y = 0; y < h; ++y) {
    const uchar* p = rgb.constScanLine(y);
    for (int x = 0; x < w; ++x, p += 3) {
      const size_t i = static_cast<size_t>(y) * w + x;
      r[i] = p[0];
      g[i] = p[1];
      b[i] = p[2];
    }
  }
  // Goes in as the number of entries wanted and comes back as the number used. The quantiser
  // overwrites the indices left by the exact pass that was broken off.
  int size = 256;
  palette.assign(256, GifColorType{0, 0, 0});
  if (GifQuantizeBuffer(static_cast<unsigned>(w), static_cast<unsigned>(h), &size, r.data(), g.data(), b.data(),
                        indices.data(), palette.data()) != GIF_OK)
    RaiseImage(QStringLiteral("色の減色に失敗しました"));
  palette.resize(static_cast<size_t>(size));
}

}  // namespace

QByteArray EncodePng(const QImage& bitmap) {
  const QImage img = Rgb888(bitmap);
  std::vector<png_bytep> rows(static_cast<size_t>(img.height()));
  // The pointers lead into img, which must therefore outlive the call of PngEncodeRaw.
  for (int y = 0; y < img.height(); ++y) rows[static_cast<size_t>(y)] = const_cast<png_bytep>(img.constScanLine(y));
  QByteArray out;
  TPngSink sink{&out, {}};
  if (!PngEncodeRaw(rows.data(), static_cast<png_uint_32>(img.width()), static_cast<png_uint_32>(img.height()), &sink))
    RaiseImage(QStringLiteral("PNG: %1").arg(QString::fromLatin1(sink.Error)));
  return out;
}

QByteArray EncodeJpeg(const QImage& bitmap, int quality) {
  const QImage img = Rgb888(bitmap);
  // Out of range means 100, not the nearer bound: a quality of 0 gives the best picture, not the
  // smallest file.
  if (quality < 1 || quality > 100) quality = 100;
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  TJpegError err{};
  const bool ok = JpegEncodeRaw(img.constBits(), img.width(), img.height(), static_cast<int>(img.bytesPerLine()),
                                quality, &buf, &size, &err);
  QByteArray out;
  if (ok) out = QByteArray(reinterpret_cast<const char*>(buf), static_cast<qsizetype>(size));
  // libjpeg allocated the buffer with malloc, so it is released with free, after its bytes were
  // copied into out.
  std::free(buf);
  if (!ok) RaiseImage(QStringLiteral("JPEG: %1").arg(QString::fromLatin1(err.Message)));
  return out;
}

QByteArray EncodeGif(const QImage& bitmap) {
  const QImage img = Rgb888(bitmap);
  std::vector<GifByteType> indices;
  std::vector<GifColorType> palette;
  Palettize(img, indices, palette);
  // A GIF colour table has a power-of-two size of at least 2 entries.
  const int bits = std::max(1, GifBitSize(static_cast<int>(palette.size())));
  // Five colours give 3 bits and are padded with black to 8 entries; a single colour gives 1 bit
  // and 2 entries. No pixel refers to the padding.
  palette.resize(static_cast<size_t>(1) << bits, GifColorType{0, 0, 0});

  QByteArray out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  if (!gif) RaiseImage(QStringLiteral("GIF: %1").arg(GifErrorText(error)));
  ColorMapObject* map = GifMakeMapObject(static_cast<int>(palette.size()), palette.data());
  bool ok = map != nullptr;
  ok = ok && EGifPutScreenDesc(gif, img.width(), img.height(), bits, 0, map) == GIF_OK;
  ok = ok && EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < img.height(); ++y)
    ok = EGifPutLine(gif, indices.data() + static_cast<size_t>(y) * img.width(), img.width()) == GIF_OK;
  // Must be read before EGifCloseFile, which frees gif. An error from drawing takes precedence
  // over a later one from closing.
  const int lastError = ok ? 0 : gif->Error;
  int closeError = 0;
  if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
    ok = false;
    error = closeError;
  } else {
    error = lastError;
  }
  if (map) GifFreeMapObject(map);
  if (!ok) RaiseImage(QStringLiteral("GIF: %1").arg(GifErrorText(error)));
  return out;
}

// The extension is tested before the picture, so a null image under another extension gives false
// and no exception.
bool SaveBitmapPng(const QString& fileName, const QImage& bitmap) {
  if (!HasExtension(fileName, {"png"})) return false;
  WriteWhole(fileName, EncodePng(bitmap));
  return QFileInfo::exists(fileName);
}

bool SaveBitmapGif(const QString& fileName, const QImage& bitmap) {
  if (!HasExtension(fileName, {"gif"})) return false;
  WriteWhole(fileName, EncodeGif(bitmap));
  return QFileInfo::exists(fileName);
}

bool SaveBitmapJpg(const QString& fileName, const QImage& bitmap, int quality) {
  if (!HasExtension(fileName, {"jpg", "jpeg"})) return false;
  WriteWhole(fileName, EncodeJpeg(bitmap, quality));
  return QFileInfo::exists(fileName);
}
