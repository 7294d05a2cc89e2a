#pragma once
// The text search over the indicator tree's captions, without the tree: the
// captions in tree order (collapsed nodes included), the node the search
// starts from, and the next caption holding the text, wrapping once.

#include <QString>
#include <QStringList>

// The search text as typed: every full-width blank removed, then trimmed.
QString TreeSearchText(const QString& typed);

// The node after (Forward) or before From whose caption contains Text (exact
// case); without a hit the walk starts once more at the first (forward) or
// last node, that node included. -1: no caption holds it, or Text is empty.
// From -1 starts at the first node (forward: after it) or the last.
int FindTreeCaption(const QStringList& captions, int from, bool forward, const QString& text);
