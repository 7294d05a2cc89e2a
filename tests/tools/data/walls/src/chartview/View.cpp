/*
 * Sizes a widget from the global; chartview/ may use both.
 */
#include <QWidget>

#include "datastore/settings/Settings.h"

void Resize(QWidget& w) { w.resize(ThreadCnt, ThreadCnt); }
