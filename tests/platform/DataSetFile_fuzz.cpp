// The table-file loader on arbitrary bytes: it must refuse or accept, never
// crash or read out of bounds. Each input is tried as it is and again with a
// correct checksum, so that the checks behind the checksum are reached too.
#include <cstdint>
#include <cstring>

#include "platform/DataSetFile.h"
#include "platform/Exception.h"

namespace {

void TryLoad(const uint8_t* data, size_t size, bool fixChecksum) {
  TByteBuffer image(data, data + size);
  if (fixChecksum && size >= 40) {
    const bool v1 = image[8] == 1 && image[9] == 0;
    const uint64_t sum = v1 ? DataSetChecksumV1(image.data(), size - 8) : DataSetChecksum(image.data(), size - 8);
    std::memcpy(image.data() + size - 8, &sum, 8);
  }
  TDataSetStore store;
  try {
    LoadDataSetImage(std::move(image), QStringLiteral("fuzz"), store);
  } catch (const Exception&) {
    return;
  }
  // Accepted: every value must be readable and the image must rebuild.
  for (int32_t id : store.Physical)
    for (int f = 0; f < store.FieldCount(); ++f) {
      if (store.Fields[f].DataType == TFieldType::ftString || store.Fields[f].DataType == TFieldType::ftMemo)
        (void)store.Text(store.Rec(id), f);
    }
  const TByteBuffer again = BuildDataSetImage(store, store.Physical);
  TDataSetStore back;
  LoadDataSetImage(TByteBuffer(again), QStringLiteral("fuzz"), back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TryLoad(data, size, false);
  TryLoad(data, size, true);
  return 0;
}
