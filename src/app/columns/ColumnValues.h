#pragma once
// The numeric value of a stock-list column for one stock: the value that the
// list sorts, filters and range-selects by and that the row painter formats.
// Plain functions of a master row: the row painter, the sort and the range
// selection only ask these.

#include <QDate>
#include <QHash>
#include <QString>

#include "platform/Currency.h"

class TClientDataSet;
class TField;

// The master row a column reads. A field the row lacks, or an empty one,
// reads 0 or empty.
class TColumnRow {
 public:
  virtual ~TColumnRow() = default;
  virtual bool Has(const QString& field) const = 0;
  virtual Currency Curr(const QString& field) const = 0;
  virtual QString Str(const QString& field) const = 0;
};

// The current row of an open dataset. Field handles are looked up once per
// name and kept, so a repaint does no name look-ups beyond a hash probe.
class TCdsColumnRow : public TColumnRow {
 public:
  explicit TCdsColumnRow(const TClientDataSet& cds) : Cds(cds) {}
  bool Has(const QString& field) const override { return Field(field) != nullptr; }
  Currency Curr(const QString& field) const override;
  QString Str(const QString& field) const override;
  const TClientDataSet& DataSet() const { return Cds; }

 private:
  const TField* Field(const QString& name) const;
  const TClientDataSet& Cds;
  mutable QHash<QString, const TField*> Handles;
};

// "D", "W", "M" for sub-index 0, 1, 2; empty otherwise.
QString StyleSuffix(int subIndex);

// Field N (0-based) of a comma text, trimmed, as a number; 0 when missing,
// empty or not a number.
Currency CommaField(const QString& text, int n);

// The comma field of the computed kinds that keep one value per sub-index in
// a comma text: 5, 6, 167, 168, 176, 177 (profits per indicator mode),
// 173..175 (counters), 179 (first, high, low and close per bar style: field
// SubIndex of SHLED, SubIndex - 4 of SHLEW, SubIndex - 8 of SHLEM), 183 and
// 196 (bars since the period high / low in HLCnt), 184 and 185 (the
// comparison with the period high / low in VsHL). Another kind is logged and
// gives 0.
Currency GetSubComma(const TColumnRow& row, int kind, int subIndex);

// The character at 0-based Pos of a mark text of 34 characters, "-" when Pos
// is above 33 or the text is shorter.
QChar GetIniMarks(const TColumnRow& row, const QString& field, int pos);

// The margin figures of kinds 89, 90, 170, 171, 181, 182, 191, 192, 194,
// 195 (sub-index 0 against the previous week, 1 the previous month).
Currency GetSinyo(const TColumnRow& row, int kind, int subIndex);

// Days from Today to the next settlement date of a "Kesn" text ("3月末日",
// "9月20日"); 0 when the text names no date (a month without a day
// included). A date before today is taken a year on.
int DaysToKesn(const QString& kesn, const QDate& today);

// Kind 55: the difference of a pair of the nine moving averages (sub-index
// 0..35: every earlier-later pair of Av1_D, Av2_D, Av3_D, Av1_W .. Av3_M).
Currency AvDiffValue(const TColumnRow& row, int subIndex);
// The pair (first, second) of a sub-index as indexes 0..8; false outside 0..35.
bool AvDiffPair(int subIndex, int& first, int& second);

// Kinds 187 and 188: volume and trading value against their period average.
Currency VolumeRatio(const TColumnRow& row, int subIndex);
Currency ValueRatio(const TColumnRow& row, int subIndex);

// Scores of the mark kinds: buy/sell marks (kind 4 with "R", 67 and 73
// without) by sort state, seasons (81, 82) and the three-role state (92).
Currency MarkScore(QChar day, QChar week, QChar month, int sortState, bool withR);
Currency SeasonScore(QChar day, QChar week, QChar month);
Currency CloudScore(const QString& marks);

// The position of the stock's market in the market list (-1 when absent).
int SijoOrder(const QString& sj);

// What the column values need beyond the row.
struct TColumnValueEnv {
  QDate Today = QDate::currentDate();
};

// The value of column (Kind, SubIndex) for a stock row. FieldName is the
// column definition's field (GetColumn): read for the kinds with a field of
// their own. SortState is 1 or 2 (the mark scores depend on it). Never
// throws: a failure gives 0 and is reported.
Currency ColumnValue(const TColumnRow& row, int kind, int sortState, int subIndex, const QString& fieldName,
                     const TColumnValueEnv& env = {});

// The value a cell shows: the column value, except the turnover days (191,
// 192) keep their sign (the cell shows buy or sell by it).
Currency CellValue(const TColumnRow& row, int kind, int subIndex, const QString& fieldName,
                   const TColumnValueEnv& env = {});

// Kinds for which 0 means the stock has no value, and the volume kinds
// among them (these need a day volume).
bool IsNoZeroKind(int kind);
bool IsVolumeKind(int kind);

// Whether a stock enters a sorted column (the column filter): the mark
// kinds need a mark, kinds without a zero value need a value, the volume
// kinds need a day volume. Value is the column's value.
bool PassesColumnFilter(const TColumnRow& row, int kind, int subIndex, const QString& fieldName, Currency value);
