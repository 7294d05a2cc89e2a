/*
 * Evaluates combinations on several threads and returns their lines in walk order. RunSearch and
 * RunCandidates each wrap their source as a walk for RunWalk, which pushes combinations into a
 * bounded queue; pool workers evaluate them with evaluators of their own and file the results by
 * index. The calling thread alone merges, moving a result on once all lower indexes are finished,
 * so indexes must run from 0 without gaps. The queue, the results and the stop flags are shared
 * under one mutex, while charts belong to single workers.
 */
#include "signals/optimiser/OptimiserRun.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "chart/ChartA.h"
#include "signals/optimiser/ParamDescriptors.h"
#include "signals/optimiser/SignalScans.h"

namespace OptimiserRunUnit {
namespace {

using namespace std::chrono_literals;

// The queue between the walk and the workers, and the finished combinations
// waiting for their turn in the merge.
class TPool {
 public:
  // The threads hold AFactory by reference, so it must outlive the pool. They start before Limit_
  // is set, which is harmless because only TryPush reads it, on the thread that builds the pool.
  // One worker gives a limit of 2, eight give 16.
  TPool(int AWorkers, const TEvaluatorFactory& AFactory) {
    Threads_.reserve(size_t(AWorkers));
    for (int i = 0; i < AWorkers; ++i) Threads_.emplace_back([this, &AFactory] { Work(AFactory); });
    Limit_ = size_t(std::max(2, AWorkers * 2));
  }
  ~TPool() { Join(); }

  // Closing lets the workers drain the queue before they end, unlike Stop, which empties it. The
  // joinable test allows the second call that the destructor makes after RunWalk's own.
  void Join() {
    {
      std::lock_guard lock(M_);
      Closed_ = true;
    }
    Cv_.notify_all();
    for (std::thread& t : Threads_)
      if (t.joinable()) t.join();
  }

  // The walk hands a combination; false while the queue is full (the caller
  // waits a little and tries again).
  bool TryPush(const TCandidate& C) {
    std::lock_guard lock(M_);
    if (Queue_.size() >= Limit_) return false;
    Queue_.push_back(C);
    Cv_.notify_one();
    return true;
  }

  // A combination that is not evaluated is finished at once.
  void Skip(int64_t AIndex) {
    // The empty entry keeps the index sequence whole; without it Merge would wait at this index
    // forever.
    std::lock_guard lock(M_);
    Done_.emplace(AIndex, std::nullopt);
  }

  void Stop() {
    {
      std::lock_guard lock(M_);
      Stopped_ = true;
      Queue_.clear();
    }
    Cv_.notify_all();
  }

  // Waits up to a few milliseconds for a worker to finish something.
  void WaitABit() {
    // No condition is checked, so a missed or spurious wake-up costs at most the timeout. Callers
    // loop, and the short wait keeps their cancel checks frequent.
    std::unique_lock lock(M_);
    Finished_.wait_for(lock, 10ms);
  }

  // Moves the finished combinations that are next in order into ALines.
  void Merge(int64_t& ANext, QStringList& ALines, bool AGraph) {
    std::lock_guard lock(M_);
    // The map is ordered by index and the loop ends at the first gap: with ANext = 3 and results
    // 3, 4 and 6 it takes 3 and 4, leaves ANext at 5 and keeps 6 for later.
    for (auto it = Done_.begin(); it != Done_.end() && it->first == ANext; it = Done_.erase(it), ++ANext) {
      if (!it->second) continue;
      // Lines beyond the limit are dropped but still counted, so progress reaches the end.
      if (AGraph && ALines.size() >= GraphLineLimit) continue;
      ALines.push_back(*it->second);
    }
  }

  std::exception_ptr Error() {
    std::lock_guard lock(M_);
    return Error_;
  }

 private:
  void Work(const TEvaluatorFactory& AFactory) {
    try {
      // Made here so that the evaluator is built, used and destroyed on its worker's thread.
      std::unique_ptr<TCandidateEvaluator> eval = AFactory();
      for (;;) {
        TCandidate c;
        {
          std::unique_lock lock(M_);
          Cv_.wait(lock, [this] { return Stopped_ || Closed_ || !Queue_.empty(); });
          // Closed_ alone does not end a worker: it leaves only once the queue is empty too.
          if (Stopped_ || Queue_.empty()) return;
          c = Queue_.front();
          Queue_.pop_front();
        }
        // Runs without the lock; holding it would make the workers evaluate one at a time.
        std::optional<QString> line = eval->Evaluate(c);
        {
          std::lock_guard lock(M_);
          Done_.emplace(c.Index, std::move(line));
        }
        Finished_.notify_all();
      }
    } catch (...) {
      {
        std::lock_guard lock(M_);
        // An exception leaving a thread function would terminate the process, so it is stored for
        // RunWalk to rethrow. The first one is kept, and the other workers are told to stop.
        if (!Error_) Error_ = std::current_exception();
        Stopped_ = true;
        Queue_.clear();
      }
      Cv_.notify_all();
      Finished_.notify_all();
    }
  }

  std::mutex M_;
  std::condition_variable Cv_, Finished_;
  std::deque<TCandidate> Queue_;
  // An entry without a line is a finished combination that was skipped or rejected; an absent
  // index is still pending.
  std::map<int64_t, std::optional<QString>> Done_;
  std::exception_ptr Error_;
  size_t Limit_ = 2;
  bool Closed_ = false, Stopped_ = false;
  std::vector<std::thread> Threads_;
};

// The chart of one worker.
class TChartEvaluator : public TCandidateEvaluator {
 public:
  explicit TChartEvaluator(std::shared_ptr<const TWorkerSeed> ASeed) : Seed_(std::move(ASeed)) {
    const TWorkerSeed& s = *Seed_;
    // Each chart gets a settings object of its own, because WriteSets and Apply change settings
    // while other workers compute.
    if (s.Copy) Chart_.SetSettingsCopy(std::make_shared<TChartSettingsCopy>(*s.Copy));
    Chart_.Code = s.Code;
    Chart_.Style = s.Style;
    Chart_.IniMode = s.IniMode;
    Chart_.OptRun = true;
    WriteSets();
  }

  std::optional<QString> Evaluate(const TCandidate& C) override {
    const TWorkerSeed& s = *Seed_;
    if (s.Scan != TScanKind::Params) return EvaluateScan(C);
    // Applied before VwapD0 is read, so that the reload test sees this combination's value.
    Apply(C);
    const bool vwap = Chart_.GetParam().VwapD0;
    if (!Loaded_ || C.Para[0] != LastMinutes_ || vwap != LastVwap_) {
      // Loading a code takes its per-code sets again from their file: the
      // run's sets and this combination go back in before the computation.
      Chart_.ShowKabuka(s.Code, true, true);
      WriteSets();
      Apply(C);
      Loaded_ = true;
      LastMinutes_ = C.Para[0];
      LastVwap_ = vwap;
    }
    Chart_.ShowKabuka(-1, -1, false);
    return Judge(C);
  }

 private:
  std::optional<QString> Judge(const TCandidate& C) {
    const TWorkerSeed& s = *Seed_;
    const TCandidateFigures fig = ChartFigures(Chart_, s.Sessions);
    if (!AcceptCandidate(fig, s.Graph, s.Threshold, s.MinTrades)) return std::nullopt;
    return ResultLine(fig, C.Para, s.SessionRun, s.Sessions.HighNo);
  }

  // A scan's candidate: the signals or the shown items of the candidate on
  // the run's sets, one full computation, the chart's state put back.
  std::optional<QString> EvaluateScan(const TCandidate& C) {
    const TWorkerSeed& s = *Seed_;
    const int minutes = s.MinuteSweep ? int(C.Para[0].Trunc()) : 0;
    // A scan leaves the chart parameters as they are, so only a swept minute length calls for a
    // reload.
    if (!Loaded_ || (s.MinuteSweep && C.Para[0] != LastMinutes_)) {
      LoadWorkerChart(Chart_, s.Code, s.IniMode, s.Param, s.ItemSets, s.SimThs, minutes);
      Chart_.CalcOnly = true;
      Loaded_ = true;
      LastMinutes_ = C.Para[0];
    }
    const int number = int(C.Para[1].Trunc());
    std::optional<QString> line;
    if (s.Scan == TScanKind::Divergence) {
      TChtItems items = s.BaseItems;
      items.Include(static_cast<TChtItem>(number));
      Chart_.SetChtIndexs(items);
      Chart_.SetSimulations(TSimItems{s.Sim, GetPairSimItem(s.Sim)});
      Chart_.ShowKabuka(-1, -1, false);
      line = Judge(C);
      // The signals need no restoring in this branch, as the next divergence candidate sets them
      // again before computing.
      Chart_.SetChtIndexs(s.BaseItems);
    } else {
      const auto cand = static_cast<TSimItem>(number);
      TSimItem buy = cand;
      TChartA::ToBuySim(buy);
      int amax = 0;
      // The variant is stored under the buy side of the signal. It is read before being
      // overwritten, so that it can be put back and not carry over to later candidates.
      const int kept = Chart_.GetSimParam(buy, amax, true);
      Chart_.SetSimulations(ScanSimulations(s.ScanMode, cand, s.BaseSims));
      // The variant -1 (none) is written as 0.
      Chart_.SetSimParam(buy, std::max(0, int(C.Para[2].Trunc())));
      Chart_.ShowKabuka(-1, -1, false);
      line = Judge(C);
      Chart_.SetSimulations(s.BaseSims);
      Chart_.SetSimParam(buy, kept);
    }
    return line;
  }

  void WriteSets() {
    const TWorkerSeed& s = *Seed_;
    Chart_.WriteParam(s.IniMode, s.Param);
    Chart_.WriteItemSets(s.IniMode, s.ItemSets);
    Chart_.WriteSimThs(s.IniMode, s.SimThs);
    Chart_.CalcOnly = true;
  }

  void Apply(const TCandidate& C) {
    const TWorkerSeed& s = *Seed_;
    for (int i = 0; i <= 4; ++i) {
      // Parameter 0 is written only when First is 0.
      if (i == 0 && s.First > 0) continue;
      SetParamRec(Chart_, Chart_, s.Sim, s.Kikan, i, C.Para[size_t(i)]);
    }
  }

  std::shared_ptr<const TWorkerSeed> Seed_;
  TChartA Chart_{true};
  // Forces the first load, even if the first minute length equals the initial LastMinutes_.
  bool Loaded_ = false;
  Currency LastMinutes_;
  bool LastVwap_ = false;
};

}  // namespace

using TWalk = std::function<int64_t(const std::function<bool(const TCandidate&)>&)>;

// The run frame: the walk hands combinations to the pool in order, the
// finished ones merge in that order.
TSearchOutcome RunWalk(const TWalk& AWalk, int AWorkers, const TEvaluatorFactory& AFactory, bool AGraph,
                       const TRunHooks& AHooks) {
  TSearchOutcome out;
  // The lowest index not yet merged, which is also the progress count. Only the calling thread
  // touches it.
  int64_t next = 0;
  const auto cancelled = [&] { return AHooks.IsCancelled && AHooks.IsCancelled(); };
  const auto progress = [&] {
    if (AHooks.Progress) AHooks.Progress(next);
  };
  {
    TPool pool(std::max(1, AWorkers), AFactory);
    const auto failed = [&] { return bool(pool.Error()); };
    out.Visited = AWalk([&](const TCandidate& C) {
      if (cancelled() || failed()) return false;
      if (!C.Evaluate) {
        pool.Skip(C.Index);
      } else {
        // A full queue holds the walk back, which bounds the waiting work. Merging and the hooks
        // go on meanwhile, so the caller stays responsive.
        while (!pool.TryPush(C)) {
          pool.WaitABit();
          pool.Merge(next, out.Lines, AGraph);
          progress();
          if (cancelled() || failed()) return false;
        }
      }
      pool.Merge(next, out.Lines, AGraph);
      progress();
      return true;
    });
    // The walk has ended but results may be outstanding. Skipped and evaluated combinations both
    // leave an entry, so next reaches Visited unless the run is cancelled or fails.
    while (next < out.Visited) {
      if (cancelled() || failed()) break;
      pool.WaitABit();
      pool.Merge(next, out.Lines, AGraph);
      progress();
    }
    if (next < out.Visited) {
      // Drops the queued combinations, so Join waits only for evaluations already under way.
      pool.Stop();
      out.Cancelled = !failed();
    }
    // Errors are read after the join because a worker may still fail until it has ended. The
    // rethrow then passes the pool's destructor with no thread left to join.
    pool.Join();
    if (std::exception_ptr e = pool.Error()) std::rethrow_exception(e);
  }
  // A cancel during the walk leaves fewer combinations than a whole run.
  if (!out.Cancelled && AHooks.IsCancelled) out.Cancelled = AHooks.IsCancelled();
  return out;
}

}  // namespace OptimiserRunUnit

// hardware_concurrency may return 0 when the count is unknown.
int OptimiserWorkerCount() { return std::max(1, int(std::thread::hardware_concurrency())); }

TSearchOutcome RunSearch(const TSearchSpec& ASpec, TSearchTarget& ATarget, int AWorkers,
                         const TEvaluatorFactory& AFactory, bool AGraph, const TRunHooks& AHooks) {
  return OptimiserRunUnit::RunWalk(
      [&](const std::function<bool(const TCandidate&)>& AVisit) {
        return EnumerateCandidates(ASpec, ATarget, AVisit);
      },
      AWorkers, AFactory, AGraph, AHooks);
}

TSearchOutcome RunCandidates(const std::vector<TCandidate>& ACandidates, int AWorkers,
                             const TEvaluatorFactory& AFactory, const TRunHooks& AHooks) {
  // The list stands in for the walk.
  return OptimiserRunUnit::RunWalk(
      [&](const std::function<bool(const TCandidate&)>& AVisit) {
        int64_t n = 0;
        for (TCandidate c : ACandidates) {
          // Merge needs consecutive indexes from 0, so any index already in the candidate is
          // replaced, on the loop's copy only.
          c.Index = n;
          ++n;
          // n already includes the refused candidate, so Visited stays above the merged count and
          // RunWalk sees an unfinished run.
          if (!AVisit(c)) return n;
        }
        return n;
      },
      AWorkers, AFactory, false, AHooks);
}

void LoadWorkerChart(TChartA& AChart, const QString& ACode, int AIniMode, const TChartParam& AParam,
                     const TItemSetRec& AItemSets, const TSimThRec& ASimThs, int AMinutes) {
  const auto write = [&] {
    AChart.WriteParam(AIniMode, AParam);
    AChart.WriteItemSets(AIniMode, AItemSets);
    AChart.WriteSimThs(AIniMode, ASimThs);
    // Comes after WriteParam, so that AParam does not overwrite the minute length.
    if (AMinutes > 0) {
      AChart.GetParam().FunId = -1;
      AChart.SetFunMinutes(AMinutes);
    }
  };
  write();
  AChart.ShowKabuka(ACode, true, true);
  write();
  AChart.ShowKabuka(-1, -1, false);
}

TEvaluatorFactory ChartEvaluatorFactory(std::shared_ptr<const TWorkerSeed> ASeed) {
  // Capturing the pointer by value keeps the seed alive as long as the factory or an evaluator
  // holds it.
  return [ASeed] { return std::make_unique<OptimiserRunUnit::TChartEvaluator>(ASeed); };
}
