/*
 * Parses a mask text into one slot per edit position and then edits plain strings against those
 * slots. The object keeps the slots, the blank character and the save flag, while the caller owns
 * the text and the cursor. FormatText turns a value into an edit text and ValueText turns it back.
 * TypeChar, Backspace and Clear first refit a text of the wrong length through FormatText and then
 * overwrite input positions in place, so the literals and the length hold. With an empty mask,
 * FormatText and ValueText hand the text back as it came.
 */
#include "components/input/EditMask.h"

#include <QStringList>

TEditMask::TEditMask(const QString& mask) {
  // The option fields are the last two ";"-separated fields, so a ";" inside
  // the mask itself must be escaped with "\".
  QString body = mask;
  // The option fields are peeled off from the right. "####/##/##;1; " gives the blank " " in the
  // first pass and the flag "1" in the second, which leaves "####/##/##" as the body.
  int fields = 0;
  QString save, blank;
  for (int pass = 0; pass < 2; ++pass) {
    const int semi = body.lastIndexOf(u';');
    if (semi < 0 || (semi > 0 && body[semi - 1] == u'\\')) break;
    (pass == 0 ? blank : save) = body.mid(semi + 1);
    body.truncate(semi);
    ++fields;
  }
  if (fields == 1) {  // only one option field: it is the save flag
    save = blank;
    blank.clear();
  }
  // An empty option field keeps the default of its member.
  if (!save.isEmpty()) SaveLiterals_ = save != u"0";
  if (!blank.isEmpty()) Blank_ = blank[0];

  TCase cs = TCase::None;
  for (int i = 0; i < body.size(); ++i) {
    const QChar c = body[i];
    TKind k = TKind::Literal;
    QChar lit;
    switch (c.unicode()) {
      case u'\\':
        if (++i < body.size()) lit = body[i];
        break;
      case u'>':
        if (i + 1 < body.size() && body[i + 1] == u'<') {
          cs = TCase::None;
          ++i;
        } else {
          cs = TCase::Upper;
        }
        // This continues the for loop, not the switch: a case mark takes no slot and so does not
        // shift the positions after it.
        continue;
      case u'<':
        cs = TCase::Lower;
        continue;
      case u'!':
        continue;
      case u'0':
        k = TKind::Digit;
        break;
      case u'9':
        k = TKind::DigitOpt;
        break;
      case u'#':
        k = TKind::DigitSign;
        break;
      case u'L':
        k = TKind::Letter;
        break;
      case u'l':
        k = TKind::LetterOpt;
        break;
      case u'A':
        k = TKind::AlNum;
        break;
      case u'a':
        k = TKind::AlNumOpt;
        break;
      case u'C':
        k = TKind::Any;
        break;
      case u'c':
        k = TKind::AnyOpt;
        break;
      default:
        lit = c;
    }
    if (k == TKind::Literal && lit.isNull()) continue;  // a trailing "\"
    Slots_.push_back({k, lit, cs});
  }
}

bool TEditMask::IsOptional(TKind k) const {
  return k == TKind::DigitOpt || k == TKind::DigitSign || k == TKind::LetterOpt || k == TKind::AlNumOpt ||
         k == TKind::AnyOpt;
}

QChar TEditMask::Cased(const TSlot& s, QChar ch) const {
  if (s.Case == TCase::Upper) return ch.toUpper();
  if (s.Case == TCase::Lower) return ch.toLower();
  return ch;
}

bool TEditMask::IsLiteral(int pos) const {
  return pos >= 0 && pos < Length() && Slots_[static_cast<size_t>(pos)].Kind == TKind::Literal;
}

QString TEditMask::EmptyText() const {
  QString s;
  s.reserve(Length());
  for (const TSlot& slot : Slots_) s += slot.Kind == TKind::Literal ? slot.Literal : Blank_;
  return s;
}

bool TEditMask::IsCharAllowed(int pos, QChar ch) const {
  if (pos < 0 || pos >= Length()) return false;
  const TKind k = Slots_[static_cast<size_t>(pos)].Kind;
  if (k == TKind::Literal) return false;
  // Blanks are decided before the kinds, because a space is printable and a required "C" position
  // would otherwise take it.
  if (ch == u' ' || ch == Blank_) return IsOptional(k);
  switch (k) {
    case TKind::Digit:
    case TKind::DigitOpt:
      // isDigit also accepts full-width and other Unicode digits; the limit of 128 keeps to
      // "0".."9".
      return ch.isDigit() && ch.unicode() < 128;
    case TKind::DigitSign:
      return (ch.isDigit() && ch.unicode() < 128) || ch == u'+' || ch == u'-';
    case TKind::Letter:
    case TKind::LetterOpt:
      return ch.isLetter();
    case TKind::AlNum:
    case TKind::AlNumOpt:
      return ch.isLetterOrNumber();
    case TKind::Any:
    case TKind::AnyOpt:
      return ch.isPrint();
    case TKind::Literal:
      break;
  }
  return false;
}

QString TEditMask::FormatText(const QString& value) const {
  if (IsEmpty()) return value;
  QString out = EmptyText();
  int v = 0;
  for (int pos = 0; pos < Length() && v < value.size(); ++pos) {
    const TSlot& s = Slots_[static_cast<size_t>(pos)];
    if (s.Kind == TKind::Literal) {
      // A literal missing from the value is not an error: with "####/##/##" both "2024/01/05" and
      // "20240105" become "2024/01/05".
      if (value[v] == s.Literal) ++v;
      continue;
    }
    // The character is used up even when the position refuses it. With spaces as blanks,
    // "2024/1/5" becomes "2024/1 /5 ", since its second "/" falls on a digit position.
    const QChar ch = value[v++];
    out[pos] = (ch != u' ' && IsCharAllowed(pos, ch)) ? Cased(s, ch) : Blank_;
  }
  return out;
}

QString TEditMask::ValueText(const QString& editText) const {
  if (IsEmpty()) return editText;
  QString out;
  for (int pos = 0; pos < editText.size(); ++pos) {
    // Characters beyond the mask's length are no literals and are copied through.
    if (pos < Length() && IsLiteral(pos)) {
      if (SaveLiterals_) out += editText[pos];
      continue;
    }
    out += editText[pos] == Blank_ ? QChar(u' ') : editText[pos];
  }
  return out;
}

int TEditMask::NextInput(int pos) const {
  if (pos < 0) pos = 0;
  while (pos < Length() && IsLiteral(pos)) ++pos;
  return pos;
}

int TEditMask::PriorInput(int pos) const {
  if (pos >= Length()) pos = Length() - 1;
  while (pos >= 0 && IsLiteral(pos)) --pos;
  return pos;
}

bool TEditMask::TypeChar(QString& text, int& cursor, QChar ch) const {
  if (IsEmpty()) return false;
  if (text.size() != Length()) text = FormatText(text);
  const int start = std::max(cursor, 0);
  int pos = NextInput(start);
  // The search starts at the cursor, not at the input position found, so "/" typed right before a
  // "/" passes that one. In "####/##/##" a "/" typed at 4 moves the cursor to 5, and one typed at
  // 5 moves it to 8.
  if (pos >= Length() || !IsCharAllowed(pos, ch)) {
    // Typing a literal of the mask moves the cursor past its next occurrence.
    for (int lit = start; lit < Length(); ++lit)
      if (IsLiteral(lit) && Slots_[static_cast<size_t>(lit)].Literal == ch) {
        cursor = NextInput(lit + 1);
        return true;
      }
    return false;
  }
  text[pos] = ch == u' ' ? Blank_ : Cased(Slots_[static_cast<size_t>(pos)], ch);
  cursor = NextInput(pos + 1);
  return true;
}

void TEditMask::Backspace(QString& text, int& cursor) const {
  if (IsEmpty()) return;
  if (text.size() != Length()) text = FormatText(text);
  // The cursor stands behind the character to erase. In "####/##/##" a cursor at 5 skips the "/"
  // at 4 and blanks position 3.
  const int pos = PriorInput(std::min(cursor, Length()) - 1);
  if (pos < 0) return;
  text[pos] = Blank_;
  cursor = pos;
}

void TEditMask::Clear(QString& text, int start, int count) const {
  if (IsEmpty()) return;
  if (text.size() != Length()) text = FormatText(text);
  for (int pos = std::max(start, 0); pos < std::min(start + count, Length()); ++pos)
    if (!IsLiteral(pos)) text[pos] = Blank_;
}

bool TEditMask::IsComplete(const QString& text) const {
  for (int pos = 0; pos < Length(); ++pos) {
    const TKind k = Slots_[static_cast<size_t>(pos)].Kind;
    // "#" counts as optional, so a "####/##/##" text is complete even when nothing has been typed.
    if (k == TKind::Literal || IsOptional(k)) continue;
    if (pos >= text.size() || text[pos] == Blank_ || text[pos] == u' ') return false;
  }
  return true;
}
