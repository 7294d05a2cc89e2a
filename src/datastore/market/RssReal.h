#pragma once
// Look-ups on the broker real-time code table RssReals (Settings.h): up to
// fifteen of the program's codes mapped to the broker tool's codes. A row is
// active when its Code and RssCd are set and Activ is on.

#include <QString>
#include <cstdint>

bool IsRssRowActive(int index);  // false outside 0..14
bool IsRssActive();              // some row is active

// The first row whose Code equals Code exactly (with case) and whose Activ is
// on; it need not have a broker code. Index -1 and false when none.
bool FindRssRow(const QString& code, int& index);

// The broker link is on and an active row's Code equals Code ignoring case.
bool IsRssCode(const QString& code);

// The code as the feed shows it: the broker code of the first row with this
// exact Code (active or not), else the code; "XXXJPY=X" is shown "XXX/JPY".
QString GetRssDspCode(const QString& code);

// The number of active rows when the broker link is on and Broker is "楽天";
// otherwise 0.
int GetRssActiveCount(const QString& broker);

// The market class row Index gives its code: 1 without Check; with Check 0
// for an inactive row, 4 for a futures broker code, else 1.
uint8_t GetRssSijoKbn(int index, bool check);
