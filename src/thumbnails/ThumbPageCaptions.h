#pragma once
// The words a user reads beside each editor of the thumbnail indicator
// panel's pages, and the hints that explain a value: one table, keyed by the
// editor's control name, beside the page rows (ThumbIndexPages). The field's
// settings key is never the caption.

#include <QString>

namespace ThumbIndex {

// The caption of an editor; null when the table has none.
QString CtlCaption(const QString& control);
// The hint of an editor: what its value means, where a page explains it;
// null otherwise.
QString CtlHint(const QString& control);

}  // namespace ThumbIndex
