#pragma once
// The answers' scripts, as a table the demonstration engine looks up: the
// step a step button performs and the continuations its timers run, each
// keyed by QA number and step number. The engine knows no script; the
// scripts register themselves in FillQaScripts.

#include <functional>
#include <map>
#include <utility>

class TQaEngine;

// What a step leaves to the engine afterwards; a script turns off what it
// does not want.
struct TQaStepSwitches {
  bool PointAtNext = true;  // the pointer goes to the next step button
  bool MarkDone = true;     // the step button turns flat
  bool Redraw = true;       // the main window is repainted, the marks wiped
};

using TQaStepScript = std::function<void(TQaEngine& qa, TQaStepSwitches& switches)>;

class TQaScripts {
 public:
  // The script of step Step (1..7) of answer QANo.
  void AddStep(int qaNo, int step, TQaStepScript script) { Steps[{qaNo, step}] = std::move(script); }
  // The continuation timer Timer (1 or 2) runs for the step once the window
  // it waits for has opened. Switches.PointAtNext off leaves the pointer.
  void AddContinuation(int timer, int qaNo, int step, TQaStepScript script) {
    Continuations[{timer, qaNo, step}] = std::move(script);
  }
  const TQaStepScript* Step(int qaNo, int step) const {
    const auto it = Steps.find({qaNo, step});
    return it == Steps.end() ? nullptr : &it->second;
  }
  const TQaStepScript* Continuation(int timer, int qaNo, int step) const {
    const auto it = Continuations.find({timer, qaNo, step});
    return it == Continuations.end() ? nullptr : &it->second;
  }
  bool Empty() const { return Steps.empty() && Continuations.empty(); }

 private:
  struct TKey3 {
    int Timer, QANo, Step;
    auto operator<=>(const TKey3&) const = default;
  };
  std::map<std::pair<int, int>, TQaStepScript> Steps;
  std::map<TKey3, TQaStepScript> Continuations;
};

// Registers every answer's scripts.
void FillQaScripts(TQaScripts& scripts);
// The program's table, filled once.
const TQaScripts& QaScriptTable();
