/*
 * Holds the column attributes and tells the owning model, if there is one, when they change. The
 * setters compare first, so storing an equal value sends no notice. Width changes go out through
 * ColumnWidthsChanged, the other changes through Changed.
 */
#include "controls/grid/KvGridColumns.h"

#include "controls/grid/KvGridModel.h"
#include "platform/Fonts.h"

TColumn::TColumn(TKvGridModel* owner, const QFont& gridFont) : Owner_(owner) {
  FxFont_ = gridFont;
  // Only the family is taken from MakeFont; size and style stay those of gridFont. pointSize() is
  // -1 for a font sized in pixels, hence the fallback of 9.
  FxFont_.setFamily(
      MakeFont(QStringLiteral("ＭＳ Ｐ明朝"), gridFont.pointSize() > 0 ? gridFont.pointSize() : 9).family());
  Ra_.Font = gridFont;
  Rb_.Font = gridFont;
}

QString TColumn::DisplayName(int index) const {
  return FxTitle_.trimmed().isEmpty() ? QStringLiteral("Items%1").arg(index) : FxTitle_;
}

// Owner_ is not copied, so the column keeps reporting to its own model. A differing width sends
// its own notice before the final Changed().
void TColumn::Assign(const TColumn& other) {
  if (&other == this) return;
  RowCollect_ = other.RowCollect_;
  FxTitle_ = other.FxTitle_;
  FxAlignment_ = other.FxAlignment_;
  FxColCollect_ = other.FxColCollect_;
  FxFont_ = other.FxFont_;
  FxFrame3D_ = other.FxFrame3D_;
  Ra_ = other.Ra_;
  Rb_ = other.Rb_;
  SetWidth(other.Width_);
  Changed();
}

void TColumn::Changed() {
  if (Owner_) Owner_->ColumnChanged();
}

void TColumn::SetRowCollect(TRowCollect v) { SetRepaint(RowCollect_, v); }

void TColumn::SetWidth(int v) {
  if (v == Width_) return;
  Width_ = v;
  if (Owner_) Owner_->ColumnWidthsChanged();
}

void TColumn::SetFxTitle(const QString& v) { SetRepaint(FxTitle_, v); }
void TColumn::SetFxAlignment(TAlignment v) { SetRepaint(FxAlignment_, v); }
void TColumn::SetFxColCollect(TColCollect v) { SetRepaint(FxColCollect_, v); }
void TColumn::SetFxFont(const QFont& v) { SetRepaint(FxFont_, v); }
void TColumn::SetFxFrame3D(bool v) { SetRepaint(FxFrame3D_, v); }

// Writes the fields directly, so one type change sends one notice. Set the type before a custom
// alignment or length, because a real change may overwrite both. Going from dtInteger to dtString
// leaves right alignment and length 9 in place.
void TColumn::SetLineDataType(TColumnLine& l, TDatType v) {
  if (l.DataType == v) return;
  l.DataType = v;
  // A type brings the alignment and length its values usually need; texts keep theirs.
  switch (v) {
    case dtBoolean:
      l.Alignment = taCenter, l.MaxLength = 1;
      break;
    case dtInteger:
      l.Alignment = taRightJustify, l.MaxLength = 9;
      break;
    case dtIntCurr:
      l.Alignment = taRightJustify, l.MaxLength = 14;
      break;
    case dtCurrency:
      l.Alignment = taRightJustify, l.MaxLength = 18;
      break;
    case dtDate:
    case dtTime:
      l.Alignment = taCenter, l.MaxLength = 8;
      break;
    case dtDateTime:
      l.Alignment = taCenter, l.MaxLength = 17;
      break;
    case dtString:
    case dtMemo:
      break;
  }
  Changed();
}

QString TMem::DisplayName(int index) const {
  return CellName.trimmed().isEmpty() ? QStringLiteral("Items%1").arg(index) : CellName;
}
