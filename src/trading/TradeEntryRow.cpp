#include "trading/TradeEntryRow.h"

#include <exception>

#include "components/numbers/NumberFormat.h"
#include "components/text/CdNamText.h"
#include "components/text/TextUtils.h"
#include "trading/TradeCodes.h"
#include "trading/TradeMoney.h"

int EntryColumnOf(TEntryCell cell) {
  switch (cell) {
    case TEntryCell::Tr:
      return 1;
    case TEntryCell::TrNam:
      return 2;
    case TEntryCell::Cd:
      return 3;
    case TEntryCell::CdNam:
      return 4;
    case TEntryCell::Su:
    case TEntryCell::Ks:
      return 5;
    case TEntryCell::Ta:
    case TEntryCell::TaYen:
      return 6;
    case TEntryCell::Mny:
    case TEntryCell::MnyYen:
      return 7;
    case TEntryCell::Te:
    case TEntryCell::TeYen:
      return 8;
    case TEntryCell::Sum:
    case TEntryCell::SumYen:
      return 9;
    case TEntryCell::Txt:
      return 10;
    case TEntryCell::None:
      break;
  }
  return 0;
}

bool IsLowerCell(TEntryCell cell) {
  return cell == TEntryCell::Ks || cell == TEntryCell::TaYen || cell == TEntryCell::MnyYen ||
         cell == TEntryCell::TeYen || cell == TEntryCell::SumYen;
}

QChar TEntryRow::Code() const { return TradeCodeOf(Tr); }

QString EntryOverflowText(const QString& what) {
  return what + QStringLiteral(
                    "\r\n\r\nおそらく桁数を間違えて入力したのでしょう\r\n[数量][金額]欄をクリアして継続します"
                    "\r\n\r\nわかりにくければ[クリア]ボタンを押して下さい");
}

namespace {

const Currency kRowZero(0);

void Refuse(TLeaveResult& r, const QString& msg) {
  r.Accepted = false;
  r.Msg = msg;
}

// The yen values that follow a rate or a local value (only from values that
// are not 0).
void ConvertAll(TEntryRow& row, const TEntryEnv& env) {
  row.TaYen = YenUnitPrice(row.Ta, row.Ks);
  if (row.Mny != kRowZero) row.MnyYen = Currency(ToYen(env.KsHasu, row.Mny, row.Ks));
  if (row.Te != kRowZero) row.TeYen = Currency(ToYen(env.KsHasu, row.Te, row.Ks));
  if (row.Sum != kRowZero) row.SumYen = Currency(ToYen(env.KsHasu, row.Sum, row.Ks));
}

// Step c: the stock code cell. False when the cell is refused.
bool LeaveStockCode(TEntryRow& row, QChar code, TLeaveMode mode, const TEntryEnv& env, TLeaveResult& r) {
  QString text = row.Cd;
  if (text.contains(QStringLiteral("："))) text = CdOfText(text);
  QString cd;
  if (IsSingleByteText(text)) {
    cd = CodeToQuoteSymbol(text);
  } else {
    const QStringList hits = env.FindCd ? env.FindCd(text) : QStringList();
    if (hits.size() >= 2) {
      // The cell stays open with the hits offered in its pick list.
      r.Accepted = false;
      r.Picks = true;
      r.Hits = hits;
      return false;
    }
    if (hits.size() == 1) {
      cd = CdOfText(hits.front());
    } else {
      // Nothing found: the typed name is no code; it is cleared below like an
      // unknown code, so no line is stored under a code that does not exist.
      r.Beep = true;
      cd = text;
    }
  }
  const QString name = cd.isEmpty() || !env.CdName ? QString() : env.CdName(cd);
  if (!name.isEmpty()) {
    row.Cd = cd;
    row.CdNam = name;
    if (mode == TLeaveMode::Input) r.CdUsed = true;
    return true;
  }
  row.Cd.clear();
  row.CdNam.clear();
  if (CodeIn(code, kStockCodes)) {
    Refuse(r, QStringLiteral("「銘柄コード」の入力ミス"));
    return false;
  }
  return true;
}

// Steps b..l; throws when an amount leaves its range.
void LeaveSteps(TEntryRow& row, TEntryCell cell, TLeaveMode mode, const TEntryEnv& env, TLeaveResult& r) {
  const bool input = mode == TLeaveMode::Input;
  // b. The code cell.
  if (cell == TEntryCell::Tr) {
    row.Tr = row.Tr.toUpper();
    const QChar c = row.Code();
    const QString name = IsTradeCode(c) && env.TrName ? env.TrName(QString(c)) : QString();
    if (!name.isEmpty()) {
      row.TrNam = name;
    } else {
      row.TrNam.clear();
      if (row.Sum != kRowZero || row.Su != 0 || row.Ta != kRowZero) {
        Refuse(r, QStringLiteral("「取引区分コード」の入力ミス"));
        return;
      }
    }
  }
  const QChar t = row.Code();
  // c. The stock code cell.
  if (cell == TEntryCell::Cd && !row.Cd.isEmpty() && !LeaveStockCode(row, t, mode, env, r)) return;
  // d. The rate.
  if (cell == TEntryCell::Ks && env.Foreign && input) ConvertAll(row, env);
  // e. Quantity and unit price.
  if (cell == TEntryCell::Su || cell == TEntryCell::Ta) {
    if (CodeIn(t, kPricedCodes)) {
      row.Mny = AmountOf(row.Su, row.Ta);
      if (env.Foreign) {
        row.TaYen = YenUnitPrice(row.Ta, row.Ks);
        row.MnyYen = Currency(ToYen(env.KsHasu, row.Mny, row.Ks));
      }
      if (!input && row.Su == 0) return Refuse(r, QStringLiteral("「数量」が必要です"));
      if (!input && row.Ta == kRowZero && t != QLatin1Char('3')) return Refuse(r, QStringLiteral("「単価」が必要です"));
      if (input && cell == TEntryCell::Su) r.QuantityUsed = true;
    } else if (t == QLatin1Char('4') && cell == TEntryCell::Su) {
      row.Ta = row.Mny = row.TaYen = row.MnyYen = kRowZero;
      if (row.Su == 0) return Refuse(r, QStringLiteral("「数量」が必要です"));
      if (input) r.QuantityUsed = true;
    }
  }
  // f. Amount and fee.
  if (cell == TEntryCell::Mny || cell == TEntryCell::Te) {
    if (input) {
      if (row.Mny != kRowZero && row.Su != 0) row.Ta = UnitPriceOf(row.Mny, row.Su);
      if (env.Foreign) {
        if (cell == TEntryCell::Mny)
          row.MnyYen = Currency(ToYen(env.KsHasu, row.Mny, row.Ks));
        else
          row.TeYen = Currency(ToYen(env.KsHasu, row.Te, row.Ks));
      }
    } else if (CodeIn(t, kCashOnlyCodes) && row.Mny == kRowZero && row.Te == kRowZero) {
      return Refuse(r, QStringLiteral("「金額・手数料」が必要です"));
    }
  }
  if ((cell == TEntryCell::MnyYen || cell == TEntryCell::TeYen) && !input && CodeIn(t, kCashOnlyCodes) &&
      row.MnyYen == kRowZero && row.TeYen == kRowZero)
    return Refuse(r, QStringLiteral("「金額・手数料」が必要です"));
  // g. The settlement typed: the fee follows for 1, C, 2 and F.
  if (cell == TEntryCell::Sum && input) {
    FeeFromSettle(t, row.Mny, row.Sum, row.Te);
    r.SettleChanged = true;
    if (env.Foreign && CodeIn(t, kCashCodes) && row.Ks > kRowZero) {
      row.TeYen = Currency(ToYen(env.KsHasu, row.Te, row.Ks));
      row.SumYen = Currency(ToYen(env.KsHasu, row.Sum, row.Ks));
    }
  }
  // h. Lines without a stock keep none.
  if (!CodeIn(t, kStockCodes)) {
    row.Cd.clear();
    row.CdNam.clear();
    row.Su = 0;
    row.Ta = row.TaYen = kRowZero;
  }
  // i. The settlement follows the code.
  const int column = EntryColumnOf(cell);
  if (column == 1 || (column >= 5 && column <= 8)) {
    const Currency before = row.Sum;
    if (SettleRuleOf(t) == TSettleRule::Zero) row.Te = row.TeYen = kRowZero;
    row.Sum = SettleOf(t, row.Mny, row.Te, row.Sum);
    if (env.Foreign) row.SumYen = SettleOf(t, row.MnyYen, row.TeYen, row.SumYen);
    if (row.Sum != before) r.SettleChanged = true;
  }
  // j. Whole yen on a domestic account.
  if (!env.Foreign) {
    row.Mny = Currency(WholeYen(row.Mny));
    row.Te = Currency(WholeYen(row.Te));
    row.Sum = Currency(WholeYen(row.Sum));
  }
  // k. The checks of the cash codes.
  if (!input && CodeIn(t, kCashCodes)) {
    if (row.Mny == kRowZero) return Refuse(r, QStringLiteral("「金額」が必要です"));
    if (row.Sum == kRowZero) return Refuse(r, QStringLiteral("「口座精算額」が必要です"));
    if (env.Foreign) {
      if (row.Ks == kRowZero) return Refuse(r, QStringLiteral("「為替レート」が必要です"));
      if (row.MnyYen == kRowZero) return Refuse(r, QStringLiteral("「金額」が必要です"));
      if (row.SumYen == kRowZero) return Refuse(r, QStringLiteral("「口座精算額」が必要です"));
    }
  }
  // l. Where the cursor goes after an accepted unit price or fee.
  if (input && cell == TEntryCell::Ta) r.Next = env.Foreign ? TEntryCell::MnyYen : TEntryCell::Mny;
  if (input && cell == TEntryCell::Te && env.Foreign) r.Next = TEntryCell::TeYen;
}

}  // namespace

TLeaveResult LeaveCell(TEntryRow& row, TEntryCell cell, TLeaveMode mode, const TEntryEnv& env) {
  TLeaveResult r;
  // a. An empty code in a check: nothing to check when nothing counts.
  if (mode == TLeaveMode::Check && row.Tr.isEmpty() && row.Mny == kRowZero && row.Sum == kRowZero) return r;
  try {
    LeaveSteps(row, cell, mode, env, r);
  } catch (const std::exception&) {
    // m. A number beyond its range: the row's numbers start again.
    r = TLeaveResult();
    r.Accepted = false;
    r.Overflow = true;
    r.OverflowText = EntryOverflowText(QStringLiteral("数値が大きすぎて扱えません"));
    row.Su = 0;
    row.Ks = row.Ta = row.Mny = row.Te = row.Sum = kRowZero;
    row.TaYen = row.MnyYen = row.TeYen = row.SumYen = kRowZero;
    r.Next = TEntryCell::Su;
  }
  return r;
}

Currency CloseSettleOf(QChar code, Currency openPrice, Currency unitPrice, int quantity, Currency fee) {
  const Currency diff = code == QLatin1Char('E') ? openPrice - unitPrice : unitPrice - openPrice;
  return diff * static_cast<int64_t>(quantity) - fee;
}

QString CloseSettleNote(Currency openPrice) { return FormatCurr(QStringLiteral(",0.#### を決済"), openPrice); }

void MoveToTop(QStringList& list, const QString& value, int max) {
  if (value.isEmpty()) return;
  list.removeAll(value);
  list.prepend(value);
  while (list.size() > max) list.removeLast();
}
