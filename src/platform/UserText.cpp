/*
 * Works out the code of a user's file from its bytes and turns Shift_JIS or UTF-8 into text;
 * DecodeUserText acts on the verdict of TextCodeOf, whose tests run from the surest sign (a mark)
 * to the weakest.
 */
#include "platform/UserText.h"

#include <QStringDecoder>

#include "platform/TextCodec.h"

TTextCode TextCodeOf(const QByteArray& bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) return TTextCode::Utf8;
  if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return TTextCode::Utf16;
  const qsizetype nuls = bytes.count('\0');
  // ASCII text in UTF-16 without a mark: a NUL beside every character.
  if (nuls > 0 && nuls * 3 >= bytes.size()) return TTextCode::Utf16;
  // Of 10 bytes, 4 NULs count as UTF-16 (12 >= 10), while 3 end here (9 < 10).
  if (nuls > 0) return TTextCode::Unreadable;
  bool ascii = true;
  for (char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
    // Control characters other than tab, line ends and the old end-of-file mark.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\x1A')
      return TTextCode::Unreadable;
  }
  // Plain ASCII reads the same in both codes, and an empty file also lands here, so it decodes to
  // empty text.
  if (ascii) return TTextCode::Sjis;
  // UTF-8 is tried before Shift_JIS because its strict sequences rarely arise by chance. Stateless
  // makes a sequence cut off at the end an error too.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // The conversion to QString runs the decoder, so it has to come before hasError.
  const QString asUtf8 = utf8(bytes);
  if (!utf8.hasError()) return TTextCode::Utf8;
  return FromSjis(bytes).contains(QChar(0xFFFD)) ? TTextCode::Unreadable : TTextCode::Sjis;
}

bool DecodeUserText(const QByteArray& bytes, const QString& source, QString& text, QString* why) {
  text.clear();
  switch (TextCodeOf(bytes)) {
    case TTextCode::Sjis:
      text = FromSjis(bytes);
      return true;
    case TTextCode::Utf8:
      text = QString::fromUtf8(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
      return true;
    case TTextCode::Utf16:
      if (why)
        *why = QStringLiteral(
                   "「%1」は UTF-16 で保存されているため読み込めません。Shift_JIS か UTF-8 で保存し直して下さい")
                   .arg(source);
      return false;
    case TTextCode::Unreadable:
      break;
  }
  if (why) *why = QStringLiteral("「%1」は Shift_JIS でも UTF-8 でもないため読み込めません").arg(source);
  return false;
}
