#include "components/text/JConvert.h"

#include <cstdint>

namespace {

constexpr unsigned char Esc = 27;
constexpr unsigned char Cr = 13;
constexpr unsigned char Lf = 10;
constexpr unsigned char Ss2 = 142;              // EUC-JP prefix of a half-width katakana
constexpr unsigned char VoicedMark = 0xDE;      // half-width ﾞ
constexpr unsigned char SemiVoicedMark = 0xDF;  // half-width ﾟ

// Full-width JIS X 0208 codes of the half-width katakana 0xA1..0xDF.
constexpr uint16_t FullWidthKana[63] = {
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523,  // ｡｢｣､･ｦｧｨ
    0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543, 0x213C,  // ｩｪｫｬｭｮｯｰ
    0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F,  // ｱｲｳｴｵｶｷｸ
    0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F,  // ｹｺｻｼｽｾｿﾀ
    0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C, 0x254D,  // ﾁﾂﾃﾄﾅﾆﾇﾈ
    0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F,  // ﾉﾊﾋﾌﾍﾎﾏﾐ
    0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569, 0x256A,  // ﾑﾒﾓﾔﾕﾖﾗﾘ
    0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,          // ﾙﾚﾛﾜﾝﾞﾟ
};

bool IsHalfKana(unsigned char c) { return c >= 0xA1 && c <= 0xDF; }

// The full-width JIS code of the half-width katakana Kana, merged with the
// sound mark Mark when the pair has a full-width form; Merged tells whether
// the mark was used.
uint16_t HalfKanaToJis(unsigned char kana, unsigned char mark, bool& merged) {
  merged = false;
  uint16_t code = FullWidthKana[kana - 0xA1];
  const bool kaToTo = kana >= 0xB6 && kana <= 0xC4;  // ｶ..ﾄ
  const bool haToHo = kana >= 0xCA && kana <= 0xCE;  // ﾊ..ﾎ
  if (mark == VoicedMark) {
    if (kana == 0xB3) {  // ｳﾞ -> ヴ
      merged = true;
      return 0x2574;
    }
    if (kaToTo || haToHo) {
      merged = true;
      return code + 1;
    }
  } else if (mark == SemiVoicedMark && haToHo) {
    merged = true;
    return code + 2;
  }
  return code;
}

void AppendPair(QByteArray& out, TJPair p) {
  out.append(static_cast<char>(p.First));
  out.append(static_cast<char>(p.Second));
}

void AppendPair(QByteArray& out, int first, int second) {
  out.append(static_cast<char>(first));
  out.append(static_cast<char>(second));
}

// Bytes of S from position I on, read as unsigned; 0 beyond the end.
class TBytes {
 public:
  explicit TBytes(QByteArrayView s) : S_(s) {}
  qsizetype Size() const { return S_.size(); }
  unsigned char operator[](qsizetype i) const { return i < S_.size() ? static_cast<unsigned char>(S_[i]) : 0; }

 private:
  QByteArrayView S_;
};

// Walk of a JIS text: escape sequences switch between single- and
// double-byte mode and are dropped. In double-byte mode Convert changes each
// pair of bytes (or, when Bytewise, each byte alone). The
// result ends at the first zero byte.
template <bool Bytewise, typename Fn>
QByteArray JisWalk(QByteArrayView s, Fn convert) {
  const TBytes b(s);
  const qsizetype n = b.Size();
  QByteArray out;
  out.reserve(n);
  bool dbl = false;
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = b[i];
    if (c == Esc) {
      if (i + 1 < n) {
        if (b[i + 1] == '$')
          dbl = true;
        else if (b[i + 1] == '(')
          dbl = false;
      }
      i += 3;  // ESC and its two bytes, or what is left of them
    } else if (dbl) {
      if constexpr (Bytewise) {
        out.append(static_cast<char>(convert(c)));
        ++i;
      } else {
        if (i + 1 >= n) break;  // half a character at the end
        AppendPair(out, convert(c, b[i + 1]));
        i += 2;
      }
    } else {
      out.append(static_cast<char>(c));
      ++i;
    }
  }
  const qsizetype zero = out.indexOf('\0');
  if (zero >= 0) out.truncate(zero);
  return out;
}

// Shift_JIS or EUC-JP to JIS. Double-byte mode opens with ESC "$B" at the
// first byte above 127 and closes with ESC "(J" before a line end, before
// any other single byte and at the end of the text.
template <bool FromEuc>
QByteArray ToJis(QByteArrayView s) {
  const TBytes b(s);
  const qsizetype n = b.Size();
  QByteArray out;
  out.reserve(n + n / 2 + 8);
  bool dbl = false;
  auto openDbl = [&] {
    if (!dbl) out.append("\x1B$B", 3);
    dbl = true;
  };
  auto closeDbl = [&] {
    if (dbl) out.append("\x1B(J", 3);
    dbl = false;
  };
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = b[i];
    if (c == Cr || c == Lf) {
      closeDbl();
      out.append(static_cast<char>(c));
      ++i;
    } else if (c >= 128) {
      // Where the half-width katakana byte is (EUC-JP puts SS2 before it).
      qsizetype kanaAt = -1;
      if (FromEuc) {
        if (c == Ss2) kanaAt = i + 1;
      } else if (IsHalfKana(c)) {
        kanaAt = i;
      }
      if (kanaAt >= 0) {
        if (kanaAt >= n) break;  // SS2 at the very end
        const unsigned char kana = b[kanaAt];
        qsizetype next = kanaAt + 1;
        if (!IsHalfKana(kana)) {  // SS2 before something else: not a character
          i = next;
          continue;
        }
        const qsizetype markAt = FromEuc ? next + 1 : next;
        const bool markFollows = !FromEuc || (next < n && b[next] == Ss2);
        const unsigned char mark = (markFollows && markAt < n) ? b[markAt] : 0;
        bool merged = false;
        const uint16_t code = HalfKanaToJis(kana, mark, merged);
        openDbl();
        AppendPair(out, code >> 8, code & 0xFF);
        i = merged ? markAt + 1 : next;
      } else {
        if (i + 1 >= n) break;  // a lead byte without its second byte
        openDbl();
        if (FromEuc)
          AppendPair(out, c & 0x7F, b[i + 1] & 0x7F);
        else
          AppendPair(out, SjisPairToJis(c, b[i + 1]));
        i += 2;
      }
    } else {
      closeDbl();
      out.append(static_cast<char>(c));
      ++i;
    }
  }
  closeDbl();
  return out;
}

}  // namespace

TJPair JisPairToSjis(unsigned char First, unsigned char Second) {
  const int a = First;
  const int b = Second;
  const int first = (a + 1) / 2 + (a > 94 ? 176 : 112);
  int second;
  if (a % 2 == 1)
    second = b < 96 ? b + 31 : b + 32;
  else
    second = b + 126;
  return {static_cast<unsigned char>(first), static_cast<unsigned char>(second)};
}

TJPair SjisPairToJis(unsigned char First, unsigned char Second) {
  const int s1 = First;
  const int s2 = Second;
  int a = (s1 - (s1 >= 224 ? 176 : 112)) * 2 - 1;
  int b;
  if (s2 >= 159) {
    a += 1;
    b = s2 - 126;
  } else {
    b = s2 >= 128 ? s2 - 32 : s2 - 31;
  }
  return {static_cast<unsigned char>(a), static_cast<unsigned char>(b)};
}

int DetectJCode(QByteArrayView S) {
  // Positions are counted from 1 as in the heuristic's description; At()
  // answers 0 beyond the end so an escape or lead byte at the very end
  // reads nothing outside S.
  const TBytes b(S);
  const qsizetype len = b.Size();
  auto at = [&](qsizetype p) -> unsigned char { return p >= 1 ? b[p - 1] : 0; };

  const qsizetype binaryEnd = len - 1 < 512 ? len - 1 : 512;
  for (qsizetype p = 1; p <= binaryEnd; ++p) {
    const unsigned char c = at(p);
    if (c < 8 || c == 255) return jcBinary;
  }

  int r = jcAscii;
  qsizetype p = 1;
  while ((r == jcAscii || r == jcEucOrSjis) && p < len) {
    const unsigned char c = at(p);
    if (c < 8 || c == 255) {
      r = jcBinary;
    } else if (c == Esc) {
      if (at(p + 1) == '$') {
        const unsigned char d = at(p + 2);
        p += 2;
        if (d == 'B')
          r = jcJisB;
        else if (d == '@')
          r = jcJisAt;
      } else {
        p += 1;
      }
    } else if ((c >= 129 && c <= 141) || (c >= 143 && c <= 159)) {
      r = jcSjis;
    } else if (c == 142) {
      const unsigned char d = at(p + 1);
      p += 1;
      if ((d >= 64 && d <= 126) || (d >= 128 && d <= 160) || (d >= 224 && d <= 252))
        r = jcSjis;
      else if (d >= 161 && d <= 223)
        r = jcEucOrSjis;
    } else if (c >= 240 && c <= 254) {
      r = jcEuc;
    } else if (c >= 224 && c <= 239) {
      const unsigned char d = at(p + 1);
      p += 1;
      if ((d >= 64 && d <= 126) || (d >= 128 && d <= 160))
        r = jcSjis;
      else if (d == 253 || d == 254)
        r = jcEuc;
      else if (d >= 161 && d <= 252)
        r = jcEucOrSjis;
    } else if (c >= 161 && c <= 223) {
      const unsigned char d = at(p + 1);
      p += 1;
      if (d >= 240 && d <= 254) {
        r = jcEuc;
      } else if (d >= 161 && d <= 223) {
        r = jcEucOrSjis;
      } else if (d >= 224 && d <= 239) {
        r = jcEucOrSjis;
        while (r == jcEucOrSjis && p + 1 <= len && at(p + 1) >= 64) {
          const unsigned char e = at(p + 1);
          p += 1;
          if ((e >= 129 && e <= 141) || (e >= 143 && e <= 156))
            r = jcSjis;
          else if (e == 253 || e == 254)
            r = jcEuc;
        }
      } else if (d < 160) {
        r = jcSjis;
      }
    }
    p += 1;
  }
  return r;
}

QByteArray ConvertJCode(QByteArrayView S, int Target) {
  const int code = DetectJCode(S);
  switch (code) {
    case jcJisB:
    case jcJisAt:
      if (Target == jcEuc) return JisToEuc(S);
      if (Target == jcSjis) return JisToSjis(S);
      break;
    case jcEuc:
      if (Target == jcJisB) return EucToJis(S);
      if (Target == jcSjis) return EucToSjis(S);
      break;
    case jcSjis:
      if (Target == jcJisB) return SjisToJis(S);
      if (Target == jcEuc) return SjisToEuc(S);
      break;
    default:
      break;
  }
  return S.toByteArray();
}

QByteArray JisToSjis(QByteArrayView S) {
  return JisWalk<false>(S, [](unsigned char a, unsigned char b) { return JisPairToSjis(a, b); });
}

QByteArray JisToEuc(QByteArrayView S) {
  return JisWalk<true>(S, [](unsigned char c) { return (c >= 33 && c <= 126) ? c | 0x80 : c; });
}

QByteArray EucToSjis(QByteArrayView S) {
  const TBytes b(S);
  const qsizetype n = b.Size();
  QByteArray out;
  out.reserve(n);
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = b[i];
    if (c <= 128 || c == 255) {
      out.append(static_cast<char>(c));
      ++i;
    } else {
      if (i + 1 >= n) break;  // a lead byte without its second byte
      if (c == Ss2)
        out.append(static_cast<char>(b[i + 1]));
      else
        AppendPair(out, JisPairToSjis(c - 128, b[i + 1] - 128));
      i += 2;
    }
  }
  return out;
}

QByteArray SjisToEuc(QByteArrayView S) {
  const TBytes b(S);
  const qsizetype n = b.Size();
  QByteArray out;
  out.reserve(n + n / 4);
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = b[i];
    if (c < 128) {
      out.append(static_cast<char>(c));
      ++i;
    } else if (IsHalfKana(c)) {
      AppendPair(out, Ss2, c);
      ++i;
    } else {
      if (i + 1 >= n) break;  // a lead byte without its second byte
      const TJPair p = SjisPairToJis(c, b[i + 1]);
      AppendPair(out, p.First | 0x80, p.Second | 0x80);
      i += 2;
    }
  }
  return out;
}

QByteArray SjisToJis(QByteArrayView S) { return ToJis<false>(S); }

QByteArray EucToJis(QByteArrayView S) { return ToJis<true>(S); }
