/*
 * Turns one history page into price rows. ParseHistoryPage finds the table by its heading words,
 * cuts each row into cells and fills a bar by cell position, which depends on the read kind. Tags
 * are searched in a lower-cased copy and texts cut from the original at the same offsets, because
 * lower-casing can alter the second byte of a Shift_JIS character; both copies must keep the same
 * length. A split mark ends the page with the rows gathered so far, while a full read skips that
 * test and rescales rows through AdjustToCh.
 */
#include "download/HistoryTable.h"

#include <QList>
#include <limits>

#include "download/WebText.h"

namespace {

// In these kinds cell 6 is the adjusted close and cell 7 the volume; in kinds 1 and 9 it is the
// other way round.
bool IsUsLayout(uint8_t k) { return k == 2 || k == 5 || k == 7 || k == 8 || k == 11 || k == 12 || k == 13; }
// Kinds whose row completes at cell 7 (and once more at cell 8).
bool CompletesAtSeven(uint8_t k) { return k == 1 || k == 9 || IsUsLayout(k); }

// A table qualifies only when it contains all of these words. Kind 13 has two sets, and the
// English one is tried when the first does not match.
QList<QByteArray> HeaderWords(uint8_t kind, bool english) {
  if (english || (IsUsLayout(kind) && kind != 13)) return {"Open", "High", "Low", "Close"};
  if (kind == 13) return {Sjis("開市"), Sjis("高"), Sjis("低"), Sjis("收市")};
  if (kind == 3) return {Sjis("売"), Sjis("買"), Sjis("残"), Sjis("信用")};
  return {Sjis("始"), Sjis("高"), Sjis("安"), Sjis("終")};
}

bool HasAll(const QByteArray& text, const QList<QByteArray>& words) {
  for (const QByteArray& w : words)
    if (!text.contains(w)) return false;
  return true;
}

struct TSpan {
  int From = 0;  // 1-based
  int Length = 0;
};

// The price table of the page; From 0 when there is none.
TSpan FindPriceTable(const QByteArray& page, const QByteArray& low, const THistoryPageOptions& opt) {
  int pos = 1;
  for (int t = 0; t < 101; ++t) {
    const int a = PosFrom("<table", low, pos);
    if (a == 0) break;
    const int b = PosFrom("</table", low, a);
    // Offsets are 1-based and end is exclusive, so 7 steps past the closing tag's name. An
    // unclosed table runs to the end of the page: 500 bytes give end 501.
    const int end = b == 0 ? static_cast<int>(low.size()) + 1 : b + 7;
    pos = end;
    const TSpan span{a, end - a};
    if (opt.Site2 && !CopyFrom(low, a, span.Length).startsWith("<table class=\"stock_kabuka_dwm\">")) continue;
    const QByteArray text = CopyFrom(page, a, span.Length);
    if (HasAll(text, HeaderWords(opt.Kind, false)) || (opt.Kind == 13 && HasAll(text, HeaderWords(13, true))))
      return span;
    // An unclosed table has already taken the rest of the page, so there is nothing left to
    // search.
    if (b == 0) break;
  }
  return {};
}

// The cells of one row ("<tr" up to its "</tr", without it).
QList<QByteArray> Cells(const QByteArray& row, const QByteArray& low, uint8_t kind) {
  QList<QByteArray> cells;
  const int len = static_cast<int>(row.size());
  if (kind == 6) {
    // Tags reduced to ">" separators; the texts between them are the cells.
    QByteArray rest = StripTagsKeepGt(row);
    for (;;) {
      // Only the first 255 bytes of the reduced row are looked at.
      rest = rest.left(255);
      const qsizetype g = rest.indexOf('>');
      if (g < 0) break;
      const qsizetype h = rest.indexOf('>', g + 1);
      if (h < 0) break;
      const QByteArray text = rest.mid(g + 1, h - g - 1).trimmed();
      if (!text.isEmpty()) cells.push_back(text);
      // The second separator is kept as the start of the next text. With ">2024/1/5>>150.1>" the
      // cells are "2024/1/5" and "150.1"; the empty text between them is dropped and takes no cell
      // number.
      rest = rest.mid(h);
    }
    return cells;
  }
  int p = 1;
  if (!IsUsLayout(kind)) {
    // The date is the row's header cell.
    if (const int th = PosFrom("<th", low); th > 0) {
      const int e = PosFrom("</th>", low, th);
      const int end = e == 0 ? len + 1 : e;
      cells.push_back(StripTags(CopyFrom(row, th, end - th)).trimmed());
      // Data cells are searched from behind the date cell; if that cell is unclosed, it has used
      // up the row.
      p = e == 0 ? len + 1 : e + 5;
    }
  }
  for (;;) {
    const int td = PosFrom("<td", low, p);
    if (td == 0) break;
    const int e = PosFrom("</td", low, td);
    const int end = e == 0 ? len + 1 : e;
    const QByteArray cell = CopyFrom(row, td, end - td);
    p = e == 0 ? len + 1 : e + 4;
    if (IsUsLayout(kind)) {
      // The text after the cell's second ">" (its first when it has one), up
      // to the next "<".
      const qsizetype g1 = cell.indexOf('>');
      const qsizetype g2 = g1 < 0 ? -1 : cell.indexOf('>', g1 + 1);
      const qsizetype start = g2 >= 0 ? g2 : g1;
      QByteArray text = start < 0 ? QByteArray() : cell.mid(start + 1);
      const qsizetype lt = text.indexOf('<');
      if (lt >= 0) text.truncate(lt);
      cells.push_back(text.trimmed());
    } else {
      cells.push_back(StripTags(cell).trimmed());
    }
  }
  return cells;
}

int RowDate(const QByteArray& text, const THistoryPageOptions& opt) {
  // This site gives two-digit years: "24/1/5" is read as "2024/1/5".
  if (opt.Site2) return YmdToDate("yyyy/m/d", "20" + text);
  if (opt.Kind == 13) return ParseKBDate(text, text.contains(Sjis("年")) ? Sjis("年月日") : QByteArray("USA"));
  if (IsUsLayout(opt.Kind)) return ParseKBDate(text, "USA");
  return ParseKBDate(text, "/");
}

// Num / Den to the nearest integer, halves to even; false when it does not fit.
bool RoundDiv(__int128 num, __int128 den, __int128 unit, int64_t& out) {
  if (den == 0) return false;
  if (den < 0) num = -num, den = -den;
  __int128 q = num / den, r = num % den;
  if (r < 0) r = -r;
  const bool neg = num < 0;
  // A remainder of exactly half moves only an odd quotient: 5 / 2 stays 2, 7 / 2 becomes 4 and -7
  // / 2 becomes -4.
  if (2 * r > den || (2 * r == den && (q % 2 != 0))) q += neg ? -1 : 1;
  // The unit is applied after rounding, so it sets the digit that is rounded to. The range is
  // tested while the value is still 128 bits wide.
  const __int128 v = q * unit;
  if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min()) return false;
  out = static_cast<int64_t>(v);
  return true;
}

}  // namespace

// A mark counts anywhere in the text and Latin letters must match in case: "3:1" is a hit through
// the colon, "stock" is not.
bool IsSplitMark(const QByteArray& Cell) {
  static const QList<QByteArray> marks = {Sjis("株"), Sjis("分割"), Sjis("併合"), "->",         Sjis("→"),
                                          "Stock",    "Split",      ":",          Sjis("股票"), Sjis("分拆")};
  for (const QByteArray& m : marks)
    if (Cell.contains(m)) return true;
  return false;
}

// With a close of 1000 and an adjusted close of 500, an open of 1010 becomes 505 and a volume of
// 300 becomes 600. A figure that does not fit becomes 0.
void AdjustToCh(TPriceRec& Bar) {
  const Currency ed = Bar.Ed, ch = Bar.Ch;
  // Both closes serve as divisors below, so a bar without either is left as it is.
  if (ed <= Currency() || ch <= Currency() || ed == ch) return;
  if ((ed > ch ? ed - ch : ch - ed) <= Currency(2)) return;
  // The products of two raw values are formed in 128 bits, since they can exceed 64.
  const __int128 e = ed.Raw(), c = ch.Raw();
  for (Currency* v : {&Bar.St, &Bar.Hi, &Bar.Lo}) {
    int64_t raw = 0;
    *v = RoundDiv(static_cast<__int128>(v->Raw()) * c, e * 100, 100, raw) ? Currency::FromRaw(raw) : Currency();
  }
  // Volume grows by the split factor (close / adjusted close), as the chart
  // interface's volumes do.
  int64_t raw = 0;
  // The extra scale in the divisor brings the quotient down to whole units, and the unit argument
  // turns it back into a raw value.
  Bar.Dk = RoundDiv(static_cast<__int128>(Bar.Dk.Raw()) * e, c * Currency::Scale, Currency::Scale, raw)
               ? Currency::FromRaw(raw)
               : Currency();
  Bar.Ed = ch;
}

THistoryPage ParseHistoryPage(const QByteArray& Page, const THistoryPageOptions& Opt) {
  THistoryPage out;
  const QByteArray low = Page.toLower();
  const TSpan table = FindPriceTable(Page, low, Opt);
  if (table.From == 0) return out;
  out.TableFound = true;
  const QByteArray tText = CopyFrom(Page, table.From, table.Length);
  const QByteArray tLow = CopyFrom(low, table.From, table.Length);
  const uint8_t kind = Opt.Kind;
  // Kinds 3, 4 and 6 are tested for split marks in the date cell only.
  const bool priceKind = kind != 3 && kind != 4 && kind != 6;
  const bool adjust = Opt.SplitOnEntry && !Opt.Site2 && CompletesAtSeven(kind);

  int pos = 1;
  bool header = true;
  for (;;) {
    const int tr = PosFrom("<tr", tLow, pos);
    if (tr == 0) break;
    const int e = PosFrom("</tr", tLow, tr + 3);
    const int end = e == 0 ? static_cast<int>(tLow.size()) + 1 : e;
    pos = e == 0 ? end : e + 4;
    // The table's first row holds the column headings and is passed over unread.
    if (header) {
      header = false;
      continue;
    }
    const QList<QByteArray> cells = Cells(CopyFrom(tText, tr, end - tr), CopyFrom(tLow, tr, end - tr), kind);
    TPriceRec bar;
    Currency adjClose;
    for (int c = 1; c <= cells.size(); ++c) {
      const QByteArray& text = cells[c - 1];
      if (c == 1) {
        if (!Opt.SplitOnEntry && IsSplitMark(text)) {
          out.SplitFound = true;
          return out;
        }
        bar = TPriceRec{};
        bar.Dt = RowDate(text, Opt);
        continue;
      }
      // A row whose first cell gives no date is dropped whole.
      if (bar.Dt <= 0) break;
      // Later cells are tested only in rows newer than the last confirmed day, so a split on or
      // before that day does not stop the read. With LastDt 0 this test is off.
      if (priceKind && !Opt.SplitOnEntry && Opt.LastDt > 0 && bar.Dt > Opt.LastDt && IsSplitMark(text)) {
        out.SplitFound = true;
        return out;
      }
      const Currency v = WebFixed(StrToFloatDef_(text));
      bool complete = false;
      if (kind == 3) {
        Currency* fields[] = {&bar.Uz, &bar.Kz, &bar.Uzz, &bar.Kzz, &bar.Sb};
        // Cells 2 to 6 map to entries 0 to 4. The row counts only if Uz or Kz is above 0.
        if (c <= 6) *fields[c - 2] = v;
        complete = c == 6 && (bar.Uz > Currency() || bar.Kz > Currency());
      } else if (c <= 5) {
        Currency* fields[] = {&bar.St, &bar.Hi, &bar.Lo, &bar.Ed};
        *fields[c - 2] = v;
        // These kinds take no volume: the close in cell 5 completes the row and doubles as the
        // adjusted close.
        if (c == 5 && (kind == 4 || kind == 6)) {
          bar.Ch = v;
          complete = v > Currency();
        }
      } else if (Opt.Site2) {
        // Cells 6 and 7 are ignored here. No adjusted close is taken from this site, so the close
        // stands in for it.
        if (c == 8) {
          bar.Dk = v;
          bar.Ch = bar.Ed;
          complete = bar.Ed > Currency();
        }
      } else if (CompletesAtSeven(kind)) {
        if (c == 6) {
          if (IsUsLayout(kind))
            adjClose = v;
          else
            bar.Dk = v;
        } else if (c == 7 || c == 8) {
          if (kind == 1 || kind == 9) {
            bar.Ch = v;
          } else if (kind == 7 || kind == 11 || kind == 12) {
            bar.Dk = Currency();
            bar.Ch = adjClose;
          } else {
            bar.Dk = v;
            bar.Ch = adjClose;
          }
          // Four equal prices without volume mean no trade. Clearing Ch must come before the
          // adjustment, which then leaves the bar alone.
          if (bar.St == bar.Hi && bar.Hi == bar.Lo && bar.Lo == bar.Ed && bar.Dk <= Currency()) bar.Ch = Currency();
          if (adjust) AdjustToCh(bar);
          complete = bar.Ed > Currency();
        }
      }
      if (!complete) continue;
      // The correction works on a copy, so a possible eighth cell still finds the bar as the cells
      // filled it.
      TPriceRec row = bar;
      FixBarOHLC(row);
      out.Rows.push_back(row);
      // The second site lists the newest rows first: a row on or before the
      // start of the read is the last one needed.
      if (Opt.Site2 && row.Dt <= Opt.StopDate) return out;
    }
  }
  return out;
}
