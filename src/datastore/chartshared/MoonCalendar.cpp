/*
 * Turns a date into a moon age and that age into its name. GetMoonAge first asks TableAge whether
 * the day is itself a table new or full moon, then counts days from the latest one before it, or
 * falls back to CycleAge where the search can't answer. The tables are read as day serials, which
 * NewMoonDay and FullMoonDay build at their first call and keep, so later lookups only compare
 * integers.
 */
#include "datastore/chartshared/MoonCalendar.h"

#include <algorithm>
#include <cmath>

#include "components/numbers/Dates.h"

namespace {

// Drops the time of day, so an intraday time counts as its date: 36546.75 gives 36546.
int DaySerial(TDateTime Date) { return int(std::floor(Date)); }

bool InTableYears(int Year) { return Year >= MoonTableFirstYear && Year <= MoonTableLastYear; }

// No bounds check here: the caller keeps Year within 2000..2035.
const std::array<const char*, MoonTablePlaces>& YearRow(const TMoonTable& Table, int Year) {
  return Table[size_t(Year - MoonTableFirstYear)];
}

bool Empty(const char* MmDd) { return MmDd[0] == '\0'; }

// "mm/dd" of Year as a day serial.
int TableDay(int Year, const char* MmDd) {
  // The digits are taken by position, so month and day both need two of them: "01/21" gives 1 and
  // 21.
  const int m = (MmDd[0] - '0') * 10 + (MmDd[1] - '0');
  const int d = (MmDd[3] - '0') * 10 + (MmDd[4] - '0');
  return DaySerial(EncodeDate(Year, m, d));
}

// Every table date as its day serial, worked out once: a chart asks for the
// age of every daily bar it shows, and encoding the dates anew each time was
// most of that. Empty places are never read (Empty is asked first).
using TDayTable = std::array<std::array<int, MoonTablePlaces>, MoonTableLastYear - MoonTableFirstYear + 1>;
TDayTable DayTable(const TMoonTable& Table) {
  TDayTable t{};
  for (int y = MoonTableFirstYear; y <= MoonTableLastYear; ++y)
    for (int i = 0; i < MoonTablePlaces; ++i) {
      const char* mmDd = YearRow(Table, y)[size_t(i)];
      t[size_t(y - MoonTableFirstYear)][size_t(i)] = Empty(mmDd) ? 0 : TableDay(y, mmDd);
    }
  return t;
}
int NewMoonDay(int Year, int Place) {
  static const TDayTable days = DayTable(NewMoonDates);
  return days[size_t(Year - MoonTableFirstYear)][size_t(Place)];
}
int FullMoonDay(int Year, int Place) {
  static const TDayTable days = DayTable(FullMoonDates);
  return days[size_t(Year - MoonTableFirstYear)][size_t(Place)];
}

// GetMoonTableAge of a date of year Y, day serial Day.
int TableAge(int Y, int Day) {
  if (!InTableYears(Y)) return -1;
  const auto& newRow = YearRow(NewMoonDates, Y);
  const auto& fullRow = YearRow(FullMoonDates, Y);
  for (int i = 0; i < MoonTablePlaces; ++i) {
    if (!Empty(newRow[size_t(i)]) && NewMoonDay(Y, i) == Day) return 0;
    if (!Empty(fullRow[size_t(i)]) && FullMoonDay(Y, i) == Day) return 14;
  }
  return -1;
}

// The first day that the table search answers for: the first table full moon.
constexpr int TableSearchFirst = 36546;  // 2000/01/21
constexpr int TableSearchLast = 49674;   // 2035/12/31

int CycleAge(int Year, int Month, int Day) {
  // The bases lie 19 years apart, so from 1971 on each leaves the same remainder. For 2040/05/10
  // the year term is 12 * 11 = 132, and 132 + 5 + 10 = 147 leaves 27.
  const int base = Year <= 1990 ? 1971 : Year <= 2009 ? 1990 : Year <= 2028 ? 2009 : 2028;
  int age = ((Year - base) % 19 * 11 + Month + Day) % 30;
  if (Month <= 2) age += 2;
  return age;
}

}  // namespace

int GetMoonTableAge(TDateTime Date) {
  int y, m, d;
  DecodeDate(Date, y, m, d);
  return TableAge(y, DaySerial(Date));
}

int GetMoonAge(TDateTime Date) {
  const int day = DaySerial(Date);
  int y, m, d;
  DecodeDate(Date, y, m, d);
  const int r = TableAge(y, day);
  if (r == 0 || r == 14) return r;
  // Days of 2000 before the first full moon also take the cycle rule, since the search below needs
  // both a new and a full moon behind it.
  if (day < TableSearchFirst || day > TableSearchLast) return CycleAge(y, m, d);

  int lastNew = -1, lastFull = -1;
  for (int year = y; year >= MoonTableFirstYear; --year) {
    const auto& newRow = YearRow(NewMoonDates, year);
    const auto& fullRow = YearRow(FullMoonDates, year);
    // Rows are in date order, so walking back makes the first date found that is not after day the
    // latest one.
    for (int i = MoonTablePlaces - 1; i >= 0; --i) {
      if (lastNew < 0 && !Empty(newRow[size_t(i)])) {
        const int t = NewMoonDay(year, i);
        if (t <= day) lastNew = t;
      }
      if (lastFull < 0 && !Empty(fullRow[size_t(i)])) {
        const int t = FullMoonDay(year, i);
        if (t <= day) lastFull = t;
      }
      if (lastNew >= 0 && lastFull >= 0) {
        // The count from a new moon stops at 13, because 14 is kept for the full-moon date itself.
        // After a full moon, 2000/01/25 gives 14 + 4 = 18.
        if (lastNew > lastFull) return std::min(day - lastNew, 13);
        return 14 + day - lastFull;
      }
    }
  }
  return -1;
}

QString GetMoonNam(int Age) {
  switch (Age) {
    case 0:
      return QStringLiteral("新月");
    case 1:
      return QStringLiteral("繊月");
    case 2:
      return QStringLiteral("三日月");
    case 7:
    case 8:
      return QStringLiteral("上弦");
    case 9:
      return QStringLiteral("十日夜");
    case 12:
      return QStringLiteral("十三夜");
    case 13:
      return QStringLiteral("待宵月");
    case 14:
      return QStringLiteral("満月");
    case 15:
      return QStringLiteral("十六夜");
    case 16:
      return QStringLiteral("立待月");
    case 17:
      return QStringLiteral("居待月");
    case 18:
      return QStringLiteral("寝待月");
    case 19:
      return QStringLiteral("更待月");
    case 22:
    case 23:
      return QStringLiteral("下弦");
    case 25:
      return QStringLiteral("二十六夜");
    case 26:
      return QStringLiteral("有明月");
    case 29:
      return QStringLiteral("三十日");
    default:
      return {};
  }
}
