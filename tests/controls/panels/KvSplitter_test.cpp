#include "controls/panels/KvSplitter.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(KvSplitter, MouseUpOnAHandleFiresAfterTheDrag) {
  TKvSplitter splitter(Qt::Horizontal);
  splitter.resize(200, 50);
  splitter.addWidget(new QWidget);
  splitter.addWidget(new QWidget);
  splitter.show();
  int ups = 0;
  int leftWidthAtUp = -1;
  splitter.OnMouseUp = [&](QObject*) {
    ++ups;
    leftWidthAtUp = splitter.sizes().first();
  };
  QSplitterHandle* handle = splitter.handle(1);
  const int before = splitter.sizes().first();
  QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 10));
  QTest::mouseMove(handle, QPoint(21, 10));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(21, 10));
  EXPECT_EQ(ups, 1);
  EXPECT_GT(leftWidthAtUp, before) << "the new sizes are in place when the event fires";
}
