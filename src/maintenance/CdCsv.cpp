/*
 * Converts the stock-code master to CSV bytes and back. Going out, CdCsvFile walks the dataset and
 * strings together one CdCsvLine per row; coming in, CdCsvLines decodes and splits the bytes, and
 * ImportCdCsv passes each line after the header through ReadCdCsvLine before it edits or appends a
 * row. Both directions take the column order from CsvFields, and the header names must follow that
 * same order. A refused line is recorded and the loop goes on, so the two result counts add up to
 * the lines after the header.
 */
#include "maintenance/CdCsv.h"

#include "components/text/CommaText.h"
#include "components/text/TextUtils.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/MarketLists.h"
#include "maintenance/MasterCode.h"
#include "platform/ClientDataSet.h"
#include "platform/Exception.h"
#include "platform/TextCodec.h"
#include "platform/UserText.h"

namespace {

using F = TCdField;

// The file's columns in order; the Hang Seng flag stands before the US ones.
constexpr std::array<TCdField, CdCsvFieldCount> CsvFields = {F::Kn,  F::Sj,   F::Gs,    F::Ns,    F::Cd,
                                                             F::Nam, F::N225, F::JPX4,  F::Tpx,   F::HSI,
                                                             F::DJIA, F::NQ100, F::SP500, F::Dust};

// The highest allowed value of a flag column; 0 for the other columns.
char FlagMax(TCdField f) {
  switch (f) {
    case F::Tpx:
      return '3';
    case F::N225:
    case F::JPX4:
    case F::HSI:
    case F::DJIA:
    case F::NQ100:
    case F::SP500:
    case F::Dust:
      return '1';
    default:
      return 0;
  }
}

bool IsListKey(const QStringList& list, const QString& key) {
  // Only the part before the first "=" counts as the key, and case matters.
  for (const QString& row : list)
    if (row.section(u'=', 0, 0) == key) return true;
  return false;
}

}  // namespace

QStringList CdCsvHeader() {
  return {QStringLiteral("区分"),     QStringLiteral("市場"),    QStringLiteral("東証業種"),  QStringLiteral("日経業種"),
          QStringLiteral("コード"),   QStringLiteral("銘柄名"),  QStringLiteral("日経225"),   QStringLiteral("JPX400"),
          QStringLiteral("大中小"),   QStringLiteral("ハンセン"), QStringLiteral("NYDow30"),   QStringLiteral("NASDAQ100"),
          QStringLiteral("S&P500"),   QStringLiteral("ごみ箱")};
}

QString CdCsvLine(const TClientDataSet& cds) {
  QStringList values;
  for (TCdField f : CsvFields) values << cds.FieldByName(CdFieldName(f))->AsString();
  QString line = JoinCommaText(values);
  while (!line.isEmpty() && line.back() == u' ') line.chop(1);
  return line;
}

QByteArray CdCsvFile(TClientDataSet& cds, int& rows, const std::function<void()>& step) {
  rows = 0;
  QString text = CdCsvHeader().join(u',') + QStringLiteral("\r\n");
  // The walk leaves the cursor of cds at the end; it is not put back.
  for (cds.First(); !cds.Eof(); cds.Next()) {
    text += CdCsvLine(cds) + QStringLiteral("\r\n");
    ++rows;
    if (step) step();
  }
  return ToSjis(text);
}

QStringList CdCsvLines(const QByteArray& bytes, const QString& source) {
  if (bytes.isEmpty()) return {};
  QString text, why;
  if (!DecodeUserText(bytes, source, text, &why)) throw Exception(why);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QStringList lines = text.split(u'\n');
  // Splitting "a\nb\n" yields a, b and an empty piece. Just that one piece goes, so a blank line
  // before it stays.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

QString NormalizeCdCsvGs(const QString& text) {
  // A bare 0 counts as no industry, like an empty field.
  if (text.isEmpty() || text == u"0") return {};
  if (text >= QLatin1String("0") && text <= QLatin1String("9999")) {
    bool ok = false;
    const int n = text.toInt(&ok);
    // The padding turns 50 into 0050.
    return QStringLiteral("%1").arg(ok ? n : 0, 4, 10, QLatin1Char('0'));
  }
  return IsListKey(GetGyoshList(), text) ? text : QString();
}

QString ReadCdCsvLine(const QString& line, TCdCsvRow& row) {
  const QStringList fields = SplitCommaText(line);
  for (int i = 0; i < CdCsvFieldCount; ++i) {
    // value(i) answers an empty string past the end, so a short line is read without a range error
    // and its missing flags become "0".
    QString v = TrimZenBlank(fields.value(i));
    const TCdField f = CsvFields[static_cast<size_t>(i)];
    switch (f) {
      case F::Kn:
      case F::Sj:
      case F::Ns:
        v = v.toUpper();
        break;
      case F::Cd:
        v = MasterCodeForm(v);
        break;
      case F::Gs:
        v = NormalizeCdCsvGs(v);
        break;
      case F::Nam:
        break;
      default: {
        const char max = FlagMax(f);
        // A flag must be exactly one character in range: for Tpx, "3" stays, while "4", "12" and
        // an empty field become "0".
        if (v.size() != 1 || v.at(0) < u'0' || v.at(0).unicode() > static_cast<char16_t>(max)) v = QStringLiteral("0");
      }
    }
    row.Values[static_cast<size_t>(i)] = v;
  }
  // Checked after the loop because Cd() reads Values[4]; row is filled even when the line is
  // refused.
  const QString fault = MasterCodeFault(row.Cd());
  if (!fault.isEmpty()) return fault;
  if (!IsListKey(GetKnList(), row.Values[0])) return QStringLiteral("区分「%1」は区分の一覧にありません").arg(row.Values[0]);
  return {};
}

TCdImportResult ImportCdCsv(TClientDataSet& cds, const QStringList& lines, const std::function<void()>& step) {
  TCdImportResult result;
  // A filter left on could hide an existing row from Locate, and its code would then be appended a
  // second time.
  cds.SetFiltered(false);
  cds.OnFilterRecord = nullptr;
  const QString cd = CdFieldName(F::Cd);
  cds.SetIndexFieldNames(cd);
  for (qsizetype i = 1; i < lines.size(); ++i) {
    TCdCsvRow row;
    const QString reason = ReadCdCsvLine(lines[i], row);
    if (!reason.isEmpty()) {
      result.Refused.push_back({lines[i], reason});
      ++result.Failed;
    } else {
      // Two-character codes starting with "_" are matched exactly, so a row differing only in case
      // is left alone. Other codes fall back to a match that ignores case.
      const bool group = row.Cd().size() == 2 && row.Cd().at(0) == u'_';
      if (cds.Locate(cd, row.Cd()) || (!group && cds.Locate(cd, row.Cd(), loCaseInsensitive)))
        cds.Edit();
      else
        cds.Append();
      for (int k = 0; k < CdCsvFieldCount; ++k)
        cds.FieldByName(CdFieldName(CsvFields[static_cast<size_t>(k)]))->SetAsString(row.Values[static_cast<size_t>(k)]);
      cds.Post();
      ++result.Imported;
    }
    if (step) step();
  }
  return result;
}
