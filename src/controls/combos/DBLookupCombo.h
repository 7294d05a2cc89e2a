#pragma once
// TDBLookupComboBox: a combo whose choices are the rows of a list dataset.
// Each row is one item; the key of an item is its KeyField value, the list
// shows its ListField values ("Kz;Nam" shows both, side by side) and the
// closed combo the first of them. KeyValue is the chosen key. Optionally the
// combo edits a field of a record dataset (DataSource/DataField): a choice
// writes the key there, and RefreshFromField reads it back.
//
// Every change of KeyValue, by code or by the user, runs KeyValueChanged.
// The list follows the list dataset's rows and order by itself.

#include <QPointer>
#include <QVariant>

#include "controls/combos/ComboBase.h"
#include "platform/ClientDataSet.h"

class TDBLookupComboBox : public TComboBoxBase {
  Q_OBJECT

 public:
  explicit TDBLookupComboBox(QWidget* parent = nullptr);
  ~TDBLookupComboBox() override;

  TClientDataSet* ListSource() const { return listSource_; }
  void SetListSource(TClientDataSet* ds);
  const QString& KeyField() const { return keyField_; }
  void SetKeyField(const QString& name);
  // One or several field names joined by ";".
  const QString& ListField() const { return listField_; }
  void SetListField(const QString& name);
  // The list dataset is there and open.
  bool ListActive() const;

  TClientDataSet* DataSource() const { return dataSource_; }
  void SetDataSource(TClientDataSet* ds);
  const QString& DataField() const { return dataField_; }
  void SetDataField(const QString& name);
  // Takes the key from the record field (after the record dataset moved).
  void RefreshFromField();

  QVariant KeyValue() const { return keyValue_; }
  void SetKeyValue(const QVariant& v);
  // The text the closed combo shows: the first list field of the chosen row.
  QString DisplayText() const;

  // Re-reads the rows of the list dataset.
  void RefreshList();

 protected:
  // After every change of KeyValue.
  virtual void KeyValueChanged() {}
  // The platform's stepping through the rows while the list is closed:
  // Delta -1 the previous row, +1 the next (the first row when none is chosen).
  void StepRecord(int delta);
  // Whether the last close of the list took a choice.
  bool ListAccepted() const { return listAccepted_; }

  void Select() override;
  void DropDown() override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void ObserveList();
  void TakeItem(int row);
  void WriteField();

  QPointer<TClientDataSet> listSource_;
  QPointer<TClientDataSet> dataSource_;
  int listObserver_ = 0;
  QString keyField_;
  QString listField_;
  QString dataField_;
  QVariant keyValue_;
  bool listAccepted_ = false;
  bool refreshing_ = false;
};
