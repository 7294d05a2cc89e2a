// Keeping and putting back what a calculation-only run leaves on its chart
// (ChartRunState.h).

#include "chart/ChartRunState.h"

#include <algorithm>
#include <cstring>
#include <memory>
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

// The parts a run writes below its first computed bar as one row of 8-byte
// words: the fields computed over every bar (which lie in the record after
// the comparison groups, the part's first words) and the indicator block (a
// bar without a block of its own reads the reset block, so it has no word
// that differs from it). The word numbers go on from the price part's. A
// text's words lie in no piece (below).
constexpr size_t WordSize = sizeof(uint64_t);
static_assert(sizeof(TDataPrice) % WordSize == 0 && sizeof(TDataEx) % WordSize == 0 &&
                  sizeof(TDataWhole) % WordSize == 0 && sizeof(TDataIdx) % WordSize == 0,
              "the parts of the bar record are whole words");
constexpr size_t ExWord = sizeof(TDataPrice) / WordSize;
constexpr size_t WholeWord = ExWord + sizeof(TDataEx) / WordSize;
constexpr size_t IdxWord = WholeWord + sizeof(TDataWhole) / WordSize;
constexpr size_t EndWord = IdxWord + sizeof(TDataIdx) / WordSize;

// The parts of a bar in the row of words: where each part's words lie
// (null for a block the bar does not have, which reads as reset words).
constexpr std::array<size_t, 2> PartFirst{ExWord, IdxWord};
constexpr size_t PartOf(size_t W) { return W < IdxWord ? 0 : 1; }

// A piece of the row: up to a line's eight consecutive words of one part
// (the pieces of a block follow its lines, and a block starts on a line),
// no text word among them. A piece is kept whole when one of its words
// differs from a reset bar's and put back whole: a compare and a copy of
// eight words at once, where keeping word by word cost a bit and a branch
// a word.
struct TPiece {
  uint8_t Part = 0;   // 0 the record's words, 1 the indicator block
  uint8_t Len = 0;    // words
  uint16_t At = 0;    // byte offset in the part
  uint16_t Word = 0;  // the first word's number in the row
};
constexpr size_t LineWords = 8;

// The pieces a run may write below its first computed bar: the words of the
// reaching fields (the rest of the block holds reset values there, see
// TChartA::IdxWrittenFrom_). Within a part the whole lines come first and
// the shorter pieces after them, so that the lines take a loop of their
// own. With the words of a reset bar; Words: the words of every piece, the
// most a bar keeps; Lines: the byte offsets in the block of the reaching
// fields' lines, asked for ahead (blocks lie apart, too far for the
// processor to guess the next one's).
struct TPieces {
  std::vector<TPiece> Pieces;
  // Where each part's pieces start (they go by part), the last entry the
  // end; and where each part's whole lines end.
  std::array<size_t, 3> Parts{};
  std::array<size_t, 2> LinesEnd{};
  size_t Words = 0;
  // On a line's boundary: a line piece's reset words are read as
  // aligned pairs (KeepLine).
  alignas(64) std::array<uint64_t, EndWord> Blank{};
  std::vector<uint16_t> Lines;
};
constexpr size_t ReadAhead = 2;  // records
const TPieces& Pieces() {
  static const TPieces pieces = [] {
    TPieces m;
    // Reads the reset parts' bytes as words (their texts are empty); nothing
    // is copied into a part here.
    const TDataWhole blankWhole{};
    std::memcpy(m.Blank.data() + WholeWord, &blankWhole, sizeof(TDataWhole));
    std::memcpy(m.Blank.data() + IdxWord, &BlankIdxBlock(),  // NOLINT(bugprone-undefined-memory-manipulation)
                sizeof(TDataIdx));
    std::array<bool, EndWord> text{};
    const auto* base = reinterpret_cast<const char*>(&BlankIdxBlock());
    for (const TKbData& kb : BlankIdxBlock().KbDatas) {
      const size_t at = size_t(reinterpret_cast<const char*>(&kb.Txt) - base);
      for (size_t w = at / WordSize; w < (at + sizeof(QString) + WordSize - 1) / WordSize; ++w)
        text[IdxWord + w] = true;
    }
    std::array<bool, EndWord> reaching{};
    // The fields computed over every bar all reach below the first computed bar.
    for (size_t w = WholeWord; w < IdxWord; ++w) reaching[w] = true;
    for (const TIdxByteRange& r : ReachingIdxRanges()) {
      for (size_t w = IdxWord + r.Begin / WordSize; w < IdxWord + (r.End + WordSize - 1) / WordSize; ++w)
        reaching[w] = true;
      for (size_t b = r.Begin; b < r.End; b += 64) m.Lines.push_back(uint16_t(b));
      m.Lines.push_back(uint16_t(r.End - 1));
    }
    for (size_t w = WholeWord; w < EndWord; ++w) {
      if (!reaching[w] || text[w]) continue;
      const size_t part = PartOf(w), at = w - PartFirst[part];
      const bool joins = !m.Pieces.empty() && m.Pieces.back().Part == part &&
                         m.Pieces.back().Word + m.Pieces.back().Len == w && at % LineWords != 0;
      if (!joins) m.Pieces.push_back({uint8_t(part), 0, uint16_t(at * WordSize), uint16_t(w)});
      ++m.Pieces.back().Len;
      ++m.Words;
    }
    for (size_t p = 0; p < m.Parts.size(); ++p)
      m.Parts[p] = size_t(std::find_if(m.Pieces.begin(), m.Pieces.end(), [p](const TPiece& c) { return c.Part >= p; }) -
                          m.Pieces.begin());
    for (size_t p = 0; p < m.LinesEnd.size(); ++p)
      m.LinesEnd[p] = size_t(std::stable_partition(m.Pieces.begin() + ptrdiff_t(m.Parts[p]),
                                                   m.Pieces.begin() + ptrdiff_t(m.Parts[p + 1]),
                                                   [](const TPiece& c) { return c.Len == LineWords; }) -
                             m.Pieces.begin());
    return m;
  }();
  return pieces;
}

// Whether the AN words at AP differ from those at ABlank; a line's eight in
// one pass the compiler makes wide.
[[gnu::always_inline]] inline bool Differs(const char* AP, const uint64_t* ABlank, size_t AN) {
  uint64_t diff = 0;
  const auto word = [AP](size_t AW) {
    uint64_t v;
    std::memcpy(&v, AP + AW * WordSize, WordSize);
    return v;
  };
  if (AN == LineWords) {
    for (size_t w = 0; w < LineWords; ++w) diff |= word(w) ^ ABlank[w];
  } else {
    for (size_t w = 0; w < AN; ++w) diff |= word(w) ^ ABlank[w];
  }
  return diff != 0;
}

// A line piece: its eight words at AP written to ATo, and whether they
// differ from those at ABlank. One load of each word serves the compare and
// the copy, and the copy is made whether or not the line is kept (the
// caller moves ATo on only when it is), so the keeping takes no branch on
// the values. ABlank lies on a pair of words: every part starts on an even
// word and a line piece on a line of its part.
static_assert(ExWord % 2 == 0 && IdxWord % 2 == 0, "the parts start on a pair of words");
[[gnu::always_inline]] inline bool KeepLine(uint64_t* ATo, const char* AP, const uint64_t* ABlank) {
  using TPair = uint64_t __attribute__((vector_size(16)));
  std::array<TPair, LineWords / 2> v;
  std::memcpy(v.data(), AP, LineWords * WordSize);
  std::memcpy(ATo, v.data(), LineWords * WordSize);
  const auto* blank = static_cast<const TPair*>(__builtin_assume_aligned(ABlank, sizeof(TPair)));
  const TPair diff = (v[0] ^ blank[0]) | (v[1] ^ blank[1]) | (v[2] ^ blank[2]) | (v[3] ^ blank[3]);
  return (diff[0] | diff[1]) != 0;
}

// AN words from AFrom to ATo.
[[gnu::always_inline]] inline void CopyWords(void* ATo, const void* AFrom, size_t AN) {
  if (AN == LineWords)
    std::memcpy(ATo, AFrom, LineWords * WordSize);
  else
    std::memcpy(ATo, AFrom, AN * WordSize);
}

// The record of a bar as the run's parts: the comparison groups with the
// fields computed over every bar after them, and the indicator block.
std::array<const char*, 2> PartsOf(const TData& b) {
  return {reinterpret_cast<const char*>(static_cast<const TDataEx*>(&b)), reinterpret_cast<const char*>(b.IdxBlock())};
}

// Keeps of each bar the loaded part; below AFrom the pieces of the reaching
// fields that differ from a reset bar's (none of a block the bar does not
// have), from AFrom on the bars whole.
void SaveBars(const TDatas& ADatas, int AFrom, TChartRunState& S) {
  const TPieces& m = Pieces();
  const size_t n = ADatas.size(), below = size_t(AFrom), perBar = m.Pieces.size();
  S.Prices.resize(n);
  S.Kept.resize(below * perBar);
  S.WordCount = 0;
  // The most the bars can keep, taken once and not cleared: only the kept
  // words are written, and a line more (KeepLine writes past the kept ones).
  const size_t most = below * m.Words + LineWords;
  if (S.WordRoom < most) {
    S.Words.reset();
    S.Words = std::make_unique_for_overwrite<uint64_t[]>(most);
    S.WordRoom = most;
  }
  uint64_t* out = S.Words.get();
  const uint64_t* const blank = m.Blank.data();
  for (size_t i = 0; i < below; ++i) {
    const TData& b = ADatas[i];
    S.Prices[i] = b;
    uint8_t* const kept = S.Kept.data() + i * perBar;
    const std::array<const char*, 2> parts = PartsOf(b);
    if (i + ReadAhead < below)
      if (const TDataIdx* ahead = ADatas[i + ReadAhead].IdxBlock())
        for (uint16_t line : m.Lines) __builtin_prefetch(reinterpret_cast<const char*>(ahead) + line);
    for (size_t part = 0; part < parts.size(); ++part) {
      const char* const at = parts[part];
      if (!at) {  // a block the bar does not have: reset words
        std::fill(kept + m.Parts[part], kept + m.Parts[part + 1], uint8_t(0));
        continue;
      }
      size_t k = m.Parts[part];
      for (const size_t end = m.LinesEnd[part]; k < end; ++k) {
        const TPiece c = m.Pieces[k];
        const bool keep = KeepLine(out, at + c.At, blank + c.Word);
        kept[k] = keep;
        out += keep ? LineWords : 0;
      }
      for (const size_t end = m.Parts[part + 1]; k < end; ++k) {
        const TPiece c = m.Pieces[k];
        const char* const p = at + c.At;
        const bool keep = Differs(p, blank + c.Word, c.Len);
        kept[k] = keep;
        if (!keep) continue;
        CopyWords(out, p, c.Len);
        out += c.Len;
      }
    }
  }
  S.WordCount = size_t(out - S.Words.get());
  S.Above.resize(n - below);
  for (size_t i = below; i < n; ++i) {
    S.Prices[i] = ADatas[i];
    S.Above[i - below] = ADatas[i];
  }
  S.AboveTaken = false;
}

// Puts back what SaveBars kept below AFrom, as a run that resets the blocks
// it writes (TChartA::ResetIdxForRun) and then writes what the kept run
// wrote leaves them: the reaching fields' pieces take their kept words or,
// where they were kept as reset, reset words (below the chart's own reset
// mark AResetFrom only where they differ, which leaves a reset line
// unwritten, as the run's reset does). Below AFrom the blocks hold reset
// values but for those fields, as a run leaves them: the caller resets
// whole the blocks from its own mark to AFrom that a run of its own would
// reset (see TChartA::PutBackRun). A block is made at its first kept word.
// The bars from AFrom on are the caller's.
void RestoreBars(const TChartRunState& S, int AFrom, int AResetFrom, TDatas& ADatas) {
  const TPieces& m = Pieces();
  const size_t below = size_t(AFrom), resetFrom = size_t(AResetFrom), perBar = m.Pieces.size();
  const uint64_t* word = S.Words.get();
  const uint64_t* const blank = m.Blank.data();
  for (size_t i = 0; i < below; ++i) {
    TData& b = ADatas[i];
    if (i + ReadAhead < below)
      if (const TDataIdx* ahead = ADatas[i + ReadAhead].IdxBlock())
        for (uint16_t line : m.Lines) __builtin_prefetch(reinterpret_cast<const char*>(ahead) + line, 1, 2);
    const uint8_t* const kept = S.Kept.data() + i * perBar;
    const bool whole = i >= resetFrom;
    std::array<char*, 2> at{reinterpret_cast<char*>(static_cast<TDataEx*>(&b)), reinterpret_cast<char*>(b.IdxBlock())};
    for (size_t part = 0; part < at.size(); ++part) {
      char* base = at[part];
      size_t k = m.Parts[part];
      // A part written whole that the bar has: each line takes its kept
      // words or reset words, with no branch on which.
      if (base && whole)
        for (const size_t end = m.LinesEnd[part]; k < end; ++k) {
          const TPiece c = m.Pieces[k];
          const bool keep = kept[k];
          CopyWords(base + c.At, keep ? word : blank + c.Word, LineWords);
          word += keep ? LineWords : 0;
        }
      for (const size_t end = m.Parts[part + 1]; k < end; ++k) {
        const TPiece c = m.Pieces[k];
        if (kept[k]) {
          if (!base) base = reinterpret_cast<char*>(&b.X());
          CopyWords(base + c.At, word, c.Len);
          word += c.Len;
        } else if (base && (whole || Differs(base + c.At, blank + c.Word, c.Len))) {
          CopyWords(base + c.At, blank + c.Word, c.Len);
        }
      }
    }
  }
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
  // now (before the kept one replaces it), then what the run wrote: the
  // blocks from that mark to the kept run's first computed bar are reset
  // whole here, the rest is reset as it is put back.
  const int keptFrom = std::clamp(AState.IdxWrittenFrom, 0, int(Datas.size()));
  const int resetFrom = IdxResetFrom();
  if (resetFrom < keptFrom) ClearIdx(resetFrom, keptFrom - 1);
  RestoreBars(AState, keptFrom, resetFrom, Datas);
  if (!AState.AboveTaken)
    for (size_t i = size_t(keptFrom); i < Datas.size(); ++i) Datas[i] = AState.Above[i - size_t(keptFrom)];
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
  // The block is put back once: its bars from the first computed one on
  // trade places with the chart's, which it holds from here on in their
  // storage.
  const size_t keptFrom = size_t(std::clamp(AState.IdxWrittenFrom, 0, int(Datas.size())));
  for (size_t i = keptFrom; i < Datas.size(); ++i) std::swap(Datas[i], AState.Above[i - keptFrom]);
  AState.AboveTaken = true;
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
