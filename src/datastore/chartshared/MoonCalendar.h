#pragma once
// The moon phase of a bar date: the age of the moon in whole days (0 at the
// new moon, 14 at the full moon) and its traditional Japanese name.
//
// For 2000..2035 the ages come from the tables of the astronomical new and
// full moons of each year, dated in Japan Standard Time; outside them a
// 19-year cycle rule gives an approximate age.

#include <QString>
#include <array>

#include "platform/DateTime.h"

inline constexpr int MoonTableFirstYear = 2000;
inline constexpr int MoonTableLastYear = 2035;
inline constexpr int MoonTablePlaces = 13;

// Per year (index year - 2000) the dates as "mm/dd" in date order, the
// remaining places empty.
using TMoonTable = std::array<std::array<const char*, MoonTablePlaces>, MoonTableLastYear - MoonTableFirstYear + 1>;
extern const TMoonTable NewMoonDates;
extern const TMoonTable FullMoonDates;

// 0 on a table new-moon date, 14 on a table full-moon date, else -1 (and -1
// for every year outside the tables).
int GetMoonTableAge(TDateTime Date);
// The moon's age on Date (as a rule 0..29; the cycle rule can give 30 or 31
// in January and February, and negative ages before 1971).
int GetMoonAge(TDateTime Date);
// "新月", "三日月", "満月", ... for the ages that have a name; "" otherwise.
QString GetMoonNam(int Age);
