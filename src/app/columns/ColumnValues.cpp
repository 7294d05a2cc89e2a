/*
 * Works out the number that stands for one list column of one stock, and decides whether the stock
 * passes that column's filter. ColumnValue dispatches on the column kind to helpers that read
 * plain fields, items of comma-separated fields or single mark characters through TColumnRow, and
 * turns an exception into a report and 0. CellValue takes the same path except for two kinds whose
 * sign it keeps. PassesColumnFilter gets an already computed value but goes back to the row's
 * fields for many kinds. Missing or unreadable data mostly becomes 0 rather than an error.
 */
#include "app/columns/ColumnValues.h"

#include <QStringList>
#include <array>
#include <exception>

#include "app/columns/ListColumns.h"
#include "components/ErrorReport.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/MarketLists.h"
#include "platform/ClientDataSet.h"

namespace {

using F = TCdField;

QString S(const char* s) { return QString::fromLatin1(s); }

// Num x 100 / Base, 0 when the base is 0.
Currency Percent(Currency num, Currency base) { return base == Currency() ? Currency() : num * 100 / base; }

}  // namespace

// ------------------------------------------------------------------ rows

const TField* TCdsColumnRow::Field(const QString& name) const {
  // GetSinyo relies on this: it passes an empty name when there is no previous balance to read,
  // and gets 0.
  if (name.isEmpty()) return nullptr;
  auto it = Handles.constFind(name);
  // Looks each name up once and keeps the handle. A miss is kept too, as null, so an absent field
  // costs no repeated search.
  if (it == Handles.constEnd()) it = Handles.insert(name, Cds.Active() ? Cds.FindField(name) : nullptr);
  return *it;
}

// Text fields are trimmed and parsed; a missing field, a null or text that is no number gives 0,
// so callers can't tell these from a real 0.
Currency TCdsColumnRow::Curr(const QString& field) const {
  const TField* f = Field(field);
  if (!f || f->IsNull()) return Currency();
  return f->DataType() == TFieldType::ftString ? StrToCurrDef(f->AsString().trimmed(), Currency()) : f->AsCurrency();
}

QString TCdsColumnRow::Str(const QString& field) const {
  const TField* f = Field(field);
  return f && !f->IsNull() ? f->AsString() : QString();
}

// ------------------------------------------------------------------ small routines

Currency CommaField(const QString& text, int n) {
  // QString::section counts negative indexes from the end, so they are refused here. For "1.5,,3",
  // n = 0 gives 1.5, while n = 1 (empty) and n = 3 (past the end) give 0.
  if (n < 0) return Currency();
  const QString item = text.section(u',', n, n).trimmed();
  return item.isEmpty() ? Currency() : StrToCurrDef(item, Currency());
}

// Turns kind and sub-index into a field and an item number. For the first kinds the sub-index is
// the item itself; the later ones split it differently. Kinds that add two fields, such as 164,
// are split by ValueOf before they get here.
Currency GetSubComma(const TColumnRow& row, int kind, int subIndex) {
  QString field;
  int n = subIndex;
  switch (kind) {
    case 5:
      field = CdFieldName(F::SimKs, 0);
      break;
    case 6:
      field = CdFieldName(F::SimUs, 0);
      break;
    case 167:
      field = CdFieldName(F::SimKs, 1);
      break;
    case 168:
      field = CdFieldName(F::SimUs, 1);
      break;
    case 176:
      field = CdFieldName(F::SimKs, 2);
      break;
    case 177:
      field = CdFieldName(F::SimUs, 2);
      break;
    case 173:
      field = CdFieldName(F::SiFgs, 0);
      break;
    case 174:
      field = CdFieldName(F::SiFgs, 1);
      break;
    case 175:
      field = CdFieldName(F::SiFgs, 2);
      break;
    case 179:
      // Twelve sub-indexes cover three fields of four items: sub-index 6 reads item 2 of SHLEW.
      field = subIndex < 4 ? CdFieldName(F::SHLED) : subIndex < 8 ? CdFieldName(F::SHLEW) : CdFieldName(F::SHLEM);
      n = subIndex % 4;
      break;
    case 183:
    case 196:
      // Here the sub-index picks the field and the kind picks the item: 183 takes the first, 196
      // the second. Kinds 184 and 185 work the same way.
      field = CdFieldName(F::HLCnt, subIndex);
      n = kind == 183 ? 0 : 1;
      break;
    case 184:
    case 185:
      field = CdFieldName(F::VsHL, subIndex);
      n = kind == 184 ? 0 : 1;
      break;
    default:
      ReportError(nullptr, QStringLiteral("Error GetSubComma ACtlNo:%1, ACtlId:%2").arg(kind).arg(subIndex),
                  QStringLiteral("TMainF.GetSubComma"));
      return Currency();
  }
  return CommaField(row.Str(field), n);
}

// Text shorter than 34 characters counts as having no marks at all, even at positions it does
// hold. The '-' returned then scores 0 and is in none of the filter's allowed sets.
QChar GetIniMarks(const TColumnRow& row, const QString& field, int pos) {
  const QString text = row.Str(field);
  if (pos < 0 || pos > 33 || text.size() < 34) return u'-';
  return text[pos];
}

Currency GetSinyo(const TColumnRow& row, int kind, int subIndex) {
  // The previous week's or month's margin balances; none for another sub-index.
  auto weekOrMonth = [subIndex](TCdField week, TCdField month) {
    return subIndex == 0 ? CdFieldName(week) : subIndex == 1 ? CdFieldName(month) : QString();
  };
  // Only reports; the calculation goes on with both previous balances at 0.
  if (subIndex != 0 && subIndex != 1)
    ReportError(nullptr, QStringLiteral("Error GetSinyo(ANo: %1, AId: %2)").arg(kind).arg(subIndex),
                QStringLiteral("TMainF.GetSinyo"));
  const Currency b = row.Curr(CdFieldName(F::KzW)), u = row.Curr(CdFieldName(F::UzW));
  const Currency pb = row.Curr(weekOrMonth(F::KzHW, F::KzHM)), pu = row.Curr(weekOrMonth(F::UzHW, F::UzHM));
  const Currency dkAv = row.Curr(CdFieldName(F::DkAv, 0)), dk = row.Curr(CdFieldName(F::Dk, 0)), hako = row.Curr(CdFieldName(F::Hako));
  const Currency zero;
  switch (kind) {
    case 89:
      return Percent(b - pb, pb);
    case 90:
      return Percent(u - pu, pu);
    case 170:
      // For kinds 170, 171 and 181 the sub-index does not choose week or month: 0 is the plain
      // figure, 1 its percentage of Hako.
      return subIndex == 0 ? b : Percent(b, hako);
    case 171:
      return subIndex == 0 ? u : Percent(u, hako);
    case 181:
      return subIndex == 0 ? b - u : Percent(b - u, hako);
    case 182:
      // Change of the net balance in percent of the previous net. With b 300, u 100, pb 200 and pu
      // 100 the net goes from 100 to 200, which gives 100. Equal previous balances give 0 through
      // Percent.
      return b > zero && pb > zero ? Percent((b - u) - (pb - pu), pb - pu) : zero;
    case 191:
      return b > zero && dk > zero ? (b - u) / dk : zero;
    case 192:
      return b > zero && dk > zero && pb > zero ? (pb - pu) / dk : zero;
    case 194:
      // DkAv counts in thousands against the balances: a net of 50000 with DkAv 25 gives 2.
      return b > zero && dkAv > zero ? (b - u) / (dkAv * 1000) : zero;
    case 195:
      return b > zero && dkAv > zero && pb > zero ? Percent((b - u) - (pb - pu), pb - pu) : zero;
    default:
      return zero;
  }
}

// Days from today to the next occurrence of a date such as "1月4日" or "3月末日"; on 28 December the
// first gives 7. Text that can't be read gives 0, the same as a date that is today.
int DaysToKesn(const QString& kesn, const QDate& today) {
  const qsizetype m = kesn.indexOf(u'月');
  if (m <= 0) return 0;
  bool ok = false;
  const int month = kesn.left(m).trimmed().toInt(&ok);
  if (!ok || month < 1 || month > 12) return 0;
  const bool lastDay = kesn.indexOf(QStringLiteral("末日"), m) > m;
  int day = 0;
  if (!lastDay) {
    const qsizetype d = kesn.indexOf(u'日', m + 1);
    if (d < 0) return 0;  // a month without a day: no date
    day = kesn.mid(m + 1, d - m - 1).trimmed().toInt(&ok);
    if (!ok || day <= 0) return 0;
  }
  auto dateIn = [&](int year) {
    // Stepping back a day from the first of the next month finds the month's end, leap years
    // included.
    return lastDay ? QDate(year, month, 1).addMonths(1).addDays(-1) : QDate(year, month, day);
  };
  QDate date = dateIn(today.year());
  // A day this year's month doesn't have, such as 29 February in a common year, ends here with 0;
  // next year is not tried.
  if (!date.isValid()) return 0;
  if (date < today) date = dateIn(today.year() + 1);
  return date.isValid() ? int(today.daysTo(date)) : 0;
}

// Numbers the pairs of nine averages row by row: 0 is (0,1), 7 is (0,8), 8 is (1,2) and 35 is
// (7,8). For any other sub-index it returns false and leaves the outputs untouched.
bool AvDiffPair(int subIndex, int& first, int& second) {
  int k = 0;
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b, ++k)
      if (k == subIndex) {
        first = a, second = b;
        return true;
      }
  return false;
}

Currency AvDiffValue(const TColumnRow& row, int subIndex) {
  int a = 0, b = 0;
  if (!AvDiffPair(subIndex, a, b)) return Currency();
  auto field = [](int i) {
    static const TCdField averages[] = {F::Av1_, F::Av2_, F::Av3_};
    // The averages are interleaved, three kinds per index: number 5 is Av3_ with index 1.
    return CdFieldName(averages[i % 3], i / 3);
  };
  // Later average minus earlier one, so sub-index 0 is Av2_ minus Av1_, both with index 0.
  return row.Curr(field(b)) - row.Curr(field(a));
}

Currency VolumeRatio(const TColumnRow& row, int subIndex) {
  const int s = subIndex;
  const Currency dk = row.Curr(CdFieldName(F::Dk, s)), av = row.Curr(CdFieldName(F::DkAv, s));
  // Dk 500000 against DkAv 250 gives 2. Asking for both above 0 also rules out a division by zero.
  return dk > Currency() && av > Currency() ? dk / (av * 1000) : Currency();
}

Currency ValueRatio(const TColumnRow& row, int subIndex) {
  const int s = subIndex;
  const Currency v = row.Curr(CdFieldName(F::BDai, s)), av = row.Curr(CdFieldName(F::BDAv, s));
  // The factor sits on the other side than in VolumeRatio: here the day's value is the one in
  // thousands, so 300 against 150000 gives 2.
  return v > Currency() && av > Currency() ? v * 1000 / av : Currency();
}

// The score depends on the sort state: state 1 puts the heavy weights on K, state 2 on U, and any
// other state gives 0. Marks K, U, R with withR give -40 + 2 - 1 = -39 in state 1 and -4 + 20 + 1
// = 17 in state 2.
Currency MarkScore(QChar day, QChar week, QChar month, int sortState, bool withR) {
  if (sortState != 1 && sortState != 2) return Currency();
  // Each heavy weight exceeds the sum of all light ones (7), and 40 exceeds 20 + 10, so the heavy
  // mark decides first, by day, then week, then month. Keep this when changing weights.
  static constexpr std::array<int, 3> heavy{40, 20, 10}, light{4, 2, 1};
  const std::array<QChar, 3> marks{day, week, month};
  int sum = 0;
  for (size_t i = 0; i < 3; ++i) {
    const QChar c = marks[i];
    if (sortState == 1) {
      if (c == u'K') sum -= heavy[i];
      if (c == u'U') sum += light[i];
      if (withR && c == u'R') sum -= light[i];
    } else {
      if (c == u'U') sum += heavy[i];
      if (c == u'K') sum -= light[i];
      if (withR && c == u'R') sum += light[i];
    }
  }
  return sum;
}

Currency SeasonScore(QChar day, QChar week, QChar month) {
  auto count = [](QChar c) {
    switch (c.unicode()) {
      case u'0':
        return 8;
      case u'1':
        return 4;
      case u'2':
        return 2;
      case u'3':
        return 1;
      default:
        return 0;
    }
  };
  // Each count is at most 8, so the three act as decimal digits and day outranks week, week
  // outranks month. Marks 0, 2 and '-' give -820.
  return -(100 * count(day) + 10 * count(week) + count(month));
}

// The first three marks add up, "TTF--" giving 12 + 11 - 10 = 13, so they stay within 33 either
// way. K in fourth place or U in fifth replaces the sum with 50 or -50, beyond that range; U wins
// when both are set.
Currency CloudScore(const QString& marks) {
  if (marks.size() != 5) return Currency();
  int v = 0;
  for (int i = 0; i < 3; ++i) {
    if (marks[i] == u'T') v += 12 - i;
    if (marks[i] == u'F') v -= 12 - i;
  }
  if (marks[3] == u'K') v = 50;
  if (marks[4] == u'U') v = -50;
  return v;
}

// The position in the list is the sort value, so reordering the list reorders the column. Only the
// part before '=' is compared; an unknown name gives -1, below every listed one.
int SijoOrder(const QString& sj) {
  const QStringList& list = GetSijoList();
  for (int i = 0; i < list.size(); ++i)
    if (list[i].section(u'=', 0, 0).compare(sj, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// ------------------------------------------------------------------ the value of a column

namespace {

// The base field's indexes 0, 1 and 2 serve as day, week and month, all read at the same position.
Currency Marks(const TColumnRow& row, TCdField base, int pos, int state, bool withR) {
  return MarkScore(GetIniMarks(row, CdFieldName(base, 0), pos), GetIniMarks(row, CdFieldName(base, 1), pos),
                   GetIniMarks(row, CdFieldName(base, 2), pos), state, withR);
}

Currency Seasons(const TColumnRow& row, TCdField base, int pos) {
  return SeasonScore(GetIniMarks(row, CdFieldName(base, 0), pos), GetIniMarks(row, CdFieldName(base, 1), pos),
                     GetIniMarks(row, CdFieldName(base, 2), pos));
}

Currency ValueOf(const TColumnRow& row, int kind, int state, int sub, const QString& fieldName,
                 const TColumnValueEnv& env) {
  switch (kind) {
    case 0:
      switch (sub) {
        case 11:
          return DaysToKesn(row.Str(CdFieldName(F::Kesn)), env.Today);
        case 12:
          return SijoOrder(row.Str(CdFieldName(F::Sj)));
        case 13:
          return CommaField(row.Str(CdFieldName(F::SHLED)), 3);
        case 14:
          return CommaField(row.Str(CdFieldName(F::SHLEW)), 3);
        default:
          return row.Curr(fieldName);
      }
    case 4:
      return Marks(row, F::UK, sub, state, true);
    case 5:
    case 6:
    case 167:
    case 168:
    case 173:
    case 174:
    case 175:
    case 176:
    case 177:
    case 183:
    case 184:
    case 185:
    case 196:
      return GetSubComma(row, kind, sub);
    case 55:
      return AvDiffValue(row, sub);
    case 67:
      return Marks(row, F::Dvr, sub, state, false);
    case 73:
      return Marks(row, F::Dvr2, sub, state, false);
    case 81:
      return Seasons(row, F::Dvr3, sub);
    case 82:
      return Seasons(row, F::Dvr3I, sub);
    case 89:
    case 90:
    case 170:
    case 171:
    case 181:
    case 182:
    case 194:
    case 195:
      return GetSinyo(row, kind, sub);
    case 92:
      return CloudScore(row.Str(CdFieldName(F::IcY, sub)));
    case 164:
      return GetSubComma(row, 5, sub) + GetSubComma(row, 6, sub);
    case 165: {
      const int s = sub;
      // AvZB leads and AvZFg only orders rows with equal AvZB, as long as it stays well below
      // 10000: 3 and 12.5 give 30012.5.
      return row.Curr(CdFieldName(F::AvZFg, s)) + row.Curr(CdFieldName(F::AvZB, s)) * 10000;
    }
    case 169:
      return GetSubComma(row, 167, sub) + GetSubComma(row, 168, sub);
    case 178:
      return GetSubComma(row, 176, sub) + GetSubComma(row, 177, sub);
    case 179:
      // The fourth item of each group is replaced by Ed, so it isn't read from the comma fields
      // for this kind.
      return sub == 3 || sub == 7 || sub == 11 ? row.Curr(CdFieldName(F::Ed)) : GetSubComma(row, 179, sub);
    case 180:
      return row.Curr(CdFieldName(F::Sb));
    case 187:
      return VolumeRatio(row, sub);
    case 188:
      return ValueRatio(row, sub);
    case 191:
    case 192: {
      const Currency v = GetSinyo(row, kind, sub);
      // The size without the sign; CellValue calls GetSinyo directly to keep the sign.
      return v < Currency() ? -v : v;
    }
    case 197:
      return row.Curr(CdFieldName(F::OldEd));
    default:
      // A computed kind not named above has no value of its own.
      return fieldName == u"*" ? Currency() : row.Curr(fieldName);
  }
}

}  // namespace

Currency ColumnValue(const TColumnRow& row, int kind, int sortState, int subIndex, const QString& fieldName,
                     const TColumnValueEnv& env) {
  try {
    return ValueOf(row, kind, sortState, subIndex, fieldName, env);
  } catch (const std::exception& e) {
    // One bad row is reported with its Cd and counts as 0, so the caller can carry on with the
    // other rows.
    ReportError(nullptr, QString::fromLocal8Bit(e.what()), QStringLiteral("TMainF.ColumnValue"),
                row.Str(CdFieldName(F::Cd)));
    return Currency();
  }
}

Currency CellValue(const TColumnRow& row, int kind, int subIndex, const QString& fieldName,
                   const TColumnValueEnv& env) {
  if (kind == 191 || kind == 192) {
    try {
      return GetSinyo(row, kind, subIndex);
    } catch (const std::exception& e) {
      ReportError(nullptr, QString::fromLocal8Bit(e.what()), QStringLiteral("TMainF.VTreeAfterItemPaint-ShowField"),
                  row.Str(CdFieldName(F::Cd)));
      return Currency();
    }
  }
  // The fixed sort state 1 keeps mark scores independent of how the list is currently sorted.
  return ColumnValue(row, kind, 1, subIndex, fieldName, env);
}

// ------------------------------------------------------------------ the column filter

bool IsNoZeroKind(int kind) {
  // Several kinds here, such as 67, 165 and the volume kinds, are settled earlier in
  // PassesColumnFilter, so for them this entry doesn't affect the filter.
  switch (kind) {
    case 21: case 23: case 28: case 29: case 30: case 31: case 38: case 42: case 43: case 48: case 49:
    case 50: case 51: case 52: case 53: case 54: case 61: case 62: case 63: case 64: case 65: case 66:
    case 67: case 73: case 81: case 82: case 93: case 103: case 165: case 173: case 174: case 175:
    case 187: case 188: case 191: case 197: case 200:
      return true;
    default:
      return false;
  }
}

bool IsVolumeKind(int kind) {
  switch (kind) {
    case 21: case 23: case 28: case 103: case 187: case 188:
      return true;
    default:
      return false;
  }
}

// The order of the tests matters: the switch settles its own kinds, then the volume test must come
// before the weaker non-zero test, which lists the same kinds. A kind that no test names passes.
bool PassesColumnFilter(const TColumnRow& row, int kind, int subIndex, const QString& fieldName, Currency value) {
  const Currency zero;
  // One allowed mark among the three styles is enough.
  auto anyMark = [&](TCdField base, const QString& allowed) {
    for (int style = 0; style < 3; ++style)
      if (allowed.contains(GetIniMarks(row, CdFieldName(base, style), subIndex))) return true;
    return false;
  };
  switch (kind) {
    case 4:
      return anyMark(F::UK, S("KRU"));
    case 67:
      return anyMark(F::Dvr, S("KU"));
    case 73:
      return anyMark(F::Dvr2, S("KU"));
    case 81:
      return anyMark(F::Dvr3, S("0123"));
    case 82:
      // Mark 4 passes here although SeasonScore gives it 0, so this can't be replaced by a test of
      // the value.
      return anyMark(F::Dvr3I, S("01234"));
    case 22:
    case 83:
      return row.Curr(fieldName) > zero;
    case 165:
      // Tests AvZB alone, since the combined value can be above 0 through AvZFg.
      return row.Curr(CdFieldName(F::AvZB, subIndex)) > zero;
    case 187:
    case 188:
      return value > zero;
    default:
      break;
  }
  // For sub-index 11 a 0 means no readable date or a date that is today; both are filtered out.
  if (kind == 0) return subIndex != 11 || value > zero;
  if (kind == 191 && subIndex == 0) return value > Currency::FromRaw(100);  // above 0.01
  // Needs a positive Dk with index 0 as well as the column's own field.
  if (IsVolumeKind(kind)) return row.Curr(CdFieldName(F::Dk, 0)) > zero && row.Curr(fieldName) > zero;
  // "*" marks a computed column with no field to read, so the passed value is tested instead.
  if (IsNoZeroKind(kind)) return fieldName == u"*" ? value != zero : row.Curr(fieldName) != zero;
  return true;
}
