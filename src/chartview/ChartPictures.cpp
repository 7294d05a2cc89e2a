/*
 * Loads the chart's button pictures from the program's Qt resources and keeps them for later icon
 * changes. Both load methods go through LoadChartPicture, which registers the resources before its
 * first lookup. They fill separate sets of members, so Complete can return true only once both
 * have run. A failed load is not reported when it happens; it leaves a null pixmap for Complete to
 * find.
 */
#include "chartview/ChartPictures.h"

#include <QFile>

// Q_INIT_RESOURCE must be used outside any namespace. The explicit call matters when the resources
// come from a static library, where the linker may drop their automatic registration.
static void InitChartResources() { Q_INIT_RESOURCE(chartpictures); }

QPixmap LoadChartPicture(const QString& name) {
  // A local static is initialised once, on the first call, and the comma expression only gives it
  // a value.
  static const bool once = (InitChartResources(), true);
  (void)once;
  return QPixmap(QStringLiteral(":/chart/%1.png").arg(name));
}

void TChartPictures::LoadCandles() {
  BmpLine0 = LoadChartPicture(QStringLiteral("KV_LINE0"));
  BmpLine1 = LoadChartPicture(QStringLiteral("KV_LINE1"));
  BmpLine2 = LoadChartPicture(QStringLiteral("KV_LINE2"));
  BmpLine4 = LoadChartPicture(QStringLiteral("KV_LINE4"));
  BmpCandle0 = LoadChartPicture(QStringLiteral("KV_CANDLE0"));
  BmpCandleB = LoadChartPicture(QStringLiteral("KV_CANDLEB"));
  BmpCandle1 = LoadChartPicture(QStringLiteral("KV_CANDLE1"));
  BmpCandle2 = LoadChartPicture(QStringLiteral("KV_CANDLE2"));
  BmpCandle4 = LoadChartPicture(QStringLiteral("KV_CANDLE4"));
}

void TChartPictures::LoadRest() {
  BmpLogar0 = LoadChartPicture(QStringLiteral("KV_LOGAR0"));
  BmpLogar1 = LoadChartPicture(QStringLiteral("KV_LOGAR1"));
  BmpInvert0 = LoadChartPicture(QStringLiteral("KV_INVERT0"));
  BmpInvert1 = LoadChartPicture(QStringLiteral("KV_INVERT1"));
  BmpErase1 = LoadChartPicture(QStringLiteral("KV_ERASE1"));
  BmpErase2 = LoadChartPicture(QStringLiteral("KV_ERASE2"));
  BmpLegend1 = LoadChartPicture(QStringLiteral("KV_LEGEND1"));
  BmpLegend2 = LoadChartPicture(QStringLiteral("KV_LEGEND2"));
  BmpAnime0 = LoadChartPicture(QStringLiteral("KV_ANIME0"));
  BmpAnime1 = LoadChartPicture(QStringLiteral("KV_ANIME1"));
  BmpNewEd0 = LoadChartPicture(QStringLiteral("KV_NEWED0"));
  BmpNewEd1 = LoadChartPicture(QStringLiteral("KV_NEWED1"));
  BmpVSplit0 = LoadChartPicture(QStringLiteral("KV_VSPLIT0"));
  BmpVSplit1 = LoadChartPicture(QStringLiteral("KV_VSPLIT1"));
  BmpGetIndex = LoadChartPicture(QStringLiteral("KV_GETINDEX"));
}

// A pixmap added to the struct must also be listed here, or its failed load goes unnoticed.
bool TChartPictures::Complete() const {
  for (const QPixmap* p :
       {&BmpLine0,   &BmpLine1,  &BmpLine2,  &BmpLine4,   &BmpCandle0, &BmpCandleB, &BmpCandle1, &BmpCandle2,
        &BmpCandle4, &BmpLogar0, &BmpLogar1, &BmpInvert0, &BmpInvert1, &BmpErase1,  &BmpErase2,  &BmpLegend1,
        &BmpLegend2, &BmpAnime0, &BmpAnime1, &BmpNewEd0,  &BmpNewEd1,  &BmpVSplit0, &BmpVSplit1, &BmpGetIndex})
    if (p->isNull()) return false;
  return true;
}
