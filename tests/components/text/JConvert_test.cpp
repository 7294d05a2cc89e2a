/*
 * Checks detection of Shift_JIS, EUC and the escape-sequence JIS form, and conversion between
 * them. The iconv of glibc serves as an independent reference for the two-byte characters, while
 * half-width kana marks, mode switches and truncated input have hand-written cases. Detection
 * matters for the rest because ConvertJCode picks its conversion by the detected code.
 */
#include "components/text/JConvert.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <QString>
#include <optional>
#include <vector>

namespace {

// The reference: glibc's own tables, one call per text.
std::optional<QByteArray> Iconv(const char* to, const char* from, const QByteArray& in) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Four output bytes for each input byte plus room for escape sequences; a buffer that is too
  // small makes iconv fail and the result nullopt.
  QByteArray out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.constData());
  size_t srcLeft = static_cast<size_t>(in.size());
  char* dst = out.data();
  size_t dstLeft = static_cast<size_t>(out.size());
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  // A call without input writes what the converter still holds, such as the return to its initial
  // mode; after an error it is skipped so that the failure stays visible.
  const size_t flush = r == static_cast<size_t>(-1) ? r : iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  iconv_close(cd);
  // Closing comes before this check, so the failing path releases the descriptor too.
  if (r == static_cast<size_t>(-1) || flush == static_cast<size_t>(-1) || srcLeft != 0) return std::nullopt;
  out.truncate(out.size() - static_cast<qsizetype>(dstLeft));
  return out;
}

// A failed conversion yields ?!, which matches no expected text and so fails the comparison.
QString FromJis(const QByteArray& jis) { return QString::fromUtf8(Iconv("UTF-8", "ISO-2022-JP", jis).value_or("?!")); }

// Bytes in a buffer of exactly their size, so that the sanitizer sees any
// read past the end (a QByteArray has a terminating zero behind its data).
class TExact {
 public:
  explicit TExact(const QByteArray& b) : Bytes_(b.begin(), b.end()) {}
  QByteArrayView View() const { return QByteArrayView(Bytes_.data(), static_cast<qsizetype>(Bytes_.size())); }

 private:
  std::vector<char> Bytes_;
};

// A QByteArray rather than a literal, so that + with a literal joins bytes.
const QByteArray Esc = "\x1B";

QByteArray Bytes(int a, int b) {
  QByteArray r(2, '\0');
  r[0] = char(a);
  r[1] = char(b);
  return r;
}

}  // namespace

TEST(JConvert, DetectionFollowsTheHeuristic) {
  struct TCase {
    const char* Name;
    QByteArray Text;
    int Code;
  };
  // Bytes 161 to 223 are half-width kana in Shift_JIS but can also be halves of an EUC pair: A4 A2
  // leaves both open until a following 82 settles on Shift_JIS. A lead byte or binary byte in last
  // place is not judged. Literals are split after a hex escape when a letter from a to f follows,
  // since the escape would swallow it.
  const TCase cases[] = {
      {"empty", "", jcAscii},
      {"ascii", "Price 123,4\r\n", jcAscii},
      {"byte 7 inside",
       QByteArray("ab\x07"
                  "cd"),
       jcBinary},
      {"byte 7 as last byte", QByteArray("abc\x07"), jcAscii},
      {"byte 255",
       QByteArray("a\xFF"
                  "b"),
       jcBinary},
      {"escape $B", Esc + "$B$\"" + Esc + "(B", jcJisB},
      {"escape $@", Esc + "$@$\"" + Esc + "(J", jcJisAt},
      {"escape $B before a decisive byte", Esc + "$B\x82\xA0", jcJisB},
      {"escape (J only", Esc + "(Jabc", jcAscii},
      {"escape at the very end", QByteArray("abc\x1B"), jcAscii},
      {"escape $ at the very end", QByteArray("abc\x1B$"), jcAscii},
      {"Shift_JIS lead 130", QByteArray("a\x82\xA0"), jcSjis},
      {"Shift_JIS lead 159", QByteArray("\x9F\x40"), jcSjis},
      {"142 then Shift_JIS trail", QByteArray("\x8E\x40"), jcSjis},
      {"142 then half-width kana",
       QByteArray("\x8E\xB1"
                  "a"),
       jcEucOrSjis},
      {"EUC-only lead 240..254", QByteArray("\xF0\xA1"), jcEuc},
      {"224..239 then ASCII-range trail", QByteArray("\xE0\x40"), jcSjis},
      {"224..239 then 253", QByteArray("\xE0\xFD"), jcEuc},
      {"224..239 then 161",
       QByteArray("\xE0\xA1"
                  "a"),
       jcEucOrSjis},
      {"EUC kanji within 161..223",
       QByteArray("\xA4\xA2\xB3\xB1"
                  "a"),
       jcEucOrSjis},
      {"161..223 then 240..254", QByteArray("\xB3\xF4"), jcEuc},
      {"half-width kana then ASCII", QByteArray("\xB1\x41"), jcSjis},
      {"kana, 224..239, then Shift_JIS byte",
       QByteArray("\xB1\xE0\x81"
                  "a"),
       jcSjis},
      {"kana, 224..239, then 253",
       QByteArray("\xB1\xE0\xFD"
                  "a"),
       jcEuc},
      {"kana, 224..239, run to the end", QByteArray("\xB1\xE0\xA1"), jcEucOrSjis},
      {"undecided settled later", QByteArray("\xA4\xA2\x82\xA0"), jcSjis},
      {"128 and 160 decide nothing",
       QByteArray("\x80\xA0"
                  "a"),
       jcAscii},
      {"lead byte as last byte", QByteArray("abc\x82"), jcAscii},
  };
  for (const TCase& c : cases) {
    // The view does not own its bytes, so the buffer needs a name that outlives the call.
    const TExact exact(c.Text);
    EXPECT_EQ(DetectJCode(exact.View()), c.Code) << c.Name;
  }
  // Only the first 512 bytes are searched for binary bytes before the walk;
  // a decided code stops the walk before a later one.
  QByteArray late = QByteArray(600, 'a') + "\x82\xA0" + QByteArray("\x07") + "a";
  EXPECT_EQ(DetectJCode(late), jcSjis);
  // Past the first 512 bytes a binary byte is still found by the walk, as long as no code was
  // decided before it.
  late = QByteArray(600, 'a') + QByteArray("\x07") + "a";
  EXPECT_EQ(DetectJCode(late), jcBinary);
}

TEST(JConvert, EveryJisX0208CharacterConvertsAsIconvDoes) {
  int characters = 0;
  QByteArray allSjis, allEuc;
  for (int a = 0x21; a <= 0x7E; ++a) {
    for (int b = 0x21; b <= 0x7E; ++b) {
      // EUC is the JIS pair with both high bits set: 24 22 becomes A4 A2, which is あ, or 82 A0 in
      // Shift_JIS.
      const QByteArray euc = Bytes(a | 0x80, b | 0x80);
      const auto utf8 = Iconv("UTF-8", "EUC-JP", euc);
      if (!utf8 || utf8->isEmpty()) continue;  // not a character of JIS X 0208
      ++characters;
      const auto sjis = Iconv("SHIFT_JIS", "UTF-8", *utf8);
      ASSERT_TRUE(sjis.has_value()) << a << "," << b;
      const QByteArray jis = Esc + "$B" + Bytes(a, b) + Esc + "(J";

      EXPECT_EQ(JisPairToSjis(a, b), (TJPair{uchar((*sjis)[0]), uchar((*sjis)[1])})) << a << "," << b;
      EXPECT_EQ(SjisPairToJis((*sjis)[0], (*sjis)[1]), (TJPair{uchar(a), uchar(b)}));
      EXPECT_EQ(SjisToEuc(*sjis), euc);
      EXPECT_EQ(EucToSjis(euc), *sjis);
      EXPECT_EQ(SjisToJis(*sjis), jis);
      EXPECT_EQ(EucToJis(euc), jis);
      EXPECT_EQ(JisToSjis(jis), *sjis);
      EXPECT_EQ(JisToEuc(jis), euc);
      allSjis += *sjis;
      allEuc += euc;
    }
  }
  // Guards the loop itself: were iconv to reject the pairs, each would be skipped and the test
  // would pass without checking anything.
  EXPECT_EQ(characters, 6879);
  // Whole texts: the JIS form reads back as the same characters.
  EXPECT_EQ(FromJis(SjisToJis(allSjis)), QString::fromUtf8(*Iconv("UTF-8", "EUC-JP", allEuc)));
  EXPECT_EQ(JisToSjis(EucToJis(allEuc)), allSjis);
}

TEST(JConvert, HalfWidthKanaBecomeFullWidthInJis) {
  // Each half-width character alone: its compatibility form, except the
  // sound marks that stand alone as the spacing ゛ and ゜.
  for (int k = 0xA1; k <= 0xDF; ++k) {
    const QByteArray sjis(1, char(k));
    QString expected = QString::fromUtf8(*Iconv("UTF-8", "SHIFT_JIS", sjis)).normalized(QString::NormalizationForm_KC);
    if (k == 0xDE) expected = QStringLiteral("゛");
    if (k == 0xDF) expected = QStringLiteral("゜");
    EXPECT_EQ(FromJis(SjisToJis(sjis)), expected) << k;
    // EUC writes a half-width kana as 8E followed by its Shift_JIS byte, so both sources must lead
    // to the same JIS text.
    EXPECT_EQ(EucToJis(QByteArray("\x8E") + sjis), SjisToJis(sjis)) << k;
    EXPECT_EQ(SjisToEuc(sjis), QByteArray("\x8E") + sjis);
    EXPECT_EQ(EucToSjis(QByteArray("\x8E") + sjis), sjis);
  }
  // A following sound mark is merged where JIS X 0208 has the combined kana.
  struct TCase {
    const char* Sjis;
    const char* Full;
  };
  // One mark at most is merged: B6 DE DE gives ガ and a separate ゛. ア and ナ have no combined form
  // here and keep the mark as a second character.
  const TCase cases[] = {
      {"\xB6\xDE", "ガ"},   {"\xC4\xDE", "ド"},   {"\xB3\xDE", "ヴ"},       {"\xCA\xDE", "バ"},
      {"\xCE\xDF", "ポ"},   {"\xCA\xDF", "パ"},   {"\xB1\xDE", "ア゛"},     {"\xB6\xDF", "カ゜"},
      {"\xC5\xDE", "ナ゛"}, {"\xDC\xDE", "ワ゛"}, {"\xB6\xDE\xDE", "ガ゛"},
  };
  for (const TCase& c : cases) {
    const QByteArray sjis(c.Sjis);
    EXPECT_EQ(FromJis(SjisToJis(sjis)), QString::fromUtf8(c.Full)) << c.Full;
    QByteArray euc;
    for (char ch : sjis) euc += QByteArray("\x8E") + ch;
    EXPECT_EQ(EucToJis(euc), SjisToJis(sjis)) << c.Full;
  }
  EXPECT_EQ(SjisToJis("\xB6\xDE"), Esc + "$B%," + Esc + "(J");
}

TEST(JConvert, JisModeFollowsLineEndsAndSingleBytes) {
  const QByteArray sjis =
      "\x82\xA0\r\n\x82\xA2"
      "a\x82\xA4";  // あ CR LF い a う
  // Two-byte mode is left before a line end or a single byte and entered again afterwards, so each
  // line starts in single-byte mode.
  const QByteArray jis = Esc + "$B$\"" + Esc + "(J\r\n" + Esc + "$B$$" + Esc + "(Ja" + Esc + "$B$&" + Esc + "(J";
  EXPECT_EQ(SjisToJis(sjis), jis);
  EXPECT_EQ(EucToJis(SjisToEuc(sjis)), jis);
  EXPECT_EQ(JisToSjis(jis), sjis);
  // Several escape sequences in a row, one at the very end, and the text
  // ending at its first zero byte.
  EXPECT_EQ(JisToSjis(Esc + "(B" + Esc + "$B$\"" + Esc + "(B"), QByteArray("\x82\xA0"));
  // The explicit length is needed, as the text would otherwise be built just up to the zero byte.
  EXPECT_EQ(JisToSjis(QByteArray("ab\0cd", 5)), QByteArray("ab"));
  // A carriage return inside two-byte mode passes through as a single byte.
  EXPECT_EQ(JisToEuc(Esc + "$B$\"\r" + Esc + "(Jx"), QByteArray("\xA4\xA2\rx"));
}

TEST(JConvert, ConvertJCodeChoosesByDetectedCode) {
  const QByteArray sjis = "2024\x94N \x8A\x94\x89\xBF\x83\x66\x81\x5B\x83\x5E";  // 2024年 株価データ
  const QByteArray euc = SjisToEuc(sjis);
  const QByteArray jis = SjisToJis(sjis);
  // The conversions below depend on these three results. The EUC text is decided by 株, B3 F4, a
  // byte from 161..223 followed by one from 240..254.
  ASSERT_EQ(DetectJCode(sjis), jcSjis);
  ASSERT_EQ(DetectJCode(euc), jcEuc);
  ASSERT_EQ(DetectJCode(jis), jcJisB);
  EXPECT_EQ(QString::fromUtf8(*Iconv("UTF-8", "EUC-JP", euc)), QStringLiteral("2024年 株価データ"));

  // Indexed by the code constants themselves, so the position of each text must match their
  // values; the empty entries are codes that the loops leave out.
  const QByteArray byCode[] = {{}, {}, jis, {}, euc, sjis};
  for (int from : {jcJisB, jcEuc, jcSjis})
    for (int to : {jcJisB, jcEuc, jcSjis}) EXPECT_EQ(ConvertJCode(byCode[from], to), byCode[to]) << from << "->" << to;

  // Unchanged: ASCII, binary, undecided, unknown targets; JIS "$@" stays as
  // it is only for the JIS target.
  const QByteArray unchanged[] = {"plain text",
                                  QByteArray("bin\x01"
                                             "ary"),
                                  QByteArray("\xA4\xA2\xA4\xA4")};
  // The last text could be two EUC kana or four half-width ones, so detection stays undecided and
  // nothing is converted.
  for (const QByteArray& s : unchanged)
    for (int to : {jcJisB, jcEuc, jcSjis}) EXPECT_EQ(ConvertJCode(s, to), s);
  const QByteArray jisAt = Esc + "$@$\"" + Esc + "(J";
  EXPECT_EQ(ConvertJCode(jisAt, jcJisB), jisAt);
  // The older $@ escape is read like $B.
  EXPECT_EQ(ConvertJCode(jisAt, jcSjis), QByteArray("\x82\xA0"));
  for (int to : {0, 1, 3, 6, 7, -1}) EXPECT_EQ(ConvertJCode(sjis, to), sjis) << to;
}

TEST(JConvert, CutInputAtTheEndReadsNothingBeyond) {
  struct TCase {
    QByteArray (*Fn)(QByteArrayView);
    QByteArray In;
    QByteArray Out;
  };
  // A lone lead byte or an unfinished escape at the end is dropped, and an open two-byte mode is
  // still closed with ESC (J. JisToEuc keeps the odd byte because it needs no partner: 24 simply
  // becomes A4.
  const TCase cases[] = {
      {JisToSjis, "ab\x1B", "ab"},
      {JisToSjis, "ab\x1B$", "ab"},
      {JisToSjis, Esc + "$B$\"$", "\x82\xA0"},
      {JisToEuc, Esc + "$B$\"$", "\xA4\xA2\xA4"},  // byte by byte
      {EucToSjis, "a\xA4", "a"},
      {EucToSjis, "a\x8E", "a"},
      {SjisToEuc, "a\x82", "a"},
      {SjisToJis, "a\x82", "a"},
      {SjisToJis, "\x82\xA0\x82", Esc + "$B$\"" + Esc + "(J"},
      {EucToJis, "a\x8E", "a"},
      {EucToJis, "\x8E\xB6\x8E", Esc + "$B%+" + Esc + "(J"},
      {EucToJis, "a\xA4", "a"},
  };
  for (const TCase& c : cases) {
    const TExact exact(c.In);
    EXPECT_EQ(c.Fn(exact.View()), c.Out) << c.In.toHex().constData();
  }
}
