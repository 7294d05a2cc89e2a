#pragma once
// The words a user reads beside each bound control of the parameter pages:
// one table, keyed by the control's name, beside the binding rows. Edits,
// combos and option lists are captioned by a label before them; a check box
// that the rows leave without text takes its caption from here. The field's
// settings key never stands as a caption (it may stay as the hint).

#include <QString>

// The caption of a control; null when the table has none.
QString ParamCaption(const QString& control);
