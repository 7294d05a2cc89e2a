/*
 * Converts between the ticks of a market list and a text of codes. Row i of the list stands for
 * entry i of KnSjOpItems, so the list must be filled in table order. Heading rows take no part in
 * either direction.
 */
#include "datastoreui/MarketListItems.h"

#include <QListWidget>
#include <algorithm>

#include "components/Dialogs.h"

namespace {

bool IsHeading(const QListWidgetItem* item) { return !(item->flags() & Qt::ItemIsUserCheckable); }

bool TickedByCodes(const TKnSjOpItem& item, const QString& codes) {
  // Empty fields are skipped because contains() is true for an empty text, which would tick every
  // row.
  for (const char* c : {item.IdxCd, item.Sj, item.Kn})
    if (*c && codes.contains(QLatin1String(c))) return true;
  return false;
}

}  // namespace

void GetSijoItem(const QListWidget& list, QString& codes) {
  codes.clear();
  // The smaller count keeps both the row and the table lookup in range.
  const int n = std::min(list.count(), KnSjOpCount);
  for (int i = 0; i < n; ++i) {
    const QListWidgetItem* row = list.item(i);
    if (IsHeading(row) || row->checkState() != Qt::Checked) continue;
    const TKnSjOpItem& item = KnSjOpItems[static_cast<size_t>(i)];
    int kind = 0;
    const QString code = GetKnSjOpCode(i, kind);
    if (code.isEmpty() && !*item.Caption) {
      ShowMessage(QStringLiteral("Error GetSijoItem() i=%1").arg(i));
      continue;
    }
    // Each code gets a comma in front, so ticked rows A and B give ",A,B".
    codes = codes + u',' + code;
  }
}

void SetSijoItem(QListWidget& list, const QString& codes) {
  const int n = std::min(list.count(), KnSjOpCount);
  for (int i = 0; i < n; ++i) {
    QListWidgetItem* row = list.item(i);
    // Setting a check state would give the heading a tick box.
    if (IsHeading(row)) continue;
    row->setCheckState(TickedByCodes(KnSjOpItems[static_cast<size_t>(i)], codes) ? Qt::Checked : Qt::Unchecked);
  }
}
