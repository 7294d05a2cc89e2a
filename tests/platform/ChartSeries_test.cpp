#include "platform/chart/ChartSeries.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "platform/chart/Chart.h"
#include "platform/chart/ChartCanvas.h"
#include "platform/chart/DirectFill.h"
#include "platform/chart/WideLines.h"

namespace {
struct TSeriesChart : ::testing::Test {
  TChart Chart;
  void SetUp() override {
    Chart.SetSize(300, 200);
    Chart.MarginLeft = Chart.MarginRight = Chart.MarginTop = Chart.MarginBottom = 0;
    Chart.AxisVisible = false;
    Chart.Color = clWhite;
    Chart.BackColor = clWhite;
  }
  QImage Render() {
    QImage img(Chart.Width(), Chart.Height(), QImage::Format_RGB32);
    Chart.Draw(&img);
    return img;
  }
  static TColor At(const QImage& img, int x, int y) { return QColorToColor(img.pixelColor(x, y)); }
};

template <class T>
TChartSeries* Make(TChart& c) {
  return c.AddSeries<T>();
}
}  // namespace

TEST_F(TSeriesChart, EveryKindAddsClearsAndReportsItsPoints) {
  struct {
    const char* Name;
    TChartSeries* (*Create)(TChart&);
    TSeriesKind Kind;
  } kinds[] = {
      {"fast line", Make<TFastLineSeries>, skFastLine},
      {"line", Make<TLineSeries>, skLine},
      {"point", Make<TPointSeries>, skPoint},
      {"bar", Make<TBarSeries>, skBar},
      {"horizontal bar", Make<THorizBarSeries>, skHorizBar},
      {"arrow", Make<TArrowSeries>, skArrow},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.Name);
    TChartSeries* s = k.Create(Chart);
    EXPECT_EQ(s->Kind(), k.Kind);
    EXPECT_EQ(s->ParentChart(), &Chart);
    EXPECT_EQ(s->AddXY(0, 5), 0);
    EXPECT_EQ(s->AddXY(1, -2, clBlue), 1);
    EXPECT_EQ(s->AddNullXY(2, 99), 2);
    EXPECT_EQ(s->AddXY(3, 7), 3);
    EXPECT_EQ(s->Count(), 4);
    EXPECT_TRUE(s->IsNull(2));
    EXPECT_FALSE(s->IsNull(3));
    EXPECT_EQ(s->YValues[2], 99);  // a null point keeps its values
    EXPECT_EQ(s->MaxYValue(), 7);  // ... but never counts
    EXPECT_EQ(s->MinYValue(), -2);
    EXPECT_EQ(s->MaxXValue(), 3);
    EXPECT_EQ(s->MinXValue(), 0);
    EXPECT_EQ(s->ValueColor(0), s->SeriesColor);
    EXPECT_EQ(s->ValueColor(1), clBlue);
    s->Clear();
    EXPECT_EQ(s->Count(), 0);
    EXPECT_EQ(s->MaxYValue(), 0);
    s->AddXY(0, 1, clGreen);  // a colour on the very first point
    EXPECT_EQ(s->ValueColor(0), clGreen);
    s->Clear();
    EXPECT_EQ(s->AddXY(4, 1), 0);
    Chart.RemoveSeries(s);
  }
  EXPECT_EQ(Chart.SeriesCount(), 0);
}

TEST_F(TSeriesChart, OrderOfXValues) {
  auto* line = Chart.AddSeries<TFastLineSeries>();
  line->AddXY(5, 50);
  line->AddXY(1, 10);  // kept in x order, its y with it
  line->AddXY(3, 30);
  EXPECT_EQ(line->XValues.Values, (std::vector<double>{1, 3, 5}));
  EXPECT_EQ(line->YValues.Values, (std::vector<double>{10, 30, 50}));
  auto* curve = Chart.AddSeries<TFastLineSeries>();
  curve->XValues.Order = loNone;  // a curve joins its points as added
  curve->AddXY(5, 50);
  curve->AddXY(1, 10);
  EXPECT_EQ(curve->XValues.Values, (std::vector<double>{5, 1}));
  // Horizontal bars keep their lengths in the x list, unordered.
  auto* hbar = Chart.AddSeries<THorizBarSeries>();
  hbar->AddXY(300, 10);
  hbar->AddXY(100, 20);
  EXPECT_EQ(hbar->XValues.Values, (std::vector<double>{300, 100}));
  // Arrows keep their ends beside their starts, also when inserted out of order.
  auto* arrows = Chart.AddSeries<TArrowSeries>();
  arrows->AddArrow(2, 20, 3, 30);
  arrows->AddArrow(1, 10, 1, 15);
  arrows->AddXY(4, 40);  // an arrow of no length
  EXPECT_EQ(arrows->StartXValues().Values, (std::vector<double>{1, 2, 4}));
  EXPECT_EQ(arrows->EndXValues.Values, (std::vector<double>{1, 3, 4}));
  EXPECT_EQ(arrows->EndYValues.Values, (std::vector<double>{15, 30, 40}));
  EXPECT_NE(dynamic_cast<TBarSeries*>(static_cast<TChartSeries*>(hbar)), nullptr);  // class tests
  EXPECT_EQ(dynamic_cast<TBarSeries*>(static_cast<TChartSeries*>(line)), nullptr);
}

TEST_F(TSeriesChart, AutomaticRangesSkipNullsAndFollowAFixedHorizontalRange) {
  auto* line = Chart.AddSeries<TFastLineSeries>();
  for (int i = 0; i < 10; ++i) line->AddXY(i, 100 + i);
  line->AddNullXY(10, 1e9);
  Chart.UpdateLayout();
  EXPECT_EQ(Chart.LeftAxis()->Minimum(), 100);
  EXPECT_EQ(Chart.LeftAxis()->Maximum(), 109);
  EXPECT_EQ(Chart.BottomAxis()->Maximum(), 9);
  // A fixed time range narrows the automatic price range to what it shows.
  Chart.BottomAxis()->SetMinMax(2, 4);
  Chart.UpdateLayout();
  EXPECT_EQ(Chart.LeftAxis()->Minimum(), 102);
  EXPECT_EQ(Chart.LeftAxis()->Maximum(), 104);
  // A fixed price range stays, AdjustMaxMin leaves it; back to automatic it follows the data again.
  Chart.LeftAxis()->SetMinMax(0, 500);
  Chart.LeftAxis()->AdjustMaxMin();
  Chart.UpdateLayout();
  EXPECT_EQ(Chart.LeftAxis()->Maximum(), 500);
  Chart.LeftAxis()->Automatic = true;
  Chart.LeftAxis()->AdjustMaxMin();
  EXPECT_EQ(Chart.LeftAxis()->Maximum(), 104);
  // Inactive series do not count; a logarithmic axis counts positive values only.
  TChartAxis* pane = Chart.AddCustomAxis();
  pane->Logarithmic = true;
  auto* vol = Chart.AddSeries<TFastLineSeries>();
  vol->SetCustomVertAxis(pane);
  vol->AddXY(3, 0);
  vol->AddXY(3.5, 20);
  vol->AddXY(4, 800);
  pane->AdjustMaxMin();
  EXPECT_EQ(pane->Minimum(), 20);
  EXPECT_EQ(pane->Maximum(), 800);
  vol->Active = false;
  pane->AdjustMaxMin();
  EXPECT_EQ(pane->Maximum(), 0);
}

TEST_F(TSeriesChart, BarRangesHoldTheOriginTheStackAndRoomForTheEnds) {
  auto* a = Chart.AddSeries<TBarSeries>();
  auto* b = Chart.AddSeries<TBarSeries>();
  a->MultiBar = b->MultiBar = mbStacked;
  for (int i = 0; i < 5; ++i) {
    a->AddXY(i, 10 + i);
    b->AddXY(i, 5);
  }
  Chart.UpdateLayout();
  EXPECT_EQ(Chart.LeftAxis()->Minimum(), 0);   // from the origin
  EXPECT_EQ(Chart.LeftAxis()->Maximum(), 19);  // 14 + 5 stacked
  EXPECT_EQ(Chart.BottomAxis()->Minimum(), -0.5);
  EXPECT_EQ(Chart.BottomAxis()->Maximum(), 4.5);
  // 70 percent of the room of one of five bars over 300 pixels.
  EXPECT_EQ(a->BarWidth(), 42);
  auto* h = Chart.AddSeries<THorizBarSeries>();
  h->SetCustomHorizAxis(Chart.AddCustomAxis(true));
  h->SetCustomVertAxis(Chart.AddCustomAxis());
  h->MultiBar = mbStacked;
  auto* h2 = Chart.AddSeries<THorizBarSeries>();
  h2->SetCustomHorizAxis(h->CustomHorizAxis());
  h2->SetCustomVertAxis(h->CustomVertAxis());
  h2->MultiBar = mbStacked;
  h->AddXY(300, 1);
  h->AddXY(100, 2);
  h2->AddXY(50, 1);
  h2->AddNullXY(999, 2);
  Chart.UpdateLayout();
  EXPECT_EQ(h->CustomHorizAxis()->Maximum(), 350);
  EXPECT_EQ(h->CustomVertAxis()->Minimum(), 0.5);
  EXPECT_EQ(h->CustomVertAxis()->Maximum(), 2.5);
}

TEST_F(TSeriesChart, NullPointsAreNeverDrawn) {
  Chart.LeftAxis()->SetMinMax(0, 10);
  Chart.BottomAxis()->SetMinMax(0, 10);
  auto* line = Chart.AddSeries<TFastLineSeries>();
  line->SeriesColor = clRed;
  line->AddXY(1, 5);
  line->AddXY(3, 5);
  line->AddNullXY(5, 5);
  line->AddXY(7, 5);
  line->AddXY(9, 5);
  auto* points = Chart.AddSeries<TPointSeries>();
  points->Pointer.Style = psRectangle;
  points->Pointer.HorizSize = points->Pointer.VertSize = 3;
  points->SeriesColor = clBlue;
  points->AddXY(2, 8);
  points->AddNullXY(4, 8);
  auto* bars = Chart.AddSeries<TBarSeries>();
  bars->SeriesColor = clGreen;
  bars->BarPen.Visible = false;
  bars->AddXY(6, 2);
  bars->AddNullXY(8, 2);
  const QImage img = Render();
  const int y5 = line->CalcYPosValue(5);
  EXPECT_EQ(At(img, line->CalcXPosValue(2), y5), clRed);
  EXPECT_EQ(At(img, line->CalcXPosValue(8), y5), clRed);
  EXPECT_EQ(At(img, line->CalcXPosValue(4), y5), clWhite);  // the line breaks at the null point
  EXPECT_EQ(At(img, line->CalcXPosValue(6), y5), clWhite);
  const int y8 = points->CalcYPosValue(8);
  EXPECT_EQ(At(img, points->CalcXPosValue(2), y8), clBlue);
  EXPECT_EQ(At(img, points->CalcXPosValue(4), y8), clWhite);
  const int y1 = bars->CalcYPosValue(1);
  EXPECT_EQ(At(img, bars->CalcXPosValue(6), y1), clGreen);
  EXPECT_EQ(At(img, bars->CalcXPosValue(8), y1), clWhite);
}

TEST_F(TSeriesChart, StairsStepAtTheNextPoint) {
  Chart.LeftAxis()->SetMinMax(0, 10);
  Chart.BottomAxis()->SetMinMax(0, 10);
  auto* s = Chart.AddSeries<TLineSeries>();
  s->Stairs = true;
  s->SeriesColor = clNavy;
  s->AddXY(2, 2);
  s->AddXY(8, 8);
  const QImage img = Render();
  EXPECT_EQ(At(img, s->CalcXPosValue(5), s->CalcYPosValue(2)), clNavy);  // flat until x = 8
  EXPECT_EQ(At(img, s->CalcXPosValue(5), s->CalcYPosValue(5)), clWhite);
  EXPECT_EQ(At(img, s->CalcXPosValue(8), s->CalcYPosValue(5)), clNavy);  // then up
}

TEST_F(TSeriesChart, DenseLinesPaintTheSamePixelsAsEveryPointJoined) {
  Chart.LeftAxis()->SetMinMax(-1.2, 1.2);
  auto* s = Chart.AddSeries<TFastLineSeries>();
  s->SeriesColor = clBlack;
  for (int i = 0; i < 5000; ++i) s->AddXY(i, std::sin(i * 0.9) * std::cos(i * 0.013));
  const QImage img = Render();
  // The reference: every point joined by QPainter itself.
  QImage ref(Chart.Width(), Chart.Height(), QImage::Format_RGB32);
  ref.fill(Qt::white);
  std::vector<QPoint> all;
  for (int i = 0; i < s->Count(); ++i) all.emplace_back(s->CalcXPos(i), s->CalcYPos(i));
  QPainter p(&ref);
  p.setPen(TChartCanvas::MakePen(TChartPen{}));
  p.drawPolyline(all.data(), int(all.size()));
  p.end();
  // The rasteriser may place a joint pixel differently; a lost spike would
  // cost whole columns.
  int diff = 0, ink = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      diff += img.pixel(x, y) != ref.pixel(x, y);
      ink += ref.pixel(x, y) != 0xFFFFFFFF;
    }
  EXPECT_GT(ink, 10000);
  EXPECT_LE(diff, ink / 1000);
}

// Outlined bars, thin (one pixel with many bars to a pixel, two pixels) and
// wider, some of them one or two pixels high, and flat ones many to a pixel
// (the same rectangle in the same colour one after another, drawn once):
// the same pixels as every bar filled and then every outline stroked.
TEST_F(TSeriesChart, OutlinedBarsPaintTheSamePixelsAsFillsThenStrokes) {
  struct TCase {
    const char* Name;
    int Bars;
    int WidthPercent;
    bool Flat = false;
  };
  for (const TCase& k : {TCase{"one pixel, many to a pixel", 900, 70}, TCase{"two pixels", 150, 100},
                         TCase{"three pixels", 100, 100}, TCase{"wide", 12, 80},
                         TCase{"flat, many to a pixel", 1500, 70, true}}) {
    TChart chart;
    chart.SetSize(300, 200);
    chart.MarginLeft = chart.MarginRight = chart.MarginTop = chart.MarginBottom = 0;
    chart.AxisVisible = false;
    chart.Color = chart.BackColor = clWhite;
    chart.LeftAxis()->SetMinMax(0, 100);
    auto* s = chart.AddSeries<TBarSeries>();
    s->BarWidthPercent = k.WidthPercent;
    s->BarPen = TChartPen{.Color = clNavy};
    for (int i = 0; i < k.Bars; ++i) {
      if (k.Flat)
        s->AddXY(i, i % 50 < 40 ? 0 : (i * 37) % 100, (i / 8) % 3 ? clRed : clLime);
      else
        s->AddXY(i, (i * 37) % 100, i % 3 ? clRed : clLime);
    }
    s->AddXY(k.Bars + 5, 0, clLime);  // alone and one pixel high: no outline
    QImage img(chart.Width(), chart.Height(), QImage::Format_RGB32);
    chart.Draw(&img);

    QImage ref(img.size(), QImage::Format_RGB32);
    ref.fill(Qt::white);
    const int w = s->BarWidth();
    std::vector<QRect> outlines;
    QPainter p(&ref);
    p.setClipRect(chart.ChartRect());
    for (int i = 0; i < s->Count(); ++i) {
      const int a = s->CalcYPosValue(0), b = s->CalcYPos(i);
      const QRect r(s->CalcXPos(i) - w / 2, std::min(a, b), w, std::abs(a - b) + 1);
      p.fillRect(r, ColorToQColor(s->ValueColor(i)));
      outlines.push_back(r.adjusted(0, 0, -1, -1));
    }
    p.setPen(TChartCanvas::MakePen(s->BarPen));
    p.drawRects(outlines.data(), int(outlines.size()));
    p.end();
    EXPECT_TRUE(img == ref) << k.Name << " (bar width " << w << ")";
  }
}

// Circle points, overlapping, in colours of their own and cut by the chart's
// edge: the same pixels as each point's ellipse drawn by QPainter in turn,
// outlined in a thin pen, a wider one or none.
TEST_F(TSeriesChart, CirclePointsPaintThePixelsOfEachEllipse) {
  struct TCase {
    const char* Name;
    TChartPen Pen;
    int Size;
  };
  const TCase cases[] = {
      {"one-pixel outline", TChartPen{.Color = clNavy, .Width = 1}, 2},
      {"one-pixel outline, flat", TChartPen{.Color = clNavy, .Width = 1}, 1},
      {"no outline", TChartPen{.Color = clNavy, .Visible = false}, 4},
      {"two-pixel outline (drawn whole)", TChartPen{.Color = clNavy, .Width = 2}, 4},
      {"dotted outline (drawn whole)", TChartPen{.Color = clNavy, .SmallDots = true}, 5},
  };
  for (const TCase& k : cases) {
    TChart chart;
    chart.SetSize(300, 200);
    chart.MarginLeft = chart.MarginRight = chart.MarginTop = chart.MarginBottom = 0;
    chart.AxisVisible = false;
    chart.Color = chart.BackColor = clWhite;
    chart.LeftAxis()->SetMinMax(0, 100);
    chart.BottomAxis()->SetMinMax(0, 100);
    auto* s = chart.AddSeries<TPointSeries>();
    s->Pointer.Style = psCircle;
    s->Pointer.HorizSize = k.Size;
    s->Pointer.VertSize = k.Size - 1;
    s->Pointer.Pen = k.Pen;
    s->SeriesColor = clRed;
    for (int i = 0; i < 400; ++i) s->AddXY(i * 0.25, 50 + 52 * std::sin(i * 0.21), i % 7 ? clTeeColor : clLime);
    s->AddXY(0, 0);
    s->AddXY(100, 100);
    QImage img(chart.Width(), chart.Height(), QImage::Format_RGB32);
    chart.Draw(&img);

    QImage ref(img.size(), QImage::Format_RGB32);
    ref.fill(Qt::white);
    QPainter p(&ref);
    p.setClipRect(chart.ChartRect());
    p.setPen(TChartCanvas::MakePen(k.Pen));
    for (int i = 0; i < s->Count(); ++i) {
      p.setBrush(ColorToQColor(s->ValueColor(i)));
      p.drawEllipse(QPoint(s->CalcXPos(i), s->CalcYPos(i)), s->Pointer.HorizSize, s->Pointer.VertSize);
    }
    p.end();
    EXPECT_TRUE(img == ref) << k.Name;
  }
}

// A long polyline in a wide pen is drawn in runs: the pixels are those of the
// painter's one polyline, where the runs meet (points on one column, repeated
// points, a clip) and for the pens that keep it whole.
TEST(SeriesPolyline, RunsPaintThePixelsOfOnePolyline) {
  struct TCase {
    const char* Name;
    int Width;
    Qt::PenStyle Style;
    bool Clip;
    bool Smooth;
  };
  const TCase cases[] = {
      {"two pixels wide", 2, Qt::SolidLine, false, false},
      {"three pixels wide in a clip", 3, Qt::SolidLine, true, false},
      {"five pixels wide", 5, Qt::SolidLine, false, false},
      {"dashed (kept whole)", 3, Qt::DashLine, false, false},
      {"smoothed (kept whole)", 2, Qt::SolidLine, false, true},
  };
  // A zig-zag of many points to a column, with first, low, high and last of
  // a column and repeated points, as a dense chart's line gives it.
  std::vector<QPoint> pts;
  for (int i = 0; i < 3000; ++i) {
    const QPoint pt(5 + i / 7, 60 + int(50 * std::sin(i * 0.37)) + (i * 13) % 17);
    pts.push_back(pt);
    if (i % 11 == 0) pts.push_back(pt);
  }
  for (const TCase& c : cases) {
    QImage runs(450, 140, QImage::Format_RGB32), whole(450, 140, QImage::Format_RGB32);
    for (QImage* img : {&runs, &whole}) {
      img->fill(Qt::white);
      QPainter p(img);
      TChartPen pen{.Color = clNavy, .Width = c.Width};
      QPen q = TChartCanvas::MakePen(pen);
      q.setStyle(c.Style);
      p.setPen(q);
      p.setRenderHint(QPainter::Antialiasing, c.Smooth);
      if (c.Clip) p.setClipRect(QRect(40, 30, 300, 70));
      if (img == &runs)
        DrawSeriesPolyline(p, pts.data(), int(pts.size()));
      else
        p.drawPolyline(pts.data(), int(pts.size()));
    }
    EXPECT_TRUE(runs == whole) << c.Name;
  }
}

// A wide line kept from its first drawing: drawn again (in another colour,
// over other pixels) from the kept runs, it paints what the painter's own
// polyline paints; with one point moved, the new line's pixels.
TEST(SeriesWideLines, KeptLinesPaintThePixelsOfOnePolyline) {
  struct TCase {
    const char* Name;
    int Width;
    bool Clip;
  };
  const TCase cases[] = {
      {"two pixels wide", 2, false},
      {"three pixels wide in a clip", 3, true},
      {"six pixels wide, sharp turns", 6, false},
  };
  std::vector<QPoint> pts;
  for (int i = 0; i < 900; ++i) pts.emplace_back(5 + i / 3, 70 + int(60 * std::sin(i * 0.41)) + (i * 13) % 9);
  for (const TCase& c : cases) {
    TWideLines kept;
    const auto draw = [&](QImage& AImg, TColor AColor, bool AKept) {
      QPainter p(&AImg);
      p.setPen(TChartCanvas::MakePen(TChartPen{.Color = AColor, .Width = c.Width}));
      if (c.Clip) p.setClipRect(QRect(40, 30, 200, 80));
      TDirectFill direct;
      direct.Sync(&p);
      if (AKept)
        EXPECT_TRUE(kept.Draw(p, direct, pts.data(), int(pts.size()))) << c.Name;
      else
        p.drawPolyline(pts.data(), int(pts.size()));
    };
    for (const TColor color : {clNavy, clRed, clGreen}) {
      QImage img(320, 150, QImage::Format_RGB32), ref(320, 150, QImage::Format_RGB32);
      for (QImage* i : {&img, &ref}) {
        i->fill(color == clRed ? Qt::yellow : Qt::white);
        QPainter(i).fillRect(QRect(100, 0, 30, 150), Qt::gray);
      }
      draw(img, color, true);
      draw(ref, color, false);
      EXPECT_TRUE(img == ref) << c.Name << " colour " << color;
      if (color == clRed) pts[450].ry() += 25;  // the next line is another
    }
    pts[450].ry() -= 25;
    EXPECT_EQ(kept.Size(), 2u) << c.Name;
  }
}

// Bar outlines in a wide pen, kept from their first drawing: drawn again
// (in another colour, over other pixels), what the painter's drawRects paints.
TEST(SeriesWideLines, KeptOutlinesPaintThePixelsOfDrawRects) {
  std::vector<QRect> rects;
  for (int i = 0; i < 300; ++i) {
    const int h = (i * 37) % 60;
    rects.emplace_back(10 + i, 120 - h, i % 3 == 0 ? 1 : 0, h);
  }
  rects.emplace_back(40, 20, 30, 10);
  for (const bool clip : {false, true}) {
    TWideLines kept;
    for (const TColor color : {clNavy, clRed}) {
      QImage img(330, 140, QImage::Format_RGB32), ref(330, 140, QImage::Format_RGB32);
      for (QImage* i : {&img, &ref}) {
        i->fill(color == clRed ? Qt::yellow : Qt::white);
        QPainter p(i);
        p.setPen(TChartCanvas::MakePen(TChartPen{.Color = color, .Width = 2}));
        if (clip) p.setClipRect(QRect(30, 40, 200, 70));
        TDirectFill direct;
        direct.Sync(&p);
        if (i == &img)
          EXPECT_TRUE(kept.DrawRects(p, direct, rects.data(), int(rects.size())));
        else
          p.drawRects(rects.data(), int(rects.size()));
      }
      EXPECT_TRUE(img == ref) << (clip ? "clipped " : "") << "colour " << color;
    }
    EXPECT_EQ(kept.Size(), 1u);
  }
}
