#pragma once
// The chart's button pictures, drawn for this program and kept among its Qt
// resources by name (":/chart/KV_CANDLE0.png"; tools/chartpictures draws
// them). A missing picture gives an empty pixmap.

#include <QPixmap>
#include <QString>

QPixmap LoadChartPicture(const QString& name);

// The pictures a chart keeps for the glyph changes of its buttons.
struct TChartPictures {
  QPixmap BmpLine0, BmpLine1, BmpLine2, BmpLine4;
  QPixmap BmpCandle0, BmpCandleB, BmpCandle1, BmpCandle2, BmpCandle4;
  QPixmap BmpLogar0, BmpLogar1, BmpInvert0, BmpInvert1;
  QPixmap BmpErase1, BmpErase2, BmpLegend1, BmpLegend2;
  QPixmap BmpAnime0, BmpAnime1, BmpNewEd0, BmpNewEd1;
  QPixmap BmpVSplit0, BmpVSplit1, BmpGetIndex;
  // Loads the candle pictures first (the chart sets its bar kind right
  // after them), then the rest.
  void LoadCandles();
  void LoadRest();
  // Every kept picture loaded.
  bool Complete() const;
};
