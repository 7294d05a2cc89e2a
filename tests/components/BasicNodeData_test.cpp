#include "components/BasicNodeData.h"

#include <gtest/gtest.h>

#include <memory>

TEST(BasicNodeData, KeepsWhatTheNodeStandsForAndAShortCaption) {
  std::unique_ptr<TBasicNodeData> node = std::make_unique<TBasicNodeAddData>("移動平均", 12, -1);
  EXPECT_EQ(node->Name, "移動平均");
  EXPECT_EQ(node->Value1, 12);
  EXPECT_EQ(node->Value2, -1);
  const TBasicNodeAddData group(QString(300, u'株'), -1, -1);
  EXPECT_EQ(group.Name.size(), TBasicNodeData::kMaxNameLength);
}
