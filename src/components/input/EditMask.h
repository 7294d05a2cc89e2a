#pragma once
// The edit mask of the typed edits and grid cells, without a widget.
//
// A mask text has up to three fields separated by ";": the mask itself, a
// save-literals flag ("0" or "1", default 1) and the character that stands for
// an empty position (default "_"). "####/##/##;1; " is a date of ten
// characters whose "/" literals stay in the text and whose empty positions are
// blanks ("    /  /  ").
//
// Mask characters: "0" digit (required), "9" digit or blank, "#" digit, sign
// or blank, "L" letter (required), "l" letter or blank, "A" letter or digit
// (required), "a" letter, digit or blank, "C" any character (required), "c"
// any character or blank, ">" upper case from here on, "<" lower case from
// here on, "<>" no case change, "\" the next character is a literal, "!"
// accepted and ignored; every other character is a literal.
//
// The edit text always holds the literals at their places and one character
// (a value or the blank character) at every input position, so its length
// never changes while typing; typing overwrites and skips the literals.
// Qt's own input mask differs in these points, so the typed edits keep their
// text through this class.

#include <QString>
#include <vector>

class TEditMask {
 public:
  TEditMask() = default;
  explicit TEditMask(const QString& mask);

  bool IsEmpty() const { return Slots_.empty(); }
  int Length() const { return static_cast<int>(Slots_.size()); }
  QChar BlankChar() const { return Blank_; }
  bool SaveLiterals() const { return SaveLiterals_; }

  bool IsLiteral(int pos) const;
  // The text of an empty field: literals at their places, blanks elsewhere.
  QString EmptyText() const;
  // Fits a value text into the mask: literals of the value that match the
  // mask are taken over, other characters fill the input positions in order
  // (a character the position does not take becomes a blank), and the rest
  // stays blank.
  QString FormatText(const QString& value) const;
  // The value text of an edit text: blank characters become spaces, and the
  // literals are dropped unless they are saved.
  QString ValueText(const QString& editText) const;

  // Whether the input position Pos takes Ch (a blank only on optional
  // positions).
  bool IsCharAllowed(int pos, QChar ch) const;
  // Types Ch at Cursor: literals before the cursor are skipped, the character
  // overwrites the input position and the cursor moves past it and any
  // literals that follow. A character that the position refuses but that is
  // a literal further on (the "/" of a date) moves the cursor past that
  // literal instead.
  // Returns false and changes nothing when the character is refused or the
  // cursor is at the end.
  bool TypeChar(QString& text, int& cursor, QChar ch) const;
  // Erases the input position before Cursor (skipping literals) and moves the
  // cursor there.
  void Backspace(QString& text, int& cursor) const;
  // Blanks the input positions in [Start, Start + Count), literals kept.
  void Clear(QString& text, int start, int count) const;
  // Whether every required position holds a character.
  bool IsComplete(const QString& text) const;
  // The first input position at or after / before Pos (Length() / -1 when none).
  int NextInput(int pos) const;
  int PriorInput(int pos) const;

 private:
  enum class TKind { Literal, Digit, DigitOpt, DigitSign, Letter, LetterOpt, AlNum, AlNumOpt, Any, AnyOpt };
  enum class TCase { None, Upper, Lower };
  struct TSlot {
    TKind Kind;
    QChar Literal;
    TCase Case;
  };
  bool IsOptional(TKind k) const;
  QChar Cased(const TSlot& s, QChar ch) const;

  std::vector<TSlot> Slots_;
  bool SaveLiterals_ = true;
  QChar Blank_ = u'_';
};
