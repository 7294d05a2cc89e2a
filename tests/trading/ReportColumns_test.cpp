// The column printable on a recording canvas: the cells' places and sizes,
// joined cells, ditto texts, font shrinking, word wrap and the masks.

#include "trading/ReportColumns.h"

#include <gtest/gtest.h>

#include "platform/ClientDataSet.h"

namespace {

struct TRecordedText {
  QRect R;
  QString Text;
  int Px;
};

// Measures like a page, records what would be drawn.
class TRecordingCanvas : public TQRMeasureCanvas {
 public:
  std::vector<TRecordedText> Texts;
  std::vector<std::pair<QPoint, QPoint>> Lines;
  void Text(const QRect& r, int, const QString& text, const QFont& font) override {
    Texts.push_back({r, text, ReportPixelFont(font).pixelSize()});
  }
  void Line(QPoint a, QPoint b, const QPen& pen) override {
    if (pen.width() > 0) Lines.emplace_back(a, b);
  }
  const TRecordedText* Find(const QString& text) const {
    for (const auto& t : Texts)
      if (t.Text == text) return &t;
    return nullptr;
  }
  QStringList All() const {
    QStringList out;
    for (const auto& t : Texts) out << t.Text;
    return out;
  }
};

// A dataset of accounts, dates, amounts and notes.
struct TRows {
  TClientDataSet Ds;
  TRows() {
    Ds.FieldDefs().Add("KzNam", TFieldType::ftMemo);
    Ds.FieldDefs().Add("Dt", TFieldType::ftInteger);
    Ds.FieldDefs().Add("At", TFieldType::ftDateTime);
    Ds.FieldDefs().Add("Mny", TFieldType::ftCurrency);
    Ds.FieldDefs().Add("Txt", TFieldType::ftMemo);
    Ds.CreateDataSet();
  }
  void Add(const QString& kz, int dt, double at, Currency mny, const QString& txt = {}) {
    Ds.Append();
    Ds.FieldByName("KzNam")->SetAsString(kz);
    Ds.FieldByName("Dt")->SetAsInteger(dt);
    Ds.FieldByName("At")->SetAsFloat(at);
    Ds.FieldByName("Mny")->SetAsCurrency(mny);
    Ds.FieldByName("Txt")->SetAsString(txt);
    Ds.Post();
  }
};

TKvQRColumns Fixed(std::vector<int> widths, QStringList texts) {
  TKvQRColumns c(QStringLiteral("qrc"), static_cast<int>(widths.size()));
  for (size_t i = 0; i < widths.size(); ++i) {
    c.Columns[i].Width = widths[i];
    c.Columns[i].Ra.Text = texts.value(static_cast<int>(i));
  }
  return c;
}

}  // namespace

// The widths scale to the drawing width; the row height scales with them.
TEST(KvQRColumns, ColumnsScaleToTheDrawingWidth) {
  TKvQRColumns c = Fixed({100, 50, 50}, {"A", "B", "C"});
  c.SetHeight(19);
  TRecordingCanvas canvas;
  c.DrawColumns(QRect(10, 20, 400, 100), canvas, 3);
  ASSERT_EQ(canvas.All(), QStringList({"A", "B", "C"}));
  EXPECT_EQ(canvas.Find("A")->R, QRect(14, 20, 196, 38)) << "4 pixels in from the left, twice the width";
  EXPECT_EQ(canvas.Find("B")->R.left(), 214);
  EXPECT_EQ(canvas.Find("C")->R.left(), 314);
  // The right lines of the first two columns and the four frame lines.
  EXPECT_EQ(canvas.Lines.size(), 2u + 4u);
}

// A cell joined to its left widens the left cell and is not drawn itself;
// a collected column spans both lines.
TEST(KvQRColumns, JoinedAndCollectedCells) {
  TKvQRColumns c = Fixed({60, 40, 50}, {"joined", "hidden", "C"});
  c.Columns[1].Ra.ColCollect = TQRColCollect::ccLeft;
  c.Columns[2].Rb.Text = "lower";
  c.SetRowSplit(rsDouble);
  c.SetHeight(40);
  TRecordingCanvas canvas;
  c.DrawColumns(QRect(0, 0, 150, 40), canvas, 3);
  EXPECT_EQ(canvas.Find("hidden"), nullptr);
  ASSERT_NE(canvas.Find("joined"), nullptr);
  EXPECT_EQ(canvas.Find("joined")->R.width(), 100 - 4);
  EXPECT_EQ(canvas.Find("C")->R, QRect(104, 0, 46, 20)) << "the upper line of a two-line row";
  EXPECT_EQ(canvas.Find("lower")->R.top(), 20);

  c.Columns[2].SetRowCollect(TQRRowCollect::rcCollect);
  canvas = TRecordingCanvas();
  c.DrawColumns(QRect(0, 0, 150, 40), canvas, 3);
  EXPECT_EQ(canvas.Find("C")->R.height(), 40) << "over both lines";
  EXPECT_EQ(canvas.Find("lower"), nullptr);
}

// A value equal to the previous record's prints as the ditto text, until
// the memory is reset; a blank value never does.
TEST(KvQRColumns, DittoTextsAndTheirReset) {
  TRows rows;
  rows.Add("証券A", 45000, 0, 100);
  rows.Add("証券A", 45000, 0, 100);
  rows.Add("証券A", 45001, 0, 100);
  TKvQRColumns c(QStringLiteral("qrc"), 2);
  c.Columns[0].Ra.DataField = "KzNam";
  c.Columns[0].Ra.SameText = "〃";
  c.Columns[1].Ra.DataField = "Dt";
  c.Columns[1].Ra.Mask = "yy/mm/dd";
  c.Columns[1].Ra.SameText = "〃";
  c.SetDataSet(&rows.Ds);
  auto row = [&] {
    TRecordingCanvas canvas;
    c.DrawColumns(QRect(0, 0, 128, 19), canvas, 3);
    return canvas.All();
  };
  rows.Ds.First();
  EXPECT_EQ(row(), QStringList({"証券A", "23/03/15"}));
  rows.Ds.Next();
  EXPECT_EQ(row(), QStringList({"〃", "〃"}));
  rows.Ds.Next();
  EXPECT_EQ(row(), QStringList({"〃", "23/03/16"}));
  c.ResetSameText();
  EXPECT_EQ(row(), QStringList({"証券A", "23/03/16"}));
}

// A right-aligned number too wide for its cell shrinks by at most
// AjustFontSize points and is printed anyway.
TEST(KvQRColumns, FontShrinksAtMostAjustFontSize) {
  struct TCase {
    const char* Name;
    int Ajust;
    QString Text;
    int Px;  // the pixel size drawn
  } cases[] = {
      {"fits: no shrink", 2, "1", 13},
      {"too wide: two points less", 2, "1,234,567,890,123", 11},
      {"too wide, no shrink allowed", 0, "1,234,567,890,123", 13},
  };
  for (const TCase& k : cases) {
    TKvQRColumns c = Fixed({40}, {k.Text});
    c.Columns[0].Ra.Alignment = Qt::AlignRight;
    c.AjustFontSize = k.Ajust;
    TRecordingCanvas canvas;
    c.DrawColumns(QRect(0, 0, 40, 19), canvas, 3);
    ASSERT_EQ(canvas.Texts.size(), 1u) << k.Name;
    EXPECT_EQ(canvas.Texts[0].Px, k.Px) << k.Name;
    EXPECT_EQ(canvas.Texts[0].Text, k.Text) << k.Name;
  }
}

// A long left-aligned note wraps; with AutoStretch a row filling its band
// grows, without it keeps its height.
TEST(KvQRColumns, WrappedNoteGrowsTheRow) {
  const QString note = "長い摘要の文章がこの欄の幅に収まらずに何行にも折り返されて印刷されることを確かめる";
  for (bool stretch : {true, false}) {
    TKvQRColumns c = Fixed({60, 80}, {"A", note});
    c.AlignClient = true;
    c.AutoStretch = stretch;
    c.SetHeight(19);
    TRecordingCanvas canvas;
    const int h = c.DrawColumns(QRect(0, 0, 140, 19), canvas, 1);
    if (stretch)
      EXPECT_GT(h, 19 * 3) << "several lines";
    else
      EXPECT_EQ(h, 19);
    TRecordingCanvas paint;
    c.DrawColumns(QRect(0, 0, 140, h), paint, 3);
    ASSERT_NE(paint.Find(note), nullptr);
    EXPECT_EQ(paint.Find(note)->R.top(), 2) << "wrapped from 2 pixels below the top";
  }
}

// The texts of fields by their masks, and the fixed texts without a dataset.
TEST(KvQRColumns, FieldTextsByMask) {
  TRows rows;
  rows.Add("証券A", 45000, 0, 0);
  rows.Add("証券A", 0, 45000.5, Currency(1234.5));
  TKvQRColumns c(QStringLiteral("qrc"), 4);
  c.Columns[0].Ra.DataField = "Dt";
  c.Columns[0].Ra.Mask = "yy/mm/dd";
  c.Columns[1].Ra.DataField = "At";
  c.Columns[1].Ra.Mask = "yyyy/mm/dd hh:nn";
  c.Columns[2].Rb.DataField = "Mny";
  c.Columns[2].Rb.Mask = ",0.####;; ";
  c.Columns[3].Ra.DataField = "KzNam";
  c.Columns[3].Ra.Mask = "[%s]";
  struct TCase {
    const char* Name;
    int Row;
    QString Field, Text;
  } cases[] = {
      {"an integer day serial with a date mask", 1, "Dt", "23/03/15"},
      {"a zero date-time prints empty", 1, "At", ""},
      {"a date-time with its time", 2, "at", "2023/03/15 12:00"},
      {"zero money by the blank section", 1, "Mny", " "},
      {"money with separators", 2, "Mny", "1,234.5"},
      {"a text through its format", 1, "KzNam", "[証券A]"},
      {"a field without a mask: its plain text", 1, "Txt", ""},
      {"a missing field prints empty", 1, "Nothing", ""},
  };
  c.SetDataSet(&rows.Ds);
  for (const TCase& k : cases) {
    rows.Ds.SetRecNo(k.Row);
    EXPECT_EQ(c.GetFieldText(k.Field), k.Text) << k.Name;
  }
  // Without an open dataset the fixed text set by field name is printed.
  rows.Ds.Close();
  c.SetColumnText("mny", "合計");
  EXPECT_EQ(c.Columns[2].Rb.Text, "合計");
  EXPECT_EQ(c.GetFieldText("Mny"), "合計");
}
