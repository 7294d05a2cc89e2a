#pragma once
// TKvMemo: the multi-line input field of the text, memo and help windows.
// It walks the focus at its edges like the typed edit (Enter on a full or
// empty memo, a second Enter after the last line, Up on the first line, Down
// below the last), checks its text through OnValidate when the user leaves
// it changed (a refused text turns it yellow and keeps the focus), keeps its
// length and lines within limits without splitting a double-byte character,
// counts selection positions in Shift_JIS bytes and searches forward and
// backward.

#include <QColor>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>

#include "controls/FocusPassage.h"

class QPainter;

class TKvMemo : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TKvMemo(QWidget* parent = nullptr);

  // Finishes the set-up (the normal colour is the colour now); runs at the
  // first show unless called before.
  void Loaded();

  QString DataField_;  // data field name, for the windows' own code
  QPointer<QWidget> FocusNext, FocusPrior;
  // Most lines the user may type; 0 = no limit.
  int MaxLines = 0;
  // A second Enter on an empty last line leaves the memo; trailing blanks
  // and empty lines are trimmed away.
  bool WantWReturn = true;
  // Enter makes a new line (else it moves on; Ctrl+Enter still makes one).
  bool WantReturns = true;
  // Without it the selection is given back when the memo is entered again.
  bool HideSelection = true;

  bool AutoSelect() const;
  void SetAutoSelect(bool on);
  // Most bytes of text (a line break counts 2); 0 = no limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int bytes);

  // The text with CR-LF line breaks, trimmed with WantWReturn.
  QString Value() const;
  void SetValue(const QString& value);

  // Whether the text changed between entering and leaving the memo.
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

  // The selection in bytes.
  int SelStart() const;
  void SetSelStart(int bytes);
  int SelLength() const;
  void SetSelLength(int bytes);

  // Selects the next occurrence of S (full-width blanks removed), wrapping
  // to the start once; false when there is none.
  bool SearchNext(const QString& s);
  // Selects the last occurrence of S before the selection; none puts the
  // caret at the end of the text and answers false.
  bool SearchPrior(const QString& s);

  // The background colour.
  QColor Color() const;
  void SetColor(const QColor& c);

  // The window's check of a changed text; refusing keeps the user in the memo.
  std::function<void(QObject* sender, bool& canNext, QString& errMsg)> OnValidate;
  // Fired after each paint; Canvas() paints on the memo meanwhile.
  std::function<void(QObject* sender)> OnPaint;
  std::function<void(QObject* sender)> OnEnter;
  std::function<void(QObject* sender)> OnExit;
  std::function<void(QObject* sender)> OnChange;
  QPainter* Canvas() const { return canvas_; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void Trim();
  // Runs OnValidate on a changed text; false when it refused.
  bool ValidateChanged();
  void MemoMove(bool down);
  bool WholeTextSelected() const;
  int CaretLine() const;
  void TextChanged();

  bool loaded_ = false;
  TFocusPassage focus_;
  int maxLength_ = 0;
  bool modified_ = false;
  bool inChange_ = false;
  QColor normalColor_;
  QString textAtEntry_;
  int savedSelStart_ = 0;
  int savedSelLength_ = 0;
  QPainter* canvas_ = nullptr;
};
