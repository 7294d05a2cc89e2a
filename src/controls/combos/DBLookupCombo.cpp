/*
 * Fills the combo from the rows of listSource_ and ties its current item to keyValue_. RefreshList
 * rebuilds the items when the observer reports or the list source or a field name is set, and
 * keeps keyValue_ as it is. SetKeyValue selects the matching row without touching the record,
 * while TakeItem, used for the user's choices and for StepRecord, also writes the key to the data
 * field. These paths set the index with signals blocked, so KeyValueChanged is what tells of a new
 * key.
 */
#include "controls/combos/DBLookupCombo.h"

#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {
constexpr int KeyRole = Qt::UserRole;
constexpr int FirstTextRole = Qt::UserRole + 1;

bool SameKey(const QVariant& a, const QVariant& b) {
  // An empty key matches no row, not even one whose own key is null. The text comparison below
  // lets an integer 7 match the string "7".
  if (!a.isValid() || a.isNull() || !b.isValid() || b.isNull()) return false;
  return a == b || a.toString() == b.toString();
}
}  // namespace

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent) : TComboBoxBase(parent) { SetStyle(csDropDownList); }

TDBLookupComboBox::~TDBLookupComboBox() {
  // The observer calls into this combo, so it must go before the combo does; listSource_ turns
  // null by itself when the dataset is destroyed first.
  if (listSource_ && listObserver_) listSource_->RemoveObserver(listObserver_);
}

void TDBLookupComboBox::SetListSource(TClientDataSet* ds) {
  if (ds == listSource_) return;
  if (listSource_ && listObserver_) listSource_->RemoveObserver(listObserver_);
  listObserver_ = 0;
  listSource_ = ds;
  ObserveList();
  RefreshList();
}

void TDBLookupComboBox::ObserveList() {
  if (!listSource_) return;
  listObserver_ = listSource_->AddObserver([this] { RefreshList(); });
}

void TDBLookupComboBox::SetKeyField(const QString& name) {
  keyField_ = name;
  RefreshList();
}

void TDBLookupComboBox::SetListField(const QString& name) {
  listField_ = name;
  RefreshList();
}

bool TDBLookupComboBox::ListActive() const { return listSource_ && listSource_->Active(); }

void TDBLookupComboBox::SetDataSource(TClientDataSet* ds) {
  dataSource_ = ds;
  RefreshFromField();
}

void TDBLookupComboBox::SetDataField(const QString& name) {
  dataField_ = name;
  RefreshFromField();
}

void TDBLookupComboBox::RefreshFromField() {
  if (!dataSource_ || !dataSource_->Active() || dataField_.isEmpty()) return;
  const TField* f = dataSource_->FindField(dataField_);
  if (!f) return;
  SetKeyValue(f->IsNull() ? QVariant() : f->Value());
}

void TDBLookupComboBox::RefreshList() {
  // A notice that arrives during the rebuild is dropped, so the items are not rebuilt while half
  // filled.
  if (refreshing_) return;
  refreshing_ = true;
  {
    const QSignalBlocker block(this);
    clear();
    if (ListActive() && !keyField_.isEmpty()) {
      const int key = listSource_->DataLayout().IndexOf(keyField_);
      std::vector<int> shown;
      for (const QString& n : listField_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int i = listSource_->DataLayout().IndexOf(n.trimmed());
        if (i >= 0) shown.push_back(i);
      }
      if (shown.empty() && key >= 0) shown.push_back(key);
      if (key >= 0) {
        const int rows = listSource_->RecordCount();
        for (int r = 0; r < rows; ++r) {
          QStringList texts;
          for (int f : shown) texts << listSource_->TextAt(r, f);
          addItem(texts.join(QLatin1String("  ")));
          setItemData(r, listSource_->ValueAt(r, key), KeyRole);
          setItemData(r, texts.value(0), FirstTextRole);
        }
      }
    }
    // A key without a row leaves the combo blank but stays in keyValue_, so a later refresh can
    // still find it. Of rows with equal keys the first wins.
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i)
      if (SameKey(itemData(i, KeyRole), keyValue_)) found = i;
    setCurrentIndex(found);
  }
  refreshing_ = false;
  update();
}

void TDBLookupComboBox::SetKeyValue(const QVariant& v) {
  keyValue_ = v;
  int found = -1;
  for (int i = 0; i < count() && found < 0; ++i)
    if (SameKey(itemData(i, KeyRole), v)) found = i;
  {
    const QSignalBlocker block(this);
    setCurrentIndex(found);
  }
  update();
  KeyValueChanged();
}

QString TDBLookupComboBox::DisplayText() const {
  return currentIndex() < 0 ? QString() : itemData(currentIndex(), FirstTextRole).toString();
}

void TDBLookupComboBox::TakeItem(int row) {
  if (row < 0 || row >= count()) return;
  keyValue_ = itemData(row, KeyRole);
  {
    const QSignalBlocker block(this);
    setCurrentIndex(row);
  }
  WriteField();
  update();
  KeyValueChanged();
}

void TDBLookupComboBox::WriteField() {
  if (!dataSource_ || !dataSource_->Active() || dataField_.isEmpty()) return;
  TField* f = dataSource_->FindField(dataField_);
  if (!f) return;
  try {
    // Only a browsing dataset needs Edit; a record already being edited or inserted takes the
    // value directly. Nothing is posted here.
    if (dataSource_->State() == TDataSetState::dsBrowse) {
      if (dataSource_->IsEmpty()) return;  // no record to edit
      dataSource_->Edit();
    }
    f->SetValue(keyValue_);
  } catch (const Exception&) {
    // A key the field cannot hold leaves the record as it was.
    if (dataSource_->State() == TDataSetState::dsEdit) dataSource_->Cancel();
  }
}

void TDBLookupComboBox::StepRecord(int delta) {
  if (count() == 0) return;
  // With 5 rows, index 4 and Delta 1 the row stays 4, and the return below avoids writing the
  // field again.
  int row = currentIndex() < 0 ? 0 : qBound(0, currentIndex() + delta, count() - 1);
  if (row == currentIndex()) return;
  TakeItem(row);
}

void TDBLookupComboBox::DropDown() { listAccepted_ = false; }

void TDBLookupComboBox::Select() {
  // Set even when the same item is chosen again, since the list was still closed by a choice.
  listAccepted_ = true;
  const int row = currentIndex();
  if (row >= 0 && !SameKey(itemData(row, KeyRole), keyValue_)) TakeItem(row);
}

void TDBLookupComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  // Replaces the item's joined text, such as "1  North", with its first field, "1".
  opt.currentText = DisplayText();
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
