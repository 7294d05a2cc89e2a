/*
 * Fills combo boxes with parameter set names, period choices and shift choices taken from the
 * chart settings' tables. The name and period fills check their table or bar kind first and throw
 * before the combo is touched. The period fills also leave a combo alone that already shows the
 * right entries, while the others rebuild it each time.
 */
#include "datastoreui/ChartSettingsCombos.h"

#include <QComboBox>
#include <algorithm>
#include <vector>

#include "datastore/chartshared/ValueFormats.h"
#include "platform/Exception.h"

namespace {

void FillSimComboImpl(QComboBox& Combo, int ItemIndex, int Table, bool StripSettei, int Last, const QString& Extra,
                      bool Ex) {
  if (Table < 0 || Table > 1) throw Exception(QStringLiteral("不正な名前表です (%1)").arg(Table));
  // Capped so that the loop cannot run past the name table. A negative Last adds no names at all,
  // only Extra.
  const int last = std::min(Last, ChtSetCount - 1);
  Combo.clear();
  for (int i = 0; i <= last; ++i) {
    QString name = SimNames[Table][i];
    // Works on a local copy, so the table keeps its text. With Ex the word is dropped for entries
    // 17 to 27 even when StripSettei is false.
    if (StripSettei || (Ex && i >= 17 && i <= 27)) name.remove(QStringLiteral("設定"));
    Combo.addItem(name);
  }
  // Comes right after the names, at index last + 1.
  if (!Extra.isEmpty()) Combo.addItem(Extra);
  // A negative index leaves the selection that Qt makes while items are added, normally the first.
  if (ItemIndex >= 0) Combo.setCurrentIndex(ItemIndex);
}

// The range test relies on the enumerator order from chtFun to chtMon, and protects the table
// lookups in the callers.
void CheckComboStyle(TChartStyle Style) {
  if (Style < chtFun || Style > chtMon) throw Exception(QStringLiteral("不正な足種です (%1)").arg(int(Style)));
}

template <size_t N>
void FillKikan(const std::array<TComboItem, N>& Items, QComboBox& Combo) {
  QStringList want;
  // Entries whose value is 0 or less are not offered.
  for (const TComboItem& it : Items)
    if (it.Value > 0) want << QString::fromUtf8(it.Text);
  // Extra items at the end are tolerated: with three wanted texts, a combo holding those three and
  // a fourth counts as filled. Returning early keeps the user's selection, which clear() would
  // lose.
  bool same = Combo.count() >= want.size();
  for (int i = 0; same && i < want.size(); ++i) same = Combo.itemText(i) == want[i];
  if (same) return;
  Combo.clear();
  Combo.addItems(want);
}

}  // namespace


void FillSimCombo(QComboBox& Combo, int ItemIndex, int Table, bool StripSettei, int Last, const QString& Extra) {
  FillSimComboImpl(Combo, ItemIndex, Table, StripSettei, Last, Extra, false);
}

void FillSimComboEx(QComboBox& Combo, int ItemIndex, int Table, bool StripSettei, int Last, const QString& Extra) {
  FillSimComboImpl(Combo, ItemIndex, Table, StripSettei, Last, Extra, true);
}

void FillKikanCombo(TChartStyle Style, QComboBox& Combo) {
  CheckComboStyle(Style);
  FillKikan(KikanItems[Style], Combo);
}

void FillKikanComboA(TChartStyle Style, QComboBox& Combo) {
  CheckComboStyle(Style);
  FillKikan(KikanItemsA[Style], Combo);
}

// Offers only bar kinds longer than Base; anything not listed gets the year alone.
void FillShiftCombo(QComboBox& Combo, TChartStyle Base, TChartStyle Sel) {
  Combo.clear();
  std::vector<TChartStyle> offered;
  switch (Base) {
    case chtFun:
      offered = {chtDay, chtWeek};
      break;
    case chtDay:
      offered = {chtWeek, chtMon, chtYear};
      break;
    case chtWeek:
      offered = {chtMon, chtYear};
      break;
    default:
      offered = {chtYear};
      break;
  }
  for (TChartStyle s : offered) Combo.addItem(GetStyleNam(s, true) + QStringLiteral("シフト"));
  // The order of the offered kinds must match ShiftStyleToIndex: for chtDay, week is 0, month 1
  // and year 2.
  Combo.setCurrentIndex(ShiftStyleToIndex(Base, Sel));
}
