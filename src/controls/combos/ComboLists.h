#pragma once
// The list rules of the combos, apart from any widget: the key of a keyed
// item ("1：成行" has the key "1") and the recent-entries memory that keeps
// what the user typed at the top of a combo's list.

#include <QString>
#include <QStringList>

// The key of a keyed item: with KeyLen 1 or more its first KeyLen
// characters; otherwise the part before the full-width colon "：", or before
// the first "." when there is no colon (empty when neither occurs).
QString ComboItemKey(const QString& item, int keyLen);

// The recent-entries memory: Text, when it is not among Items, goes to the
// top; entries that are blank after trimming go; at most MaxCount stay.
// MaxCount 0 or less leaves Items as they are.
void RememberComboEntry(QStringList& items, const QString& text, int maxCount);
