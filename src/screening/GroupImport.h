#pragma once
// The list a group is filled from when it comes from a file or the
// clipboard: one entry a line, the code in the first comma field. The check
// walks the lines from the last to the first: a code without a market class
// goes to the errors; a Hong Kong or mainland China code is written as its
// quote symbol when asked ("01234.HK" becomes "1234.HK"); a code missing from
// the master is registered from the quote site when asked and it is a
// Japanese stock, else it goes to the errors. Main thread (the registration
// writes the master).

#include <QString>
#include <QStringList>
#include <functional>

class TClientDataSet;

// The lines of a text: each trimmed, blank ones left out.
QStringList SplitGrpLines(const QString& text);
// The lines of a Shift_JIS text file; false when it cannot be read.
bool ReadGrpLines(const QString& fileName, QStringList& lines);

struct TGrpImport {
  QStringList Lines;       // what stays: the marking source, in file order
  QStringList Errors;      // lines refused, in file order
  QStringList Registered;  // "code：name" of each stock registered
};

// The master's look-up of a code, and the registration of a missing one from
// the quote site (the name found, false when it was not found).
using TGrpInMaster = std::function<bool(const QString& code)>;
using TGrpRegister = std::function<bool(const QString& code, QString& name)>;

TGrpImport CheckGrpImport(const QStringList& lines, bool cnv5To4, bool cdMst, const TGrpInMaster& inMaster,
                          const TGrpRegister& registerCd);

// The look-up in the stock master (ignoring case) and the registration
// through the price-file module of the run (false without one).
bool GrpCodeInMaster(TClientDataSet& cds, const QString& code);
bool RegisterGrpCodeFromWeb(const QString& code, QString& name);

// The messages after a check: the stocks registered and the lines refused
// (empty when there are none).
QString GrpRegisteredText(const TGrpImport& r);
QString GrpImportErrorText(const TGrpImport& r);
