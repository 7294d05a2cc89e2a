/*
 * Resets a summary so that no earlier read's figures survive.
 */
#include "download/DownloadRecords.h"

void InitGetKB(TGetKB& R, uint8_t Kind, const QString& Code) {
  R = TGetKB{};
  R.Kind = Kind;
  R.Cd = Code;
}
