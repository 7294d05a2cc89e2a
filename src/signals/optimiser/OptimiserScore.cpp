/*
 * Computes one score from the figures of a result line according to its key, and builds the path
 * of a score file from its index.
 */
#include "signals/optimiser/OptimiserScore.h"

#include <cmath>

#include "components/numbers/MoneyMath.h"
#include "datastore/files/DataFolders.h"

double CalcScore(int AKey, double ACorr, double AStdCorr, double AStable, double AProfit, double ARisk) {
  switch (AKey) {
    case 0:
      return ACorr;
    case 1:
      // Standard-deviation correlations of -0.2 and 0.2 both score 0.8, so the sign does not
      // count.
      return 1 - std::abs(AStdCorr);
    case 2:
      return AStable;
    case 3:
      return AProfit;
    case 4:
      return DivCurrDef(1.0, ARisk, 0.0).ToDouble();
    default:
      return 0;
  }
}

QString CorrFileName(int AIndex) {
  static const char* const names[] = {"CorrNi.csv", "CorrYa.csv", "CorrNiRu.csv", "CorrYaRu.csv"};
  if (AIndex < 0 || AIndex > 3) return {};
  return GetExtDataDir() + QLatin1String(names[AIndex]);
}
