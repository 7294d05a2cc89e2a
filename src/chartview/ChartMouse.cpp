// The chart under the mouse: a press enters one drag state (drawing or
// moving a drawn line, a pane splitter, the grip of the lower panes, a side
// splitter, the comparison base, panning), moves act on it and the release
// ends it. Right presses open the menus and tool windows. What a drag
// computes is in ChartGestures.cpp.

#include <QApplication>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QScreen>
#include <algorithm>
#include <array>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartPointer.h"
#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/MoneyMath.h"
#include "controls/ControlEnvironment.h"
#include "controls/combos/ComboBoxA.h"
#include "controls/edits/KvKikanEdit.h"
#include "controls/panels/CustomControls.h"
#include "platform/Exception.h"
#include "widgetbase/KelvoLib.h"

namespace {

// A new line's price is taken with 2 digits and an end being drawn with 3.
Currency RoundTo(double v, int digits) { return Currency::FromFloat(Round_(v, digits)); }

// One editor serves all charts. The static is made at the first call and returned by reference so
// that SetMemoEditor can replace it; while it is empty, MouseUp uses DefaultMemoEditor.
std::function<bool(TChartAWidget&, QPoint, QString&)>& MemoEditor() {
  static std::function<bool(TChartAWidget&, QPoint, QString&)> editor;
  return editor;
}

// The memo editor: a multi-line text box at the pointer.
bool DefaultMemoEditor(TChartAWidget& AChart, QPoint AGlobal, QString& AText) {
  // Not a child of the chart: a chart closed while the editor is open must
  // not take the editor with it.
  QInputDialog d;
  // Without a parent window the dialog would not know what to block, so it blocks the whole
  // application.
  d.setWindowModality(Qt::ApplicationModal);
  d.setWindowTitle(QStringLiteral("メモ"));
  d.setLabelText(QString());
  d.setOption(QInputDialog::UsePlainTextEditForTextInput);
  // The width is needed for the placement below, so the dialog is sized before it is shown.
  d.adjustSize();
  const QFontMetrics fm(d.font());
  // Starts the box five full-width characters left of the pointer.
  const int left = AGlobal.x() - fm.horizontalAdvance(QStringLiteral("あいうえお"));
  const QRect work = AChart.screen() ? AChart.screen()->availableGeometry() : QRect(0, 0, 1024, 768);
  // The inner max keeps the upper bound from going below 0 when the dialog is wider than the work
  // area, since std::clamp needs low <= high. With a work area of 1920 and a dialog of 300, the
  // left edge stays within 0 to 1620.
  d.move(std::clamp(left, 0, std::max(0, work.width() - d.width())), AGlobal.y());
  // On cancel AText is left as the caller passed it.
  if (ExecModal(d) != QDialog::Accepted) return false;
  AText = d.textValue();
  return true;
}

// The pointer over a zone of the own-simulation pane: a cross with the
// number-pad key the zone enters (1 buy, 2 its exit, 0 clear, 5 sell, 6
// its exit).
QCursor ZoneCursor(int AZone) {
  // Zone 13 shows the key 0, and a code not tested here shows 6.
  const char* key = AZone == 1 ? "1" : AZone == 2 ? "2" : AZone == 13 ? "0" : AZone == 5 ? "5" : "6";
  QPixmap pm(24, 24);
  // A new pixmap has undefined contents, so it is cleared before drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QPen(Qt::black, 1));
  // The two strokes cross at (6, 6), which is also the hot spot given to the cursor below; move
  // them together.
  p.drawLine(0, 6, 12, 6);
  p.drawLine(6, 0, 6, 12);
  QFont f = p.font();
  f.setPixelSize(11);
  f.setBold(true);
  p.setFont(f);
  const QRect box(10, 10, 13, 13);
  // The sell zones 5 and 6 get a reddish box, the others a bluish one.
  p.fillRect(box, AZone == 5 || AZone == 6 ? QColor(255, 220, 220) : QColor(220, 235, 255));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.drawText(box, Qt::AlignCenter, QString::fromLatin1(key));
  // The painter must be finished with the pixmap before the cursor takes it.
  p.end();
  return QCursor(pm, 6, 6);
}

// The series names of the non-price kinds a drawing refuses.
const char* const SeriesNames[] = {"", "Ｐ＆Ｆ", "カギ足", "練行足", "新値足", "親チャート足", "世代連続足"};

}  // namespace

// Applies to every chart at once; an empty function brings the default editor back.
void TChartAWidget::SetMemoEditor(std::function<bool(TChartAWidget&, QPoint, QString&)> editor) {
  MemoEditor() = std::move(editor);
}

void TChartAWidget::InitInteraction() {
  // Without tracking Qt sends moves only while a button is down, and the hover shapes, the tool
  // tips and the cursor bar would stand still.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  FReplayTimer = new QTimer(this);
  // Runs once per start, so each further replay step needs the timer started again.
  FReplayTimer->setSingleShot(true);
  connect(FReplayTimer, &QTimer::timeout, this, [this] { ReplayStep(); });
}

void TChartAWidget::Beep() { ControlBeep(); }

void TChartAWidget::SetChartCursor(Qt::CursorShape AShape) { setCursor(AShape); }

// Judges by the shape now shown and not by MouseMode, so it is also true while the pointer merely
// hovers over a splitter. The grip and the comparison base use other shapes and do not count.
bool TChartAWidget::SplitterCursorShown() {
  const Qt::CursorShape s = cursor().shape();
  return s == Qt::SplitVCursor || s == Qt::SplitHCursor;
}

// ---- tests of the press

bool TChartAWidget::IsOnTrLine() const {
  const TChartA& c = ChartA();
  const int m = c.MouseMode;
  // While a line is being drawn or one of its ends moved (1, 3, 4) the hit does not count; while a
  // whole line is moved (2) it does.
  return c.TrLineHit.Line >= 0 && c.TrLineHit.Line < int(c.TrLines.size()) && m != 1 && m != 3 && m != 4;
}

bool TChartAWidget::CanEditTrLine() const {
  const TChartA& c = ChartA();
  // Lines can be changed while the line window is open, or without it during a Ctrl or Shift drag.
  // In either case there must be a line and the cursor bar must be on display.
  return (ChartToolsLink().TrendLineVisible() || c.CtrlLineDrag || c.ShiftLineDrag) && !c.TrLines.empty() &&
         c.InDspRange(c.CursorIdx);
}

bool TChartAWidget::IsOnExCdBase() const {
  const TChartA& c = ChartA();
  // Compares bars only, so the whole column of the base bar counts, whatever the row.
  return c.IsItem(chiExCd) && c.CursorIdx == c.ExCdIdx;
}

// Loads the line into WorkLine, the copy that the drag edits. Choosing the line already selected
// does nothing, so its WorkLine is not reloaded.
void TChartAWidget::SelectTrLine(int AIndex) {
  TChartA& c = ChartA();
  if (AIndex == c.TrLineIdx || AIndex < 0 || AIndex >= int(c.TrLines.size())) return;
  c.TrLineIdx = AIndex;
  c.WorkLine = c.TrLines[size_t(AIndex)];
  TrLineToCommon(c.WorkLine);
  ChartToolsLink().FillLineList(false, c);
}

int TChartAWidget::GetSmTrZone(int Y) const {
  const TChartAxis* a = ChartA().FAxis(chiSmTr);
  return a ? SmTrZone(a->IStartPos(), a->IAxisSize(), Y) : 0;
}

// ---- drawn lines while dragged

void TChartAWidget::StoreWorkLine(int AIndex) {
  // Writes WorkLine to line AIndex, or to a new line for -1. An ordinary line goes through
  // PutTrLine; a Ctrl or Shift line takes the path below.
  TChartA& c = ChartA();
  if (!c.CtrlLineDrag && !c.ShiftLineDrag) {
    c.PutTrLine(AIndex);
    return;
  }
  // A temporary line lives only in the list until the release.
  if (AIndex == -1) {
    // Adds an empty slot and redirects AIndex to it, so new and existing lines share the copy
    // below. With three lines in the list, the new one gets index 3.
    c.TrLines.emplace_back();
    AIndex = int(c.TrLines.size()) - 1;
    c.NewLineDrag = true;
  }
  if (AIndex < 0 || AIndex >= int(c.TrLines.size())) return;
  c.TrLines[size_t(AIndex)] = c.WorkLine;
  c.SetSelLine(AIndex);
  update();
}

// The counterpart of StoreWorkLine: an ordinary line goes through DelTrLine, a temporary one is
// just taken out of the list.
void TChartAWidget::DropWorkLine() {
  TChartA& c = ChartA();
  if (!c.CtrlLineDrag && !c.ShiftLineDrag) {
    c.DelTrLine(0, false);
    return;
  }
  if (c.TrLineIdx >= 0 && c.TrLineIdx < int(c.TrLines.size())) c.TrLines.erase(c.TrLines.begin() + c.TrLineIdx);
  // The later lines have moved down by one, so the old index would now name another line.
  c.TrLineIdx = -1;
  update();
}

// Starts a line at the pressed point with both ends together; the moves that follow pull the end
// away. Each refusal returns before MouseMode is set, so it stays at the 0 MouseDown gave it and
// later moves do not draw.
void TChartAWidget::NewLine(int X, int Y) {
  TChartA& c = ChartA();
  if (c.GetValueHLine() == 4) {
    WarnMessage(
        QStringLiteral("現在「十字線」を非表示なので、描画できません\r\n\r\n描画するには「十字線」を表示してください"));
    return;
  }
  if (c.IsSeriesAtCursor(c.FHBarSrKaDk) || c.IsSeriesAtCursor(c.FLineSrAnWt)) {
    WarnMessage(QStringLiteral("「価格帯別出来高」と「逆ウォッチ曲線」には描画できません"));
    return;
  }
  TTrLine& w = c.WorkLine;
  // MouseSeries is 1 to 6 here, as set by MouseMove, and picks the name from SeriesNames. Only
  // styles 0 and 1 are let through on these series.
  if (c.MouseSeries > 0 && w.Style >= 2) {
    ErrorMsg(QString::fromUtf8(SeriesNames[c.MouseSeries]) + QStringLiteral("の描画は「メモ・直線」のみです"), this);
    return;
  }
  if (!c.FArrowKabuka) return;
  const double price = c.FArrowKabuka->GetVertAxis()->CalcPosPoint(Y);
  // Ctrl is tested first, so it wins when both keys are down. Without either key the line takes
  // the common drawing settings.
  if (c.CtrlLineDrag) {
    InitTrLine(1, 0, w);
    w.Color = 9;
  } else if (c.ShiftLineDrag) {
    InitTrLine(5, TrLineStyles[5].Style_, w);
    w.Color = 9;
  } else {
    CommonToTrLine(w, true);
  }
  // Off every series the line goes on the price series.
  const int axis = std::max(0, c.MouseSeries);
  // StDt depends on the axis: on axis 0 it is the date of the cursor bar, or 0 outside the data;
  // on the other series it is the series cursor.
  w.Axis = axis;
  if (axis == 0)
    w.StDt = c.InDataRange(c.CursorIdx) ? c.Datas[size_t(c.CursorIdx)].Dt : 0;
  else
    w.StDt = c.GetSeriesCursor();
  w.StVal = RoundTo(price, 2);
  // Style 4 keeps a bar count in EdDt instead of a date, so it starts at 0.
  w.EdDt = w.Style == 4 ? 0 : w.StDt;
  w.EdVal = w.StVal;
  w.Txt.clear();
  // Mode 1 sets the end straight from the pointer, mode 4 moves it by steps through MoveTrLine.
  // MouseUp finishes both in the same way.
  c.MouseMode = (w.Style == 0 || w.Style == 2 || w.Style == 3) ? 1 : 4;
  StoreWorkLine(-1);
}

// ---- press

void TChartAWidget::MouseDown(Qt::MouseButton Button, TShiftState Shift, bool ADouble, int X, int Y) {
  TChartA& c = ChartA();
  // A middle press leaves a running drag as it is.
  if (Button == Qt::MiddleButton) return;
  // Cleared before the tests below, so that a double press or a chart that cannot draw does not go
  // on with an old drag.
  c.MouseMode = 0;
  c.PanPending = false;
  if (!c.CanDraw(true) || ADouble) return;
  if (!hasFocus()) setFocus(Qt::MouseFocusReason);
  const bool left = Button == Qt::LeftButton;
  // MouseSeries comes from the last move. Off the price series the modifiers are ignored here and
  // the press counts as an ordinary one.
  c.CtrlLineDrag = Shift.Ctrl && left && c.MouseSeries == 0;
  c.ShiftLineDrag = Shift.Shift && left && c.MouseSeries == 0;
  // The reference point of the drag: MouseMove works out distances from these three values.
  c.MouseX = X;
  c.MouseY = Y;
  c.MouseIdx = c.GetSeriesCursor();
  const bool mySim = c.IsMySimShown(true);
  try {
    if (Button == Qt::RightButton) {
      QRect main;
      c.GetMainRect(main);
      // The first match wins. The grip comes before the panes, and a drawn line before the main
      // rectangle it may lie in.
      if (c.IsOnGrip(X, Y)) {
        FPopHeight->popup(mapToGlobal(c.GetGripRect().topLeft()));
      } else if (mySim && c.IsInSmTr(X, Y, false)) {
        c.ShowMySimF();
      } else if (mySim && c.InChartRect(X, Y)) {
        FPopMySim->popup(mapToGlobal(QPoint(X, Y)));
      } else if (IsOnTrLine()) {
        c.ToggleTrendLineF();
      } else if (main.contains(X, Y)) {
        c.ToggleIndexAF();
        update();
      } else {
        c.ToggleTrendLineF();
      }
      return;
    }
    if (!left) return;
    // Areas can overlap, so the order decides: grip and splitters come before drawn lines, and a
    // new line starts only when nothing else claimed the press. MouseMove tests the hover shapes
    // in the same order.
    if (c.IsOnGrip(X, Y)) {
      c.MouseMode = 6;
      SetChartCursor(Qt::SizeVerCursor);
    } else if (c.IsOnSplitter(X, Y)) {
      c.MouseMode = 5;
      SetChartCursor(Qt::SplitVCursor);
    } else if (c.IsOnSideSplitter(X, Y)) {
      c.MouseMode = 7;
      SetChartCursor(Qt::SplitHCursor);
    } else if (IsOnExCdBase()) {
      c.MouseMode = 8;
      SetChartCursor(Qt::SizeHorCursor);
    } else if (IsOnTrLine()) {
      // The start is tested first, so a line whose two ends lie together is taken by its start. A
      // hit on neither end moves the whole line.
      c.MouseMode = c.TrLineHit.Start ? 3 : c.TrLineHit.End ? 4 : 2;
      SelectTrLine(c.TrLineHit.Line);
      update();
    } else if (mySim && c.IsInSmTr(X, Y, true)) {
      // Entered at once by the press; MouseMode stays 0, so no drag follows.
      c.MySimEntry(uint8_t(GetSmTrZone(Y)), 0, true);
    } else if (Painting().MouseOverTitle) {
      // Cleared before the click handler runs; the next move sets it again if the pointer is still
      // on the title.
      Painting().MouseOverTitle = false;
      TChartToolsLink& tools = ChartToolsLink();
      if (tools.IndexPanelExists()) tools.BindIndexPanel(c);
      if (Painting().OnTitlClick) {
        FBtnSync->SetDown(true);
        Painting().OnTitlClick(c, Painting().TitlePopup.x(), Painting().TitlePopup.y());
      }
    } else if (c.IsTabletDrag() && !c.CtrlLineDrag && !c.ShiftLineDrag) {
      // Panning is reached only without Ctrl and Shift, so with those keys a temporary line can
      // still be drawn in this setting.
      c.MouseMode = 9;
    } else if (c.InChartRect(X, Y)) {
      NewLine(X, Y);
    }
  } catch (const std::exception& e) {
    // The error is logged and the drag given up, so that no exception passes into Qt's event loop.
    c.ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.MouseDown"));
    c.MouseMode = 0;
  }
}

// ---- move

void TChartAWidget::MouseMove(Qt::MouseButtons Buttons, TShiftState Shift, int X, int Y) {
  TChartA& c = ChartA();
  if (Buttons.testFlag(Qt::MiddleButton) || !c.CanDraw(true)) return;
  bool keep = false;  // a state kept the stored position
  enum { rpNone, rpChanged, rpAll } repaint = rpNone;
  // True while the state changes. The guard resets it on every way out, and MoveInvalidated_,
  // cleared here, is read at the end to see whether a repaint is due.
  InMove_ = true;
  MoveInvalidated_ = false;
  const auto moveEnds = qScopeGuard([this] { InMove_ = false; });
  if (X != c.MouseX || Y != c.MouseY) {
    // What the painting shows of the pointer: a move that changes none of
    // it, and no place the last paint drew by, repaints nothing.
    const auto shown = [&c, this] {
      // Whatever else the painting comes to show of the pointer must be added here or to
      // PointerUse, or a plain move would leave the old picture standing.
      return std::array{c.CursorIdx,   c.PfCursor,    c.KagiCursor,
                        c.RenkoCursor, c.SinNeCursor, c.PtCanCursor,
                        c.SedaiCursor, c.MouseMode,   int(Painting().MouseOverTitle)};
    };
    // Taken before the series search, which changes these very cursors.
    const auto before = shown();
    try {
      // The series under the mouse, in their order.
      c.MouseSeries = -1;
      int i = -1;
      if (c.GetSeriesIdxAtX(c.FArrowKabuka, i, X)) {
        // With a GetValueHLine of 3 or more the cursor bar does not follow the pointer, though the
        // price series still counts as the one under it.
        if (c.InDspRange(i) && i != c.CursorIdx && c.GetValueHLine() < 3) {
          c.SetCursorBar(i);
        }
        c.MouseSeries = 0;
      } else {
        struct TKind {
          const TChartSeries* Series;
          int* Cursor;
          int Kind;
        };
        const TKind kinds[] = {{c.FPointSrPF[1], &c.PfCursor, 1},  {c.FLineSrKagi, &c.KagiCursor, 2},
                               {c.FArrowRenko, &c.RenkoCursor, 3}, {c.FArrowSinAs, &c.SinNeCursor, 4},
                               {c.FArrowPtCan, &c.PtCanCursor, 5}, {c.FArrowSedai, &c.SedaiCursor, 6}};
        for (const TKind& k : kinds) {
          if (k.Series && c.GetSeriesIdxAtX(k.Series, i, X)) {
            // For kind 1 the cursor is the point's X value and not its index. For kind 5 an index
            // that IsPtCanIdx refuses leaves the old cursor, yet the series still counts as hit.
            if (k.Kind == 1)
              *k.Cursor = int(k.Series->XValues.Value(i));
            else if (k.Kind != 5 || c.IsPtCanIdx(i))
              *k.Cursor = i;
            c.MouseSeries = k.Kind;
            break;
          }
          // Series passed over before the hit lose their cursor, except kind 5. Those after the
          // hit are not visited and keep theirs.
          if (k.Kind != 5) *k.Cursor = -1;
        }
      }
      switch (c.MouseMode) {
        case 0: {
          Qt::CursorShape shape = Qt::ArrowCursor;
          QString hint;
          const bool ownPane = c.IsItem(chiSmTr) && c.IsInSmTr(X, Y, true);
          if (c.IsOnGrip(X, Y)) {
            shape = Qt::SizeVerCursor;
            hint = QStringLiteral("左Ｄ＆Ｄで指標全体の高さ変更。右クリックで、指標の高さ[自動調整]⇔[ユーザ設定]");
          } else if (c.IsOnSplitter(X, Y)) {
            shape = Qt::SplitVCursor;
          } else if (c.IsOnSideSplitter(X, Y)) {
            shape = Qt::SplitHCursor;
          } else if (IsOnExCdBase() && c.FArrowKabuka && c.IsSeriesAtCursor(c.FArrowKabuka)) {
            shape = Qt::SizeHorCursor;
          } else if (ownPane) {
            // Marks that the zone cursor is already set, so the common call below is skipped;
            // SetChartCursor takes only a standard shape.
            shape = Qt::BitmapCursor;
            setCursor(ZoneCursor(GetSmTrZone(Y)));
            hint = QStringLiteral(
                "[１]買い仕掛　[２]〃決済売　[０]行クリア　[５]売り仕掛　[６]〃決済買　[右クリック]入力リスト");
          } else if (cursor().shape() == Qt::DragMoveCursor) {
            // A drag-move shape that is already showing is kept instead of going back to the
            // arrow.
            shape = Qt::DragMoveCursor;
          }
          if (shape != Qt::BitmapCursor) SetChartCursor(shape);
          // An empty hint takes away the tool tip of the place just left.
          setToolTip(hint);
          break;
        }
        case 1:
          if (CanEditTrLine() && c.FArrowKabuka) {
            TTrLine& w = c.WorkLine;
            if (w.Axis == 0) {
              if (w.Style == 4)
                w.EdDt = c.CursorIdx - c.MouseIdx;
              else if (c.InDataRange(c.CursorIdx))
                w.EdDt = c.Datas[size_t(c.CursorIdx)].Dt;
            } else {
              w.EdDt = c.GetSeriesCursor();
            }
            w.EdVal = RoundTo(c.FArrowKabuka->GetVertAxis()->CalcPosPoint(Y), 3);
            // The line being drawn was appended at the press, so it is the last of the list.
            StoreWorkLine(int(c.TrLines.size()) - 1);
          }
          break;
        case 2:
        case 3:
        case 4:
          if (CanEditTrLine() && c.InChartRect(X, Y) && c.TrLineIdx >= 0 && c.TrLineIdx < int(c.TrLines.size()) &&
              c.FArrowKabuka) {
            // A copy, because StoreWorkLine writes to the same list entry.
            const TTrLine orig = c.TrLines[size_t(c.TrLineIdx)];
            const TChartAxis* v = c.FArrowKabuka->GetVertAxis();
            // Both rows become prices before they are subtracted, since equal distances in pixels
            // need not be equal price steps on every axis.
            const Currency moved = Currency(v->CalcPosPoint(c.MouseY)) - Currency(v->CalcPosPoint(Y));
            // Bars since the last step: from bar 40 to bar 43 gives 3, and back to 38 gives -2.
            const int d = c.GetSeriesCursor() - c.MouseIdx;
            MoveTrLine(c, orig, c.MouseMode, d, moved, c.GetSeriesCursor(), c.WorkLine);
            StoreWorkLine(c.TrLineIdx);
            // The line was changed in place, so the next step must count from here; otherwise the
            // same distance would be added again.
            c.MouseX = X;
            c.MouseY = Y;
            c.MouseIdx = c.GetSeriesCursor();
            keep = true;
          }
          break;
        case 5:
          // A refused drag keeps the old stored position.
          keep = !DragPaneSplitter(c, Y);
          break;
        case 6:
          keep = !DragGrip(c, Y);
          break;
        case 7:
          if (!DragSideSplitter(c, X)) Beep();
          break;
        case 8:
          // Recalculates only when the pointer reaches another bar, not for each pixel.
          if (c.CursorIdx != c.ExCdIdx && c.SetExCdValues(c.CursorIdx, true)) {
            c.RefreshChart(false, false);
            SetChartCursor(Qt::SizeHorCursor);
          }
          break;
        case 9:
          if (c.MouseSeries == 0 && c.MouseIdx != c.CursorIdx) {
            // Bars to shift so that the grabbed bar comes back under the pointer. Grabbed at bar
            // 100 with the pointer now over 97, d is 3 and a range of 50 to 150 becomes 53 to 153.
            const int d = c.MouseIdx - c.CursorIdx;
            if (c.InDataRange(c.EIndex + d) && c.InDataRange(c.SIndex + d)) {
              c.SIndex += d;
              c.EIndex += d;
              c.CursorIdx = c.MouseIdx;
              int under = -1;
              // The range has moved, so the bar under the pointer is looked up again as the base
              // of the next step.
              if (c.GetSeriesIdxAtX(c.FArrowKabuka, under, X)) c.MouseIdx = under;
              c.PanPending = d != 0;
              // The shift is already in the range, so the release only has to finish with a move
              // of 0.
              c.PanShift = 0;
            } else if (c.InDataRange(c.EIndex + d)) {
              // The last bar would still fit but the first would not: nothing moves now, and the
              // shift is left for MoveBars at the release.
              c.PanPending = true;
              c.PanShift = d;
            } else {
              Beep();
            }
          } else {
            c.ShowKabuka(c.SIndex, c.EIndex, false);
          }
          break;
        default:
          break;
      }
    } catch (const std::exception& e) {
      c.ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.MouseMove"));
    }
    // Set before the comparison below, as it is one of the compared values.
    Painting().MouseOverTitle = Painting().TitleRect.contains(X, Y);
    // A drag repaints as a whole; a plain move only where the picture
    // changed.
    if (c.MouseMode != 0)
      repaint = rpAll;
    else if (shown() != before || !Painting().PointerUse.SameFor(QPoint(X, Y)))
      repaint = rpChanged;
  }
  // A kept position was either stored by the line drag itself or belongs to a refused drag.
  if (!keep) {
    c.MouseX = X;
    c.MouseY = Y;
  }
  const auto holdsFocus = [](const QWidget* w) {
    const QWidget* f = QApplication::focusWidget();
    return w && f && (w == f || w->isAncestorOf(f));
  };
  // The chart takes the focus as the pointer moves over it, so keys reach it without a click. The
  // two period controls keep theirs, so an entry there is not interrupted.
  if (QApplication::activeWindow() && !holdsFocus(FCmbKikan) && !holdsFocus(FKikanEdit) && !hasFocus())
    setFocus(Qt::MouseFocusReason);
  // Overrides the shape chosen above, during a drag too.
  if (!c.InChartRect(X, Y)) SetChartCursor(Qt::ArrowCursor);
  // The painting reads the stored position: it paints once that is set.
  InMove_ = false;
  if (repaint == rpAll)
    update();
  else if (repaint == rpChanged || MoveInvalidated_)
    UpdateChanged();
}

// ---- release

void TChartAWidget::MouseUp(Qt::MouseButton Button, Qt::MouseButtons Buttons, TShiftState Shift, int X, int Y) {
  TChartA& c = ChartA();
  if (Button == Qt::MiddleButton || Buttons.testFlag(Qt::MiddleButton) || !c.CanDraw(true)) return;
  try {
    // Mode 2 needs no step of its own here, as each move has already stored the line.
    const int mode = c.MouseMode;
    if (mode == 1 || mode == 3 || mode == 4) {
      TTrLine& l = c.WorkLine;
      // A temporary line ends with its drag. An ordinary line is also dropped when Shift or Ctrl
      // is down at the release.
      if (Shift.Shift || Shift.Ctrl || c.CtrlLineDrag || c.ShiftLineDrag) {
        DropWorkLine();
      } else if (c.InChartRect(X, Y)) {
        // Read before the line may be dropped, as it is needed again after that.
        const int style = l.Style;
        if (style == 0) {
          QString text;
          const QPoint at = ChartPointer().Pos();
          const QPointer<TChartAWidget> alive(this);
          const bool closed = (MemoEditor() ? MemoEditor() : DefaultMemoEditor)(*this, at, text);
          if (!alive) return;
          // Cancelling and entering only blanks count the same: the memo is already in the list
          // and must be taken out.
          if (!closed || text.trimmed().isEmpty()) {
            DropWorkLine();
          } else {
            l.Txt = text;
            StoreWorkLine(int(c.TrLines.size()) - 1);
          }
        } else if (DropOnRelease(l, X, c.MouseX, c.GetYPos(l.StVal.ToDouble()), c.GetYPos(l.EdVal.ToDouble()))) {
          DropWorkLine();
        }
        // Runs whether the line was kept or dropped.
        if (style == 5) c.RefreshChart(false, false);
      }
    }
    // PanShift is 0 when the moves have already shifted the range, otherwise the bars still to go.
    if (mode == 9 && c.PanPending) MoveBars(c, 8, c.PanShift, ChartKey::Pan);
  } catch (const std::exception& e) {
    c.ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.MouseUp"));
  }
  // Reached after an error too, so a failed release does not leave the drag running.
  c.MouseMode = 0;
  c.NewLineDrag = c.CtrlLineDrag = c.ShiftLineDrag = false;
  // Until the next move finds a series again, a Ctrl or Shift press does not start a temporary
  // line.
  c.MouseSeries = -1;
  SetChartCursor(Qt::ArrowCursor);
  update();
}

// ---- the events

void TChartAWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // Holds the event's position while MouseDown runs and is cleared after it.
  EventPos_ = p;
  MouseDown(event->button(), ShiftStateOf(event->modifiers()), false, p.x(), p.y());
  EventPos_.reset();
}

void TChartAWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  EventPos_ = p;
  MouseMove(event->buttons(), ShiftStateOf(event->modifiers()), p.x(), p.y());
  EventPos_.reset();
}

void TChartAWidget::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  EventPos_ = p;
  MouseUp(event->button(), event->buttons(), ShiftStateOf(event->modifiers()), p.x(), p.y());
  EventPos_.reset();
}

void TChartAWidget::leaveEvent(QEvent* event) {
  TChartWidget::leaveEvent(event);
  SetChartCursor(Qt::ArrowCursor);
  UpdateChanged();
}

// Puts the pointer on the column of the cursor bar and keeps its row. Does nothing when the
// pointer is outside the chart, the bar is not displayed or there is no price series.
void TChartAWidget::MoveMouseToCursor() {
  TChartA& c = ChartA();
  try {
    const QPoint at = mapFromGlobal(ChartPointer().Pos());
    if (!c.InChartRect(at.x(), at.y()) || !c.InDspRange(c.CursorIdx) || !c.FArrowKabuka) return;
    update();
    // GetXPos counts from the first displayed bar: with SIndex 100 and the cursor on 130 it is
    // asked for 30.
    const int x = c.GetXPos(c.CursorIdx - c.SIndex);
    if (x != at.x()) ChartPointer().SetPos(mapToGlobal(QPoint(x, at.y())));
    update();
  } catch (const std::exception& e) {
    c.ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.MouseMv"));
  }
}
