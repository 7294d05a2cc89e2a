#pragma once
// The tool-bar strip: lays its children out left to right by width classes.
// A child's Tag at the first arrangement is its width class (0 .. 4 take
// Tag0Width .. Tag4Width, other classes no width); a negative Tag or a
// hidden child is skipped but keeps its index, so the gaps Separate0 ..
// Separate3 after children 0 .. 3 stay with their places. The strip takes
// the width it needs.
//
// Width classes are kept for the first 11 children only: children from the
// twelfth on are left where they are and add nothing to the strip's width.

#include <QWidget>
#include <array>

class TCstAlignment : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxChildren = 11;

  explicit TCstAlignment(QWidget* parent = nullptr);

  int MarginL = 0;
  int MarginR = 0;
  std::array<int, 5> TagWidth{20, 20, 20, 20, 20};  // Tag0Width .. Tag4Width
  std::array<int, 4> Separate{0, 0, 0, 0};          // Separate0 .. Separate3

  bool DoAlign() const { return true; }
  // Whatever the value, it stays on and the strip is laid out again.
  void SetDoAlign(bool) { Arrange(); }

  // Lays the children out (call after showing or hiding some of them).
  void Arrange();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool FirstArrange_ = true;
  std::array<int, kMaxChildren> Classes_{};
};
