/*
 * Turns a dataset store into one checksummed byte image and back. The image is a 32-byte header,
 * the field table, the fixed-size records, a heap of text bytes and an 8-byte checksum, all
 * numbers little-endian. Loading passes through CheckHeader, the checksum comparison and
 * CheckBody, which fill and check a local store; Install then moves that into the caller's store,
 * so a refusal before it changes nothing there. Saving runs the other way: BuildDataSetImage lays
 * out the chosen rows, repacks their texts and seals the image, and SaveDataSetFile hands it to
 * TAtomicFile.
 */
#include "platform/DataSetFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "platform/AtomicFile.h"
#include "platform/Exception.h"

namespace {

// The zero byte is part of the mark, so it is compared with memcmp over all 8 bytes. A copy that
// rewrites line ends changes the CR LF pair and fails that comparison.
constexpr char Magic[8] = {'R', 'v', 'D', 'S', '\r', '\n', 0x1A, '\0'};
// Magic at 0, version at 8, field count at 10, record size at 12, row count at 16, heap size at
// 20, table size at 24 and a zero word at 28. CheckHeader, CheckBody and BuildDataSetImage must
// agree on these offsets.
constexpr size_t HeaderSize = 32;
constexpr size_t TrailerSize = 8;
constexpr int MaxFields = 4096;

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
  // Each byte is widened before its shift, as a plain uint8_t becomes a signed int and p[3] << 24
  // could run into the sign bit.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t Get64(const uint8_t* p) { return Get32(p) | (static_cast<uint64_t>(Get32(p + 4)) << 32); }
void Put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v) {
  // Lowest byte first: 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put64(uint8_t* p, uint64_t v) {
  Put32(p, static_cast<uint32_t>(v));
  Put32(p + 4, static_cast<uint32_t>(v >> 32));
}

// All three are odd, so multiplying by one of them modulo 2^64 can be undone; the claim about
// Round below rests on that. Other values would make version 1 files fail their checksum.
constexpr uint64_t P1 = 0x9E3779B185EBCA87ULL;
constexpr uint64_t P2 = 0xC2B2AE3D27D4EB4FULL;
constexpr uint64_t P3 = 0x165667B19E3779F9ULL;

// R must lie between 1 and 63: with 0 the right shift would be by 64 bits, which is undefined.
uint64_t Rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
// Each step is a bijection of the lane for a fixed input word and of the
// input word for a fixed lane, so any change of a single word (and so of a
// single byte) always changes the sum.
uint64_t Round(uint64_t acc, uint64_t input) { return Rotl(acc + input * P2, 31) * P1; }

// Does not return, so the checks below can go on to the next line knowing that their condition
// held.
[[noreturn]] void Damaged(const QString& source, const QString& reason) {
  throw EFileDamaged(QStringLiteral("ファイル「%1」は壊れています（%2）").arg(source, reason));
}

// Must hold before a byte from a file is cast to TFieldType; 0 and 8 are both refused.
bool KnownType(uint8_t t) { return t >= 1 && t <= 7; }

}  // namespace

uint64_t DataSetChecksum(const uint8_t* data, size_t size) { return XXH3_64bits(data, size); }

// Runs four lanes side by side, lane l taking the l-th 8-byte word of each 32-byte block, then
// folds them into one value. It has to keep giving the same sums, because LoadDataSetImage
// compares them with those stored in version 1 files.
uint64_t DataSetChecksumV1(const uint8_t* data, size_t size) {
  uint64_t a[4] = {P1 + P2, P2, 0, 0 - P1};
  size_t i = 0;
  for (; i + 32 <= size; i += 32) {
    for (int l = 0; l < 4; ++l) {
      uint64_t w;
      std::memcpy(&w, data + i + 8 * size_t(l), 8);  // the format is little-endian, as the machine
      a[l] = Round(a[l], w);
    }
  }
  // The rest is padded with zeros and always mixed in, even when nothing is left. For 70 bytes the
  // loop stops at i = 64 and 6 bytes go here; for 64 bytes this is a block of zeros, and skipping
  // it would change the sum.
  uint8_t tail[32] = {};
  std::memcpy(tail, data + i, size - i);
  for (int l = 0; l < 4; ++l) {
    uint64_t w;
    std::memcpy(&w, tail + 8 * size_t(l), 8);
    a[l] = Round(a[l], w);
  }
  uint64_t h = Rotl(a[0], 1) + Rotl(a[1], 7) + Rotl(a[2], 12) + Rotl(a[3], 18);
  // The padding makes a short tail look like one with real zero bytes behind it; mixing in the
  // length tells the two apart.
  h ^= static_cast<uint64_t>(size) * P3;
  h ^= h >> 33;
  h *= P2;
  h ^= h >> 29;
  h *= P3;
  h ^= h >> 32;
  return h;
}

namespace {

// The counts of a file's header.
struct THeader {
  uint16_t Version;
  uint16_t FieldCount;
  uint32_t RecordSize, RowCount, HeapSize, TableSize;
};

// The header's checks, which need only its bytes and the file's length: the
// declared parts must add up to the length exactly, so a cut or padded file
// is refused before anything is read from its body.
THeader CheckHeader(const uint8_t* p, size_t size, const QString& source) {
  if (size == 0) throw EFileDamaged(QStringLiteral("ファイル「%1」は空です").arg(source));
  if (size < HeaderSize + TrailerSize) Damaged(source, QStringLiteral("長さが足りません"));
  if (std::memcmp(p, Magic, sizeof Magic) != 0) Damaged(source, QStringLiteral("テーブル・ファイルではありません"));
  THeader h{};
  h.Version = Get16(p + 8);
  // Tested before the lengths, so a file of an unsupported version gets its own message instead of
  // being called damaged.
  if (h.Version != DataSetFormatVersion && h.Version != 1)
    throw EFileDamaged(QStringLiteral("ファイル「%1」の形式（版 %2）には対応していません").arg(source).arg(h.Version));
  h.FieldCount = Get16(p + 10);
  h.RecordSize = Get32(p + 12);
  h.RowCount = Get32(p + 16);
  h.HeapSize = Get32(p + 20);
  h.TableSize = Get32(p + 24);
  // The sum is taken in 128 bits because it can pass 64: with all four counts at 0xFFFFFFFF it is
  // 2^64 + 39, which would wrap to 39. Once it equals the real size, the table, rows and heap are
  // each shorter than the file, so later offsets and buffer sizes fit in size_t.
  const unsigned __int128 expected = static_cast<unsigned __int128>(HeaderSize) + h.TableSize +
                                     static_cast<unsigned __int128>(h.RowCount) * h.RecordSize + h.HeapSize +
                                     TrailerSize;
  if (expected != size) Damaged(source, QStringLiteral("長さが合いません"));
  return h;
}

// The checks after the checksum: the field table, the record layout, the
// text references and null bitmaps of the rows. Leaves the layout in Loaded.
void CheckBody(const THeader& h, const uint8_t* head, const uint8_t* table, const uint8_t* rows, const QString& source,
               TDataSetStore& loaded) {
  const int fieldCount = h.FieldCount;
  // The last header word must be zero, as BuildDataSetImage writes it.
  if (Get32(head + 28) != 0 || fieldCount == 0 || fieldCount > MaxFields)
    Damaged(source, QStringLiteral("フィールド定義が正しくありません"));

  TFieldDefs fields;
  const uint8_t* t = table;
  const uint8_t* tEnd = t + h.TableSize;
  for (int i = 0; i < fieldCount; ++i) {
    // An entry is a type byte, a name length byte, a 32-bit size and then the name in UTF-8. The
    // bytes left are compared, rather than a pointer moved ahead, so no pointer is formed beyond
    // the table.
    if (tEnd - t < 6) Damaged(source, QStringLiteral("フィールド定義が正しくありません"));
    const uint8_t type = t[0];
    const uint8_t nameLen = t[1];
    const uint32_t fieldSize = Get32(t + 2);
    t += 6;
    if (!KnownType(type) || nameLen == 0 || tEnd - t < nameLen)
      Damaged(source, QStringLiteral("フィールド定義が正しくありません"));
    const auto ftype = static_cast<TFieldType>(type);
    // Only ftString carries a size, from 1 to DataSetMaxStringSize; the other types must store 0.
    // The limit also makes the cast to int below lossless.
    if ((ftype == TFieldType::ftString) ? (fieldSize == 0 || fieldSize > DataSetMaxStringSize) : fieldSize != 0)
      Damaged(source, QStringLiteral("フィールド定義が正しくありません"));
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(t), nameLen);
    t += nameLen;
    // Fields are found by name through IndexOf, so a blank or repeated name is refused.
    if (name.trimmed().isEmpty() || fields.IndexOf(name) >= 0)
      Damaged(source, QStringLiteral("フィールド名が正しくありません"));
    fields.Add(name, ftype, static_cast<int>(fieldSize));
  }
  // The declared number of fields must use up the table exactly; leftover bytes mean that count
  // and table disagree.
  if (t != tEnd) Damaged(source, QStringLiteral("フィールド定義が正しくありません"));

  loaded.SetLayout(fields);
  // Rows are stepped through with the header's record size but read at the offsets of the new
  // layout. The two must agree before the loop below touches a row, or a slot could lie outside
  // its record.
  if (loaded.RecordSize != h.RecordSize) Damaged(source, QStringLiteral("レコード長がフィールド定義と合いません"));
  // Install numbers the rows with int32_t, so a larger count could not be represented.
  if (h.RowCount > static_cast<uint32_t>(INT32_MAX)) Damaged(source, QStringLiteral("行数が正しくありません"));

  // Every text reference must lie inside the heap; unused null-bitmap bits
  // must be clear.
  std::vector<int> textFields;
  for (int f = 0; f < fieldCount; ++f)
    if (fields[f].DataType == TFieldType::ftString || fields[f].DataType == TFieldType::ftMemo) textFields.push_back(f);
  const int spareBits = static_cast<int>(loaded.NullBytes) * 8 - fieldCount;
  // The unused bits are the high ones of the last bitmap byte. With 10 fields in 2 bytes, 6 bits
  // are spare and the mask is 0xFC; with 8 fields in 1 byte it is 0.
  const uint8_t spareMask = spareBits ? static_cast<uint8_t>(0xFF << (8 - spareBits)) : 0;
  for (uint32_t r = 0; r < h.RowCount; ++r) {
    const uint8_t* rec = rows + static_cast<size_t>(r) * h.RecordSize;
    if (rec[loaded.NullBytes - 1] & spareMask) Damaged(source, QStringLiteral("行データが正しくありません"));
    for (int f : textFields) {
      const uint8_t* slot = rec + loaded.Offsets[static_cast<size_t>(f)];
      // Held in 64 bits so that the sum below cannot wrap: offset 0xFFFFFFFF with length 2 would
      // come out as 1 in 32 bits and pass. An empty text may start exactly at the end of the heap.
      const uint64_t off = Get32(slot), len = Get32(slot + 4);
      if (!TDataSetStore::HasValue(rec, f)) {
        // A null text must have offset and length zero, the form in which BuildDataSetImage writes
        // it.
        if (off || len) Damaged(source, QStringLiteral("行データが正しくありません"));
      } else if (off + len > h.HeapSize) {
        Damaged(source, QStringLiteral("文字列の位置が範囲外です"));
      }
    }
  }
}

// Loaded's rows (Records, Heap) with its layout into Store.
void Install(const THeader& h, TDataSetStore&& loaded, TDataSetStore& store) {
  loaded.SlotCount = static_cast<int32_t>(h.RowCount);
  // Allocated before Store is touched, so running out of memory here leaves Store as it was. Row r
  // of the file becomes row id r.
  loaded.Physical.resize(h.RowCount);
  for (uint32_t r = 0; r < h.RowCount; ++r) loaded.Physical[r] = static_cast<int32_t>(r);

  store.Fields = std::move(loaded.Fields);
  store.Offsets = std::move(loaded.Offsets);
  store.NullBytes = loaded.NullBytes;
  store.RecordSize = loaded.RecordSize;
  store.Records = std::move(loaded.Records);
  store.SlotCount = loaded.SlotCount;
  store.Physical = std::move(loaded.Physical);
  store.Heap = std::move(loaded.Heap);
  // Holds for images from BuildDataSetImage, whose heap carries only the texts of the saved rows.
  store.HeapGarbage = 0;
  // Both counters are raised on Store instead of being taken from Loaded, so a number remembered
  // before the load no longer matches.
  ++store.Version;
  ++store.Generation;
}

}  // namespace

void LoadDataSetImage(TByteBuffer&& image, const QString& source, TDataSetStore& store) {
  const size_t size = image.size();
  const uint8_t* p = image.data();
  const THeader h = CheckHeader(p, size, source);
  // Version 1 files carry the older checksum; they load as they are and are
  // saved in the current version.
  const uint64_t sum =
      h.Version == 1 ? DataSetChecksumV1(p, size - TrailerSize) : DataSetChecksum(p, size - TrailerSize);
  // The checksum covers everything before itself. CheckHeader has made sure of at least 40 bytes,
  // so the subtraction cannot go below zero.
  if (Get64(p + size - TrailerSize) != sum) Damaged(source, QStringLiteral("チェックサムが一致しません"));
  const uint8_t* table = p + HeaderSize;
  const uint8_t* rows = table + h.TableSize;
  TDataSetStore loaded;
  CheckBody(h, p, table, rows, source, loaded);

  // Keep the buffer: move the rows to its front and cut it to the rows.
  const size_t rowsBytes = static_cast<size_t>(h.RowCount) * h.RecordSize;
  const uint8_t* heap = rows + rowsBytes;
  // The heap has to be copied out first: the move and the cut below overwrite or drop its bytes,
  // and p, table, rows and heap must not be used after them.
  loaded.Heap.assign(reinterpret_cast<const char*>(heap), reinterpret_cast<const char*>(heap) + h.HeapSize);
  // The ranges may overlap, hence memmove. With a table of 20 bytes the rows slide from offset 52
  // to 0.
  std::memmove(image.data(), rows, rowsBytes);
  image.resize(rowsBytes);
  loaded.Records = std::move(image);
  Install(h, std::move(loaded), store);
}

void LoadDataSetFile(const QString& fileName, TDataSetStore& store) {
  QFile f(fileName);
  if (!f.exists()) throw Exception(QStringLiteral("ファイル「%1」が見つかりません").arg(fileName));
  if (!f.open(QIODevice::ReadOnly))
    throw Exception(QStringLiteral("ファイル「%1」が開けません: %2").arg(fileName, f.errorString()));
  const qint64 size = f.size();
  // Repeats because one read may deliver less than asked. An error or an early end of file leaves
  // got short and throws; a request for 0 bytes succeeds without reading.
  const auto readInto = [&](void* to, qint64 bytes) {
    qint64 got = 0;
    while (got < bytes) {
      const qint64 n = f.read(static_cast<char*>(to) + got, bytes - got);
      if (n <= 0) break;
      got += n;
    }
    if (got != bytes) throw Exception(QStringLiteral("ファイル「%1」が読めません: %2").arg(fileName, f.errorString()));
  };
  // A file of the current version is read part by part, its rows straight
  // into the records of the store and its texts into the heap, the checksum
  // taken over the parts in file order; anything else (too short, another
  // version, a header the length refutes) is read whole and refused or
  // loaded as an image, with the same messages.
  uint8_t head[HeaderSize];
  bool parts = static_cast<size_t>(size) >= HeaderSize + TrailerSize;
  THeader h{};
  if (parts) {
    readInto(head, HeaderSize);
    parts = std::memcmp(head, Magic, sizeof Magic) == 0 && Get16(head + 8) == DataSetFormatVersion;
    // Throws here if the lengths do not add up, before a buffer is sized from the header's counts.
    if (parts) h = CheckHeader(head, static_cast<size_t>(size), fileName);
  }
  if (!parts) {
    TByteBuffer image;
    image.resize(static_cast<size_t>(size));
    // 0 if the file was too short to try the header, otherwise 32. Those bytes are taken from
    // head, so the reading simply goes on from where it stopped.
    const size_t done = static_cast<size_t>(f.pos());
    if (done) std::memcpy(image.data(), head, done);
    readInto(image.data() + done, size - static_cast<qint64>(done));
    LoadDataSetImage(std::move(image), fileName, store);
    return;
  }
  std::vector<uint8_t> table(h.TableSize);
  const size_t rowsBytes = static_cast<size_t>(h.RowCount) * h.RecordSize;
  TByteBuffer records;
  records.resize(rowsBytes);
  std::vector<char> heap(h.HeapSize);
  uint8_t trailer[TrailerSize];
  // The four reads follow the order of the parts in the file, as nothing seeks between them.
  readInto(table.data(), h.TableSize);
  readInto(records.data(), static_cast<qint64>(rowsBytes));
  readInto(heap.data(), h.HeapSize);
  readInto(trailer, TrailerSize);

  // The deleter frees the state on every way out, including the throw on a wrong checksum.
  std::unique_ptr<XXH3_state_t, XXH_errorcode (*)(XXH3_state_t*)> state(XXH3_createState(), XXH3_freeState);
  if (!state) throw std::bad_alloc();
  XXH3_64bits_reset(state.get());
  // Feeding the parts one after another gives the same sum as DataSetChecksum over the joined
  // bytes, which is what BuildDataSetImage stored. The trailer itself stays out.
  XXH3_64bits_update(state.get(), head, HeaderSize);
  XXH3_64bits_update(state.get(), table.data(), table.size());
  XXH3_64bits_update(state.get(), records.data(), records.size());
  XXH3_64bits_update(state.get(), heap.data(), heap.size());
  if (Get64(trailer) != XXH3_64bits_digest(state.get()))
    Damaged(fileName, QStringLiteral("チェックサムが一致しません"));
  TDataSetStore loaded;
  // The rows are checked while still in the local buffer; records and heap move into Loaded only
  // once they have passed.
  CheckBody(h, head, table.data(), records.data(), fileName, loaded);
  loaded.Records = std::move(records);
  loaded.Heap = std::move(heap);
  Install(h, std::move(loaded), store);
}

// Order both selects the rows and fixes their sequence: row r of the image is order[r], and an id
// listed twice is written twice. Store is only read.
TByteBuffer BuildDataSetImage(const TDataSetStore& store, const std::vector<int32_t>& order) {
  const int fieldCount = store.FieldCount();
  QByteArray table;
  for (const TFieldDef& d : store.Fields) {
    const QByteArray name = d.Name.toUtf8();
    // The length goes into one byte and counts UTF-8 bytes, not characters: 100 kana of 3 bytes
    // each make 300 and are refused.
    if (name.isEmpty() || name.size() > 255)
      throw Exception(QStringLiteral("フィールド名「%1」は保存できません").arg(d.Name));
    uint8_t head[6];
    head[0] = static_cast<uint8_t>(d.DataType);
    head[1] = static_cast<uint8_t>(name.size());
    Put32(head + 2, d.DataType == TFieldType::ftString ? static_cast<uint32_t>(d.Size) : 0);
    table.append(reinterpret_cast<const char*>(head), 6);
    table.append(name);
  }
  std::vector<int> textFields;
  for (int f = 0; f < fieldCount; ++f)
    if (store.Fields[f].DataType == TFieldType::ftString || store.Fields[f].DataType == TFieldType::ftMemo)
      textFields.push_back(f);

  // The heap of the file holds the texts of the saved rows only, in row order.
  uint64_t heapSize = 0;
  // A first pass adds up the text lengths so that the image can be allocated once at its final
  // size.
  for (int32_t id : order) {
    const uint8_t* rec = store.Rec(id);
    for (int f : textFields)
      if (TDataSetStore::HasValue(rec, f)) heapSize += Get32(rec + store.Offsets[static_cast<size_t>(f)] + 4);
  }
  // Heap offsets are stored in 32 bits and row ids are int32_t, so larger data is refused before
  // anything is allocated or cast down.
  if (heapSize > UINT32_MAX || order.size() > static_cast<size_t>(INT32_MAX))
    throw Exception(QStringLiteral("データが大きすぎて保存できません"));
  const size_t rowsBytes = order.size() * store.RecordSize;
  // For a table of 20 bytes, 3 rows of 16 and 10 bytes of text: 32 + 20 + 48 + 10 + 8 = 118.
  const size_t total = HeaderSize + static_cast<size_t>(table.size()) + rowsBytes + heapSize + TrailerSize;
  TByteBuffer image;
  image.resize(total);
  uint8_t* p = image.data();
  std::memcpy(p, Magic, sizeof Magic);
  Put16(p + 8, DataSetFormatVersion);
  Put16(p + 10, static_cast<uint16_t>(fieldCount));
  Put32(p + 12, store.RecordSize);
  Put32(p + 16, static_cast<uint32_t>(order.size()));
  Put32(p + 20, static_cast<uint32_t>(heapSize));
  Put32(p + 24, static_cast<uint32_t>(table.size()));
  Put32(p + 28, 0);
  std::memcpy(p + HeaderSize, table.constData(), static_cast<size_t>(table.size()));
  uint8_t* rows = p + HeaderSize + table.size();
  char* heap = reinterpret_cast<char*>(rows + rowsBytes);
  uint32_t heapPos = 0;
  for (size_t r = 0; r < order.size(); ++r) {
    uint8_t* rec = rows + r * store.RecordSize;
    // Brings over the null bitmap and all values, but the text slots still hold offsets into
    // Store's heap and are rewritten below.
    std::memcpy(rec, store.Rec(order[r]), store.RecordSize);
    for (int f : textFields) {
      uint8_t* slot = rec + store.Offsets[static_cast<size_t>(f)];
      if (!TDataSetStore::HasValue(rec, f)) {
        // Clears whatever the slot held, as CheckBody refuses a null text with a nonzero offset or
        // length.
        Put32(slot, 0);
        Put32(slot + 4, 0);
        continue;
      }
      uint32_t len = 0;
      const char* bytes = store.TextBytes(store.Rec(order[r]), f, &len);
      if (len) std::memcpy(heap + heapPos, bytes, len);
      Put32(slot, heapPos);
      Put32(slot + 4, len);
      // Texts of 3, 0 and 5 bytes get the offsets 0, 3 and 3. The total was checked above, so this
      // cannot overflow.
      heapPos += len;
    }
  }
  // Must come last, since it covers every byte written above.
  Put64(p + total - TrailerSize, DataSetChecksum(p, total - TrailerSize));
  return image;
}

void SaveDataSetFile(const QString& fileName, const TDataSetStore& store, const std::vector<int32_t>& order) {
  // Built before the file is opened, so data that cannot be saved throws without touching the
  // disk.
  const TByteBuffer image = BuildDataSetImage(store, order);
  TAtomicFile file(fileName);
  // The chain stops at the first failure, so Commit is reached only after the whole image was
  // written.
  if (!file.Open() || !file.Write(reinterpret_cast<const char*>(image.data()), image.size()) || !file.Commit())
    throw Exception(file.ErrorText());
}
