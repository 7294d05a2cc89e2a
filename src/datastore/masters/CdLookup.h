#pragma once
// Code and name look-ups over the open masters of the data module: the name
// and caption of a code, the name of a trade kind, the stock search by name
// or "?" code mask, codes in web addresses. Main thread only.
//
// The look-ups go through the second cursor cdsCd_ (ordered by Cd), so the
// stock tree's cursor cdsCd keeps its order and position; FindCdList alone
// walks cdsCd.

#include <QString>
#include <QStringList>
#include <functional>

// Positions cdsCd_ on Code: the code as written, in upper case, in lower
// case, then ignoring case. False when cdsCd_ is closed or nothing matches.
bool FindCd_(const QString& code);
// The name of Code, cut to its first MaxLen characters when MaxLen is not 0
// (a negative MaxLen gives the empty text). Empty for an empty or unknown
// code, and for the control row when SkipZero.
QString GetCdNam(const QString& code, int maxLen = 0, bool skipZero = false);
// A stock name from a quote page in the master's form: HTML blanks, company
// and fund suffixes and full-width blanks removed, blank runs shortened.
QString NormalizeCdNam(const QString& name);
// "code：name" when WithCode and both are given; else Name, or the master's
// name of Code when Name is empty.
QString MakeCdCaption(const QString& code, const QString& name, bool withCode);
// The caption of Code as the stock tree shows it (setting TreeCodeDsp).
QString GetCdCaption(const QString& code);
// The name of a trade kind; "*" is the margin buy opening.
QString GetTrNam(const QString& tr);
// Whether Code fits Mask, where "?" stands for any one character; a mask
// without "?" matches nothing.
bool MatchCdMask(const QString& mask, const QString& code);
// Fills List with "code：name" of every stock whose code fits the mask Text
// or whose name contains Text; the control row only WithZero. Moves cdsCd.
void FindCdList(const QString& text, QStringList& list, bool withZero);
// Url with the code put in: "%5d" (any case) takes the number before the
// code's first "." as five digits ("0386.HK" gives 00386), else "%s" (any
// case) takes the code.
QString ExpandCdInUrl(const QString& url, const QString& code);

// Opens the exchange-rate quote page of the setting BrowsKsURL in the main
// window's browser page.
void OpenBrowsKsURL();
// The main window's page opener (Url, Name, UseTemplate); registered by the
// main window at start-up, cleared with an empty function.
using TShowWebPageFn = std::function<void(const QString& url, const QString& name, bool useTemplate)>;
void SetShowWebPage(TShowWebPageFn fn);
