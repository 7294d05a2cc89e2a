#pragma once
// The bar rows of a thumbnail chart and the point lists of its charts without
// a time axis. A row holds no string, so rows are zeroed and copied as plain
// memory.

#include <array>
#include <type_traits>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

// One bar row: the base fields written by loading, then the indicator slots
// of the pass. Prices and amounts are money; volumes and margin balances are
// held divided by 1,000.
struct TDataRowB {
  TDateTime Dt = 0;  // day serial (day, week, month bars) or the bar's start (minute bars)
  Currency St, Hi, Lo;
  Currency Ed;   // close; a row whose close is not positive is no bar
  Currency Ch;   // adjusted close as stored (0 for minute bars)
  Currency Dk;   // volume / 1000
  Currency Uz;   // margin sell balance (売残) / 1000 (0 for minute bars)
  Currency Kz;   // margin buy balance (買残) / 1000 (0 for minute bars)
  Currency Uzz;  // change of the sell balance / 1000 (0 for minute bars)
  Currency Kzz;  // change of the buy balance / 1000 (0 for minute bars)
  Currency Sb;   // margin ratio as stored (0 for minute bars)

  // ---- indicator slots, cleared by the indicator pass for every run. The
  // order is fixed: the pass, painting and the value read-outs name them.
  // Percentages are stored as money (55.5 % as 55.5), per mille likewise.
  // Slots marked "rescaled" are rewritten over the shown rows after they are
  // computed (ThumbNormalise.cpp).
  Currency ExCdEd, ExCdK, ExCdP;                      // comparison close, lead in pct points, on the price scale
  Currency Av1, Av2, Av3;                             // the three main averages of the close
  Currency Av1Hi, Av2Hi, Av3Hi, Av1Lo, Av2Lo, Av3Lo;  // the same of the highs and lows
  Currency AvK1, AvK2, AvK3;                          // shifted averages of the median price
  int AvZ = 0;                                        // order code of Av1..Av3, 0..6
  Currency AvA, AvB, AvC;                             // long averages
  std::array<std::array<Currency, 6>, 2> Gmma{};      // [group][line]
  Currency Av4E1, Av4E2, Av4E3, Av4, Av4Vol, Av4Trail, Av5E1, Av5E2, Av5E3, Av5;
  Currency Kama, KamaS, KamaK;  // adaptive average, its change (pm), deviation of close (pct)
  Currency IchiTen, IchiKij, IchiSA, IchiSB, IchiCk;
  Currency HLBndHi, HLBndMd, HLBndLo;
  Currency VvsAtr, VvsHiC, VvsLoC, VvsUp, VvsDn;
  int VvsCntS = 0, VvsCntL = 0, VvsSt = 0;
  Currency ParaS, ParaL;
  Currency SenkA3u, SenkA2u, SenkA1u, SenkA, SenkA1d, SenkA2d, SenkA3d;
  Currency SenkB3u, SenkB2u, SenkB1u, SenkB, SenkB1d, SenkB2d, SenkB3d;
  Currency Bo3u, Bo2u, Bo1u, BoMd, Bo1d, Bo2d, Bo3d, BoSig, BoPos;
  Currency DmiP, DmiM, Adx, DmiMa, DmiU, Dx2, Adx2, Adxr2;
  Currency Vec, VecMa;                                                  // rescaled
  Currency Atr, AtrMa, AtrV, AtrPos, AtrBndU, AtrMdU, AtrMdL, AtrBndL;  // AtrV rescaled
  Currency SinNeHi, SinNeLo, SinNeTo, SinNeFrom;
  Currency Macd, MacdSig, MacdHist, MacdMd, MacdU;  // the first three rescaled
  Currency Stc1E1, Stc1E2, Stc1, Stc2E1, Stc2E2, Stc2;
  Currency DStoRaw1, DStoRaw2, DStoK, DStoD, DStoSD;
  Currency Psy;
  Currency RsiV1, RsiV2, RsiV1Up, RsiV1Dn, RsiV2Up, RsiV2Dn;
  Currency RsiMaC, RsiMaUp, RsiMaDn, RsiMaV, RsiMaSig;
  Currency VDmi;
  Currency QQEUp, QQEDn, QQEAtr, QQERsi, QQELv;
  Currency RciV1, RciV2, RciV3;
  Currency StoK, StoD, StoSD;
  Currency R;  // Williams %R, -100..0
  Currency Cc, CcMa, CcMaS, CcV, CcVMa, CcVMaS;
  Currency Uo;
  Currency Wad, WadMa1, WadMa2;      // the averages rescaled
  Currency EldMa, EldBull, EldBear;  // bull and bear rescaled
  Currency SRocMa, SRoc;
  Currency CopRoc, Cop;
  Currency Obv, ObvMa1, ObvMa2;  // rescaled
  Currency Vr1, Vr2;
  Currency Fo1, Fo2;          // rescaled
  Currency Ad, AdMa1, AdMa2;  // the averages rescaled
  Currency NRng, NRngHi, NRngLo;
  Currency ArmW;
  Currency AnWtC, AnWtV;
  // Averaged candles of the nine windows: CanAv[j - 1] is window j.
  struct TCanAvB {
    Currency CaO, CaH, CaL, CaC, CaDif;  // CaDif rescaled
    int CaRun = 0;
  };
  std::array<TCanAvB, 9> CanAv{};
};
static_assert(std::is_trivially_copyable_v<TDataRowB>);

using TDatas_ = std::vector<TDataRowB>;

// (open x 30 + high x 20 + low x 20 + close x 30) / 100.
Currency ThumbWeightPrice(const TDataRowB& Row);

// The value named by AveDsp of row Row - Back, 0 when that row does not
// exist: 0 close, 1 open, 2 high, 3 low, 4 (H + L) / 2, 5 (H + L + C) / 3,
// 6 (H + L + 2C) / 4, 7 (O + H + L + C) / 4, 10 volume, 20 Macd, 30 RsiMaV,
// 40 StoD, 50 Dx2, 60 Vec, 70 Obv, 80 Cc, 81 CcV; any other source is a
// program error (ThumbPrgError) and gives 0.
Currency ThumbAveValue(const TDatas_& Rows, int Row, int AveDsp, int Back);
// The simple average of ThumbAveValue over rows Row - Back - N + 1 ..
// Row - Back; 0 when the first or the last of them does not exist.
Currency ThumbAveValueN(const TDatas_& Rows, int N, int Row, int AveDsp, int Back);

// The entries of each of the pass' two rings.
inline constexpr int ThumbRingSize = 201;

// One Kagi line from price From to To over rows Start..End; ThinAt / ThickAt:
// the price where it turns thin / thick (0 when it does not).
struct TKagiRec {
  int Start = 0, End = 0;
  Currency From, To, ThinAt, ThickAt;
};

// One Renko brick from From to To, drawn over rows Start..End.
struct TRenkoRec {
  int Start = 0, End = 0;
  Currency From, To;
};

// One point-and-figure column of a thumbnail: Count boxes from From towards
// To, rising when Up (the chart window's columns are TPfData).
struct TPfDataB {
  int Start = 0, End = 0;
  Currency From, To;
  int Count = 0;
  bool Up = false;
};
using TPfDatasB = std::vector<TPfDataB>;

// One new-price line; BrkLo / BrkHi: the lowest and highest prices of the
// preceding lines it had to break.
struct TSinNeRec {
  int Start = 0, End = 0;
  Currency From, To, BrkLo, BrkHi;
};

// The volume of the shown bars by price band: band k spans Lo + k x Step ..
// Lo + (k + 1) x Step; Up, Down and Even hold the volume (times the display
// factor) of the rising, falling and unchanged or unsplit bars in it.
inline constexpr int ThumbBandMax = 201;
struct TThumbBandVolume {
  int Count = 0;  // bands in use, 0 .. ThumbBandMax
  Currency Lo, Step;
  std::array<double, ThumbBandMax> Up{}, Down{}, Even{};
  Currency BandLo(int K) const { return Lo + Step * Currency(K); }
  Currency BandHi(int K) const { return Lo + Step * Currency(K + 1); }
};

// One turning point of a thumbnail's trend analysis: TrBar / TrPrice as
// found, TrLblBar / TrLblPrice the true extreme between its neighbours (where
// its price label goes), TrStart .. TrEnd the rows of the leg it begins;
// TrTop: a top (the leg from it falls).
struct TTrendDataB {
  int TrBar = 0;
  Currency TrPrice;
  int TrLblBar = 0;
  Currency TrLblPrice;
  bool TrTop = false;
  int TrStart = 0, TrEnd = 0;
};
using TTrendDatasB = std::vector<TTrendDataB>;

// One gap between two bars: Start and End count from the first shown bar;
// Edge1 < Edge2 its lower and upper price; Closed once filled or narrowed.
struct TMadoRec {
  int Start = -1, End = -1;
  Currency Edge1, Edge2;
  bool Up = false, Closed = false;
};
inline constexpr int ThumbMadoCount = 100;
using TMadoRecs = std::array<TMadoRec, ThumbMadoCount>;
