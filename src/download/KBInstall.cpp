/*
 * Fetches a code's daily price file from a service, stores it or merges it into the local one, and
 * lists the codes to fetch. A download goes to a scratch file first and must open as a daily file;
 * it is then stored byte for byte if the code has no file yet, or merged by date. The scratch file
 * has one fixed name, so downloads must run one after another.
 */
#include "download/KBInstall.h"

#include <QFile>

#include "components/files/Http.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/MarketLists.h"
#include "download/WebDm.h"
#include "platform/AtomicFile.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"

namespace {

const QString kDayExt = QStringLiteral("d");

// Opens File as a daily price file (Dt a day number, every price field
// there); false when it is no such file.
bool OpensAsDailyFile(TClientDataSet& cds, const QString& file) {
  try {
    cds.SetFileName(file);
    cds.Open();
    const TField* dt = cds.FindField(PriceFieldName(TPriceField::Dt));
    // The merge looks rows up by an integer date, so another type will not do. On false the data
    // set may still be open; the caller drops it.
    if (!dt || dt->DataType() != TFieldType::ftInteger) return false;
    const TPriceFileFields fields(cds);  // raises when a field is missing
    (void)fields;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Clearing the file name before closing keeps Close from writing the file. Errors are swallowed
// because this is only clean-up.
void Drop(TClientDataSet& cds) {
  try {
    cds.SetFileName(QString());
    cds.SetIndexFieldNames(QString());
    if (cds.Active()) cds.Close();
  } catch (const std::exception&) {
  }
}

}  // namespace

// Swaps the two spellings of the escaped caret: "%5EABC" becomes "_5EABC" and the reverse. Other
// codes pass unchanged.
QString KBRemoteCode(const QString& Code) {
  QString remote = Code;
  if (remote.contains(QLatin1String("%5E")))
    remote.replace(QLatin1String("%5E"), QLatin1String("_5E"));
  else if (remote.contains(QLatin1String("_5E")))
    remote.replace(QLatin1String("_5E"), QLatin1String("%5E"));
  return remote;
}

QString KBRemoteUrl(const QString& ServiceUrl, const QString& Code) {
  return SiteUrl(ServiceUrl, QStringLiteral("dat/") + UrlPart(KBRemoteCode(Code)) + QStringLiteral(".d"));
}

// Returns the size of the download, or 0 when nothing usable came or it could not be stored. A
// failed merge raises, but only after the files are closed and the scratch file is gone.
qint64 DownloadKBFile(const QString& Code, const QString& ServiceUrl, const TKBFetch& Fetch) {
  if (ServiceUrl.trimmed().isEmpty() || !IsSafeFileCode(Code)) return 0;
  const QString local = GetCdFileName(Code, kDayExt);
  QByteArray body;
  const QString url = KBRemoteUrl(ServiceUrl, Code);
  // A given Fetch takes the place of the built-in request.
  const int status = Fetch ? Fetch(url, &body) : HttpRequest(url, {}, &body);
  if (status != 200 || body.isEmpty()) return 0;

  // The download is looked at in the scratch file before it touches the
  // stock's own file.
  const QString scratch = GetCdFileName(QStringLiteral("Temp"), kDayExt);
  QFile::remove(scratch);
  if (!WriteFileAtomic(scratch, body)) return 0;
  TClientDataSet got;
  if (!OpensAsDailyFile(got, scratch)) {
    Drop(got);
    QFile::remove(scratch);
    return 0;
  }
  if (!QFile::exists(local)) {
    Drop(got);
    const bool stored = WriteFileAtomic(local, body);
    QFile::remove(scratch);
    return stored ? body.size() : 0;
  }

  TClientDataSet own;
  QString error;
  try {
    got.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
    own.SetFileName(local);
    own.Open();
    own.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
    own.SetLogChanges(false);
    const TPriceFileFields from(got);
    const TPriceFileFields to(own);
    // The two lists are paired by position, so a field added to one must be added to the other at
    // the same place.
    const TField* const src[] = {from.Dt, from.St, from.Hi, from.Lo,  from.Ed,  from.Dk,
                                 from.Ch, from.Uz, from.Kz, from.Uzz, from.Kzz, from.Sb};
    TField* const dst[] = {to.Dt, to.St, to.Hi, to.Lo, to.Ed, to.Dk, to.Ch, to.Uz, to.Kz, to.Uzz, to.Kzz, to.Sb};
    for (got.First(); !got.Eof(); got.Next()) {
      // A day in both files takes the downloaded figures, a day only in the download is added, and
      // a day only in the local file stays.
      if (own.Locate(PriceFieldName(TPriceField::Dt), from.Dt->AsInteger()))
        own.Edit();
      else
        own.Append();
      for (size_t i = 0; i < std::size(src); ++i) dst[i]->Assign(*src[i]);  // the memo stays
      own.Post();
    }
  } catch (const std::exception& e) {
    // Kept instead of raised at once, so that the closing and removing below still happen.
    error = ExceptionMessage(e);
  }
  // The rows merged so far are stored; the download is dropped unsaved.
  try {
    if (own.Active()) own.Close();
  } catch (const std::exception& e) {
    // The first error is the one reported; a failure on closing does not replace it.
    if (error.isEmpty()) error = ExceptionMessage(e);
  }
  Drop(own);
  Drop(got);
  QFile::remove(scratch);
  if (!error.isEmpty()) throw Exception(error);
  return body.size();
}

QStringList KBInstallCodes(TClientDataSet& Master, const QString& Sijos) {
  QStringList codes;
  if (!Master.Active()) return codes;
  TClientDataSet walk;
  // The walk uses its own cursor, so the master's current row does not move.
  walk.CloneCursor(Master);
  const TField* cd = walk.FieldByName(CdFieldName(TCdField::Cd));
  const TField* dust = walk.FieldByName(CdFieldName(TCdField::Dust));
  const TField* grp = walk.FieldByName(CdFieldName(TCdField::Grp));
  for (walk.First(); !walk.Eof(); walk.Next()) {
    if (dust->AsString() == QLatin1String("1")) continue;  // in the recycle bin
    const QString code = cd->AsString();
    if (code.isEmpty() || code.toUpper() == QLatin1String("0000")) continue;
    // A stock with group characters is taken whatever its market. The others need a match with
    // Sijos, so an empty Sijos yields the grouped stocks alone.
    if (!grp->AsString().isEmpty() || (!Sijos.isEmpty() && IsCdInKnSjOp(walk, -1, Sijos, true))) codes << code;
  }
  return codes;
}
