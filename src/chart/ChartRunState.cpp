// Keeping and putting back what a calculation-only run leaves on its chart
// (ChartRunState.h).

#include "chart/ChartRunState.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace {

// The indicator context's values, one way or the other: D is the target.
template <class TFrom, class TTo>
void CopyContext(const TFrom& S, TTo& D) {
  D.ChtIndexs = S.ChtIndexs;
  D.Simulations = S.Simulations;
  D.SimsOn = S.SimsOn;
  D.SimsStrict = S.SimsStrict;
  D.Style = S.Style;
  D.SijoKbn = S.SijoKbn;
  D.Code = S.Code;
  D.HasDk = S.HasDk;
  D.UsCode = S.UsCode;
  D.CalcOnly = S.CalcOnly;
  D.Shown = S.Shown;
  D.DevMode = S.DevMode;
  D.FunMinutes = S.FunMinutes;
  D.FCdsHigh = S.FCdsHigh;
  D.SIndex = S.SIndex;
  D.EIndex = S.EIndex;
  D.CalcStart = S.CalcStart;
  D.LastIdx = S.LastIdx;
  D.Stats = S.Stats;
  D.AnWtEdMin = S.AnWtEdMin;
  D.AnWtEdMax = S.AnWtEdMax;
  D.AnWtDkMin = S.AnWtDkMin;
  D.AnWtDkMax = S.AnWtDkMax;
  D.AnWtStart = S.AnWtStart;
  D.KjBuyRieki = S.KjBuyRieki;
  D.KjSellRieki = S.KjSellRieki;
  D.SimBuyProfit = S.SimBuyProfit;
  D.SimSellProfit = S.SimSellProfit;
}

// Every value of the block but the bars, the set's marks, the item ranges,
// the context and the pass, in one list for both directions: S is read, D
// written (the chart and the block name their members alike).
template <class TFrom, class TTo>
void CopyRecords(const TFrom& S, TTo& D) {
  D.FCdsHigh = S.FCdsHigh;
  D.SIndex = S.SIndex;
  D.EIndex = S.EIndex;
  D.LastIdx = S.LastIdx;
  D.SDate = S.SDate;
  D.EDate = S.EDate;
  D.KeepEDate = S.KeepEDate;
  D.FunMinutes = S.FunMinutes;
  D.PricedCnt = S.PricedCnt;
  D.NewSessCnt = S.NewSessCnt;
  D.HiIdx = S.HiIdx;
  D.LoIdx = S.LoIdx;
  D.EdMin = S.EdMin;
  D.EdMax = S.EdMax;
  D.AveBody = S.AveBody;
  D.AveDaikin = S.AveDaikin;
  D.DspAveDk = S.DspAveDk;
  D.DkScale = S.DkScale;
  D.CntTbl = S.CntTbl;
  D.TrendCntTbl = S.TrendCntTbl;
  D.Sessions = S.Sessions;
  D.AvRangeRate = S.AvRangeRate;
  D.SnkAWMax = S.SnkAWMax;
  D.SnkAWMin = S.SnkAWMin;
  D.BoAWMax = S.BoAWMax;
  D.BoAWMin = S.BoAWMin;
  D.BoBWMax = S.BoBWMax;
  D.BoBWMin = S.BoBWMin;
  D.SanyakuLast = S.SanyakuLast;
  D.SimTotals = S.SimTotals;
  D.ChannelWins = S.ChannelWins;
  D.Dvr1Zones = S.Dvr1Zones;
  D.Dvr2Zones = S.Dvr2Zones;
  D.Dvr3Items = S.Dvr3Items;
  D.DvrExcursions = S.DvrExcursions;
  D.Seasons = S.Seasons;
  D.KindSeasons = S.KindSeasons;
  D.MarkItems = S.MarkItems;
  D.ShiftSims = S.ShiftSims;
  D.ShiftRecs = S.ShiftRecs;
  D.ShiftYosoH = S.ShiftYosoH;
  D.ShiftYosoP = S.ShiftYosoP;
  D.MySimTotals = S.MySimTotals;
  D.KjRiekis = S.KjRiekis;
  D.DekiCenter = S.DekiCenter;
  D.TrendLastPeak = S.TrendLastPeak;
  D.TrendLastTrough = S.TrendLastTrough;
  D.TrendDatas = S.TrendDatas;
  D.TrExDatas = S.TrExDatas;
  D.TrendLastEd = S.TrendLastEd;
  D.TrendTurnLevel = S.TrendTurnLevel;
  D.MacdHistScale = S.MacdHistScale;
  D.MacBHistScale = S.MacBHistScale;
  D.MaxMargin = S.MaxMargin;
  D.ArmsPos = S.ArmsPos;
  D.PfDatas = S.PfDatas;
  D.Kagis = S.Kagis;
  D.Renkos = S.Renkos;
  D.SinNes = S.SinNes;
  D.PtCans = S.PtCans;
  D.Sedais = S.Sedais;
  D.PtCanHiIdx = S.PtCanHiIdx;
  D.PtCanLoIdx = S.PtCanLoIdx;
  D.PtCanHi = S.PtCanHi;
  D.PtCanLo = S.PtCanLo;
  D.PtKDkTbl = S.PtKDkTbl;
  D.PtKDkMax = S.PtKDkMax;
  D.PtPvHi = S.PtPvHi;
  D.PtPvLo = S.PtPvLo;
  D.SedaiHiIdx = S.SedaiHiIdx;
  D.SedaiLoIdx = S.SedaiLoIdx;
  D.SedaiHi = S.SedaiHi;
  D.SedaiLo = S.SedaiLo;
  D.PfCursor = S.PfCursor;
  D.KagiCursor = S.KagiCursor;
  D.RenkoCursor = S.RenkoCursor;
  D.SinNeCursor = S.SinNeCursor;
  D.PtCanCursor = S.PtCanCursor;
  D.SedaiCursor = S.SedaiCursor;
  D.OldMax = S.OldMax;
  D.OldMin = S.OldMin;
  D.ExCdIdx = S.ExCdIdx;
  D.ExCdFlag = S.ExCdFlag;
  D.ExCdEd = S.ExCdEd;
  D.ExCdRatio = S.ExCdRatio;
  D.ExCdHi = S.ExCdHi;
  D.ExCdLo = S.ExCdLo;
  D.ExCdBaseEd = S.ExCdBaseEd;
  D.ExCdSpan = S.ExCdSpan;
  D.ExCdLastEd = S.ExCdLastEd;
  D.ExCdLastIdx = S.ExCdLastIdx;
  D.CalcSessDt = S.CalcSessDt;
  D.CalcSessIdx = S.CalcSessIdx;
}

// The bar record as 8-byte words: the parts a run writes lie on word
// boundaries, and a word that is a text's is never kept as bits (the texts
// are copied as texts).
constexpr size_t WordSize = sizeof(uint64_t);
static_assert(sizeof(TData) % WordSize == 0 && sizeof(TDataPrice) % WordSize == 0 &&
                  (sizeof(TDataPrice) + sizeof(TDataEx)) % WordSize == 0 &&
                  (sizeof(TDataPrice) + sizeof(TDataEx) + sizeof(TDataIdx)) % WordSize == 0,
              "the parts of the bar record lie on word boundaries");
constexpr size_t ExWord = sizeof(TDataPrice) / WordSize;
constexpr size_t IdxWord = ExWord + sizeof(TDataEx) / WordSize;
constexpr size_t SimWord = IdxWord + sizeof(TDataIdx) / WordSize;
constexpr size_t EndWord = sizeof(TData) / WordSize;
constexpr size_t BarBitWords = (EndWord - ExWord + 63) / 64;

// A bar's words from ExWord on that a run may write, one bit a word, the
// texts left out: below the first computed bar only the words of the
// indicator block's reaching fields (the rest of the block holds reset
// values there, see TChartA::IdxWrittenFrom_), from it on every word of the
// comparison groups, the indicator block and the signal part. With the words
// of a reset bar. BelowLines: the byte offsets of the lines read below the
// first computed bar (the loaded part and the reaching fields), asked for
// ahead: records lie 6.5 KB apart, too far for the processor to guess the
// next one's lines.
struct TWordMasks {
  std::array<uint64_t, BarBitWords> Below{}, Above{};
  std::array<uint64_t, EndWord> Blank{};
  std::vector<uint16_t> BelowLines;
};
constexpr size_t SaveReadAhead = 2;  // records
const TWordMasks& WordMasks() {
  static const TWordMasks masks = [] {
    TWordMasks m;
    static const TData blank{};
    // Reads the reset record's bytes as words (its texts are empty); nothing
    // is copied into a record here.
    std::memcpy(m.Blank.data(), &blank, sizeof(TData));  // NOLINT(bugprone-undefined-memory-manipulation)
    std::array<bool, EndWord> text{};
    const auto* base = reinterpret_cast<const char*>(&blank);
    for (const TKbData& kb : blank.KbDatas) {
      const size_t at = size_t(reinterpret_cast<const char*>(&kb.Txt) - base);
      for (size_t w = at / WordSize; w < (at + sizeof(QString) + WordSize - 1) / WordSize; ++w) text[w] = true;
    }
    std::array<bool, EndWord> reaching{};
    const auto lines = [&m](size_t ABegin, size_t AEnd) {
      for (size_t b = ABegin; b < AEnd; b += 64) m.BelowLines.push_back(uint16_t(b));
      m.BelowLines.push_back(uint16_t(AEnd - 1));
    };
    lines(0, sizeof(TDataPrice));
    for (const TIdxByteRange& r : ReachingIdxRanges()) {
      for (size_t w = IdxWord + r.Begin / WordSize; w < IdxWord + (r.End + WordSize - 1) / WordSize; ++w)
        reaching[w] = true;
      lines(IdxWord * WordSize + r.Begin, IdxWord * WordSize + r.End);
    }
    for (size_t w = ExWord; w < EndWord; ++w) {
      if (text[w]) continue;
      const uint64_t bit = uint64_t(1) << ((w - ExWord) % 64);
      m.Above[(w - ExWord) / 64] |= bit;
      if (reaching[w]) m.Below[(w - ExWord) / 64] |= bit;
    }
    return m;
  }();
  return masks;
}

// Keeps of each bar the loaded part, and the words of the written parts
// that differ from a reset bar (the reaching fields' below AFrom). Each
// group of 64 words is compared with a reset bar's first, without a branch
// (the answers vary from word to word); then only the kept words are read.
// Below AFrom only the reaching fields' words are read at all.
void SaveBars(const TDatas& ADatas, int AFrom, TChartRunState& S) {
  const TWordMasks& m = WordMasks();
  const size_t n = ADatas.size();
  constexpr size_t barWords = EndWord - ExWord;
  S.Prices.resize(n);
  S.WordBits.resize(n * BarBitWords);
  S.WordCount = 0;
  S.Texts.clear();
  for (size_t i = 0; i < n; ++i) {
    const TData& b = ADatas[i];
    S.Prices[i] = b;
    if (S.Words.size() < S.WordCount + barWords) S.Words.resize(std::max(2 * S.Words.size(), S.WordCount + barWords));
    uint64_t* out = S.Words.data() + S.WordCount;
    uint64_t* const bits = S.WordBits.data() + i * BarBitWords;
    const bool below = int(i) < AFrom;
    const auto& mask = below ? m.Below : m.Above;
    const auto* p = reinterpret_cast<const char*>(&b);
    if (int(i + SaveReadAhead) < AFrom)
      for (uint16_t line : m.BelowLines) __builtin_prefetch(p + SaveReadAhead * sizeof(TData) + line);
    for (size_t k = 0; k < BarBitWords; ++k) {
      const size_t w0 = ExWord + k * 64;
      const size_t count = std::min<size_t>(64, EndWord - w0);
      uint64_t differ = 0;
      if (below) {
        for (uint64_t todo = mask[k]; todo != 0; todo &= todo - 1) {
          const size_t j = size_t(std::countr_zero(todo));
          uint64_t v;
          std::memcpy(&v, p + (w0 + j) * WordSize, WordSize);
          differ |= uint64_t(v != m.Blank[w0 + j]) << j;
        }
      } else {
        for (size_t j = 0; j < count; ++j) {
          uint64_t v;
          std::memcpy(&v, p + (w0 + j) * WordSize, WordSize);
          differ |= uint64_t(v != m.Blank[w0 + j]) << j;
        }
      }
      differ &= mask[k];
      bits[k] = differ;
      for (uint64_t todo = differ; todo != 0; todo &= todo - 1)
        std::memcpy(out++, p + (w0 + size_t(std::countr_zero(todo))) * WordSize, WordSize);
    }
    S.WordCount = size_t(out - S.Words.data());
    if (int(i) >= AFrom &&
        std::any_of(b.KbDatas.begin(), b.KbDatas.end(), [](const TKbData& kb) { return !kb.Txt.isEmpty(); })) {
      TChartRunState::TBarTexts& t = S.Texts.emplace_back();
      t.Bar = int(i);
      for (size_t k = 0; k < t.Txt.size(); ++k) t.Txt[k] = b.KbDatas[k].Txt;
    }
  }
}

// Puts back on bars whose indicator blocks were reset as a run resets them
// what SaveBars kept: from AFrom on the comparison groups and the signal
// part are reset first, below it the run writes neither.
void RestoreBars(const TChartRunState& S, int AFrom, TDatas& ADatas) {
  static const TDataEx blankEx{};
  static const TDataSim blankSim{};
  const size_t n = ADatas.size();
  const uint64_t* word = S.Words.data();
  for (size_t i = 0; i < n; ++i) {
    TData& b = ADatas[i];
    if (int(i) >= AFrom) {
      static_cast<TDataEx&>(b) = blankEx;
      static_cast<TDataSim&>(b) = blankSim;
      for (TKbData& kb : b.KbDatas)
        if (!kb.Txt.isNull()) kb.Txt = QString();
    }
    auto* p = reinterpret_cast<char*>(&b);
    const uint64_t* bits = S.WordBits.data() + i * BarBitWords;
    for (size_t k = 0; k < BarBitWords; ++k)
      for (uint64_t todo = bits[k]; todo != 0; todo &= todo - 1) {
        const size_t w = ExWord + k * 64 + size_t(std::countr_zero(todo));
        std::memcpy(p + w * WordSize, word++, WordSize);
      }
  }
  for (const TChartRunState::TBarTexts& t : S.Texts)
    for (size_t k = 0; k < t.Txt.size(); ++k) ADatas[size_t(t.Bar)].KbDatas[k].Txt = t.Txt[k];
}

}  // namespace

void TChartA::SaveRunState(TChartRunState& AState) const {
  SaveBars(Datas, std::clamp(IdxWrittenFrom_, 0, int(Datas.size())), AState);
  CopyRecords(*this, AState);
  const size_t m = size_t(IniMode);
  AState.IniMode = IniMode;
  AState.LastSimMk = LastSimMk[m];
  AState.DvrCode1 = DvrCode1[m];
  AState.DvrCode2 = DvrCode2[m];
  AState.DvrSeason = DvrSeason[m];
  AState.DvrSeasonLast = DvrSeasonLast[m];
  AState.ItemRanges = ItemRanges;
  AState.RangesWritten.fill(false);
  AState.IdxWrittenFrom = IdxWrittenFrom_;
  AState.RunArgS = RunArgS_;
  AState.RunArgE = RunArgE_;
  CopyContext(Ind_, AState.Context);
  AState.Pass.CopyFrom(Ind_.Pass);
  AState.Valid = true;
}

void TChartA::RestoreRunState(TChartRunState& AState) {
  // As a run finds them.
  EntrySIndex_ = SIndex;
  EntryLastIdx_ = LastIdx;
  // The run's reset of the indicator blocks, from the mark the chart holds
  // now (before the kept one replaces it), then what the run wrote.
  ResetIdxForRun();
  RestoreBars(AState, std::clamp(AState.IdxWrittenFrom, 0, int(Datas.size())), Datas);
  CopyRecords(AState, *this);
  const size_t m = size_t(AState.IniMode);
  LastSimMk[m] = AState.LastSimMk;
  DvrCode1[m] = AState.DvrCode1;
  DvrCode2[m] = AState.DvrCode2;
  DvrSeason[m] = AState.DvrSeason;
  DvrSeasonLast[m] = AState.DvrSeasonLast;
  for (size_t i = 0; i < ItemRanges.size(); ++i)
    if (AState.RangesWritten[i]) ItemRanges[i] = AState.ItemRanges[i];
  IdxWrittenFrom_ = AState.IdxWrittenFrom;
  RunArgS_ = AState.RunArgS;
  RunArgE_ = AState.RunArgE;
  CopyContext(AState.Context, Ind_);
  Ind_.Pass.CopyFrom(AState.Pass);
  AState.Valid = false;
}
