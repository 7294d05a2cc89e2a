/*
 * Turns the minute scan's result lines into a score file: ScoreFileLines builds a header and rows
 * keyed by ScoreFileKey, ScoreFileBytes encodes them, and WriteScoreFile replaces the file that
 * CorrFileName gives for the session.
 */
#include "signals/optimiser/ScoreFile.h"

#include <QDir>
#include <QFileInfo>
#include <array>

#include "components/text/CsvFields.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"
#include "signals/optimiser/FunCalcStats.h"
#include "signals/optimiser/OptimiserScore.h"

int CalcNiYa = 0;

QString ScoreFileKey(const QDate& ADate, int ANiYa, int ARow) {
  return ADate.toString(QStringLiteral("yyyy/MM/dd")) + (ANiYa == 1 ? QStringLiteral(" 夜") : QStringLiteral(" 日")) +
         QString::asprintf("(%02d)", ARow);
}

QStringList ScoreFileLines(const QStringList& AResultLines, int AKind, const QDate& ADate, int ANiYa) {
  QStringList out{QStringLiteral("日付 日夜(行), Corr, StdCorr, Stable, Profit, Risk, Score, Trade")};
  const int n = std::min<int>(int(AResultLines.size()), ScoreFileRows);
  for (int r = 1; r <= n; ++r) {
    const QString& line = AResultLines[r - 1];
    std::array<Currency, 6> corrs{};
    // Fields 13..18 hold six correlations, from which KeyCorr takes the one for AKind; fields
    // 19..23 follow as StdCorr, Stable, Profit, Risk and Score.
    for (int i = 0; i < 6; ++i) corrs[size_t(i)] = GetCsvCurr(line, 13 + i);
    QString text = ScoreFileKey(ADate, ANiYa, r);
    for (Currency v : {KeyCorr(corrs, AKind), GetCsvCurr(line, 19), GetCsvCurr(line, 20), GetCsvCurr(line, 21),
                       GetCsvCurr(line, 22), GetCsvCurr(line, 23)})
      text += QString::asprintf(", %.2f", v.ToDouble());
    // The trailing separator leaves the eighth field, Trade, empty; TradeLineText cuts at this
    // seventh comma to put the result in.
    out.push_back(text + QStringLiteral(", "));
  }
  return out;
}

QByteArray ScoreFileBytes(const QStringList& ALines) {
  QByteArray bytes;
  for (const QString& l : ALines) bytes += ToSjis(l) + "\r\n";
  return bytes;
}

bool WriteScoreFile(int ANiYa, const QStringList& ALines, QString* AError) {
  const QString name = CorrFileName(ANiYa);
  if (name.isEmpty()) return false;
  QDir().mkpath(QFileInfo(name).absolutePath());
  return WriteFileAtomic(name, ScoreFileBytes(ALines), AError);
}
