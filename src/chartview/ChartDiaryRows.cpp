// The diary rows under the chart: their memos follow the cursor bar, an
// edited memo is stored when the focus leaves its row (a failed store is
// shown and the memo stays modified for the next try), a double click opens
// or closes the diary window and Ctrl+F the memo search.
//
// The memos' input mode setting (ChtMemoIme, hiragana by default) has no
// counterpart in the input methods under Linux: entering a row leaves the
// input method as the user set it.

#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <vector>

#include "chart/ChartServices.h"
#include "chartview/ChartAWidget.h"
#include "chartview/ChartPointer.h"
#include "chartview/DiaryColumns.h"
#include "controls/edits/KvMemo.h"
#include "widgetbase/KeySending.h"

namespace {

int RowOf(QObject* Sender) { return Sender ? Sender->property("Tag").toInt() : -1; }

}  // namespace

int TChartAWidget::TxtRowCount() const { return std::clamp(ChartA().GetTxtCount(), 0, int(FTxtMemos.size())); }

void TChartAWidget::FillTxtBase(bool AFocus) {
  TChartA& c = ChartA();
  const int n = TxtRowCount();
  MakeTxtMemos(n);
  const std::array<QString, 5> texts = c.FillTxtRows(n);
  for (int i = 0; i < n; ++i) {
    TKvMemo* m = FTxtMemos[size_t(i)];
    if (!m) continue;
    m->SetValue(texts[size_t(i)]);
    m->SetModified(false);
  }
  if (FTxtBase) FTxtBase->update();  // the left columns follow the rows
  if (!AFocus || c.TxtRow < 0 || c.TxtRow >= n) return;
  TKvMemo* row = FTxtMemos[size_t(c.TxtRow)];
  if (!row) return;
  SetFocus_(row, false);
  ChartPointer().SetPos(row->mapToGlobal(QPoint(-16, QFontMetrics(row->font()).height())));
}

bool TChartAWidget::SaveAllTxt() {
  TChartA& c = ChartA();
  if (!c.HasData() || !c.InDspRange(c.TxtBar)) return false;
  bool result = false;
  for (int i = 0; i < TxtRowCount(); ++i) {
    TKvMemo* m = FTxtMemos[size_t(i)];
    if (!m) continue;
    const int bar = c.TxtBar - c.TxtRow + i;
    QString error;
    result = c.SaveTxt(bar, m->Value(), m->Modified(), &error);
    if (!error.isEmpty()) {
      // Kept modified: the next save tries again.
      WarnMessage(error);
      continue;
    }
    m->SetModified(false);
    if (result) ChartToolsLink().DiaryTextSaved(c, bar);
  }
  return result;
}

void TChartAWidget::TxtBasePaint(QObject* Sender, QPainter& P) {
  TChartA& c = ChartA();
  std::vector<int> tops;
  int h = 0;
  for (int i = 0; i < TxtRowCount(); ++i) {
    if (!FTxtMemos[size_t(i)]) break;
    tops.push_back(FTxtMemos[size_t(i)]->y());
    h = FTxtMemos[size_t(i)]->height();
  }
  const TColor strip = QColorToColor(FTxtBase->palette().color(QPalette::Window));
  if (!c.CalcOnly) PaintDiaryColumns(P, c, tops, h, strip);
  P.drawImage(0, 0, FTxtBar);
}

void TChartAWidget::TxtMemoEnter(QObject* Sender) {
  TChartA& c = ChartA();
  const int row = RowOf(Sender);
  if (row < 0) return;
  const int bar = c.TxtBar + row - c.TxtRow;
  if (!c.InDataRange(bar)) return;
  c.TxtRow = row;
  c.SetCursorIdx(bar);
}

void TChartAWidget::TxtMemoExit(QObject* Sender) {
  if (auto* m = qobject_cast<TKvMemo*>(Sender)) m->verticalScrollBar()->setValue(0);
  SaveAllTxt();
}

void TChartAWidget::TxtMemoMouseDown(QObject* Sender, QMouseEvent& Event) {
  if (Event.type() != QEvent::MouseButtonDblClick) return;
  TChartToolsLink& tools = ChartToolsLink();
  if (tools.DiaryWindowOpen())
    tools.CloseDiaryWindow();
  else
    tools.ShowDiaryWindow(ChartA());
}

void TChartAWidget::TxtMemoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift) {
  if (Key == Qt::Key_F && (Shift & Qt::ControlModifier)) {
    ShowTxtSrc();
    Key = 0;
  }
}

void TChartAWidget::TxtMemoKeyPress(QObject* Sender, QChar& Key) {
  if (Key == QChar(6)) Key = QChar();  // Ctrl+F never reaches the memo
}
