#pragma once
// The score of one optimiser result line and the names of the score files.

#include <QString>

// The score of a result line by score key AKey: 0 the correlation, 1 one less
// the absolute standard-deviation correlation, 2 the stable correlation, 3 the
// profit, 4 the reciprocal of the risk as money (four decimals; 0 when the
// risk is 0); any other key 0. Used by the search, the minute-chart workers
// and the session scores alike.
double CalcScore(int AKey, double ACorr, double AStdCorr, double AStable, double AProfit, double ARisk);

// The score file of index 0..3 in the ExtData folder: "CorrNi.csv" (day
// session), "CorrYa.csv" (night session), "CorrNiRu.csv", "CorrYaRu.csv";
// an empty name for any other index.
QString CorrFileName(int AIndex);
