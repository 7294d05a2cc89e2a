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

// The same for an image in memory; Source names it in messages.
void LoadDataSetImage(TByteBuffer&& image, const QString& source, TDataSetStore& store);

// The file image of the rows Order (row ids) of Store.
TByteBuffer BuildDataSetImage(const TDataSetStore& store, const std::vector<int32_t>& order);

// Writes the rows Order of Store to FileName by atomic replacement. Throws
// Exception when the file cannot be written; the old file is then untouched.
void SaveDataSetFile(const QString& fileName, const TDataSetStore& store, const std::vector<int32_t>& order);
