/*
 * Exercises the hooks that controls ask for beeps, pointer position and tablet mode; the counter
 * is cleared first and each replaced source is given back.
 */
#include "controls/ControlEnvironment.h"

#include <gtest/gtest.h>

TEST(ControlEnvironment, BeepsAreCountedAndPointerAndTabletModeAreReplaceable) {
  ResetControlBeepCount();
  ControlBeep();
  ControlBeep();
  EXPECT_EQ(ControlBeepCount(), 2);

  SetPointerSource([] { return QPoint(12, 34); });
  EXPECT_EQ(PointerPos(), QPoint(12, 34));
  SetPointerSource({});

  EXPECT_EQ(TabletMenuMode(), 0);
  SetTabletMenuProvider([] { return 1; });
  EXPECT_EQ(TabletMenuMode(), 1);
  SetTabletMenuProvider({});
}
