#include "platform/chart/ChartTextLayouts.h"

#include <QFontMetrics>
#include <QTextLayout>

namespace {
bool SameLayoutFont(const TChartFont& a, const TChartFont& b) {
  return a.Size == b.Size && a.Style == b.Style && a.Name == b.Name;
}

// Line breaks and tabs lay out differently in a text layout than in a
// single-line drawText; such texts keep the painter's own path.
bool OneLine(const QString& s) {
  for (const QChar ch : s)
    if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QLatin1Char('\t') || ch == QChar::LineSeparator ||
        ch == QChar::ParagraphSeparator)
      return false;
  return true;
}
}  // namespace

const TChartTextLayouts::TLaid& TChartTextLayouts::Get(const TChartFont& AFont, const QFont& AQFont,
                                                       const QString& AText) {
  int slot = -1;
  if (Last_ >= 0 && SameLayoutFont(Fonts_[size_t(Last_)].Font, AFont)) {
    slot = Last_;
  } else {
    for (size_t i = 0; i < Fonts_.size(); ++i)
      if (Fonts_[i].Used && SameLayoutFont(Fonts_[i].Font, AFont)) {
        slot = int(i);
        break;
      }
    if (slot < 0) {
      slot = Next_;
      Next_ = (Next_ + 1) % int(Fonts_.size());
      TFontTexts& f = Fonts_[size_t(slot)];
      f.Font = AFont;
      f.Texts.clear();
      f.Used = true;
    }
    Last_ = slot;
  }
  TFontTexts& f = Fonts_[size_t(slot)];
  if (const auto it = f.Texts.constFind(AText); it != f.Texts.cend()) return *it;
  if (f.Texts.size() >= MaxPerFont) f.Texts.clear();
  ++Shaped_;
  TLaid laid;
  laid.Width = QFontMetrics(AQFont).horizontalAdvance(AText);
  laid.Drawable = OneLine(AText);
  if (laid.Drawable) {
    QTextLayout layout(AText, AQFont);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
      line.setLineWidth(1e9);
      line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    if (line.isValid()) {
      laid.Runs = layout.glyphRuns();
      // drawText puts every glyph, fallback fonts' too, on the first font's
      // baseline; the layout puts its line's baseline at the tallest ascent.
      laid.Shift = QFontMetrics(AQFont).ascent() - line.ascent();
    } else {
      laid.Drawable = false;
    }
  }
  return *f.Texts.insert(AText, std::move(laid));
}

TChartTextLayouts& ChartTextLayouts() {
  thread_local TChartTextLayouts texts;
  return texts;
}
