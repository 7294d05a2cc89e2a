#pragma once
// The per-code sets as the last read of a code's settings file left them,
// with the bytes the file held then. Opening a code reads its file every
// time (a calculation-only display opens one per screening step); a file
// whose bytes have not changed gives the same sets, so they are put back
// from here instead of being parsed again. A file changed in any way (a
// save from another window included) is read again.

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartStyle.h"

class TCodeIniImage {
 public:
  // The sets as reading the file of Code for bar kind Style would leave
  // them, put in place from the last read: only for the same code, bar kind
  // and file name, the file holding the same bytes (or still missing), and
  // the parameter sets as that read left them (the read keeps the fields it
  // does not set, so only then does it give the same records). False, and
  // nothing changed, otherwise.
  bool PutBack(const QString& Code, TChartStyle Style, TCodeItemSets& ItemSets, TCodeParams& Params,
               TCodeSimThs& SimThs) const;
  // Reads the file as LoadFromChartIni does (and raises as it does). A read
  // of the code and bar kind of the read before keeps what it gave, when the
  // file held the same bytes before and after it.
  void Read(const QString& Code, TChartStyle Style, TCodeItemSets& ItemSets, TCodeParams& Params, TCodeSimThs& SimThs);

 private:
  bool Valid_ = false;
  QString Code_, Path_;  // the code of the last read; the file of the image
  TChartStyle Style_ = chtNone;
  std::optional<QByteArray> Bytes_;  // nothing: no file
  // The sets (some 64 KB) are made only when an image is first taken, so a
  // chart that never reads one code twice in a row does not carry them.
  struct TSets {
    TCodeItemSets ItemSets{};
    TCodeParams Params{};
    TCodeSimThs SimThs{};
  };
  std::shared_ptr<TSets> Sets_;  // shared by copies of the chart until one takes an image
};
