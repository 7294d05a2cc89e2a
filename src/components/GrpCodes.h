#pragma once
// The stock groups: their one-character codes (stored in the field Grp of
// the stock master, one character per group the stock belongs to), the
// full-width labels the group buttons show, the titles, and the small string
// tests with which the group bars, the stock tree and the thumbnails select
// stocks by group. Pure functions, no state.
//
// Four alphabets of 10, 17, 36 and 79 groups. Group 1 is always the first
// character and the last group of every alphabet is "F" (stocks with minute
// bars). Beyond group 9 the alphabets differ: the 79-group one has "0" as
// group 10 and "a" as group 11, the 17- and 36-group ones "a" as group 10.

#include <QString>

// The alphabet kind (0..3).
enum TExpandEx : unsigned char { expEx10 = 0, expEx17 = 1, expEx36 = 2, expEx80 = 3 };

// Number of groups of a kind: 10, 17, 36 or 79 (kind 0 for any other).
int GrpCountOf(int kind);
// The code alphabet of a kind (kind 0 for any other).
const QString& GrpCodeAlphabet(int kind);

// The group with a fixed meaning: a stock with minute bars, and (in the
// 79-group alphabet) an abnormal stock left out of reads and screenings.
inline constexpr QChar GrpMinuteChar = u'F';
inline constexpr QChar GrpAbnormalChar = u'z';

// The full-width label of group No (1..79) of Kind, or with WithTitle its
// title: group 1 "持ち株・注目株", the kind's last group "分足対応", group 36
// the abnormal-stock title, any other "グループ[label]". Empty outside 1..79.
QString GrpLabel(int no, bool withTitle, int kind);
// The labels of every code character of Grp, in order; characters outside
// the alphabet add nothing.
QString GrpStrToLabels(const QString& grp, int kind);
// The group number of the character Ch in the 36- or 79-group alphabet; 0
// when not found and always 0 for the kinds 0 and 1.
int GrpCharToNo(const QString& ch, int kind);
// The code character of group No; empty beyond the alphabet.
QString GrpNoToChar(int no, int kind);
// Some character of A occurs in B (false when either is empty).
bool AnyCharIn(const QString& a, const QString& b);
// Every character of B occurs in A (false when either is empty).
bool AllCharsIn(const QString& a, const QString& b);
// Title equals the default title of group No (of the 79-group alphabet),
// compared case-sensitively: such a title is not stored.
bool IsDefaultGrpTitle(const QString& title, int no);
