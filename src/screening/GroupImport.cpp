/*
 * Turns the text of a list into group entries and the messages about them. Lines are split and
 * trimmed first, then CheckGrpImport sorts them into kept and refused ones, reaching the master
 * only through its two callbacks. GrpCodeInMaster and RegisterGrpCodeFromWeb can do the work
 * behind such callbacks, and the message texts are built from the finished result.
 */
#include "screening/GroupImport.h"

#include <QFile>
#include <QRegularExpression>

#include "components/text/CsvFields.h"
#include "components/text/TextUtils.h"
#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdFields.h"
#include "download/WebDm.h"
#include "platform/ClientDataSet.h"
#include "platform/TextCodec.h"

namespace {

constexpr int GrpJapaneseStockClass = 1;
constexpr int GrpHongKongClass = 13;

// The line with its first field (up to the first comma or TAB) replaced.
QString WithGrpCode(const QString& line, const QString& code) {
  // Starts at the line's end, so a line without a separator is replaced whole; otherwise the
  // nearer of comma and TAB counts.
  qsizetype end = line.size();
  for (const QChar sep : {QLatin1Char(','), QLatin1Char('\t')}) {
    const qsizetype at = line.indexOf(sep);
    if (at >= 0 && at < end) end = at;
  }
  return code + line.mid(end);
}

}  // namespace

QStringList SplitGrpLines(const QString& text) {
  QStringList out;
  static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
  for (const QString& l : text.split(breaks)) {
    const QString t = l.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

bool ReadGrpLines(const QString& fileName, QStringList& lines) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  lines = SplitGrpLines(FromSjis(f.readAll()));
  return true;
}

TGrpImport CheckGrpImport(const QStringList& lines, bool cnv5To4, bool cdMst, const TGrpInMaster& inMaster,
                          const TGrpRegister& registerCd) {
  TGrpImport r;
  // Prepending while walking backwards keeps the lists in file order, though registration runs
  // from the last line up.
  for (qsizetype i = lines.size() - 1; i >= 0; --i) {
    QString line = lines[i];
    QString code = GetCsvField(line, 0);
    // The class comes from the code as written and is not worked out again after the conversion.
    const int kind = GetSijoKbn(code);
    if (kind == 0) {
      r.Errors.prepend(line);
      continue;
    }
    if (kind == GrpHongKongClass && cnv5To4) {
      code = CodeToQuoteSymbol(code);
      line = WithGrpCode(line, code);
    }
    if (!inMaster(code)) {
      QString name;
      if (cdMst && kind == GrpJapaneseStockClass && registerCd && registerCd(code, name)) {
        r.Registered.prepend(QStringLiteral("%1：%2").arg(code, name));
      } else {
        // A converted line is refused in its new form, with the quote symbol.
        r.Errors.prepend(line);
        continue;
      }
    }
    r.Lines.prepend(line);
  }
  return r;
}

bool GrpCodeInMaster(TClientDataSet& cds, const QString& code) {
  // The tests before Locate keep it from running on a closed table or for an empty code; a hit
  // moves the current row.
  return cds.Active() && !code.isEmpty() && cds.Locate(CdFieldName(TCdField::Cd), code, loCaseInsensitive);
}

bool RegisterGrpCodeFromWeb(const QString& code, QString& name) {
  if (!WebDmF) return false;
  TGetKB found;
  if (!WebDmF->GetKBMaster(code, found, true)) return false;
  name = found.Nam;
  return true;
}

QString GrpRegisteredText(const TGrpImport& r) {
  if (r.Registered.isEmpty()) return {};
  return QStringLiteral("銘柄マスタへ [ %1 銘柄] 簡易登録しました\r\n\r\n").arg(r.Registered.size()) +
         r.Registered.join(QStringLiteral("\r\n"));
}

QString GrpImportErrorText(const TGrpImport& r) {
  if (r.Errors.isEmpty()) return {};
  return QStringLiteral("*** 読込エラーが [ %1 件] ありました ***\r\n\r\n").arg(r.Errors.size()) +
         r.Errors.join(QStringLiteral("\r\n"));
}
