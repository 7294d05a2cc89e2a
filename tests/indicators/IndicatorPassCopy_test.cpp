// A pass's states copied into another pass (a run's end put back in place of
// running it again).

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "indicators/IndicatorContext.h"

namespace {

struct TCountState {
  int Count = 3;
  std::vector<int> Seen;
};
struct TLeftState {
  int Value = 11;
};
// Working memory that moves but cannot be copied.
struct TOwnState {
  std::unique_ptr<int> Buffer;
  int Value = 5;
};

}  // namespace

// The states the source's last run took come over as the target's current
// ones, and a later reset makes them fresh as any other. A state of an
// earlier run of the source, one the source never made and one that
// cannot be copied start afresh when first taken, whatever the target held.
TEST(IndicatorPassCopy, TheLastRunsStatesComeOverAndTheOthersStartAfresh) {
  TIndicatorPass source;
  source.Reset();
  source.State<TLeftState>().Value = 40;  // then left over by the next run
  source.Reset();
  TCountState& count = source.State<TCountState>();
  count.Count = 9;
  count.Seen = {1, 2, 3};
  TOwnState& own = source.State<TOwnState>();
  own.Buffer = std::make_unique<int>(8);
  own.Value = 6;

  struct TCase {
    const char* Name;
    bool TargetRan;  // the target holds states of its own current run
  };
  for (const TCase& c : {TCase{"fresh target", false}, TCase{"target with states", true}}) {
    SCOPED_TRACE(c.Name);
    TIndicatorPass target;
    if (c.TargetRan) {
      target.Reset();
      target.Reset();
      target.State<TCountState>().Count = 100;
      target.State<TLeftState>().Value = 200;
      target.State<TOwnState>().Value = 300;
    }
    target.CopyFrom(source);
    EXPECT_EQ(target.State<TCountState>().Count, 9);
    EXPECT_EQ(target.State<TCountState>().Seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(target.State<TLeftState>().Value, 11);
    EXPECT_EQ(target.State<TOwnState>().Value, 5);
    EXPECT_FALSE(target.State<TOwnState>().Buffer);
    // The copy is the target's own: the source keeps its values.
    target.State<TCountState>().Count = 1;
    EXPECT_EQ(source.State<TCountState>().Count, 9);
    target.Reset();
    EXPECT_EQ(target.State<TCountState>().Count, 3);
    EXPECT_TRUE(target.State<TCountState>().Seen.empty());
  }
  EXPECT_EQ(*source.State<TOwnState>().Buffer, 8);
}
