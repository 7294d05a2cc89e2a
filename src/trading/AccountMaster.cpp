/*
 * Checks the edits of an account row and then adds, corrects or deletes it, answering with a value
 * so that no window is needed. ApplyKzAction validates code and name, finds the row with LocateKz,
 * asks where the change has consequences, and writes through StoreRow. A refusal or a No returns
 * before any row is changed, though the cursor may have moved. The currency and rate checks are
 * not on that path; a caller that wants them runs them itself.
 */
#include "trading/AccountMaster.h"

#include <QVariant>

#include "platform/ClientDataSet.h"

QString CheckKzCode(const QString& text) {
  if (text.size() == 1 && text.at(0) >= QLatin1Char('1') && text.at(0) <= QLatin1Char('9')) return {};
  return QStringLiteral("口座コードは[1]～[9]です");
}

QString CheckKzName(const QString& text) {
  return text.trimmed().isEmpty() ? QStringLiteral("口座名が空白です") : QString();
}

// A yt of 0 needs no name and a positive one needs a non-blank name; a negative yt is refused even
// with a name.
QString CheckKzCurrency(int yt, const QString& text) {
  if (yt == 0 || (yt > 0 && !text.trimmed().isEmpty())) return {};
  return QStringLiteral("通貨名が空白です");
}

QString CheckKzRate(Currency rate) { return rate > Currency(0) ? QString() : QStringLiteral("評価為替がマイナスです"); }

QString KzRenameQuestion() {
  return QStringLiteral(
      "コードを変更しました\r\n\r\n入力済の「取引報告書」があれば、無効になります\r\n\r\nマスタ修正しますか？");
}

QString KzDeleteQuestion(const QString& code) {
  return QStringLiteral("コード[%1]マスタを「削除」しますか？").arg(code);
}

namespace {

bool LocateKz(TClientDataSet& kz, const QString& code) {
  return !code.isEmpty() && kz.Locate(QStringLiteral("Kz"), code);
}

// Needs the dataset already in append or edit mode on the right row; Post then stores the values.
void StoreRow(TClientDataSet& kz, const TKzEdits& e) {
  kz.FieldByName(QStringLiteral("Kz"))->SetAsString(e.Kz);
  kz.FieldByName(QStringLiteral("Nam"))->SetAsString(e.Nam);
  kz.FieldByName(QStringLiteral("Yt"))->SetAsInteger(e.Yt);
  kz.FieldByName(QStringLiteral("Tk"))->SetAsString(e.Tk);
  kz.FieldByName(QStringLiteral("Ks"))->SetAsCurrency(e.Ks);
  kz.Post();
}

TKzOutcome Refused(const QString& msg, bool focusCode) {
  TKzOutcome o;
  o.Msg = msg;
  o.FocusCode = focusCode;
  o.Bark = true;
  return o;
}

}  // namespace

TKzOutcome ApplyKzAction(TClientDataSet& kz, TKzAction action, const TKzEdits& e,
                         const std::function<bool(const QString&)>& ask) {
  if (action != TKzAction::Delete) {
    if (QString m = CheckKzCode(e.Kz); !m.isEmpty()) return Refused(m, true);
    if (QString m = CheckKzName(e.Nam); !m.isEmpty()) return Refused(m, false);
  }
  QString done;
  switch (action) {
    case TKzAction::Add:
      if (LocateKz(kz, e.Kz))
        return Refused(QStringLiteral("このコードは「既に使用」されているので新規追加できません"), true);
      kz.Append();
      StoreRow(kz, e);
      done = QStringLiteral("新規追加");
      break;
    case TKzAction::Correct:
      if (!LocateKz(kz, e.SrcKz)) return Refused(QStringLiteral("修正するコードがありません"), true);
      if (e.Kz != e.SrcKz) {
        if (LocateKz(kz, e.Kz))
          return Refused(QStringLiteral("このコードは「既に使用」されているのでコード変更できません"), true);
        // A No gives the default outcome: nothing stored, an empty message and no refusal sound.
        if (!ask(KzRenameQuestion())) return {};
        // Edit works on the current row, and the search for the new code came in between, so the
        // old row is located again.
        LocateKz(kz, e.SrcKz);
      }
      kz.Edit();
      StoreRow(kz, e);
      done = QStringLiteral("修正");
      break;
    case TKzAction::Delete:
      if (!LocateKz(kz, e.SrcKz)) return Refused(QStringLiteral("削除するコードがありません"), true);
      if (!ask(KzDeleteQuestion(e.SrcKz))) return {};
      kz.Delete();
      done = QStringLiteral("削除");
      break;
  }
  TKzOutcome o;
  o.Stored = true;
  o.Msg = done + QStringLiteral("しました");
  o.FocusCode = true;
  return o;
}

QString UserKzFilter() { return QStringLiteral("(Kz >= '1') and (Kz <= '9')"); }

QString UserTrFilter() { return QStringLiteral("(Tr >= '1') and (Tr <= 'ﾝ')"); }
