#include "platform/DataSetStore.h"

#include <algorithm>
#include <cstdint>

#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

int FieldSlotWidth(TFieldType type) {
  switch (type) {
    case TFieldType::ftInteger:
      return 4;
    case TFieldType::ftBoolean:
      return 1;
    case TFieldType::ftCurrency:
    case TFieldType::ftFloat:
    case TFieldType::ftDateTime:
    case TFieldType::ftString:
    case TFieldType::ftMemo:
      return 8;
    case TFieldType::ftUnknown:
      break;
  }
  return 0;
}

void TDataSetStore::SetLayout(const TFieldDefs& fields) {
  Fields = fields;
  NullBytes = static_cast<uint32_t>((fields.size() + 7) / 8);
  Offsets.clear();
  uint32_t offset = NullBytes;
  for (const TFieldDef& d : fields) {
    Offsets.push_back(offset);
    offset += static_cast<uint32_t>(FieldSlotWidth(d.DataType));
  }
  RecordSize = offset;
  Clear();
}

void TDataSetStore::Clear() {
  Records.clear();
  SlotCount = 0;
  Physical.clear();
  Heap.clear();
  HeapGarbage = 0;
  ++Version;
  ++Generation;
}

int32_t TDataSetStore::NewRow() {
  if (SlotCount == INT32_MAX) throw EDatabaseError(QStringLiteral("行数が多すぎます"));
  const size_t at = Records.size();
  Records.resize(at + RecordSize);
  std::memset(Records.data() + at, 0, RecordSize);
  return SlotCount++;
}

const char* TDataSetStore::TextBytes(const uint8_t* rec, int field, uint32_t* length) const {
  if (!HasValue(rec, field)) {
    *length = 0;
    return "";
  }
  uint32_t off, len;
  std::memcpy(&off, rec + Offsets[static_cast<size_t>(field)], 4);
  std::memcpy(&len, rec + Offsets[static_cast<size_t>(field)] + 4, 4);
  *length = len;
  return Heap.data() + off;
}

QString TDataSetStore::Text(const uint8_t* rec, int field) const {
  uint32_t len = 0;
  const char* bytes = TextBytes(rec, field, &len);
  return len ? QString::fromUtf8(bytes, static_cast<qsizetype>(len)) : QString();
}

void TDataSetStore::SetText(uint8_t* rec, int field, const QByteArray& utf8) {
  uint8_t* slot = rec + Offsets[static_cast<size_t>(field)];
  uint32_t off = 0, len = 0;
  if (HasValue(rec, field)) {
    std::memcpy(&off, slot, 4);
    std::memcpy(&len, slot + 4, 4);
  }
  const auto n = static_cast<uint32_t>(utf8.size());
  if (n == 0) {
    HeapGarbage += len;
    std::memset(slot, 0, 8);
    SetHasValue(rec, field, false);
    return;
  }
  if (n <= len) {
    // A text that fits reuses the row's own bytes.
    std::memcpy(Heap.data() + off, utf8.constData(), n);
    HeapGarbage += len - n;
  } else {
    if (Heap.size() + n > UINT32_MAX) throw EDatabaseError(QStringLiteral("文字列データが大きすぎます"));
    HeapGarbage += len;
    off = static_cast<uint32_t>(Heap.size());
    Heap.insert(Heap.end(), utf8.constData(), utf8.constData() + n);
  }
  std::memcpy(slot, &off, 4);
  std::memcpy(slot + 4, &n, 4);
  SetHasValue(rec, field, true);
}

void TDataSetStore::CompactHeap() {
  std::vector<char> heap;
  heap.reserve(Heap.size() - std::min<uint64_t>(HeapGarbage, Heap.size()));
  for (int32_t id : Physical) {
    uint8_t* rec = Rec(id);
    for (int f = 0; f < FieldCount(); ++f) {
      const TFieldType t = Fields[f].DataType;
      if ((t != TFieldType::ftString && t != TFieldType::ftMemo) || !HasValue(rec, f)) continue;
      uint8_t* slot = rec + Offsets[static_cast<size_t>(f)];
      uint32_t off, len;
      std::memcpy(&off, slot, 4);
      std::memcpy(&len, slot + 4, 4);
      const auto at = static_cast<uint32_t>(heap.size());
      heap.insert(heap.end(), Heap.data() + off, Heap.data() + off + len);
      std::memcpy(slot, &at, 4);
    }
  }
  Heap = std::move(heap);
  HeapGarbage = 0;
}

void TDataSetStore::NotifyCursors(const TClientDataSet* except) {
  // An observer may close or destroy a cursor while it is told; a cursor
  // that has left the list meanwhile is skipped, never called.
  const std::vector<TClientDataSet*> cursors = Cursors;
  for (TClientDataSet* c : cursors)
    if (c != except && std::find(Cursors.begin(), Cursors.end(), c) != Cursors.end())
      c->NotifyObservers();
}
