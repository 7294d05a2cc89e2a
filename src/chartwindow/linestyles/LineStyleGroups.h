#pragma once
// Which lines and bands the line-and-colour style dialog gathers for the key
// it was opened with: one row per indicator (its opening keys, the preview
// layout, the entries in their order, their captions, a fixed window caption
// and the thumbnail chart's own variant). Widget-free.
//
// Keys: 0..441 line pens, 1000 + N band N, -1..-13 the user colours of a bar
// kind. An empty caption is taken from the opener's sibling button.

#include <QString>
#include <vector>

inline constexpr int LineBandKeyBase = 1000;
inline constexpr int LineStyleMaxEntries = 31;

// How the preview draws the entries.
enum TLinePreviewLayout {
  lplLevels = 0,     // straight level lines, one row each
  lplZigzag = 1,     // zigzag lines, one row each
  lplBands = 2,      // band areas side by side
  lplLineBands = 3,  // lines with the bands between them
  lplCloud = 4,      // two crossing lines with the clouds between them
  lplCandles = 5,    // up and down candles
  lplUserColors = 6  // a miniature chart in the user colours
};

// The group of an opening key, as the dialog builds its list from it.
struct TLineGroup {
  bool Found = false;  // a row matched (else the key alone, zigzag layout)
  TLinePreviewLayout Layout = lplZigzag;
  std::vector<int> Keys;          // entry keys in order (bands with 1000 added)
  std::vector<QString> Captions;  // one per key, empty: from the button
  QString WindowCaption;          // replaces the opener's caption when set
};

// The group of Key (bands with 1000 added). Thumb: the chart is a thumbnail
// chart (its variants). OnSecondPricePage: the opener's button lies on the
// second page of price-pane signals (page 116), which gathers other lines.
TLineGroup FindLineGroup(int Key, bool Thumb, bool OnSecondPricePage);

// Every opening key of the table, in table order (a key may not repeat).
std::vector<int> LineGroupOpeningKeys();
