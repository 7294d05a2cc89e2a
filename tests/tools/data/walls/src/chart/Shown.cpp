/*
 * Shows a widget, so its include is refused in chart/.
 */
#include <QWidget>

void Show(QWidget& w) { w.show(); }
