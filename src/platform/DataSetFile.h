#pragma once
// The table file of a client dataset (docs/dataset-format.md).
//
// Loading reads the whole file once, checks its length, header, field table,
// text references and checksum, and only then replaces the store's content:
// a damaged file is refused with an Exception and leaves the store as it was.
// Saving builds the whole image in memory, writes it to a temporary file in
// the same folder, flushes it to the disk and renames it over the old file,
// so a full disk or a killed writer never leaves a torn file behind.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/DataSetStore.h"

// Version 2 checks a file with XXH3-64 (libxxhash), so outside tools can
// verify it; files of version 1 (the older checksum) still load.
inline constexpr uint16_t DataSetFormatVersion = 2;

// The longest text field (in bytes) a table may declare.
inline constexpr int DataSetMaxStringSize = 65535;

// The checksum of the current version over Size bytes: XXH3-64, seed 0.
uint64_t DataSetChecksum(const uint8_t* data, size_t size);
// The checksum of version 1 files.
uint64_t DataSetChecksumV1(const uint8_t* data, size_t size);

// Replaces Store's layout and rows with those of the file. Throws Exception
// (file missing, empty, damaged) and leaves Store unchanged then.
void LoadDataSetFile(const QString& fileName, TDataSetStore& store);

// What a load of a file of the current version proved, for a caller that
// reads the same file again and again (a chart shown anew): the file's bytes
// around its rows and texts (header, field table, checksum) and the store its
// rows and texts went into, which the holder keeps and nothing changes. A
// reload that reads exactly those bytes again has them checked already.
struct TDataSetLoadProof {
  QString FileName;
  std::vector<uint8_t> Frame;
  std::shared_ptr<const TDataSetStore> Store;
  uint64_t StoreVersion = 0;  // the store's Version when loaded
};

// LoadDataSetFile that skips the checksum and the checks of the body where
// the file still holds the bytes of Proof's load (every byte is compared, so
// a changed or damaged file is read and checked afresh), and leaves the frame
// of this load in Proof (the caller adds the store it keeps); a file of
// another version leaves Proof empty.
void LoadDataSetFile(const QString& fileName, TDataSetStore& store, TDataSetLoadProof& proof);

// The same for an image in memory; Source names it in messages.
void LoadDataSetImage(TByteBuffer&& image, const QString& source, TDataSetStore& store);

// The file image of the rows Order (row ids) of Store.
TByteBuffer BuildDataSetImage(const TDataSetStore& store, const std::vector<int32_t>& order);

// Writes the rows Order of Store to FileName by atomic replacement. Throws
// Exception when the file cannot be written; the old file is then untouched.
void SaveDataSetFile(const QString& fileName, const TDataSetStore& store, const std::vector<int32_t>& order);
