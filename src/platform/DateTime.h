#pragma once
// Dates of the application are day serials: whole days counted from
// 1899-12-30, with the time of day as the fraction (0.5 = noon). Conversions
// to and from Qt's date types live in components/numbers/Dates.

using TDateTime = double;
