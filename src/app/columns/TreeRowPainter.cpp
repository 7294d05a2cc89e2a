/*
 * Paints the value cells of a stock tree row and returns their texts, or just the texts when no
 * painter is given. The delegate keeps its own cursor on the master; paint and RowTexts both let
 * RowOf place it on the row and fill a TRowPaintState, which PaintTreeRow then works through
 * column by column. The column's kind picks a drawing helper or, by default, CellValue and
 * FormatColumnCell. SetMaster and SetColumns have to run before rows can show cells: without a
 * cursor RowOf finds no row and paint draws the name alone.
 */
#include "app/columns/TreeRowPainter.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>
#include <exception>

#include "app/stocktree/StockTreeModel.h"
#include "app/stocktree/TreeImages.h"
#include "components/ErrorReport.h"
#include "components/ShadedDrawing.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ChartPens.h"
#include "datastore/chartshared/ChartTexts.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdFields.h"
#include "datastore/settings/Settings.h"
#include "platform/ClientDataSet.h"

namespace {

using CdF = TCdField;

// The colours of the three-role boxes (up: the red side, down: the blue
// side) and of the season boxes from the chart's season bands.
const QColor RoleUpPen(0xD0, 0, 0), RoleUpBrush(0xFF, 0xD8, 0xD8);
const QColor RoleDownPen(0, 0, 0xD0), RoleDownBrush(0xD8, 0xD8, 0xFF);
const QColor RoleNeutralPen(0x80, 0x80, 0x80);

// Centred on the cell's height. x is already in painter coordinates, so callers add the cell's
// edge themselves. An image number without a pixmap draws nothing.
void DrawImage(QPainter* p, int image, int x, const QRect& cell) {
  const QPixmap& pm = TreeImage(image);
  if (!pm.isNull()) p->drawPixmap(x, cell.top() + (cell.height() - pm.height()) / 2, pm);
}

// Buy/sell marks of the three periods at 3, 25 and 47 pixels.
QString DrawMarks(QPainter* p, const QRect& cell, const TColumnRow& row, TCdField base, int sub) {
  QString text;
  for (size_t i = 0; i < 3; ++i) {
    int image = -1;
    // MarkChar also sets image, to -1 for no mark, so it has to run before the test below. The
    // text is built with or without a painter.
    text += MarkChar(GetIniMarks(row, CdFieldName(base, int(i)), sub), image);
    if (p && image >= 0) DrawImage(p, image, cell.left() + 3 + int(i) * 22, cell);
  }
  return text;
}

// Season boxes of the three periods at 6, 28 and 50 pixels.
QString DrawSeasons(QPainter* p, const QRect& cell, const TColumnRow& row, TCdField base, int sub) {
  QString text;
  for (size_t i = 0; i < 3; ++i) {
    const QChar c = GetIniMarks(row, CdFieldName(base, int(i)), sub);
    const QString season = SeasonText(c);
    // A missing season still takes its place in the text as "－" but gets no box, so the text has
    // an entry for each of the three periods.
    text += season.isEmpty() ? QStringLiteral("－") : season;
    if (!p || season.isEmpty()) continue;
    const QFontMetrics fm(p->font());
    // The box follows the font. With a 12-pixel font in a 20-pixel cell it is 17 high and starts
    // (20 - 12 - 5) / 2 = 1 pixel below the top.
    const QRect box(cell.left() + 6 + int(i) * 22, cell.top() + (cell.height() - fm.height() - 5) / 2,
                    fm.horizontalAdvance(season) + 3, fm.height() + 5);
    QColor fill(0xEE, 0xEE, 0xEE);
    Qt::BrushStyle style = Qt::SolidPattern;
    // SeasonText has let through only "0" to "4", so the digit is valid here. "4" keeps the solid
    // grey set above; "0" to "3" take bands 39 to 42.
    if (c != u'4') {
      // The chart's season bands; their defaults until the chart settings are read.
      const size_t id = size_t(39 + c.digitValue());
      const TChartBand& band = ChartBands[id].Color == 0 && ChartBands[id].Style == 0 ? DefChartBands[id] : ChartBands[id];
      fill = ColorToQColor(band.Color);
      static const Qt::BrushStyle styles[] = {Qt::SolidPattern,  Qt::NoBrush,      Qt::HorPattern,  Qt::VerPattern,
                                              Qt::FDiagPattern,  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
      // A style number outside 0..7 goes to the nearest end so that the table is not read past its
      // bounds: 9 becomes 7.
      style = styles[std::clamp(band.Style, 0, 7)];
    }
    p->setPen(fill.darker(140));
    p->setBrush(QBrush(fill, style));
    // With a one-pixel pen drawRect reaches one pixel past the rectangle at the right and bottom,
    // so both are pulled in to keep the outline inside the box.
    p->drawRect(box.adjusted(0, 0, -1, -1));
    p->setPen(c == u'0' || c == u'2' ? Qt::white : Qt::black);
    p->drawText(box.adjusted(0, 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop, season);
  }
  return text;
}

// The three-role boxes "転", "雲", "遅" of a five-character state.
QString DrawThreeRoles(QPainter* p, const QRect& cell, const QString& marks, QColor& font) {
  // font also tells the caller whether a full state is reached: PaintTreeRow writes the words over
  // the boxes only when it is not black. It is set before the length check so that a malformed
  // state leaves a defined colour too.
  font = Qt::black;
  if (marks.size() != 5) return {};
  // "K" wins over "U" in the same order as in ThreeRoleText, so the colour and the words agree.
  if (marks[3] == u'K')
    font = RoleUpPen;
  else if (marks[4] == u'U')
    font = RoleDownPen;
  if (p) {
    const QRect area = cell.adjusted(1, 0, 1, -1);
    // adjusted moves both sides by 1, so the width stays that of the cell: at 70 pixels each box
    // gets 23 and one pixel is left over.
    const int w = area.width() / 3;
    static const char16_t* const labels[] = {u"転", u"雲", u"遅"};
    for (int i = 0; i < 3; ++i) {
      const QRect box(area.left() + i * w, area.top(), w, area.height());
      QString arrow = QStringLiteral("－");
      QColor pen = RoleNeutralPen, brush = DarkenColor(RoleNeutralPen, -96);
      if (marks[i] == u'T') arrow = QStringLiteral("↑"), pen = RoleUpPen, brush = RoleUpBrush;
      if (marks[i] == u'F') arrow = QStringLiteral("↓"), pen = RoleDownPen, brush = RoleDownBrush;
      p->setPen(pen);
      p->setBrush(brush);
      p->drawRect(box.adjusted(0, 0, -1, -1));
      p->drawText(box.adjusted(0, 3, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                  QString::fromUtf16(labels[i]) + arrow);
    }
  }
  return ThreeRoleText(marks);
}

// The image of a three-point pattern value.
int PatternImage(int v) {
  if (v >= 1 && v <= 6) return 11;
  if (v >= 7 && v <= 9) return 10;
  if (v >= 10 && v <= 12) return 28;
  if (v >= 13 && v <= 15) return 9;
  if (v >= 16 && v <= 18) return 29;
  if (v >= 19 && v <= 21) return 12;
  if (v >= 22 && v <= 27) return 13;
  return 0;
}

void DrawText(QPainter* p, const QRect& r, TCellAlign align, const QColor& color, const QString& text) {
  p->setPen(color);
  const int flags = Qt::AlignVCenter | Qt::TextSingleLine |
                    (align == TCellAlign::Left     ? Qt::AlignLeft
                     : align == TCellAlign::Center ? Qt::AlignHCenter
                                                   : Qt::AlignRight);
  p->drawText(r, flags, text);
}

}  // namespace

QColor SortedCellColor(int tint, bool selectedInFocusedTree, const QColor& infoBack) {
  switch (tint) {
    case 1:
      return selectedInFocusedTree ? QColor(0xFF, 0xD0, 0xD0) : QColor(0xFF, 0xF0, 0xF0);
    case 2:
      return selectedInFocusedTree ? QColor(0xD0, 0xD0, 0xFF) : QColor(0xF0, 0xF0, 0xFF);
    default:
      return infoBack;
  }
}

QString MarkChar(QChar mark, int& image) {
  switch (mark.unicode()) {
    case u'K':
      image = 3;
      return QStringLiteral("▲");
    case u'R':
      image = 5;
      return QStringLiteral("◆");
    case u'U':
      image = 4;
      return QStringLiteral("▼");
    default:
      image = -1;
      return QStringLiteral("－");
  }
}

QString SeasonText(QChar season) {
  static const char16_t* const names[] = {u"春", u"夏", u"秋", u"冬", u"…"};
  // Compares character codes, so only the plain digits pass. Anything else, a null character
  // included, ends in the empty text that DrawSeasons takes as no season.
  const int i = season.unicode() >= u'0' && season.unicode() <= u'4' ? season.unicode() - u'0' : -1;
  return i < 0 ? QString() : QString::fromUtf16(names[i]);
}

// Without a full state each of the first three characters gives a label and an arrow: "T", "F" and
// any other character become "転↑雲↓遅－". A wrong length gives an empty text.
QString ThreeRoleText(const QString& marks) {
  if (marks.size() != 5) return {};
  if (marks[3] == u'K') return QStringLiteral("三役好転");
  if (marks[4] == u'U') return QStringLiteral("三役逆転");
  static const char16_t* const labels[] = {u"転", u"雲", u"遅"};
  QString text;
  for (int i = 0; i < 3; ++i)
    text += QString::fromUtf16(labels[i]) + (marks[i] == u'T'   ? QStringLiteral("↑")
                                             : marks[i] == u'F' ? QStringLiteral("↓")
                                                                : QStringLiteral("－"));
  return text;
}

QStringList PaintTreeRow(QPainter* p, const QRect& rect, const TRowPaintState& st, const TPaintColumns& cols,
                         const TRowGeometry& g, const TRowPaintEnv& env, bool keepEmpty) {
  QStringList texts;
  if (!st.Row) return texts;
  try {
    const TColumnRow& row = *st.Row;
    const bool hasPrice = st.Ed > Currency();
    const bool focusedSelected = st.Focused && st.Selected && st.TreeFocused;
    int lastRight = -1;
    for (int i = 0; i < ColumnSortCount; ++i) {
      const TPaintColumn& c = cols[size_t(i)];
      // Without a positive close a column has no value, except those of kind 0 in display mode 0.
      const bool hasValue = (hasPrice && c.Kind >= 0 && c.SubIndex >= 0) || (st.Dsp == 0 && c.Kind == 0);
      // Tested before keepEmpty, so columns beyond the painted ones add nothing to the list, not
      // even an empty text. With a Count of 12, columns 12 and up leave no entry.
      if (i >= g.Count) continue;
      if (!hasValue) {
        if (keepEmpty) texts << QString();
        continue;
      }
      const QRect cell(g.NameWidth + i * g.CellWidth, rect.top(), g.CellWidth, rect.height());
      bool filled = false;
      // The focused selected row gets no tint: it would cover the highlight laid by paint, and the
      // white texts of that row would be hard to read on it.
      if (p && c.Sorted && !focusedSelected) {
        p->fillRect(cell, SortedCellColor(c.Tint, st.Selected && st.TreeFocused, env.InfoBack));
        filled = true;
      }
      // The box helpers leave their brush on the painter, so it is cleared before each cell.
      if (p) p->setBrush(Qt::NoBrush);
      QString text;
      switch (c.Kind) {
        case 4:
          text = DrawMarks(p, cell, row, CdF::UK, c.SubIndex);
          break;
        case 67:
          text = DrawMarks(p, cell, row, CdF::Dvr, c.SubIndex);
          break;
        case 73:
          text = DrawMarks(p, cell, row, CdF::Dvr2, c.SubIndex);
          break;
        case 81:
          text = DrawSeasons(p, cell, row, CdF::Dvr3, c.SubIndex);
          break;
        case 82:
          text = DrawSeasons(p, cell, row, CdF::Dvr3I, c.SubIndex);
          break;
        case 92: {
          QColor font;
          text = DrawThreeRoles(p, cell, row.Str(CdFieldName(CdF::IcY, c.SubIndex)), font);
          if (p && !text.isEmpty() && font != Qt::black) {
            // "三役好転" / "三役逆転" in the role colour over the boxes.
            DrawText(p, cell, TCellAlign::Center, focusedSelected ? QColor(Qt::white) : font, text);
          }
          break;
        }
        case 165: {
          const int b = int(double(row.Curr(CdFieldName(CdF::AvZB, c.SubIndex))));
          const int f = int(double(row.Curr(CdFieldName(CdF::AvZFg, c.SubIndex))));
          // Both values have lost their decimals by now, so 0.4 counts as 0. The cell then stays
          // blank, but its empty text is still added to the list below.
          if (b == 0 && f == 0) break;
          QColor color = Qt::black;
          // One field carries two things: below 10000 a trend, coloured by its sign, and from
          // 10000 up a "連続" count with 10000 added. 10012 is shown as a count of 12.
          if (f < 10000) {
            text = QStringLiteral("%1  %2 ").arg(b).arg(FormatTrend(f, 1));
            color = f > 0 ? QColor(Qt::red) : f < 0 ? QColor(Qt::blue) : QColor(Qt::black);
          } else {
            text = QStringLiteral("%1　連続：%2 ").arg(b).arg(FormatFloat(QStringLiteral("000"), f - 10000));
          }
          if (p) DrawText(p, cell, TCellAlign::Right, focusedSelected ? QColor(Qt::white) : color, text);
          break;
        }
        default: {
          if (c.Field.isEmpty()) break;
          const Currency value = CellValue(row, c.Kind, c.SubIndex, c.Field, env.Values);
          TCellEnv ce;
          ce.PriceFormat = st.PriceFormat;
          ce.CurrencyMark = st.CurrencyMark;
          ce.FieldName = c.Field;
          ce.DayVolume = row.Curr(CdFieldName(CdF::Dk, 0));
          if (c.Kind == 0 && c.SubIndex == 11) ce.KesnText = row.Str(CdFieldName(CdF::Kesn));
          ce.SijoText = st.SijoText;
          ce.IndicatorMode = env.IndicatorMode;
          ce.UnitsOut = env.UnitsOut;
          const TCellLook look = FormatColumnCell(c.Kind, c.SubIndex, value, ce);
          // Plain goes into the returned list and Text is what gets drawn, so a look that is not
          // Drawn still adds its plain text.
          text = look.Plain;
          if (!p || !look.Drawn) break;
          QRect r = cell;
          // The arrow image starts 12 pixels before the right edge, so the text rectangle ends 14
          // before it. Without an arrow the margin is 4 pixels, on the left for left-aligned text
          // and otherwise on the right.
          if (look.Arrow)
            r.setRight(r.right() - 14);
          else if (look.Align == TCellAlign::Left)
            r.setLeft(r.left() + 4);
          else
            r.setRight(r.right() - 4);
          DrawText(p, r, look.Align, focusedSelected ? QColor(Qt::white) : ColorToQColor(look.Color), look.Text);
          if (look.Arrow)
            DrawImage(p, TrendArrowImage(value, TrendArrowThreshold(c.Kind, c.SubIndex)), cell.right() - 12, cell);
          if (c.Kind == 93) DrawImage(p, PatternImage(int(double(value))), cell.right() - 12, cell);
          break;
        }
      }
      texts << text;
      if (!p) continue;
      // The dotted lines at 22 and 44 fall between the three periods, which the helpers draw 22
      // pixels apart. Sub-indexes above 33 get none.
      if ((c.Kind == 4 || c.Kind == 67 || c.Kind == 73 || c.Kind == 81 || c.Kind == 82) && c.SubIndex <= 33) {
        p->setPen(QPen(filled ? env.ButtonFace.darker(115) : env.ButtonFace, 1, Qt::DotLine));
        for (int x : {22, 44}) p->drawLine(cell.left() + x, cell.top(), cell.left() + x, cell.bottom());
      }
      p->setPen(env.ButtonFace);
      p->drawLine(cell.left(), cell.top(), cell.left(), cell.bottom());
      // Cells without a value were skipped above, so the closing line lands on the right edge of
      // the last cell that had one, not of the last column; -1 means there was none.
      lastRight = cell.right();
    }
    if (p) {
      p->setPen(env.ButtonFace);
      if (lastRight >= 0) p->drawLine(lastRight, rect.top(), lastRight, rect.bottom());
      p->drawLine(28, rect.bottom(), rect.right(), rect.bottom());
    }
  } catch (const std::exception& e) {
    // A failing column ends its row but not the painting of the tree. The texts collected so far
    // are returned, so the list can be shorter than the columns.
    ReportError(nullptr, QString::fromLocal8Bit(e.what()), QStringLiteral("TMainF.VTreeAfterItemPaint"), st.Code);
  }
  return texts;
}

// ------------------------------------------------------------------ the delegate

struct TTreeRowDelegate::TCursor {
  TClientDataSet Cds;
  std::unique_ptr<TCdsColumnRow> Row;
  const TField* Cd = nullptr;
  const TField* Ed = nullptr;
  const TField* Sj = nullptr;
  const TField* Kn = nullptr;
};

TTreeRowDelegate::TTreeRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
// Defined here because the unique_ptr needs the complete TCursor to delete it, and the header only
// declares that type.
TTreeRowDelegate::~TTreeRowDelegate() = default;

void TTreeRowDelegate::SetMaster(const TClientDataSet* cds, int order) {
  // Dropped first, so a missing or inactive master leaves no cursor on the old one.
  Cursor.reset();
  if (!cds || !cds->Active()) return;
  auto cursor = std::make_unique<TCursor>();
  cursor->Cds.CloneCursor(const_cast<TClientDataSet&>(*cds));
  // Record numbers count along the active index, so the cursor needs the index of the tree's order
  // for RowOf to land on the right record.
  cursor->Cds.SetIndexFieldNames(TreeIndexFields(order));
  cursor->Row = std::make_unique<TCdsColumnRow>(cursor->Cds);
  cursor->Cd = cursor->Cds.FindField(CdFieldName(CdF::Cd));
  cursor->Ed = cursor->Cds.FindField(CdFieldName(CdF::Ed));
  cursor->Sj = cursor->Cds.FindField(CdFieldName(CdF::Sj));
  cursor->Kn = cursor->Cds.FindField(CdFieldName(CdF::Kn));
  // Kept only with a code field, because RowOf reads Cd without a test. Moving the pointer leaves
  // the TCursor where it is, so Row and the handles made above stay valid.
  if (cursor->Cd) Cursor = std::move(cursor);
}

void TTreeRowDelegate::SetColumns(const TPaintColumns& cols, const TRowGeometry& g, const TRowPaintEnv& env) {
  Columns = cols;
  Geometry_ = g;
  Env = env;
}

// st is filled only once the record is found; on null its Row stays null, which is what paint
// tests. The returned object is the same one for every row and follows the cursor, so a row has to
// be finished with before the next call.
const TColumnRow* TTreeRowDelegate::RowOf(const TStockTreeModel& model, const QModelIndex& index,
                                          TRowPaintState& st) const {
  const TTreeRow* tr = model.RowAt(index);
  if (!tr || !Cursor) return nullptr;
  TClientDataSet& cds = Cursor->Cds;
  // The tree's record numbers follow the master's order at the rebuild; a
  // master changed since is found by the code.
  if (tr->RecNo <= cds.RecordCount()) cds.SetRecNo(tr->RecNo);
  if (cds.IsEmpty()) return nullptr;
  // A record number past the last record leaves the cursor where it was, so the code decides in
  // that case too. A code no longer in the master gives no row.
  if (Cursor->Cd->AsString() != tr->Cd && !cds.Locate(CdFieldName(CdF::Cd), tr->Cd)) return nullptr;
  st.Row = Cursor->Row.get();
  st.Code = tr->Cd;
  st.Ed = Cursor->Ed ? Cursor->Ed->AsCurrency() : Currency();
  // The price format, currency mark and market name are looked up only when one of the columns
  // uses them; otherwise they stay empty.
  bool needPrice = false, needMarket = false;
  for (const TPaintColumn& c : Columns) {
    needPrice |= (c.Kind == 0 && c.SubIndex == 0) || c.Kind == 95 || c.Kind == 179 || c.Kind == 190 || c.Kind == 197;
    needMarket |= c.Kind == 0 && c.SubIndex == 12;
  }
  if (needPrice) {
    st.PriceFormat = GetPriceFormat(tr->Cd, 0);
    st.CurrencyMark = GetCurrencyMark(tr->Cd);
  }
  if (needMarket && Cursor->Sj && Cursor->Kn) st.SijoText = GetSijoNam(Cursor->Sj->AsString(), Cursor->Kn->AsString());
  return st.Row;
}

void TTreeRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const auto* model = qobject_cast<const TStockTreeModel*>(index.model());
  if (!model) return QStyledItemDelegate::paint(p, option, index);
  TRowPaintState st;
  st.Order = model->Tree().Order;
  st.Dsp = TreeDsp;
  const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
  st.Selected = option.state & QStyle::State_Selected;
  st.TreeFocused = view && view->hasFocus();
  st.Focused = view && view->currentIndex() == index;
  RowOf(*model, index, st);
  p->save();
  int markWidth = 0;
  // Needs the row and close that RowOf has filled in. TrendMark may be unset, since calling an
  // empty std::function would throw.
  if (st.Row && st.Ed > Currency() && TrendMark) {
    st.TrendMark = TrendMark(*st.Row, st.Code, st.Ed);
    if (st.TrendMark > 0) {
      DrawImage(p, st.TrendMark, option.rect.left(), option.rect);
      markWidth = TreeImageSize + 2;
    }
  }
  QStyleOptionViewItem name(option);
  name.rect.setLeft(option.rect.left() + markWidth);
  // The right edge of a QRect is inclusive: with a name width of 160 the name ends at 159 and the
  // cells start at 160. A deeply indented name is held at its left edge instead of getting a
  // reversed rectangle.
  name.rect.setRight(std::max(name.rect.left(), Geometry_.NameWidth - 1));
  QStyledItemDelegate::paint(p, name, index);
  if (st.Row) {
    // Cells are placed from the view's left edge, not from the indented item, so the row starts at
    // 0; the + 1 turns the inclusive right edge into a width.
    const QRect row(0, option.rect.top(), std::max(option.rect.right() + 1, Geometry_.NameWidth), option.rect.height());
    if (st.Selected) {
      // The row's selection reaches over its cells.
      const QRect cells(Geometry_.NameWidth, row.top(), Geometry_.Count * Geometry_.CellWidth, row.height());
      const QPalette::ColorGroup group = st.TreeFocused ? QPalette::Active : QPalette::Inactive;
      // Laid before PaintTreeRow so that tints and texts come on top. The full highlight has the
      // same condition as the white texts there; other selected rows get a lighter fill under
      // their usual text colours.
      p->fillRect(cells, st.Focused && st.TreeFocused ? option.palette.color(group, QPalette::Highlight)
                                                      : option.palette.color(group, QPalette::Highlight).lighter(160));
    }
    p->setFont(option.font);
    PaintTreeRow(p, row, st, Columns, Geometry_, Env);
  }
  p->restore();
}

QSize TTreeRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize s = QStyledItemDelegate::sizeHint(option, index);
  s.setHeight(std::max(s.height(), 18));
  return s;
}

QStringList TTreeRowDelegate::RowTexts(const TStockTreeModel& model, const QModelIndex& index, bool keepEmpty) const {
  TRowPaintState st;
  st.Order = model.Tree().Order;
  st.Dsp = TreeDsp;
  if (!RowOf(model, index, st)) return {};
  // Without a painter nothing is drawn, so an empty rectangle will do. keepEmpty holds places
  // within a row; a folder has already given an empty list.
  return PaintTreeRow(nullptr, {}, st, Columns, Geometry_, Env, keepEmpty);
}
