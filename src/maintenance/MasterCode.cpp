/*
 * Normalises, judges and compares stock codes by their text, and searches the open master for a
 * duplicate. Raw input goes through MasterCodeForm first, because MasterCodeFault and
 * MasterCodeTaken take the code as it stands; SameMasterCode decides equality for the search.
 */
#include "maintenance/MasterCode.h"

#include "components/text/TextUtils.h"
#include "datastore/files/CodeFiles.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"

namespace {

bool IsGroupIndexForm(const QString& code) { return code.size() == 2 && code.at(0) == u'_'; }

bool HasReservedChar(const QString& code) {
  for (QChar c : code)
    switch (c.unicode()) {
      case u'<':
      case u'>':
      case u':':
      case u'"':
      case u'|':
        return true;
      default:
        break;
    }
  return false;
}

}  // namespace

QString MasterCodeForm(const QString& code) {
  const QString trimmed = code.trimmed();
  return IsGroupIndexForm(trimmed) ? trimmed : AsciiUpper(trimmed);
}

bool IsDeviceCode(const QString& code) {
  // The part before the first dot counts, trimmed and in capitals: "com1 .x" gives "COM1" and is
  // refused, while "COM0" and "COM10" pass.
  const QString stem = AsciiUpper(code.section(u'.', 0, 0).trimmed());
  static const QStringList plain = {QStringLiteral("PRN"), QStringLiteral("CON"), QStringLiteral("AUX"),
                                    QStringLiteral("NUL")};
  if (plain.contains(stem)) return true;
  return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
         stem.at(3) >= u'1' && stem.at(3) <= u'9';
}

QString MasterCodeFault(const QString& code) {
  if (code.trimmed().isEmpty()) return QStringLiteral("コードが「空白」です");
  if (code == CdCtrlCode) return QStringLiteral("コード「0000」は管理用の行なので使用できません");
  if (code == u"." || code == u".." || IsDeviceCode(code))
    return QStringLiteral("コード「%1」は使用できません　(ＯＳエラー)").arg(code);
  if (!IsSafeFileCode(code) || HasReservedChar(code))
    return QStringLiteral("コード「%1」はファイル名に使えない文字（\\ / : * ? \" < > | [ ] 先頭の . など）を含んでいます")
        .arg(code);
  return {};
}

bool SameMasterCode(const QString& a, const QString& b) {
  // One group-index code is enough to demand an exact match, so "_a" and "_A" differ while "abc"
  // and "ABC" are the same.
  if (IsGroupIndexForm(a) || IsGroupIndexForm(b)) return a == b;
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool MasterCodeTaken(TClientDataSet& cds, const QString& code, const QString& own) {
  // A closed master or an empty code counts as not taken.
  if (!cds.Active() || code.isEmpty()) return false;
  TClientDataSet look;
  look.CloneCursor(cds, true);
  const int cdField = look.FieldByName(CdFieldName(TCdField::Cd))->Index();
  const int n = look.RecordCount();
  for (int i = 0; i < n; ++i) {
    const QString stored = look.TextAt(i, cdField);
    if (!SameMasterCode(stored, code)) continue;
    // Lets a row being edited keep its code: with own "ab" the stored "AB" does not block "AB".
    if (!own.isEmpty() && SameMasterCode(stored, own)) continue;
    return true;
  }
  return false;
}
