// The user's own-simulation entries at the cursor bar (from the entry menu
// or the number pad), the commands to the analysis panel, the chart's
// double-click, and what showing and hiding the chart starts.

#include <QStringList>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartServices.h"
#include "platform/Exception.h"

namespace {

// Windows virtual-key codes. The pad digits are consecutive, so subtracting KeyNumPad0 turns keys
// 1 to 8 into entry codes 1 to 8.
constexpr uint16_t KeyDelete = 46;
constexpr uint16_t KeyNumPad0 = 96;
constexpr uint16_t KeyNumPad1 = 97;
constexpr uint16_t KeyNumPad8 = 104;
constexpr uint16_t KeyMultiply = 106;
constexpr uint16_t KeySubtract = 109;
// Lies outside the entry codes 1 to 8, so it cannot be taken for one.
constexpr uint8_t CodeClearBar = 13;

}  // namespace

// Takes a menu code in ACode or a key in AKey; a key other than 0 replaces the code. The multiply
// key is handled before the checks, so it works even while the entries are hidden.
void TChartA::MySimEntry(uint8_t ACode, uint16_t AKey, bool AConfirm) {
  if (AKey == KeyMultiply) {
    ShowMySimF();
    return;
  }
  if (!IsMySimShown(true)) return;
  if (SettingValues().LanMode == TLanMode::Client) {
    if (View_) View_->WarnMessage(QStringLiteral("クライアントは入力出来ません\r\n\r\n表示と一覧表の確認のみです"));
    return;
  }
  const int b = CursorIdx;
  if (b < 0 || b >= int(Datas.size())) return;
  const TData& bar = Datas[size_t(b)];
  Currency price;
  uint8_t code = ACode;
  if (AKey != 0) {
    code = 0;
    if (AKey == KeyDelete) {
      // When confirmation is asked for but there is no view to ask, nothing is deleted. The code
      // stays 0 here, so the entry block below is skipped and only the save and the refresh
      // follow.
      if (CdsMySim.Active() && (!AConfirm || (View_ && View_->AskYesNoDefNo(QStringLiteral("「全削除」しますか？"))))) {
        CdsMySim.First();
        while (!CdsMySim.IsEmpty()) CdsMySim.Delete();
      }
    } else if (AKey == KeyNumPad0 || AKey == KeySubtract) {
      code = CodeClearBar;
    } else if (AKey >= KeyNumPad1 && AKey <= KeyNumPad8) {
      code = uint8_t(AKey - KeyNumPad0);
    }
    // The price under the mouse on the price pane.
    const Currency v = Currency(LeftAxis()->CalcPosPoint(MouseY));
    // The mouse price counts for these codes only within the bar's low to high; codes 3 and 7
    // accept it anywhere on the price pane.
    if ((code == 1 || code == 2 || code == 5 || code == 6) && bar.Lo <= v && v <= bar.Hi) price = v;
    if (code == 3 || code == 7) {
      if (LeftAxis()->IStartPos() <= MouseY && MouseY <= GetPaneBottom(0)) price = v;
    }
  }
  // Menu entries and a mouse outside the allowed range end up with the bar's close. Codes 4 and 8
  // must be zeroed after this step, or their zero would be replaced by the close.
  if (price == Currency()) price = bar.Ed;
  if (code == 4 || code == 8) price = Currency();
  price = RoundMySimPrice(price);

  try {
    if (code != 0 && CdsMySim.Active()) {
      TField* dt = CdsMySim.FieldByName(QStringLiteral("Dt"));
      TField* flag = CdsMySim.FieldByName(QStringLiteral("Flag"));
      TField* qty = CdsMySim.FieldByName(QStringLiteral("Suryo"));
      TField* tanka = CdsMySim.FieldByName(QStringLiteral("Tanka"));
      bool found = false;
      // The loop stops with the cursor on the matching record, which the Delete or Edit below then
      // acts on.
      for (CdsMySim.First(); !CdsMySim.Eof(); CdsMySim.Next())
        if (dt->AsDateTime() == bar.Dt) {
          found = true;
          break;
        }
      const int old = found ? flag->AsString().trimmed().toInt() : 0;
      if (code == CodeClearBar) {
        if (found && old != 0) CdsMySim.Delete();
      } else {
        int n = 0;
        // Repeating the code of the found entry changes its quantity by one instead of adding a
        // record: code 1 twice gives 1, then 2; code 2 twice gives -1, then -2. The newest price
        // replaces the stored one.
        if (found && code == old) {
          CdsMySim.Edit();
          n = qty->AsInteger();
        } else {
          CdsMySim.Append();
          dt->SetAsDateTime(bar.Dt);
          flag->SetAsString(QString::number(code));
        }
        qty->SetAsInteger(code == 2 || code == 4 || code == 6 || code == 8 ? n - 1 : n + 1);
        tanka->SetAsCurrency(price);
        CdsMySim.Post();
      }
    }
    if (CdsMySim.Active() && !CdsMySim.FileName().isEmpty()) CdsMySim.SaveToFile(CdsMySim.FileName());
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.MySimEntry"));
  }
  RefreshChart(false, false);
}

// Commands match without regard to case and are passed on in the spelling listed here; an unknown
// one does nothing.
void TChartA::AnalyzeCmd(const QString& ACmd) {
  if (CalcOnly) return;
  TChartToolsLink& tools = ChartToolsLink();
  if (ACmd.compare(QStringLiteral("Show:True"), Qt::CaseInsensitive) == 0)
    tools.ShowAnalyzeForm(*this, true, GetDspAnalyze());
  else if (ACmd.compare(QStringLiteral("Show:False"), Qt::CaseInsensitive) == 0)
    tools.ShowAnalyzeForm(*this, false, 0);
  else
    for (const QString& known : {QStringLiteral("Position"), QStringLiteral("Aliment"), QStringLiteral("FromChart")})
      if (ACmd.compare(known, Qt::CaseInsensitive) == 0) tools.AnalyzeCmd(*this, known);
}

void TChartA::CloseTools() {
  ChartToolsLink().CloseChartMemoSearch(*this);
  if (View_) View_->StopReplay();
}

void TChartA::VisibleChanged(bool AVisible) {
  if (!AVisible)
    CloseTools();
  else
    SetWeekMarks();
}

bool TChartA::IsIndexAChart() const { return ChartToolsLink().IsIndexAChart(*this); }

bool TChartA::IsTabletDrag() const { return SettingValues().TabletDrag == 1 && !ChartToolsLink().TrendLineVisible(); }

void TChartA::DblClick() {
  try {
    if (IsPtCanShown(true)) {
      int i = -1;
      if (GetSeriesIdxAtX(FArrowPtCan, i, 0)) {
        const int w = GetParam().PtCanW;
        if (IsPtCanIdx(i) && InDataRange(PtCans[size_t(i)].Last)) {
          const int last = PtCans[size_t(i)].Last;
          if (w == 0) {
            ShowKabuka(-1, last, false);
            return;
          }
          // The range covers w entries ending at the clicked one: w 3 at entry 10 runs from the
          // First of entry 8 to the Last of entry 10. If entry 8 did not exist, the click would
          // only beep and never reach OnDblClick.
          const int from = i - w + 1;
          if (IsPtCanIdx(from) && InDataRange(PtCans[size_t(from)].First)) {
            ShowKabuka(PtCans[size_t(from)].First, last, false);
            return;
          }
        }
        if (View_) View_->Beep();
        return;
      }
    }
    if (!IsInSmTr(MouseX, MouseY, false) && OnDblClick) OnDblClick(*this);
  } catch (...) {
  }
}
