#pragma once
// TChartB, the light chart of which the thumbnail page shows one per stock.
// It stands on the chart base as TChartA does, but is a reduced chart of its
// own: the bars of one code in the thumbnails' bar kind and parameter set
// (ThumbStyle, ThumbIniMode + 3), a fixed set of series and pane axes built
// once, and the pane layout of Resize. It holds no widget: its widget half
// (group bar, select button, mouse) is TChartBWidget of thumbnailsui/.
//
// Every thumbnail chart runs on the main thread and reads the thumbnail
// settings globals when it needs them.
//
// The units of the class, by what they hold:
//   ChartB.cpp          construction, state, the bar-kind and slot look-ups
//   ThumbLoad.cpp       ShowKabuka: the price file into the rows, minute bars
//                       gathered, bar counts, dates to rows, comparison closes
//   ThumbConvert.cpp    the dollar-yen conversion of the rows and its shared
//                       rate reader "CdsCnv"
//   ThumbSeries.cpp     the fixed series and pane axes (Loaded)
//   ThumbPanes.cpp      Resize: the price pane and the lower panes
//   ThumbPassRoutines.cpp row values, series and axis routines and the point
//                       lists the indicator pass works with
//   ThumbCanvas.cpp     the canvas, text and test routines of painting

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/ChartStyle.h"
#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "platform/ClientDataSet.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "platform/chart/Chart.h"
#include "platform/chart/ChartSeries.h"
#include "thumbnails/ThumbRows.h"

struct TThumbPassIn;

// The main bar kinds of a thumbnail slot (GetChartKind).
enum TThumbKind : int {
  tkCandle = 0,
  tkBar = 1,
  tkLine = 2,
  tkArms = 3,
  tkCanAv = 4,
  tkSinNe = 5,
  tkRenko = 6,
  tkKagi = 7,
  tkPF = 8,
  tkAnWt = 9,
};

inline constexpr int ThumbMaxBars = 1500;     // bars shown at most
inline constexpr int ThumbHistoryRows = 200;  // rows of history before them
inline constexpr int ThumbOpenTries = 10;     // tries to open a price file
inline constexpr int ThumbOpenWaitMs = 300;   // pause between two tries
inline constexpr int ThumbItemSeriesCount = 126;
inline constexpr int ThumbBarSeriesCount = 10;

// The pause between two tries to open a price file. The standard one keeps
// the event loop turning; tests put in one that only records.
using TThumbSleeper = std::function<void(int ms)>;
void SetThumbSleeper(TThumbSleeper sleeper);  // empty: the standard one
void ThumbSleep(int ms);

// Where the program-error texts of the thumbnails go ("AveValue(...)",
// "SetLinePen=%d", "SetChartBand=%d"): PrgErrorMsg, shown once per run;
// tests put in a recorder.
using TThumbErrorSink = std::function<void(const QString& msg)>;
void SetThumbErrorSink(TThumbErrorSink sink);  // empty: PrgErrorMsg
void ThumbPrgError(const QString& msg);

class TChartB : public TChart {
 public:
  TChartB();
  ~TChartB() override;

  // ---- loading (ThumbLoad.cpp)
  // Loads (or reuses) the rows of ACode and shows them.
  void ShowKabuka(const QString& ACode, const QString& AName, bool AForce);
  int GetCandleCnt() const;
  int GetStartIndex() const;
  // The bar row of a date: the first row on or after D, or the row whose
  // interval holds D; the last row for D after every row.
  bool DateToIndex(int& I, TDateTime D) const;
  // Close of the comparison code on or before D (0 when none).
  Currency GetExCdClose(TDateTime D) const;

  // ---- conversion (ThumbConvert.cpp)
  bool CdsCnvToMem(bool APrepare);
  static bool IsYenQuoted(const QString& code);
  static bool IsUsdQuoted(const QString& code);

  // ---- the thumbnails' settings
  static TChartStyle GetStyle();  // ThumbStyle
  static int GetIniMode();        // ThumbIniMode + 3
  static int GetChartKind();      // the slot's main bar kind (TThumbKind)
  static int GetFunMinutes();     // the slot's minute interval
  static const TChartParam& Param();
  static bool IsItem(TChtItem item);
  static TChtItems Items();  // the slot's item set

  bool IsValid(int I) const { return I >= 0 && I < int(FDatas.size()); }
  bool IsShown(int I) const;

  // ---- series and panes (ThumbSeries.cpp, ThumbPanes.cpp)
  // Builds the series and pane axes once; the host calls it right after
  // creating the chart.
  void Loaded();
  void Resize() override;

  // ---- routines of the indicator pass (ThumbPassRoutines.cpp)
  bool IsValidPair(int A, int B, int& I) const;
  Currency WeightPrice(int Row) const;
  Currency AvePrice4(int Row) const;
  Currency GetSrcPrice(int Row, int Kind) const;
  Currency AveValue(int Row, int AveDsp, int Back) const;
  static int SrcToAveDsp(int Kind) { return Kind == 1 ? 5 : 0; }
  Currency AveValueN(int N, int Row, int AveDsp, int Back) const;
  Currency KagiStep(Currency Price) const;
  void ClearRow(int Row, bool All);
  void ClearRings();
  static void AddPt(TChartSeries* Series, bool Force, int MinX, Currency X, Currency Y);
  static void WidenRange(const TChartSeries* Series, Currency& Hi, Currency& Lo);
  bool GetBarXVal(int Row, Currency& X) const;
  static void SetAxisRange(TChartAxis* Axis, bool Margin, Currency A, Currency B);
  static void ApplyPen(TChartSeries* Series, int PenId, bool Active);
  int AddSinNe(int Start, int End, Currency From, Currency To, Currency BrkLo, Currency BrkHi);
  int AddRenko(int Start, int End, Currency From, Currency To);
  int AddPfData(int Start, int End, Currency From, Currency To, int Count, bool Up);
  int AddKagi(int Start, int End, Currency From, Currency To, Currency ThinAt, Currency ThickAt);
  void EndRenko(int Index, int Row);
  void EndPfData(int Index, int Row);

  // ---- canvas and text routines (ThumbCanvas.cpp)
  bool HasChartData() const;
  bool HasPoint(int I) const;
  int BarX(int I) const;
  int TextH();
  int TextH2() { return TextH() / 2; }
  void PriceFmt(QString& S) const;
  void PriceText(QString& S, Currency V) const;
  static void DateText(bool Wave, QString& S, TDateTime D);
  void SetLinePen(int Id);
  void SetChartBand(int Id);
  void DrawDotRect(int X1, int Y1, int X2, int Y2);
  void GetPlotRect(QRect& R) const;
  bool SetHiLoDraw(char Kind);

  // ---- state (Part of the chart's model; read by the pass and painting)
  TClientDataSet Cds;  // reader of the price file, open only during a load
  TDatas_ FDatas;
  QString FCd, FNam;
  uint8_t FSijoKbn = 0;
  QString FDatCd = QStringLiteral("****");
  TChartStyle FDatStyle = chtDay;
  int FDatFunCnt = 0;
  int FStartIndex = -1;
  int FLastIndex = -1;
  bool FHasDk = false;
  bool FShowCd = false;
  std::vector<TTrLine> FTrLines;  // the stock's drawings of the price pane
  TDateTime FLinDate = 0;         // write time of the drawings file at its last read
  QString FLinName;               // that file
  // Reads the drawings file of the code into FTrLines when its write time
  // changed; answers that time (0 without a file, which clears them).
  TDateTime OpenCdsLin();
  TTrLine FTrLine;  // the work drawing (SetHiLoDraw)
  int FHiIndex = -1, FLoIndex = -1;
  Currency FAvgDk;       // average volume of the shown bars
  double FDkScale = 1;   // volume display factor
  Currency FXArm;        // running X of equivolume bars
  Currency FExBase;      // the comparison code's base close
  Currency FExBaseEd;    // the stock's base close of the comparison
  Currency FMarginMax;   // the largest margin balance of the shown bars
  TThumbBandVolume FBandVol;  // volume by price band of the shown bars
  int FSessions = 0;     // session starts among the shown minute bars
  int FAxPxH = 0;        // pixel length of the price axis at the last pass
  TChartFont TitleFont;  // the chart's title font (size 11)

  // Point lists of the charts without a time axis.
  std::vector<TSinNeRec> FSinNes;
  std::vector<TRenkoRec> FRenkos;
  std::vector<TPfDataB> FPfDatas;
  std::vector<TKagiRec> FKagis;
  // Trend points of the shown range and what the analysis found.
  TTrendDatasB FTrends;
  int FTrendK = 0, FTrendDiv = 40;
  int FTrHiIndex = -1, FTrLoIndex = -1;
  Currency FTrHi, FTrLo;
  // Gaps between the shown bars; FMadoIdx the last record used (-1 none).
  TMadoRecs FMados{};
  int FMadoIdx = -1;
  // The two rings of the pass and their counters.
  std::array<Currency, ThumbRingSize> FRing1{}, FRing2{};
  int FRing1Cnt = 0, FRing2Cnt = 0;

  // Series (built by Loaded; null before).
  TArrowSeries* FSrKabu = nullptr;
  TBarSeries* FSrDk = nullptr;
  std::array<TChartSeries*, ThumbItemSeriesCount> FSrItems{};
  std::array<TFastLineSeries*, 15> FSrLinesA{};
  std::array<TFastLineSeries*, 3> FSrLinesB{};
  TFastLineSeries* FSrLine = nullptr;
  TFastLineSeries* FSrPos = nullptr;
  std::array<TBarSeries*, ThumbBarSeriesCount> FSrBars{};
  THorizBarSeries *FSrKaDk1 = nullptr, *FSrKaDk2 = nullptr, *FSrKaDk3 = nullptr;
  TArrowSeries* FSrRenko = nullptr;
  TLineSeries* FSrKagi = nullptr;

  // Pane axes (built by Loaded).
  TChartAxis *FAxDeki = nullptr, *FAxHg = nullptr, *FAxExCdK = nullptr, *FAxCaAvs = nullptr, *FAxAvB = nullptr,
             *FAxAvZB = nullptr, *FAxAv4B = nullptr, *FAxKAMAS = nullptr, *FAxKAMAK = nullptr, *FAxBoAB = nullptr,
             *FAxBoAW = nullptr, *FAxMACD = nullptr, *FAxStc = nullptr, *FAxPsyc = nullptr, *FAxRSI = nullptr,
             *FAxRSIMA = nullptr, *FAxVd = nullptr, *FAxQQE = nullptr, *FAxRCI = nullptr, *FAxSto = nullptr,
             *FAxDSto = nullptr, *FAxDMI1 = nullptr, *FAxDMI2 = nullptr, *FAxVec = nullptr, *FAxCaAvO = nullptr,
             *FAxR = nullptr, *FAxC = nullptr, *FAxUo = nullptr, *FAxWAD = nullptr, *FAxEld = nullptr,
             *FAxSRoc = nullptr, *FAxCo = nullptr, *FAxObv = nullptr, *FAxVo = nullptr, *FAxFo = nullptr,
             *FAxAd = nullptr, *FAxAtrK = nullptr, *FAxAtr = nullptr, *FAxBarB = nullptr, *FAxBarC = nullptr,
             *FAxRenkoX = nullptr, *FAxKagiX = nullptr, *FAxAnWtX = nullptr;

  // The pane axis of a lower-pane item (null for an item without one).
  TChartAxis* PaneAxisOf(TChtItem item) const;

  // Called after a load or a reuse of the rows: the indicator pass. It
  // computes every indicator the item set asks for into the rows, fills the
  // series, sets the axis ranges and lays the panes out. A failing step is
  // reported once (ReportError with the step's routine and the code) and
  // leaves the bars shown with every indicator series empty.
  void CalcIndexs();
  // ---- steps of the pass on the chart's side
  void ResetSeries();                           // every series cleared and inactive
  void ActivateSeries(const TThumbPassIn& In);  // ThumbActivation.cpp
  // The comparison with the thumbnails' comparison code (chiExCd).
  void CalcComparison(const TThumbPassIn& In);
  struct TThumbFillResult {
    Currency LastClose;  // the last positive close of the shown bars
    Currency MarginMax;  // the largest margin balance of the shown bars
  };
  TThumbFillResult FillSeries(const TThumbPassIn& In);  // ThumbFill.cpp
  // The trend line through the trend points (chiTrend).
  void FillTrendLine();
  // The volume series' points left and right of the bars.
  void FillVolumeMargins(const TThumbPassIn& In, Currency FirstX, Currency LastX);
  void SetRanges(const TThumbPassIn& In);               // ThumbRanges.cpp
  // The charts without a time axis: point list, own series, price axis
  // (ThumbReversalCharts.cpp). CMin and CMax: the lowest and highest shown close.
  void BuildKagi();
  void BuildRenko(Currency CMin, Currency CMax);
  void BuildPointAndFigure(Currency CMin, Currency CMax);
  void BuildInverseWatch();
  // What a failed pass leaves: the bars and the price range, no indicator.
  void ShowBarsOnly();
  // Run first by every Resize: the widget half collapses and places the
  // group bar there.
  std::function<void(TChartB&)> OnResize;
  // The colours of the thumbnail style (painting sets them; called by
  // ShowKabuka before a load).
  std::function<void(TChartB&)> OnSetColors;

 private:
  void LoadRows(bool minute, int interval);
  bool OpenPriceFile(const QString& path);
  void ShowEmpty();
};
