/*
 * Picks out codes whose last price date lags behind an expected date and applies a chosen action
 * to a list of codes. ErrGetKBCandidate gives a line or nothing, and Text turns it into display
 * text. ErrGetKBLineCode cuts the code back out of such a text, so both must agree on the
 * full-width colon after the code.
 */
#include "maintenance/ErrGetKB.h"

#include "components/numbers/Dates.h"
#include "components/text/CsvFields.h"
#include "datastore/market/MarketClass.h"
#include "platform/ClientDataSet.h"

namespace {
// The market class of group-index codes ("_" and one character).
constexpr int kGroupIndexClass = 14;
}  // namespace

int LastPriceDate(const QString& shlew) { return GetCsvInt(shlew, 3); }

QString TErrGetKBLine::Text() const {
  const QString date = Dt > 0 ? DateToQDate(Dt).toString(QStringLiteral("yyyy/MM/dd")) : QStringLiteral("****/**/**");
  const QString gap = Dt > 0 ? QString::number(Gap) : QStringLiteral("×：ＮＧ");
  return QStringLiteral("%1：%2,%3,%4").arg(Cd, Nam.left(12), date, gap);
}

std::optional<TErrGetKBLine> ErrGetKBCandidate(const QString& cd, bool known, const QString& nam, int dt, int expected,
                                               int threshold, TClientDataSet* master) {
  if (GetSijoKbn(cd) == kGroupIndexClass) return std::nullopt;
  TErrGetKBLine line{cd, nam, dt, 0};
  // For an unknown code the caller's name and date are discarded; the master supplies them, or the
  // date stays 0.
  if (!known) {
    line.Nam.clear();
    line.Dt = 0;
    if (master && master->Active() && master->Locate(QStringLiteral("Cd"), cd)) {
      line.Nam = master->FieldByName(QStringLiteral("Nam"))->AsString();
      line.Dt = LastPriceDate(master->FieldByName(QStringLiteral("SHLEW"))->AsString());
    }
  }
  // With expected 1000 and threshold 5, a Dt of 997 gives Gap 3 and no line, while 990 gives 10
  // and is listed. A Dt of 0 skips the test and is listed. The first comparison still drops
  // up-to-date codes when the threshold is 0.
  if (line.Dt > 0) {
    line.Gap = expected - line.Dt;
    if (line.Dt >= expected || line.Gap < threshold) return std::nullopt;
  }
  return line;
}

QString ErrGetKBLineCode(const QString& line) { return line.section(QChar(0xFF1A), 0, 0); }

QString ErrGetKBCopyText(const QStringList& lines) {
  QStringList out;
  for (const QString& l : lines) out << QString(l).replace(QChar(0xFF1A), QLatin1Char(','));
  return out.join(QStringLiteral("\r\n")).trimmed();
}

int ApplyErrGetKB(TClientDataSet& master, const QStringList& codes, TErrGetKBAction action, const QString& grpChar) {
  int count = 0;
  for (const QString& cd : codes) {
    if (!master.Locate(QStringLiteral("Cd"), cd)) continue;  // left the master since the search
    switch (action) {
      case TErrGetKBAction::Dust: {
        TField* dust = master.FieldByName(QStringLiteral("Dust"));
        if (dust->AsString() != QLatin1String("0")) break;
        master.Edit();
        dust->SetAsString(QStringLiteral("1"));
        master.Post();
        ++count;
        break;
      }
      case TErrGetKBAction::Delete:
        master.Delete();
        ++count;
        break;
      case TErrGetKBAction::Group: {
        TField* grp = master.FieldByName(QStringLiteral("Grp"));
        // A group character is added once; a row that already has it is not counted.
        if (grpChar.isEmpty() || grp->AsString().contains(grpChar)) break;
        master.Edit();
        grp->SetAsString(grp->AsString() + grpChar);
        master.Post();
        ++count;
        break;
      }
    }
  }
  return count;
}
