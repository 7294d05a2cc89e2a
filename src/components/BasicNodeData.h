#pragma once
// The payload hung on the nodes of the stock tree and of the indicator
// trees: the node's caption and the numbers that say what the node stands
// for. The trees create one object per node, read Value1 back and free the
// object with its node.

#include <QString>
#include <array>

class TBasicNodeData {
 public:
  // Captions keep at most this many characters.
  static constexpr int kMaxNameLength = 255;

  TBasicNodeData(const QString& name, int value1, int value2);
  virtual ~TBasicNodeData() = default;

  // The node's caption.
  QString Name;
  // The chart item (0..255) in the indicator trees, the stock master record
  // number in the stock tree; -1 for group nodes.
  int Value1 = -1;
  // A second number; every creator passes -1.
  int Value2 = -1;
};

// The node payload the trees create: a basic payload with a reserved block
// that nothing reads or writes.
class TBasicNodeAddData : public TBasicNodeData {
 public:
  TBasicNodeAddData(const QString& name, int value1, int value2) : TBasicNodeData(name, value1, value2) {}

  std::array<char, 1024> Reserved{};
};
