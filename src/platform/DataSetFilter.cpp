/*
 * Compiles a filter condition into a tree once and then tests records against it. The constructor
 * runs TParser over the text, which resolves field names to indexes and decides which operands are
 * text; Matches walks the finished tree with Eval for one record. As the tree keeps indexes and
 * not names, the store given to Matches must have the field layout the filter was built with. A
 * condition that cannot be parsed throws from the constructor.
 */
#include "platform/DataSetFilter.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "platform/Currency.h"
#include "platform/Exception.h"

// nkAnd and nkOr use both A and B, nkNot uses only A, and nkCompare has no children but uses L, Op
// and R.
struct TDataSetFilter::TNode {
  enum TKind { nkAnd, nkOr, nkNot, nkCompare } Kind = nkCompare;
  enum TOp { opEq, opNe, opLt, opLe, opGt, opGe } Op = opEq;
  std::unique_ptr<TNode> A, B;
  // A literal carries its value in Text or Number, as IsText says. A field carries only its index
  // and IsText; its value is read from the record in Eval.
  struct TOperand {
    int Field = -1;  // -1: a literal
    bool IsText = false;
    double Number = 0;
    QString Text;
  } L, R;
};

namespace {

struct TToken {
  enum { tkEnd, tkName, tkNumber, tkText, tkOp, tkOpen, tkClose } Kind = tkEnd;
  QString Text;
  double Number = 0;
};

// A recursive descent parser with one token of lookahead. Each Parse method starts with its first
// token already in Tok_ and leaves the token after its part there, so every accepted token must be
// followed by Advance.
class TParser {
 public:
  TParser(const QString& text, const TFieldDefs& fields) : Text_(text), Fields_(fields) { Advance(); }

  std::unique_ptr<TDataSetFilter::TNode> ParseAll() {
    auto n = ParseOr();
    // Anything left after a full condition is an error, as in "A = 1 B".
    if (Tok_.Kind != TToken::tkEnd) Fail();
    return n;
  }

 private:
  using TNode = TDataSetFilter::TNode;

  [[noreturn]] void Fail() const { throw EDatabaseError(QStringLiteral("フィルタ条件「%1」が正しくありません").arg(Text_)); }
  // The keywords are ordinary name tokens compared without regard to case. A quoted 'and' is a
  // tkText token and so never counts as one.
  bool IsWord(const char* w) const {
    return Tok_.Kind == TToken::tkName && Tok_.Text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }

  void Advance() {
    while (Pos_ < Text_.size() && Text_[Pos_].isSpace()) ++Pos_;
    // The cleared token is tkEnd, which is what the return below reports at the end of the text.
    Tok_ = {};
    if (Pos_ >= Text_.size()) return;
    const QChar c = Text_[Pos_];
    if (c == '(' || c == ')') {
      Tok_.Kind = c == '(' ? TToken::tkOpen : TToken::tkClose;
      ++Pos_;
    } else if (c == '=' || c == '<' || c == '>') {
      Tok_.Kind = TToken::tkOp;
      Tok_.Text = c;
      ++Pos_;
      // Takes a second character when it can, giving <=, >= or <>. It also gathers ==, which the
      // table in ParseNot then refuses.
      if (Pos_ < Text_.size() && (Text_[Pos_] == '=' || (c == '<' && Text_[Pos_] == '>'))) Tok_.Text += Text_[Pos_++];
    } else if (c == '\'') {
      Tok_.Kind = TToken::tkText;
      ++Pos_;
      for (;;) {
        if (Pos_ >= Text_.size()) Fail();
        // A doubled quote stands for one quote inside the text: 'it''s' yields it's. A single one
        // ends it.
        if (Text_[Pos_] == '\'') {
          if (Pos_ + 1 < Text_.size() && Text_[Pos_ + 1] == '\'') {
            Tok_.Text += '\'';
            Pos_ += 2;
            continue;
          }
          ++Pos_;
          break;
        }
        Tok_.Text += Text_[Pos_++];
      }
    } else if (c.isDigit() || c == '-' || c == '.') {
      const qsizetype start = Pos_++;
      while (Pos_ < Text_.size() && (Text_[Pos_].isDigit() || Text_[Pos_] == '.')) ++Pos_;
      bool ok = false;
      Tok_.Kind = TToken::tkNumber;
      Tok_.Number = Text_.mid(start, Pos_ - start).toDouble(&ok);
      if (!ok) Fail();
    } else if (c.isLetter() || c == '_') {
      const qsizetype start = Pos_++;
      while (Pos_ < Text_.size() && (Text_[Pos_].isLetterOrNumber() || Text_[Pos_] == '_')) ++Pos_;
      Tok_.Kind = TToken::tkName;
      Tok_.Text = Text_.mid(start, Pos_ - start);
    } else {
      Fail();
    }
  }

  std::unique_ptr<TNode> ParseOr() {
    auto left = ParseAnd();
    // The loop groups from the left: a or b or c becomes (a or b) or c. Since each side comes from
    // ParseAnd, "and" binds tighter.
    while (IsWord("or")) {
      Advance();
      auto n = std::make_unique<TNode>();
      n->Kind = TNode::nkOr;
      n->A = std::move(left);
      n->B = ParseAnd();
      left = std::move(n);
    }
    return left;
  }
  std::unique_ptr<TNode> ParseAnd() {
    auto left = ParseNot();
    while (IsWord("and")) {
      Advance();
      auto n = std::make_unique<TNode>();
      n->Kind = TNode::nkAnd;
      n->A = std::move(left);
      n->B = ParseNot();
      left = std::move(n);
    }
    return left;
  }
  std::unique_ptr<TNode> ParseNot() {
    if (IsWord("not")) {
      Advance();
      auto n = std::make_unique<TNode>();
      n->Kind = TNode::nkNot;
      // Calls itself, so "not not" works, and covers just the next comparison or bracket: not A =
      // 1 and B = 2 means (not A = 1) and B = 2.
      n->A = ParseNot();
      return n;
    }
    // Brackets enclose whole conditions, not operands, so "(A) = 1" is refused.
    if (Tok_.Kind == TToken::tkOpen) {
      Advance();
      auto n = ParseOr();
      if (Tok_.Kind != TToken::tkClose) Fail();
      Advance();
      return n;
    }
    auto n = std::make_unique<TNode>();
    n->L = ParseOperand();
    // A field alone is no condition, not even a boolean one; it needs a comparison such as Flag =
    // 1.
    if (Tok_.Kind != TToken::tkOp) Fail();
    static const struct {
      const char* Text;
      TNode::TOp Op;
    } ops[] = {{"=", TNode::opEq},  {"<>", TNode::opNe}, {"<", TNode::opLt},
               {"<=", TNode::opLe}, {">", TNode::opGt},  {">=", TNode::opGe}};
    bool found = false;
    for (const auto& o : ops)
      if (Tok_.Text == QLatin1String(o.Text)) {
        n->Op = o.Op;
        found = true;
      }
    if (!found) Fail();
    Advance();
    n->R = ParseOperand();
    return n;
  }
  TNode::TOperand ParseOperand() {
    TNode::TOperand o;
    switch (Tok_.Kind) {
      case TToken::tkNumber:
        o.Number = Tok_.Number;
        break;
      case TToken::tkText:
        o.IsText = true;
        o.Text = Tok_.Text;
        break;
      case TToken::tkName: {
        if (IsWord("and") || IsWord("or") || IsWord("not")) Fail();
        o.Field = Fields_.IndexOf(Tok_.Text);
        // Must throw here, because a negative index in the tree would mean a literal.
        if (o.Field < 0)
          throw EDatabaseError(QStringLiteral("フィルタ条件「%1」のフィールド「%2」が見つかりません").arg(Text_, Tok_.Text));
        const TFieldType t = Fields_[o.Field].DataType;
        o.IsText = t == TFieldType::ftString || t == TFieldType::ftMemo;
        break;
      }
      default:
        Fail();
    }
    Advance();
    return o;
  }

  QString Text_;
  // Only a reference, so the definitions must outlive the parser; the finished tree does not use
  // them.
  const TFieldDefs& Fields_;
  qsizetype Pos_ = 0;
  TToken Tok_;
};

// A null counts as 0, so Qty = 0 also matches records where Qty is null.
double NumberOf(const TDataSetStore& store, const uint8_t* rec, int f) {
  if (!TDataSetStore::HasValue(rec, f)) return 0;
  const uint8_t* slot = rec + store.Offsets[static_cast<size_t>(f)];
  switch (store.Fields[f].DataType) {
    case TFieldType::ftInteger: {
      int32_t v;
      // Copied out because a slot in a packed record need not be aligned for its type.
      std::memcpy(&v, slot, 4);
      return v;
    }
    case TFieldType::ftCurrency: {
      int64_t v;
      std::memcpy(&v, slot, 8);
      // Currency is held as a whole number scaled by Currency::Scale; dividing makes it comparable
      // with literals and other fields.
      return static_cast<double>(v) / Currency::Scale;
    }
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime: {
      double v;
      std::memcpy(&v, slot, 8);
      return v;
    }
    case TFieldType::ftBoolean:
      return *slot ? 1 : 0;
    default:
      return 0;
  }
}

template <class T>
bool Apply(TDataSetFilter::TNode::TOp op, const T& a, const T& b) {
  using N = TDataSetFilter::TNode;
  // All six operators are built from == and < alone, so T needs nothing more.
  switch (op) {
    case N::opEq:
      return a == b;
    case N::opNe:
      return !(a == b);
    case N::opLt:
      return a < b;
    case N::opLe:
      return !(b < a);
    case N::opGt:
      return b < a;
    case N::opGe:
      return !(a < b);
  }
  return false;
}

bool Eval(const TDataSetFilter::TNode& n, const TDataSetStore& store, const uint8_t* rec) {
  using N = TDataSetFilter::TNode;
  switch (n.Kind) {
    case N::nkAnd:
      return Eval(*n.A, store, rec) && Eval(*n.B, store, rec);
    case N::nkOr:
      return Eval(*n.A, store, rec) || Eval(*n.B, store, rec);
    case N::nkNot:
      return !Eval(*n.A, store, rec);
    case N::nkCompare:
      break;
  }
  auto text = [&](const N::TOperand& o) {
    // Numbers are written with up to 15 significant digits, so 0.1 becomes "0.1" and the literal
    // 10 equals the text '10'.
    if (o.Field < 0) return o.IsText ? o.Text : QString::number(o.Number, 'g', 15);
    if (o.IsText) return store.Text(rec, o.Field);
    return QString::number(NumberOf(store, rec, o.Field), 'g', 15);
  };
  auto number = [&](const N::TOperand& o) { return o.Field < 0 ? o.Number : NumberOf(store, rec, o.Field); };
  // One text side makes the whole comparison textual, and then the order is by characters: '10' is
  // less than '9'.
  if (n.L.IsText || n.R.IsText) return Apply(n.Op, text(n.L), text(n.R));
  return Apply(n.Op, number(n.L), number(n.R));
}

}  // namespace

// The parser is a temporary and only its tree is kept. If parsing throws, no filter object comes
// into being, so Matches can rely on Root_.
TDataSetFilter::TDataSetFilter(const QString& expression, const TFieldDefs& fields)
    : Root_(TParser(expression, fields).ParseAll()) {}

// Defined here, where TNode is complete, as destroying the tree requires.
TDataSetFilter::~TDataSetFilter() = default;

bool TDataSetFilter::Matches(const TDataSetStore& store, const uint8_t* rec) const { return Eval(*Root_, store, rec); }
