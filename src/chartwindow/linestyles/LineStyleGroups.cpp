/*
 * Turns the one key a style dialog was opened with into the ordered list of lines and bands to be
 * edited together. A static table, built on first use, holds one row per group; a linear search
 * over the opening ranges stops at the first row that matches, and that row's lists are copied
 * into a TLineGroup. Line, band and user-colour keys share one int space, so a single range test
 * serves them all. Entries and captions belong together by position alone. A key that no row
 * claims still yields a usable group of one entry.
 */
#include "chartwindow/linestyles/LineStyleGroups.h"
#include "platform/CodeSize.h"

#include <algorithm>

namespace {

constexpr int BandKey(int band) { return LineBandKeyBase + band; }

// Closed at both ends, so a single key is stored as First == Last and needs no case of its own,
// neither in the range test nor when the keys are listed out.
struct TKeyRange {
  int First, Last;
};
// One key or a run of keys.
constexpr TKeyRange OneKey(int key) { return {key, key}; }
// The lower key comes first, also below zero: KeyRun(-13, -1) covers the thirteen user colours,
// while KeyRun(-1, -13) would match no key at all.
constexpr TKeyRange KeyRun(int first, int last) { return {first, last}; }

using TGroupCaps = std::vector<const char*>;

// One dialog group. The table fills it with designated initialisers, which must follow the order
// of declaration here, so moving a field means moving it in the rows that set it too. Fields a row
// leaves out keep their defaults.
struct TGroupRow {
  // The keys that select this row, kept apart from what it shows. A line can be listed without
  // opening the row: the one opened by 26 also edits 193, 27 and 28, but those three do not lead
  // to it.
  std::vector<TKeyRange> Opens;
  // Besides the drawing, the layout decides how TLineStyleList reads the row: lplUserColors sends
  // negative keys to the style record, and lplLineBands takes the preview height from the lines
  // alone.
  TLinePreviewLayout Layout = lplZigzag;
  // The order here becomes the order of the dialog's list and the index of its selection. In the
  // lplLineBands rows each band stands between the lines that bound it, and the same band key may
  // be listed twice.
  std::vector<int> Entries;
  // Goes with Entries by index. A shorter list, or none, is padded with empty strings in
  // FindLineGroup; a "" in the middle keeps the later captions in step.
  TGroupCaps Captions;
  // Mostly a shorter pick from Entries, but it may bring in a key of its own: the first envelope
  // swaps its three bands for band 61, so {10, 1061, 8} replaces seven entries. The opening key
  // can be absent from it: 346 on a thumbnail chart gives just {75}.
  std::vector<int> ThumbEntries;  // empty: the thumbnail chart shows Entries
  // Captions is not used as a fallback: a row with ThumbEntries alone hands out empty captions.
  // The run 310 to 324 lists the same keys in both variants, and only the thumbnail one has
  // captions, from F161 for 324 down to F-61 for 310.
  TGroupCaps ThumbCaptions;       // with ThumbEntries
  // Null leaves the group's WindowCaption empty. When set it points at a string literal, so the
  // row has nothing to free.
  const char* Window = nullptr;
  // The lines of the second page of price-pane signals (empty: none).
  std::vector<int> SecondPageEntries;
};

// Both ends are included: DescendingKeys(340, 334) gives the seven keys 340, 339 and so on to 334.
// With from below to the loop never runs and the list is empty.
std::vector<int> DescendingKeys(int from, int to) {
  std::vector<int> r;
  for (int k = from; k >= to; --k) r.push_back(k);
  return r;
}

// The entries run line, band, line, band. The empty strings hold places 0 and 2 for the lines, so
// that 雲１ lands on index 1 and 雲２ on index 3; without them the cloud names would fall on the wrong
// entries.
const TGroupCaps CloudCaps{"", "雲１", "", "雲２"};
// Seven captions from the outer upper line to the outer lower one. In the first envelope row key
// 10 gets 上外, band 3 in the middle gets エンベロープ and key 8 gets 下外. The lines there run 10, 9, 7, 8,
// so sorting the keys would mix up the names.
const TGroupCaps EnvelopeCaps{"上外", "売りバンド", "上内", "エンベロープ", "下内", "買いバンド", "下外"};
// Fits the line, band, line lists of the envelope thumbnails. The seven-caption list cannot stand
// in for it: its third caption, 上内, would land on the lower line.
const TGroupCaps EnvelopeThumbCaps{"上限", "エンベロープ", "下限"};
// Eleven captions for seven lines and four band places. The middle band is listed on both sides of
// the centre line, for example 1012 at index 4 and again at index 6, and the second place is
// captioned Hide. MirrorHidden picks the copy it has to update by its caption.
const TGroupCaps BollingerCaps{"＋３σ", "＋２σ", "売りバンド", "＋１σ", "中央バンド", "±０σ",
                               "Hide",  "－１σ", "買いバンド", "－２σ", "－３σ"};
// Two lines, then the bars for up, unchanged and down. The keys do not follow that order by
// number: the bars are 110, 271, 105 in one row and 268, 272, 267 in the other.
const TGroupCaps MacdCaps{"ＭＡＣＤ", "シグナル", "上昇バー", "同値バー", "下降バー"};
const TGroupCaps HighLowCaps{"高値", "高安バンド", "安値"};
// Line and face alternate, so 179, 1047, 180, 1048 take these in turn. Five rows share the list,
// and a change to its wording or length reaches them all.
const TGroupCaps CandleCaps{"陽線", "非３Ｄ陽面", "陰線", "非３Ｄ陰面"};
const TGroupCaps ZoneCaps{"上昇ゾーン", "下降ゾーン"};
// Two rows use the same four names, and only their fixed window captions tell the lower and the
// upper indicators apart.
const TGroupCaps SeasonCaps{"春", "夏", "秋", "冬"};

// Copies the shared caption lists above into the rows, so those have to be constructed before it
// runs. A call made from another file's static initialiser could come too early and find them
// empty.
RUVELO_SMALL_CODE std::vector<TGroupRow> MakeGroupRows() {
  // An opening key must be new to the whole table, because the earlier row wins. In the
  // user-colour row -1 to -13 have to stay in front and in this order, as FollowPresetNumbers
  // decides by list index and not by key.
  std::vector<TGroupRow> rows{
      // ---- rows with a layout or captions of their own
      {.Opens = {OneKey(2), OneKey(3), OneKey(BandKey(0)), OneKey(BandKey(1))},
       .Layout = lplCloud,
       .Entries = {2, BandKey(0), 3, BandKey(1)},
       .Captions = CloudCaps},
      {.Opens = {OneKey(5), OneKey(6), OneKey(11)},
       .Entries = {5, 6, 11},
       .Captions = {"移動平均－１", "傾き　下部", "乖離率　下部"}},
      {.Opens = {KeyRun(7, 10), KeyRun(BandKey(2), BandKey(4)), OneKey(BandKey(61))},
       .Layout = lplLineBands,
       .Entries = {10, BandKey(2), 9, BandKey(3), 7, BandKey(4), 8},
       .Captions = EnvelopeCaps,
       .ThumbEntries = {10, BandKey(61), 8},
       .ThumbCaptions = EnvelopeThumbCaps},
      {.Opens = {OneKey(12), OneKey(13), OneKey(18)},
       .Entries = {12, 13, 18},
       .Captions = {"移動平均－２", "傾き　下部", "乖離率　下部"}},
      {.Opens = {KeyRun(14, 17), KeyRun(BandKey(5), BandKey(7)), OneKey(BandKey(62))},
       .Layout = lplLineBands,
       .Entries = {17, BandKey(5), 16, BandKey(6), 14, BandKey(7), 15},
       .Captions = EnvelopeCaps,
       .ThumbEntries = {17, BandKey(62), 15},
       .ThumbCaptions = EnvelopeThumbCaps},
      {.Opens = {OneKey(19), OneKey(20), OneKey(25)},
       .Entries = {19, 20, 25},
       .Captions = {"移動平均－３", "傾き　下部", "乖離率　下部"}},
      {.Opens = {KeyRun(21, 24), KeyRun(BandKey(8), BandKey(10)), OneKey(BandKey(63))},
       .Layout = lplLineBands,
       .Entries = {24, BandKey(8), 23, BandKey(9), 21, BandKey(10), 22},
       .Captions = EnvelopeCaps,
       .ThumbEntries = {24, BandKey(63), 22},
       .ThumbCaptions = EnvelopeThumbCaps},
      {.Opens = {OneKey(26)},
       .Entries = {26, 193, 27, 28},
       .Captions = {"上昇トレンド", "下降トレンド", "高値サポート", "安値サポート"}},
      {.Opens = {KeyRun(31, 35), KeyRun(BandKey(11), BandKey(13))},
       .Layout = lplLineBands,
       .Entries = {290, 31, BandKey(11), 32, BandKey(12), 33, BandKey(12), 34, BandKey(13), 35, 291},
       .Captions = BollingerCaps},
      {.Opens = {KeyRun(36, 40), KeyRun(BandKey(14), BandKey(16))},
       .Layout = lplLineBands,
       .Entries = {292, 36, BandKey(14), 37, BandKey(15), 38, BandKey(15), 39, BandKey(16), 40, 293},
       .Captions = BollingerCaps},
      {.Opens = {KeyRun(41, 45), OneKey(163), OneKey(164), KeyRun(BandKey(17), BandKey(19))},
       .Layout = lplLineBands,
       .Entries = {163, 41, BandKey(17), 42, BandKey(18), 43, BandKey(18), 44, BandKey(19), 45, 164},
       .Captions = BollingerCaps},
      {.Opens = {OneKey(47)},
       .Entries = {47, 48, 49, 253, 50, 51, 52, 237},
       .Captions = {"ＨＢＯＰ", "Ｒ２", "Ｒ１", "Pivot", "Ｓ１", "Ｓ２", "ＬＢＯＰ", "下部"}},
      {.Opens = {OneKey(63), OneKey(64), OneKey(105), OneKey(110), OneKey(271)},
       .Entries = {63, 64, 110, 271, 105},
       .Captions = MacdCaps},
      {.Opens = {KeyRun(265, 268), OneKey(272)}, .Entries = {265, 266, 268, 272, 267}, .Captions = MacdCaps},
      {.Opens = {KeyRun(87, 95)}, .Layout = lplLevels, .Entries = {87, 88, 89, 90, 91, 92, 93, 94, 95}},
      {.Opens = {OneKey(96), OneKey(106), OneKey(107), OneKey(307)},
       .Entries = {96, 106, 107, 307},
       .Captions = {"比較銘柄", "乖離率上バー", "乖離率下バー", "ＮＴ倍率"}},
      {.Opens = {OneKey(101), OneKey(102), OneKey(209), OneKey(252), KeyRun(302, 304)},
       .Layout = lplLevels,
       .Entries = {252, 209, 302, 303, 304, 101, 102}},
      {.Opens = {OneKey(109), OneKey(372), OneKey(373)},
       .Entries = {372, 109, 373},
       .Captions = {"上昇・陽線バー", "出来高バー", "下落・陰線バー"}},
      {.Opens = {OneKey(111), KeyRun(BandKey(20), BandKey(22))},
       .Layout = lplLineBands,
       .Entries = {111, BandKey(20), 112, BandKey(21), 113, BandKey(21), 114, BandKey(22), 115},
       .Captions = {"線形＋２σ", "売りバンド", "線形＋１σ", "中央バンド", "線形±０σ", "Hide", "線形－１σ", "買いバンド",
                    "線形－２σ"}},
      {.Opens = {KeyRun(127, 129), OneKey(BandKey(23))},
       .Layout = lplLineBands,
       .Entries = {127, BandKey(23), 128, BandKey(23), 129},
       .Captions = {"Ｈバンド", "ＨＬバンド", "Ｍバンド", "Hide", "Ｌバンド"},
       .Window = "ＨＬバンド"},
      {.Opens = {OneKey(131), OneKey(132), OneKey(BandKey(24))},
       .Layout = lplLineBands,
       .Entries = {131, BandKey(24), 132},
       .Captions = HighLowCaps},
      {.Opens = {OneKey(133), OneKey(134), OneKey(BandKey(25))},
       .Layout = lplLineBands,
       .Entries = {133, BandKey(25), 134},
       .Captions = HighLowCaps},
      {.Opens = {OneKey(135), OneKey(136), OneKey(BandKey(26))},
       .Layout = lplLineBands,
       .Entries = {135, BandKey(26), 136},
       .Captions = HighLowCaps},
      {.Opens = {KeyRun(143, 145), OneKey(228)},
       .Entries = {143, 144, 145, 228},
       .Captions = {"買い", "ＮＲ", "売り", "下部"}},
      {.Opens = {OneKey(175), OneKey(176), OneKey(BandKey(30)), OneKey(BandKey(31))},
       .Layout = lplCloud,
       .Entries = {175, BandKey(30), 176, BandKey(31)},
       .Captions = CloudCaps},
      {.Opens = {OneKey(179), OneKey(180), OneKey(BandKey(47)), OneKey(BandKey(48))},
       .Layout = lplCandles,
       .Entries = {179, BandKey(47), 180, BandKey(48)},
       .Captions = CandleCaps},
      {.Opens = {KeyRun(216, 220), KeyRun(BandKey(53), BandKey(55))},
       .Layout = lplLineBands,
       .Entries = {216, BandKey(53), 217, BandKey(54), 218, BandKey(54), 219, BandKey(55), 220},
       .Captions = {"＋２σ", "売りバンド", "＋１σ", "中央バンド", "±０σ", "Hide", "－１σ", "買いバンド", "－２σ"}},
      {.Opens = {OneKey(226), OneKey(227)}, .Entries = {226, 227}, .Captions = {"上昇ライン", "下降ライン"}},
      {.Opens = {OneKey(233), OneKey(234), OneKey(BandKey(64)), OneKey(BandKey(65))},
       .Layout = lplCandles,
       .Entries = {233, BandKey(64), 234, BandKey(65)},
       .Captions = CandleCaps},
      {.Opens = {KeyRun(258, 262)},
       .Layout = lplLineBands,
       .Entries = {258, BandKey(70), 259, BandKey(71), 260, BandKey(71), 261, BandKey(72), 262},
       .Captions = {"バンド上上", "売りバンド", "バンド上中", "中央バンド", "バンド中央", "Hide", "バンド下中",
                    "買いバンド", "バンド下下"}},
      {.Opens = {OneKey(269)}, .Entries = {269, 270}, .Captions = {"Ｕｐ", "Ｄｏｗｎ"}},
      {.Opens = {OneKey(275), OneKey(277), OneKey(278), OneKey(281)},
       .Entries = {274, 275, 276, 279, 281, 280, 278, 277},
       .Captions = {"Ｈｉ", "Ｍｉ", "Ｌｏ", "下部上昇", "　〃　同値", "　〃　下降", "　〃　ボリンジャ",
                    "　〃　ＡＴＲ"}},
      {.Opens = {OneKey(308), OneKey(309), OneKey(379), OneKey(380)},
       .Entries = {379, 380, 308, 309},
       .Captions = {"上昇ライン", "下降ライン", "下部傾き", "下部トレンド"}},
      {.Opens = {KeyRun(310, 324)},
       .Layout = lplLevels,
       .Entries = DescendingKeys(324, 310),
       .ThumbEntries = DescendingKeys(324, 310),
       .ThumbCaptions = {"F161", "F138", "F127", "F100", "F88", "F75", "F61", "F50", "F38", "F25", "F11", "F 0", "F-27",
                         "F-38", "F-61"}},
      {.Opens = {KeyRun(325, 333)}, .Layout = lplLevels, .Entries = DescendingKeys(333, 325)},
      {.Opens = {KeyRun(334, 340)}, .Layout = lplLevels, .Entries = DescendingKeys(340, 334)},
      {.Opens = {KeyRun(-13, -1), OneKey(354)},
       .Layout = lplUserColors,
       .Entries = {-1,          -2,  -3,          -4,  -5,          -6,  -7,          -8,  -9,          -10,
                   -11,         -12, -13,         403, BandKey(92), 404, BandKey(93), 405, BandKey(94), 406,
                   BandKey(95), 407, BandKey(96), 408, BandKey(97), 354, 181,         182, 183},
       .Captions = {"目盛線色",   "チャート背景",   "メモ背景", "全体背景", "買バンド", "買バンド線",
                    "売バンド",   "売バンド線",     "陽線",     "陽面",     "陰線",     "陰面",
                    "指標名文字", "陽線",           "陽面",     "陰線",     "陰面",     "陽線",
                    "陽面",       "陰線",           "陰面",     "陽線",     "陽面",     "陰線",
                    "陰面",       "ラインチャート", "バー陽",   "同",       "陰"},
       .Window = "背景・目盛線・ローソク足のユーザ色"},
      {.Opens = {OneKey(357), OneKey(358), OneKey(BandKey(90)), OneKey(BandKey(91))},
       .Layout = lplCandles,
       .Entries = {357, BandKey(90), 358, BandKey(91)},
       .Captions = CandleCaps},
      {.Opens = {KeyRun(362, 369)},
       .Entries = {362, 366, 363, 367, 364, 368, 365, 369},
       .Captions = {"短期陽線", "短期陰線", "中短期陽線", "中短期陰線", "中長期陽線", "中長期陰線", "長期陽線",
                    "長期陰線"}},
      {.Opens = {OneKey(370), OneKey(371)}, .Entries = {370, 371}, .Captions = {"Ａレシオ", "Ｂレシオ"}},
      {.Opens = {OneKey(381), OneKey(382), OneKey(391), OneKey(392)},
       .Entries = {381, 382, 391, 392},
       .Captions = {"移動平均", "シグナル", "下部移動平均", "下部シグナル"}},
      {.Opens = {OneKey(385), OneKey(386)}, .Entries = {385, 386}, .Captions = {"ＣＰＶＤ", "ＣＰＶＤ傾き"}},
      {.Opens = {OneKey(393), OneKey(394), OneKey(BandKey(84)), OneKey(BandKey(85))},
       .Layout = lplCandles,
       .Entries = {393, BandKey(84), 394, BandKey(85)},
       .Captions = CandleCaps},
      {.Opens = {OneKey(395), OneKey(396), OneKey(BandKey(86)), OneKey(BandKey(87))},
       .Layout = lplCandles,
       .Entries = {395, BandKey(86), 396, BandKey(87)},
       .Captions = CandleCaps},
      {.Opens = {OneKey(409)},
       .Entries = {409, 410, 411, 412, 413, 414, 415, 416, 417, 263},
       .Captions = {"ＦＲ４", "ＦＲ３", "ＦＲ２", "ＦＲ１", "Pivot", "ＦＳ１", "ＦＳ２", "ＦＳ３", "ＦＳ４", "下部"}},
      {.Opens = {OneKey(422), OneKey(424), OneKey(425)},
       .Entries = {424, 422, 425},
       .Captions = {"ＢＢ売り", "ＲＳＩ期間", "ＢＢ買い"}},
      {.Opens = {KeyRun(428, 431)},
       .Entries = {428, 429, 430, 431},
       .Captions = {"ボリンジャＡ", "ボリンジャＢ", "ボリンジャＣ", "ボリンジャＤ"}},
      {.Opens = {KeyRun(432, 441)},
       .Entries = {432, 437, 433, 438, 434, 439, 435, 440, 436, 441},
       .Captions = {"短期陽線", "短期陰線", "中期陽線", "中期陰線", "中期陽線", "中期陰線", "長期陽線", "長期陰線",
                    "長期陽線", "長期陰線"}},
      {.Opens = {OneKey(BandKey(27)), OneKey(BandKey(28))}, .Layout = lplBands, .Entries = {BandKey(27), BandKey(28)}},
      {.Opens = {OneKey(BandKey(35)), OneKey(BandKey(36))},
       .Layout = lplBands,
       .Entries = {BandKey(35), BandKey(36)},
       .Captions = ZoneCaps},
      {.Opens = {OneKey(BandKey(37)), OneKey(BandKey(38))},
       .Layout = lplBands,
       .Entries = {BandKey(37), BandKey(38)},
       .Captions = ZoneCaps},
      {.Opens = {KeyRun(BandKey(39), BandKey(42))},
       .Layout = lplBands,
       .Entries = {BandKey(39), BandKey(40), BandKey(41), BandKey(42)},
       .Captions = SeasonCaps,
       .Window = "下部指標の四季色"},
      {.Opens = {KeyRun(BandKey(43), BandKey(46))},
       .Layout = lplBands,
       .Entries = {BandKey(43), BandKey(44), BandKey(45), BandKey(46)},
       .Captions = SeasonCaps,
       .Window = "上部指標の四季色"},
      {.Opens = {OneKey(BandKey(56))}, .Layout = lplBands, .Entries = {BandKey(56)}},
      {.Opens = {OneKey(BandKey(59)), OneKey(BandKey(60))},
       .Layout = lplBands,
       .Entries = {BandKey(59), BandKey(60)},
       .Captions = {"売り面", "買い面"}},
      {.Opens = {OneKey(BandKey(68)), OneKey(BandKey(69))},
       .Layout = lplBands,
       .Entries = {BandKey(68), BandKey(69)},
       .Captions = {"上昇面", "下降面"}},
      {.Opens = {KeyRun(BandKey(73), BandKey(75))},
       .Layout = lplBands,
       .Entries = {BandKey(74), BandKey(73), BandKey(75)},
       .Captions = {"売りバー", "買いバー", "損切バー"}},
      {.Opens = {KeyRun(BandKey(76), BandKey(81))},
       .Layout = lplBands,
       .Entries = {BandKey(76), BandKey(77), BandKey(78), BandKey(79), BandKey(80), BandKey(81)},
       .Captions = {"[０]", "[１]", "[２]", "[３]", "[４]", "[５]"}},

      // ---- plain rows: zigzag lines captioned by their buttons
      {.Opens = {OneKey(0), OneKey(1), OneKey(4), OneKey(103), KeyRun(222, 225)},
       .Entries = {0, 1, 2, 3, 222, 223, 4, 224, 225, 103},
       .ThumbEntries = {0, 1, 2, 3, 4}},
      {.Opens = {OneKey(29), OneKey(30)}, .Entries = {29, 30}},
      {.Opens = {OneKey(46), OneKey(247)}, .Entries = {46, 247}},
      {.Opens = {OneKey(53), OneKey(54)}, .Entries = {54, 53}},
      {.Opens = {OneKey(55), OneKey(251)}, .Entries = {251, 55}},
      {.Opens = {OneKey(56), OneKey(57), KeyRun(297, 299)}, .Entries = {56, 57, 297, 298, 299}},
      {.Opens = {OneKey(58), OneKey(59), KeyRun(83, 85), KeyRun(240, 243), OneKey(263), OneKey(288), OneKey(289)},
       .Entries = {58, 59, 83, 84, 85, 86},
       .SecondPageEntries = {240, 242, 241, 243, 83, 84, 263, 288, 289}},
      {.Opens = {KeyRun(60, 62), OneKey(273)}, .Entries = {60, 61, 62, 273}},
      {.Opens = {OneKey(65), OneKey(66)}, .Entries = {65, 66}},
      {.Opens = {OneKey(67), OneKey(399)}, .Entries = {67, 399}},
      {.Opens = {KeyRun(68, 70)}, .Entries = {68, 69, 70}},
      {.Opens = {KeyRun(71, 73)}, .Entries = {71, 72, 73}},
      {.Opens = {OneKey(75), OneKey(76), OneKey(346)}, .Entries = {75, 76, 346}, .ThumbEntries = {75}},
      {.Opens = {OneKey(77), OneKey(78), OneKey(348)}, .Entries = {77, 78, 348}, .ThumbEntries = {77}},
      {.Opens = {OneKey(79), OneKey(130)}, .Entries = {79, 130}},
      {.Opens = {KeyRun(80, 82), OneKey(108), OneKey(125), OneKey(126)},
       .Entries = {82, 125, 108, 126, 81, 80},
       .ThumbEntries = {125, 108, 126, 81, 80}},
      {.Opens = {KeyRun(97, 100)}, .Entries = {97, 98, 99, 100}},
      {.Opens = {OneKey(104), OneKey(244)}, .Entries = {244, 104}},
      {.Opens = {OneKey(116), OneKey(185), OneKey(345)}, .Entries = {116, 185, 345}, .ThumbEntries = {116}},
      {.Opens = {KeyRun(117, 119)}, .Entries = {117, 118, 119}, .ThumbEntries = {117, 119}},
      {.Opens = {OneKey(120), OneKey(121)}, .Entries = {120, 121}},
      {.Opens = {OneKey(122), OneKey(264)}, .Entries = {264, 122}},
      {.Opens = {OneKey(123), OneKey(124), KeyRun(341, 343)},
       .Entries = {123, 124, 341, 342, 343},
       .ThumbEntries = {123, 124}},
      {.Opens = {OneKey(137), OneKey(138)}, .Entries = {138, 137}},
      {.Opens = {OneKey(139), OneKey(140)}, .Entries = {139, 140}},
      {.Opens = {OneKey(141), OneKey(142)}, .Entries = {141, 142}},
      {.Opens = {KeyRun(146, 148)}, .Entries = {146, 147, 148}},
      {.Opens = {OneKey(149), OneKey(150), OneKey(353)}, .Entries = {149, 150, 353}},
      {.Opens = {OneKey(151), OneKey(344)}, .Entries = {151, 344}, .ThumbEntries = {151}},
      {.Opens = {OneKey(152), OneKey(153), KeyRun(165, 167)},
       .Entries = {152, 153, 165, 166, 167},
       .ThumbEntries = {152, 153, 165}},
      {.Opens = {KeyRun(154, 156)}, .Entries = {154, 155, 156}},
      {.Opens = {OneKey(157), OneKey(158)}, .Entries = {157, 158}, .ThumbEntries = {157}},
      {.Opens = {OneKey(159), OneKey(160)}, .Entries = {159, 160}, .ThumbEntries = {159}},
      {.Opens = {OneKey(161), OneKey(162)}, .Entries = {161, 162}, .ThumbEntries = {161}},
      {.Opens = {KeyRun(169, 172)}, .Entries = {171, 169, 172, 170}},
      {.Opens = {OneKey(173), OneKey(174), OneKey(177)}, .Entries = {173, 174, 175, 176, 177}},
      {.Opens = {OneKey(178), OneKey(282), OneKey(285), OneKey(375)}, .Entries = {282, 178, 375, 285}},
      {.Opens = {OneKey(192), OneKey(400)}, .Entries = {192, 400}},
      {.Opens = {KeyRun(194, 196)}, .Entries = {195, 196, 194}},
      {.Opens = {KeyRun(197, 201)}, .Entries = {197, 198, 199, 200, 201}, .ThumbEntries = {197, 198, 199}},
      {.Opens = {KeyRun(205, 208)}, .Entries = {205, 206, 208, 207}, .ThumbEntries = {206, 208, 207}},
      {.Opens = {OneKey(210), OneKey(211)}, .Entries = {211, 210}, .ThumbEntries = {211}},
      {.Opens = {KeyRun(212, 214)}, .Entries = {213, 214, 212}},
      {.Opens = {OneKey(221), OneKey(248)}, .Entries = {221, 248}},
      {.Opens = {OneKey(229), OneKey(230)}, .Entries = {229, 230}},
      {.Opens = {OneKey(231), OneKey(232)}, .Entries = {232, 231}},
      {.Opens = {OneKey(235), OneKey(236)}, .Entries = {235, 236}},
      {.Opens = {OneKey(238), OneKey(239)}, .Entries = {238, 239}},
      {.Opens = {OneKey(249), OneKey(250)}, .Entries = {249, 250}},
      {.Opens = {KeyRun(255, 257)}, .Entries = {255, 256, 257}},
      {.Opens = {OneKey(283), OneKey(284)}, .Entries = {283, 284}},
      {.Opens = {OneKey(286), OneKey(287)}, .Entries = {286, 287}, .ThumbEntries = {286}},
      {.Opens = {KeyRun(294, 296)}, .Entries = {294, 296, 295}},
      {.Opens = {OneKey(300), OneKey(301)}, .Entries = {300, 301}},
      {.Opens = {OneKey(305), OneKey(306)}, .Entries = {305, 306}},
      {.Opens = {OneKey(349), OneKey(350)}, .Entries = {349, 350}},
      {.Opens = {OneKey(355), OneKey(356)}, .Entries = {355, 356}},
      {.Opens = {OneKey(360), OneKey(361)}, .Entries = {360, 361}},
      {.Opens = {KeyRun(376, 378)}, .Entries = {376, 377, 378}},
      {.Opens = {OneKey(383), OneKey(384)}, .Entries = {383, 384}},
      {.Opens = {KeyRun(387, 390)}, .Entries = {387, 388, 389, 390}, .ThumbEntries = {390}},
      {.Opens = {OneKey(397), OneKey(398)}, .Entries = {397, 398}},
      {.Opens = {OneKey(418), OneKey(419)}, .Entries = {418, 419}},
      {.Opens = {OneKey(420), OneKey(421)}, .Entries = {420, 421}},
  };
  return rows;
}

// The table lives until the program ends, so a lookup can hold references and iterators into it
// and copy only the lists it needs.
const std::vector<TGroupRow>& GroupRows() {
  // A function-local static is built by the first call and only once, even when several threads
  // arrive together.
  static const std::vector<TGroupRow> rows = MakeGroupRows();
  return rows;
}

// Tests the opening ranges and never the entries. Key 1003 lies in 1002 to 1004 and key 9 in 7 to
// 10, so both open the first envelope row. The cost grows with the table, as nothing is indexed.
bool RowOpens(const TGroupRow& row, int key) {
  return std::any_of(row.Opens.begin(), row.Opens.end(),
                     [key](TKeyRange r) { return key >= r.First && key <= r.Last; });
}

// Reads the literals as UTF-8, so they have to be compiled in that encoding or the Japanese
// captions come out garbled. A "" becomes an empty QString, which Build takes as the sign to ask
// the sibling button.
std::vector<QString> GroupCaptionTexts(const TGroupCaps& caps) {
  std::vector<QString> r;
  r.reserve(caps.size());
  for (const char* c : caps) r.push_back(QString::fromUtf8(c));
  return r;
}

}  // namespace

// Key must already be in table form, with a band raised by 1000. The result is a copy the caller
// may change freely, and Keys and Captions come back equally long and never empty.
TLineGroup FindLineGroup(int Key, bool Thumb, bool OnSecondPricePage) {
  TLineGroup g;
  const auto& rows = GroupRows();
  // The first hit in table order ends the search, so an opening key repeated further down would
  // have no effect.
  const auto it = std::find_if(rows.begin(), rows.end(), [Key](const TGroupRow& row) { return RowOpens(row, Key); });
  if (it == rows.end()) {
    // An unknown key is edited by itself: Found stays false, the layout stays zigzag, and the one
    // empty caption keeps the two lists equal in length.
    g.Keys = {Key};
    g.Captions = {QString()};
    return g;
  }
  const TGroupRow& row = *it;
  g.Found = true;
  g.Layout = row.Layout;
  // The second page is asked before the thumbnail, so it wins when both flags are set. Only the
  // row opened by 58 has such a list; for other rows the flag changes nothing. No captions are
  // copied here, so the nine entries all get empty ones below.
  if (OnSecondPricePage && !row.SecondPageEntries.empty()) {
    g.Keys = row.SecondPageEntries;
  } else if (Thumb && !row.ThumbEntries.empty()) {
    // These captions belong to the thumbnail list. Taking row.Captions instead would pair them
    // with the wrong keys wherever the two lists differ.
    g.Keys = row.ThumbEntries;
    g.Captions = GroupCaptionTexts(row.ThumbCaptions);
  } else {
    g.Keys = row.Entries;
    g.Captions = GroupCaptionTexts(row.Captions);
  }
  // Caps the list at 31 entries and drops the tail. The longest row, the user colours, has 29, so
  // two more would still fit before entries went missing.
  if (g.Keys.size() > size_t(LineStyleMaxEntries)) g.Keys.resize(size_t(LineStyleMaxEntries));
  // Has to follow the cut above, so that both lists end at the same length. Build indexes Captions
  // with the position in Keys and would read past the end of a shorter one.
  g.Captions.resize(g.Keys.size());
  if (row.Window) g.WindowCaption = QString::fromUtf8(row.Window);
  return g;
}

// Writes out each range key by key without sorting or removing repeats, so a key that was entered
// twice shows up twice. The first row yields 2, 3, 1000, 1001.
std::vector<int> LineGroupOpeningKeys() {
  std::vector<int> keys;
  // Within a range the keys rise, so the user colours come out from -13 to -1, although their
  // entries are listed from -1 down.
  for (const TGroupRow& row : GroupRows())
    for (TKeyRange r : row.Opens)
      for (int k = r.First; k <= r.Last; ++k) keys.push_back(k);
  return keys;
}
