// Keeping and putting back what a calculation-only run leaves on its chart
// (ChartRunState.h).

#include "chart/ChartRunState.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The parts a run writes as one row of 8-byte words: the comparison groups
// and the fields computed over every bar (which lie together in the
// record), then the indicator block, then the signal part (a bar without a block of
// its own reads the reset block, so it has no word that differs from it).
// The word numbers go on from the price part's, which is kept whole. A word
// that is a text's is never kept as bits (the texts are copied as texts).
constexpr size_t WordSize = sizeof(uint64_t);
static_assert(sizeof(TDataPrice) % WordSize == 0 && sizeof(TDataEx) % WordSize == 0 &&
                  sizeof(TDataWhole) % WordSize == 0 && sizeof(TDataIdx) % WordSize == 0 &&
                  sizeof(TDataSim) % WordSize == 0,
              "the parts of the bar record are whole words");
constexpr size_t ExWord = sizeof(TDataPrice) / WordSize;
constexpr size_t WholeWord = ExWord + sizeof(TDataEx) / WordSize;
constexpr size_t IdxWord = WholeWord + sizeof(TDataWhole) / WordSize;
constexpr size_t SimWord = IdxWord + sizeof(TDataIdx) / WordSize;
constexpr size_t EndWord = SimWord + sizeof(TDataSim) / WordSize;
constexpr size_t BarBitWords = (EndWord - ExWord + 63) / 64;

// The parts of a bar in the row of words: where each part's words lie
// (null for a block the bar does not have, which reads as reset words).
struct TWordParts {
  static constexpr std::array<size_t, 3> First{ExWord, IdxWord, SimWord};
  static constexpr std::array<size_t, 3> End{IdxWord, SimWord, EndWord};
  std::array<const char*, 3> At{};
  explicit TWordParts(const TData& b)
      : At{reinterpret_cast<const char*>(static_cast<const TDataEx*>(&b)), reinterpret_cast<const char*>(b.IdxBlock()),
           reinterpret_cast<const char*>(b.SimBlock())} {}
  static constexpr size_t PartOf(size_t W) { return W < IdxWord ? 0 : (W < SimWord ? 1 : 2); }
};

// A bar's words from ExWord on that a run may write, one bit a word, the
// texts left out: below the first computed bar only the words of the
// indicator block's reaching fields (the rest of the block holds reset
// values there, see TChartA::IdxWrittenFrom_), from it on every word of the
// comparison groups, the indicator block and the signal part. With the words
// of a reset bar. Below: the reaching fields' words; BelowLines: the byte
// offsets in the block of their lines, asked for ahead (blocks lie apart,
// too far for the processor to guess the next one's).
struct TWordMasks {
  std::array<uint64_t, BarBitWords> Above{}, Below{};
  std::array<uint64_t, EndWord> Blank{};
  // The reaching fields' words as runs [first, end) of the row, each within
  // one part (a run may hold text words, which Below leaves out).
  std::vector<std::pair<uint16_t, uint16_t>> BelowRuns;
  std::vector<uint16_t> BelowLines;
};
constexpr size_t SaveReadAhead = 2;  // records
const TWordMasks& WordMasks() {
  static const TWordMasks masks = [] {
    TWordMasks m;
    // Reads the reset parts' bytes as words (their texts are empty); nothing
    // is copied into a part here.
    const TDataEx blankEx{};
    std::memcpy(m.Blank.data() + ExWord, &blankEx, sizeof(TDataEx));
    const TDataWhole blankWhole{};
    std::memcpy(m.Blank.data() + WholeWord, &blankWhole, sizeof(TDataWhole));
    std::memcpy(m.Blank.data() + IdxWord, &BlankIdxBlock(),  // NOLINT(bugprone-undefined-memory-manipulation)
                sizeof(TDataIdx));
    std::memcpy(m.Blank.data() + SimWord, &BlankSimBlock(), sizeof(TDataSim));
    std::array<bool, EndWord> text{};
    const auto* base = reinterpret_cast<const char*>(&BlankIdxBlock());
    for (const TKbData& kb : BlankIdxBlock().KbDatas) {
      const size_t at = size_t(reinterpret_cast<const char*>(&kb.Txt) - base);
      for (size_t w = at / WordSize; w < (at + sizeof(QString) + WordSize - 1) / WordSize; ++w) text[IdxWord + w] = true;
    }
    std::array<bool, EndWord> reaching{};
    // The fields computed over every bar all reach below the first computed bar.
    for (size_t w = WholeWord; w < IdxWord; ++w) reaching[w] = true;
    for (const TIdxByteRange& r : ReachingIdxRanges()) {
      for (size_t w = IdxWord + r.Begin / WordSize; w < IdxWord + (r.End + WordSize - 1) / WordSize; ++w)
        reaching[w] = true;
      for (size_t b = r.Begin; b < r.End; b += 64) m.BelowLines.push_back(uint16_t(b));
      m.BelowLines.push_back(uint16_t(r.End - 1));
    }
    for (size_t w = ExWord; w < EndWord; ++w) {
      if (reaching[w]) {
        if (m.BelowRuns.empty() || m.BelowRuns.back().second != w ||
            TWordParts::PartOf(m.BelowRuns.back().first) != TWordParts::PartOf(w))
          m.BelowRuns.emplace_back(uint16_t(w), uint16_t(w));
        m.BelowRuns.back().second = uint16_t(w + 1);
      }
      if (text[w]) continue;
      const uint64_t bit = uint64_t(1) << ((w - ExWord) % 64);
      m.Above[(w - ExWord) / 64] |= bit;
      if (reaching[w]) m.Below[(w - ExWord) / 64] |= bit;
    }
    return m;
  }();
  return masks;
}

// The part each group of 64 words of the row lies in, 3 for a group that
// spans two parts: a group within one part is walked from one place.
constexpr std::array<uint8_t, BarBitWords> GroupParts = [] {
  std::array<uint8_t, BarBitWords> g{};
  for (size_t k = 0; k < BarBitWords; ++k) {
    const size_t w0 = ExWord + k * 64, w1 = std::min(w0 + 64, EndWord) - 1;
    const size_t a = TWordParts::PartOf(w0), b = TWordParts::PartOf(w1);
    g[k] = uint8_t(a == b ? a : 3);
  }
  return g;
}();

// Calls F(the word's bytes) for the set bits of each group, in order; At
// gives a part's bytes (asked once a group, or once a word in a group that
// spans two parts).
template <class TAt, class TFn>
[[gnu::always_inline]] inline void ForKeptWords(const uint64_t* ABits, TAt&& At, TFn&& F) {
  for (size_t k = 0; k < BarBitWords; ++k) {
    uint64_t todo = ABits[k];
    if (!todo) continue;
    const size_t w0 = ExWord + k * 64;
    const size_t part = GroupParts[k];
    if (part < 3) {
      auto* base = At(part) + (w0 - TWordParts::First[part]) * WordSize;
      for (; todo != 0; todo &= todo - 1) F(base + size_t(std::countr_zero(todo)) * WordSize);
    } else {
      for (; todo != 0; todo &= todo - 1) {
        const size_t w = w0 + size_t(std::countr_zero(todo));
        const size_t p = TWordParts::PartOf(w);
        F(At(p) + (w - TWordParts::First[p]) * WordSize);
      }
    }
  }
}

// Bits 0..AN-1 (AN at most 64): which of the words at AP differ from those
// at ABlank. Two words a compare where the processor has 128-bit integer
// compares (a word is the same when both its halves are), four pairs a step
// with their bits joined before the one shift by the step's place.
[[gnu::always_inline]] inline uint64_t DifferingWords(const char* AP, const uint64_t* ABlank, size_t AN) {
  uint64_t same = 0;
  size_t w = 0;
#if defined(__SSE2__)
  const auto pair = [&](size_t AW) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(AP + AW * WordSize));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ABlank + AW));
    const __m128i halves = _mm_cmpeq_epi32(a, b);
    const __m128i both = _mm_and_si128(halves, _mm_shuffle_epi32(halves, _MM_SHUFFLE(2, 3, 0, 1)));
    return uint64_t(_mm_movemask_pd(_mm_castsi128_pd(both)));
  };
  for (; w + 8 <= AN; w += 8) same |= (pair(w) | pair(w + 2) << 2 | pair(w + 4) << 4 | pair(w + 6) << 6) << w;
  for (; w + 2 <= AN; w += 2) same |= pair(w) << w;
#endif
  for (; w < AN; ++w) {
    uint64_t v;
    std::memcpy(&v, AP + w * WordSize, WordSize);
    same |= uint64_t(v == ABlank[w]) << w;
  }
  return AN == 64 ? ~same : ~same & ((uint64_t(1) << AN) - 1);
}

// Keeps of each bar the loaded part, and the words of the written parts
// that differ from a reset bar (the reaching fields' below AFrom). Each
// part's words are compared with a reset bar's first, without a branch
// (the answers vary from word to word); then only the kept words are read.
// Below AFrom only the reaching fields' words are read at all, and none of a
// bar without an indicator block.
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
    std::fill(bits, bits + BarBitWords, 0);
    const TWordParts parts(b);
    const TDataIdx* idx = b.IdxBlock();
    if (int(i) < AFrom) {
      if (int(i + SaveReadAhead) < AFrom)
        if (const TDataIdx* ahead = ADatas[i + SaveReadAhead].IdxBlock())
          for (uint16_t line : m.BelowLines) __builtin_prefetch(reinterpret_cast<const char*>(ahead) + line);
      // Run by run, a run's bits put in place (a run may span two groups).
      for (const auto& [first, end] : m.BelowRuns) {
        const size_t part = TWordParts::PartOf(first);
        if (!parts.At[part]) continue;  // a block the bar does not have: reset words
        const char* const p = parts.At[part] + (first - TWordParts::First[part]) * WordSize;
        for (size_t w = first; w < end;) {
          const size_t bit = (w - ExWord) % 64, n = std::min<size_t>(end - w, 64 - bit);
          bits[(w - ExWord) / 64] |= DifferingWords(p + (w - first) * WordSize, m.Blank.data() + w, n) << bit;
          w += n;
        }
      }
      for (size_t k = 0; k < BarBitWords; ++k) bits[k] &= m.Below[k];
    } else {
      // Group by group, the differing words in a register.
      for (size_t k = 0; k < BarBitWords; ++k) {
        const size_t w0 = ExWord + k * 64, w1 = std::min(w0 + 64, EndWord);
        uint64_t differ = 0;
        for (size_t part = 0; part < parts.At.size(); ++part) {
          const size_t lo = std::max(w0, TWordParts::First[part]), hi = std::min(w1, TWordParts::End[part]);
          if (lo >= hi || !parts.At[part]) continue;
          const char* p = parts.At[part] + (lo - TWordParts::First[part]) * WordSize;
          differ |= DifferingWords(p, m.Blank.data() + lo, hi - lo) << (lo - w0);
        }
        bits[k] = differ & m.Above[k];
      }
    }
    ForKeptWords(
        bits, [&parts](size_t part) { return parts.At[part]; },
        [&out](const char* p) { std::memcpy(out++, p, WordSize); });
    S.WordCount = size_t(out - S.Words.data());
    if (int(i) >= AFrom && idx &&
        std::any_of(idx->KbDatas.begin(), idx->KbDatas.end(), [](const TKbData& kb) { return !kb.Txt.isEmpty(); })) {
      TChartRunState::TBarTexts& t = S.Texts.emplace_back();
      t.Bar = int(i);
      for (size_t k = 0; k < t.Txt.size(); ++k) t.Txt[k] = idx->KbDatas[k].Txt;
    }
  }
}

// Puts back on bars whose indicator blocks were reset as a run resets them
// what SaveBars kept: from AFrom on the comparison groups and the signal
// part are reset first, below it the run writes neither.
void RestoreBars(const TChartRunState& S, int AFrom, TDatas& ADatas) {
  static const TDataEx blankEx{};
  const size_t n = ADatas.size();
  const uint64_t* word = S.Words.data();
  for (size_t i = 0; i < n; ++i) {
    TData& b = ADatas[i];
    if (int(i) >= AFrom) {
      static_cast<TDataEx&>(b) = blankEx;
      if (TDataSim* sim = b.SimBlock()) *sim = BlankSimBlock();
      if (TDataIdx* idx = b.IdxBlock())
        for (TKbData& kb : idx->KbDatas)
          if (!kb.Txt.isNull()) kb.Txt = QString();
    }
    const uint64_t* bits = S.WordBits.data() + i * BarBitWords;
    // Each part's bytes, taken (its block made) at its first kept word.
    std::array<char*, 3> at{reinterpret_cast<char*>(static_cast<TDataEx*>(&b)), nullptr, nullptr};
    ForKeptWords(
        bits,
        [&](size_t part) {
          if (!at[part]) at[part] = part == 1 ? reinterpret_cast<char*>(&b.X()) : reinterpret_cast<char*>(&b.S());
          return at[part];
        },
        [&word](char* p) { std::memcpy(p, word++, WordSize); });
  }
  for (const TChartRunState::TBarTexts& t : S.Texts)
    for (size_t k = 0; k < t.Txt.size(); ++k) ADatas[size_t(t.Bar)].X().KbDatas[k].Txt = t.Txt[k];
}

}  // namespace

bool TChartRunState::SamePricesAs(const TDatas& ADatas) const {
  if (ADatas.size() != Prices.size()) return false;
  for (size_t i = 0; i < ADatas.size(); ++i) {
    const TDataPrice &a = ADatas[i], &b = Prices[i];
    if (a.Dt != b.Dt || a.St != b.St || a.Hi != b.Hi || a.Lo != b.Lo || a.Ed != b.Ed || a.Ch != b.Ch || a.Dk != b.Dk ||
        a.Uz != b.Uz || a.Kz != b.Kz || a.Uzz != b.Uzz || a.Kzz != b.Kzz || a.Sb != b.Sb ||
        a.SessionTop != b.SessionTop || a.Txt != b.Txt)
      return false;
  }
  return true;
}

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

void TChartA::PutBackRun(const TChartRunState& AState) {
  LastPreSignal_.reset();
  ForgetSignalPasses();
  // The run's reset of the indicator blocks, from the mark the chart holds
  // now (before the kept one replaces it), then what the run wrote.
  ResetIdxForRun();
  RestoreBars(AState, std::clamp(AState.IdxWrittenFrom, 0, int(Datas.size())), Datas);
  CopyRecords(AState, *this);
  for (size_t i = 0; i < ItemRanges.size(); ++i)
    if (AState.RangesWritten[i]) ItemRanges[i] = AState.ItemRanges[i];
  IdxWrittenFrom_ = AState.IdxWrittenFrom;
  RunArgS_ = AState.RunArgS;
  RunArgE_ = AState.RunArgE;
  CopyContext(AState.Context, Ind_);
  Ind_.Pass.CopyFrom(AState.Pass);
}

void TChartA::RestoreRunState(TChartRunState& AState) {
  // As a run finds them.
  EntrySIndex_ = SIndex;
  EntryLastIdx_ = LastIdx;
  PutBackRun(AState);
  const size_t m = size_t(AState.IniMode);
  LastSimMk[m] = AState.LastSimMk;
  DvrCode1[m] = AState.DvrCode1;
  DvrCode2[m] = AState.DvrCode2;
  DvrSeason[m] = AState.DvrSeason;
  DvrSeasonLast[m] = AState.DvrSeasonLast;
  AState.Valid = false;
}

bool TChartA::TakeKeptRun(const TPreSignalInputs& AInputs) {
  if (!KeepingRuns_ || !KeptRun_) return false;
  TKeptRun& run = *KeptRun_;
  if (!run.State.Valid || !(AInputs == run.Start || AInputs == run.AtSignals) || !run.State.SamePricesAs(Datas))
    return false;
  TShiftSims shifts = std::move(ShiftSims);
  PutBackRun(run.State);
  ShiftSims = std::move(shifts);
  GetSimThs() = run.AtSignals.Ths;
  return true;
}

void TChartA::KeepRun(const TPreSignalInputs& AStart, const TPreSignalInputs& AAtSignals) {
  if (!KeepingRuns_) return;
  if (!KeptRun_) KeptRun_ = std::make_shared<TKeptRun>();
  TKeptRun& run = *KeptRun_;
  if (run.State.Valid) return;
  SaveRunState(run.State);
  run.Start = AStart;
  run.AtSignals = AAtSignals;
}

void TChartA::ForgetKeptRuns() {
  if (KeptRun_) KeptRun_->State.Valid = false;
}
