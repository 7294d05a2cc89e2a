/*
 * Moves score lines from text into the results table and back to text. OpenCalcTable prepares the
 * table, MergeScoreLines parses lines with ParseScoreLine and files them under date, session and
 * row, and TradeCsvLines with WriteTradeCsv puts the records out in the same line form. Saving
 * after a merge is left to the caller, who can call BackupCalcTable before it to keep the old
 * file.
 */
#include "signals/optimiser/SessionScoreTable.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "components/files/Files.h"
#include "components/numbers/Dates.h"
#include "components/text/CsvFields.h"
#include "datastore/files/DataFolders.h"
#include "platform/AtomicFile.h"
#include "platform/ClientDataSet.h"
#include "platform/TextCodec.h"

namespace {

// One order serves the columns, SessFigureOf and line fields 1..7; change them together or figures
// land in the wrong column.
const char* const SessFigureFields[] = {"Corr", "StdCorr", "Stable", "Profit", "Risk", "Score", "Trade"};

Currency* SessFigureOf(TScoreLine& ALine, int AIndex) {
  Currency* figures[] = {&ALine.Corr,  &ALine.StdCorr, &ALine.Stable, &ALine.Profit,
                         &ALine.Risk, &ALine.Score,   &ALine.Trade};
  return figures[AIndex];
}

}  // namespace

std::optional<TScoreLine> ParseScoreLine(const QString& ALine) {
  if (ALine.trimmed().isEmpty()) return std::nullopt;
  // Positions count Shift_JIS bytes, where the session character takes two: in "yyyy/mm/dd 夜(07)"
  // offset 11 gives 夜, so NiYa is 1, and offset 14 gives 07, so No is 7.
  const QByteArray key = ToSjis(GetCsvField(ALine, 0));
  const QDate date = QDate::fromString(FromSjis(key.mid(0, 10)), QStringLiteral("yyyy/MM/dd"));
  if (!date.isValid()) return std::nullopt;
  TScoreLine line;
  line.Ymd = int(QDateToDate(date));
  line.NiYa = FromSjis(key.mid(11, 2)) == QStringLiteral("日") ? 0 : 1;
  bool ok = false;
  const int no = QString::fromLatin1(key.mid(14, 2)).trimmed().toInt(&ok);
  line.No = ok ? no : 0;
  for (int i = 0; i < 7; ++i) *SessFigureOf(line, i) = GetCsvCurr(ALine, i + 1);
  return line;
}

QString CalcDbFileName() { return GetExtDataDir() + QStringLiteral("Calc.db"); }

QString TradeCsvFileName() { return GetExtDataDir() + QStringLiteral("Trade.csv"); }

QString BakFileName(const QString& AFileName) {
  const QFileInfo fi(AFileName);
  // "Calc.db" gives "Calc.bak" beside it; with several dots just the last part is replaced.
  return fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".bak"));
}

void OpenCalcTable(TClientDataSet& ACds, const QString& AFileName) {
  if (ACds.Active()) ACds.Close();
  ACds.SetFileName(AFileName);
  if (QFileInfo::exists(AFileName)) {
    ACds.Open();
  } else {
    // These columns are defined for a new file; an existing one brings its own. Index1 and
    // NewScore are working columns that TSessionScores fills for its sort orders.
    TFieldDefs& defs = ACds.FieldDefs();
    defs.Clear();
    for (const char* name : {"Ymd", "NiYa", "No"}) defs.Add(QLatin1String(name), TFieldType::ftInteger);
    for (const char* name : SessFigureFields) defs.Add(QLatin1String(name), TFieldType::ftCurrency);
    defs.Add(QStringLiteral("Index1"), TFieldType::ftCurrency);
    defs.Add(QStringLiteral("NewScore"), TFieldType::ftCurrency);
    QDir().mkpath(QFileInfo(AFileName).absolutePath());
    ACds.CreateDataSet();
    ACds.SaveToFile(AFileName);
  }
  ACds.SetFiltered(false);
  ACds.SetIndexFieldNames(QStringLiteral("Ymd;NiYa;No"));
  ACds.First();
}

int MergeScoreLines(TClientDataSet& ACds, const QStringList& ALines) {
  // A filter would hide records from Locate, and a line for a hidden record would then be appended
  // as a duplicate.
  ACds.SetFiltered(false);
  ACds.SetFilter({});
  ACds.SetIndexFieldNames(QStringLiteral("Ymd;NiYa;No"));
  TField* ymd = ACds.FieldByName(QStringLiteral("Ymd"));
  TField* niya = ACds.FieldByName(QStringLiteral("NiYa"));
  TField* no = ACds.FieldByName(QStringLiteral("No"));
  TField* figures[7];
  for (int i = 0; i < 7; ++i) figures[i] = ACds.FieldByName(QLatin1String(SessFigureFields[i]));
  int count = 0;
  for (const QString& text : ALines) {
    const std::optional<TScoreLine> line = ParseScoreLine(text);
    if (!line) continue;
    // When two lines share a key the later one wins, though both are counted.
    if (ACds.Locate(QStringLiteral("Ymd;NiYa;No"), QVariantList{line->Ymd, line->NiYa, line->No}))
      ACds.Edit();
    else
      ACds.Append();
    ymd->SetAsInteger(line->Ymd);
    niya->SetAsInteger(line->NiYa);
    no->SetAsInteger(line->No);
    TScoreLine values = *line;
    for (int i = 0; i < 7; ++i) figures[i]->SetAsCurrency(*SessFigureOf(values, i));
    ACds.Post();
    ++count;
  }
  ACds.First();
  return count;
}

// Copies the file on disk, so table changes not yet saved are not in the copy.
bool BackupCalcTable(const QString& AFileName, QString* AError) {
  if (AError) AError->clear();
  if (!QFileInfo::exists(AFileName)) return true;  // nothing to keep yet
  return CopyFile_(AFileName, BakFileName(AFileName), false, AError);
}

QStringList TradeCsvLines(TClientDataSet& ACds) {
  QStringList out{QStringLiteral("日付 日夜(行), Corr, StdCorr, Stable, Profit, Risk, Score, Trade")};
  TField* ymd = ACds.FieldByName(QStringLiteral("Ymd"));
  TField* niya = ACds.FieldByName(QStringLiteral("NiYa"));
  TField* no = ACds.FieldByName(QStringLiteral("No"));
  TField* figures[7];
  for (int i = 0; i < 7; ++i) figures[i] = ACds.FieldByName(QLatin1String(SessFigureFields[i]));
  // Follows the filter and order in force, so records the view has filtered out are not written.
  for (ACds.First(); !ACds.Eof(); ACds.Next()) {
    QString line = DateToQDate(ymd->AsInteger()).toString(QStringLiteral("yyyy/MM/dd")) + (niya->AsInteger() == 0 ? QStringLiteral(" 日") : QStringLiteral(" 夜")) +
                   QString::asprintf("(%02d)", no->AsInteger());
    for (TField* f : figures) line += QString::asprintf(", %.2f", f->AsCurrency().ToDouble());
    out.push_back(line);
  }
  ACds.First();
  return out;
}

bool WriteTradeCsv(const QString& AFileName, const QStringList& ALines, QString* AError) {
  QByteArray bytes;
  for (const QString& l : ALines) bytes += ToSjis(l) + "\r\n";
  return WriteFileAtomic(AFileName, bytes, AError);
}
