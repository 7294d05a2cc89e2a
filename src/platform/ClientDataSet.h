#pragma once
// TClientDataSet: an in-memory table with a current row, bound to a table file.
//
// The master tables and the price files are datasets of this class. Its
// behaviour is the one every caller relies on:
// - Fields are typed (FieldDefs.h) and reached through TField handles,
//   resolved once by name (ignoring case) and valid while the dataset stays
//   open; a read walks fixed slots without allocating.
// - A current row with First/Next/Prior/Last, Bof/Eof, RecNo and
//   RecordCount; Append, Insert, Edit, Post, Cancel and Delete, with the
//   AfterPost and AfterDelete events. Moving while a row is edited posts it.
// - IndexFieldNames ("Kn;Gs;Cd") orders the rows; Locate finds by one or
//   several fields; Filter (an expression) and OnFilterRecord hide rows.
// - CloneCursor gives a second cursor on the same rows with its own order,
//   filter and position. A clone never writes a file.
// - Persistence: a dataset whose FileName is set loads the file when opened
//   and writes its whole content back when closed; clearing FileName before
//   closing discards what is in memory. A close whose save fails throws and
//   leaves the dataset open, so nothing is lost.
//
// The file format is in docs/dataset-format.md. One instance (with its
// clones) is used by one thread at a time.

#include <QObject>
#include <QString>
#include <QVariant>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Currency.h"
#include "platform/DataSetStore.h"
#include "platform/DateTime.h"
#include "platform/FieldDefs.h"

class TClientDataSet;
class TDataSetFilter;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// A field of an open dataset: reads and writes the current row (or the row
// being edited). Conversions follow the usual rules: numbers convert between
// types (Currency rounding to four decimals), texts convert to numbers or
// raise, a null field reads as 0, False or "".
class TField {
 public:
  const QString& FieldName() const;
  TFieldType DataType() const { return Type_; }
  int Size() const;
  int Index() const { return Index_; }
  TClientDataSet* DataSet() const { return DataSet_; }

  bool IsNull() const;
  inline int AsInteger() const;
  inline Currency AsCurrency() const;
  inline double AsFloat() const;
  bool AsBoolean() const;
  inline TDateTime AsDateTime() const;
  QString AsString() const;
  QVariant Value() const;  // null: an invalid QVariant

  void SetAsInteger(int v);
  void SetAsCurrency(Currency v);
  void SetAsFloat(double v);
  void SetAsBoolean(bool v);
  void SetAsDateTime(TDateTime v);
  void SetAsString(const QString& v);
  void SetValue(const QVariant& v);  // an invalid or null QVariant clears
  void Clear();
  // Copies Source's value exactly where the types agree, else by conversion.
  void Assign(const TField& source);

  // Reads of Rec, a record of TClientDataSet::RecordView, for a walk over
  // many rows that reads each slot once. Each is for a field of the type it
  // names (the caller checks DataType first: no conversion) and reads a
  // null as the As* reads do, as 0 or "". TextIn: ftString and ftMemo;
  // FloatIn: ftFloat and ftDateTime.
  int32_t IntegerIn(const uint8_t* rec) const { return TDataSetStore::HasValue(rec, Index_) ? Slot<int32_t>(rec) : 0; }
  Currency CurrencyIn(const uint8_t* rec) const {
    return TDataSetStore::HasValue(rec, Index_) ? Currency::FromRaw(Slot<int64_t>(rec)) : Currency();
  }
  double FloatIn(const uint8_t* rec) const { return TDataSetStore::HasValue(rec, Index_) ? Slot<double>(rec) : 0.0; }
  QString TextIn(const uint8_t* rec) const;
  // Where the field's slot lies in such a record, for a walk that tests the
  // null bits of several fields at once (the store's record layout).
  uint32_t SlotOffset() const { return Offset_; }

 private:
  friend class TClientDataSet;
  TField(TClientDataSet* ds, int index, TFieldType type, uint32_t offset)
      : DataSet_(ds), Index_(index), Type_(type), Offset_(offset) {}
  const uint8_t* Buf() const;
  int ConvInteger() const;
  Currency ConvCurrency() const;
  double ConvFloat() const;
  [[noreturn]] void ConvertError(const QString& text, const QString& typeName) const;
  void CheckWritable() const;
  template <class T>
  T Slot(const uint8_t* rec) const {
    T v;
    std::memcpy(&v, rec + Offset_, sizeof v);
    return v;
  }
  template <class T>
  void PutSlot(T v);

  TClientDataSet* DataSet_;
  int Index_;
  TFieldType Type_;
  uint32_t Offset_;
};

class TClientDataSet : public QObject {
  Q_OBJECT

 public:
  using TNotifyEvent = std::function<void(TClientDataSet&)>;
  using TFilterRecordEvent = std::function<bool(TClientDataSet&)>;

  explicit TClientDataSet(QObject* owner = nullptr, const QString& name = {});
  ~TClientDataSet() override;

  // --- definitions and state
  // The dataset's own definitions, from which CreateDataSet makes an empty
  // table. Opening a file does not change them: the open rows have the
  // file's layout, which DataLayout and the fields describe.
  TFieldDefs& FieldDefs() { return FieldDefs_; }
  const TFieldDefs& FieldDefs() const { return FieldDefs_; }
  const TFieldDefs& DataLayout() const;  // empty while closed
  bool Active() const { return State_ != TDataSetState::dsInactive; }
  TDataSetState State() const { return State_; }
  bool IsClone() const { return IsClone_; }

  // --- file binding
  const QString& FileName() const { return FileName_; }
  void SetFileName(const QString& name) { FileName_ = name; }
  // Kept for the callers that switch the change log off: the dataset keeps
  // none, its file always holds the data alone.
  bool LogChanges() const { return false; }
  void SetLogChanges(bool) {}

  // Opens: loads FileName (throws when it is missing or damaged). Destroying
  // a dataset writes nothing.
  void Open();
  // Makes an empty dataset from FieldDefs and opens it.
  void CreateDataSet();
  // Closes; writes the file first when FileName is set (not for clones).
  void Close();
  void SetActive(bool on) { on ? Open() : Close(); }
  void EmptyDataSet();
  void LoadFromFile(const QString& fileName);  // opens on the file's content
  void SaveToFile(const QString& fileName);    // writes without closing
  // Shares Source's rows; without Reset the clone takes Source's order and
  // filter; it starts on Source's current row.
  void CloneCursor(TClientDataSet& source, bool reset = false);

  // --- fields
  int FieldCount() const { return static_cast<int>(Fields_.size()); }
  TField* Fields(int i) const { return Fields_[static_cast<size_t>(i)].get(); }
  TField* FindField(const QString& name) const;    // null when missing
  TField* FieldByName(const QString& name) const;  // throws when missing

  // --- reading many rows without moving the cursor
  // The records of the rows in the current order and filter: At(Pos) for
  // Pos 0 .. Count() - 1 (the current row is at RecNo() - 1), read with
  // TField's *In reads. Valid until the rows, the order or the filter
  // change. An edit is posted first, as a move would post it; throws when
  // the dataset is closed.
  class TRecordView {
   public:
    int Count() const { return static_cast<int>(Rows_->size()); }
    const uint8_t* At(int pos) const { return Store_->Rec((*Rows_)[static_cast<size_t>(pos)]); }

   private:
    friend class TClientDataSet;
    TRecordView(const TDataSetStore* store, const std::vector<int32_t>* rows) : Store_(store), Rows_(rows) {}
    const TDataSetStore* Store_;
    const std::vector<int32_t>* Rows_;
  };
  TRecordView RecordView();

  // --- navigation
  void First();
  void Last();
  void Next();
  void Prior();
  void MoveBy(int distance);
  bool Bof() const { return Bof_; }
  bool Eof() const { return Eof_; }
  bool IsEmpty() const { return RecordCount() == 0; }
  int RecordCount() const;
  int RecNo() const;  // 1-based position in the current order; 0 when empty
  void SetRecNo(int recNo);

  // --- editing
  void Append();
  void Insert();
  void Edit();
  void Post();
  void Cancel();
  void Delete();
  TNotifyEvent AfterPost;
  TNotifyEvent AfterDelete;

  // --- order, search and filters
  const QString& IndexFieldNames() const { return IndexFieldNames_; }
  void SetIndexFieldNames(const QString& names);
  // Finds the first row, in the current order, whose KeyFields (";"
  // separated) equal Values (one value, or a QVariantList for several
  // fields) and makes it current. False leaves the position unchanged.
  bool Locate(const QString& keyFields, const QVariant& values, TLocateOptions options = 0);
  const QString& Filter() const { return FilterText_; }
  // An expression of comparisons (=, <>, <, <=, >, >=) between fields and
  // numbers or quoted texts, joined by and, or, not and parentheses:
  // "(20240101 <= Ymd) and (NiYa = 0)". Throws on a syntax error.
  void SetFilter(const QString& expression);
  bool Filtered() const { return Filtered_; }
  void SetFiltered(bool on);
  TFilterRecordEvent OnFilterRecord;  // used while Filtered, with Filter

  // --- positional reads for views (no cursor move)
  QVariant ValueAt(int recIndex, int field) const;  // recIndex 0-based in the current order
  QString TextAt(int recIndex, int field) const;
  // Tells Fn about every change of the rows or the order; returns an id.
  int AddObserver(std::function<void()> fn);
  void RemoveObserver(int id);

 private:
  friend class TField;
  friend class TDataSetStore;
  friend class TDataSetFilter;

  // The record that field reads see: the edited copy, the row a filter
  // handler looks at, or the current row. Cached until the position, the
  // state or the rows change.
  const uint8_t* ActiveBuffer() const {
    if (ActiveVersion_ == Store_->Version) return Active_;
    return ActiveBufferSlow();
  }
  const uint8_t* ActiveBufferSlow() const;
  void Invalidate() const { ActiveVersion_ = 0; }
  void CheckActive() const;
  void ResolveIndexAndFilter();
  void CheckEditing() const;
  void BindStore(std::shared_ptr<TDataSetStore> store);
  void ReleaseStore();
  void BuildFields();
  void Sync();  // refreshes the view after a change elsewhere
  void RebuildView(bool keepRow);
  bool RowPasses(int32_t row);
  bool RowLess(int32_t a, int32_t b) const;
  bool ViewInOrder() const;  // View_ already in the index order
  int CompareRows(int32_t a, int32_t b) const;
  void PlaceRowInView(int32_t row);  // after a post: re-sort one row
  void SetPos(int pos);
  void CheckBrowseMode();
  void Changed();
  void NotifyObservers();
  QString EditText(int field) const;
  void SetEditText(int field, const QString& text);
  std::vector<int32_t> SaveOrder() const;
  QVariant ReadValue(const uint8_t* rec, int field) const;

  TFieldDefs FieldDefs_;
  QString FileName_;
  TDataSetState State_ = TDataSetState::dsInactive;
  bool IsClone_ = false;
  std::shared_ptr<TDataSetStore> Store_;
  std::vector<std::unique_ptr<TField>> Fields_;
  std::vector<std::pair<QString, int>> FieldIndex_;  // folded name, sorted

  std::vector<int32_t> View_;  // rows in the current order and filter
  uint64_t ViewVersion_ = 0;
  uint64_t ViewGeneration_ = 0;
  int Pos_ = -1;         // index into View_
  int32_t CurRow_ = -1;  // View_[Pos_]
  bool Bof_ = true;
  bool Eof_ = true;

  TByteBuffer EditRec_;
  std::vector<std::unique_ptr<QString>> EditTexts_;  // pending texts of the edit
  int32_t EditRow_ = -1;
  int32_t FilterRow_ = -1;  // the row an OnFilterRecord handler looks at
  mutable const uint8_t* Active_ = nullptr;
  mutable uint64_t ActiveVersion_ = 0;
  int InsertPhysical_ = -1;  // physical position of an Insert, -1 = at the end

  QString IndexFieldNames_;
  std::vector<int> IndexFields_;
  QString FilterText_;
  std::unique_ptr<TDataSetFilter> FilterExpr_;
  bool Filtered_ = false;
  std::vector<std::pair<int, std::function<void()>>> Observers_;
  int NextObserverId_ = 1;
};

inline const uint8_t* TField::Buf() const { return DataSet_->ActiveBuffer(); }
inline bool TField::IsNull() const {
  const uint8_t* r = Buf();
  return !r || !TDataSetStore::HasValue(r, Index_);
}
// The reads of a field of its own type are inline: a screening walks
// thousands of price files through them.
inline int TField::AsInteger() const {
  const uint8_t* r = Buf();
  if (r && Type_ == TFieldType::ftInteger) return TDataSetStore::HasValue(r, Index_) ? Slot<int32_t>(r) : 0;
  return ConvInteger();
}
inline Currency TField::AsCurrency() const {
  const uint8_t* r = Buf();
  if (r && Type_ == TFieldType::ftCurrency)
    return TDataSetStore::HasValue(r, Index_) ? Currency::FromRaw(Slot<int64_t>(r)) : Currency();
  return ConvCurrency();
}
inline double TField::AsFloat() const {
  const uint8_t* r = Buf();
  if (r && (Type_ == TFieldType::ftFloat || Type_ == TFieldType::ftDateTime))
    return TDataSetStore::HasValue(r, Index_) ? Slot<double>(r) : 0.0;
  return ConvFloat();
}
inline TDateTime TField::AsDateTime() const { return AsFloat(); }

// The client datasets owned by Owner (its direct children), in creation order.
std::vector<TClientDataSet*> OwnedDataSets(QObject* owner);

// The text of field Name in the current row of Cds; empty when it has no
// such field.
QString FieldText(const TClientDataSet& cds, const QString& name);
