// The diary memo of a bar, stored in the "Txt" field of the chart's price
// file. A minute file is shared with the live feed, so it is written only
// under its lock marker; a bar of several minutes keeps its memo on its
// first minute record alone, so saving again never duplicates the text.

#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <cmath>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "components/numbers/DateTexts.h"
#include "components/numbers/Dates.h"
#include "components/numbers/NumberFormat.h"
#include "datastore/files/DataFolders.h"
#include "datastore/files/PriceFile.h"
#include "datastore/market/Markers.h"
#include "datastore/market/Sessions.h"
#include "platform/Exception.h"

namespace {

// The calling thread sleeps between tries, so a busy minute file holds it for about a second (10 x
// 100 ms) before the save gives up.
constexpr int LockTries = 10;
constexpr int LockWaitMs = 100;

}  // namespace

// Puts the memo into the bar in memory first, then into the price file. False without an error
// text means there was nothing to do: the text is unmodified or the bar is out of range. Failures
// past that point go through fail, which logs them and fills AError.
bool TChartA::SaveTxt(int AIndex, const QString& AText, bool AModified, QString* AError) {
  if (!AModified || !InDspRange(AIndex) || AIndex >= int(Datas.size())) return false;
  TData& bar = Datas[size_t(AIndex)];
  bar.Txt = AText;
  const bool minute = Style == chtFun;
  QString path;
  bool ownMarker = false;
  TClientDataSet cds;
  const auto fail = [&](const QString& why) {
    ErrLog(why, QStringLiteral("TChartA.SaveTxt: ") + path);
    if (AError) *AError = QStringLiteral("メモを保存できませんでした。\n%1").arg(why);
    return false;
  };
  try {
    path = GetKabukaFileName(Code, Style);
    if (minute) {
      // Only a marker created here sets ownMarker, so the releases below never remove one that
      // another process holds.
      for (int i = 0; i < LockTries && !ownMarker; ++i) {
        ownMarker = CreateLockFile(true, Code, Style);
        if (!ownMarker) QThread::msleep(LockWaitMs);
      }
      if (!ownMarker) return fail(QStringLiteral("株価ファイルが他の処理で使用中です。"));
    }
    if (QFileInfo::exists(path) && !QFileInfo(path).isWritable())
      throw Exception(QStringLiteral("株価ファイルに書き込めません。"));
    cds.SetFileName(path);
    // The index puts the records in time order, which the backward and forward walks of the minute
    // branch rely on.
    cds.SetIndexFieldNames(PriceFieldName(TPriceField::Dt));
    cds.Open();
    cds.SetLogChanges(false);
    TField* dt = cds.FieldByName(PriceFieldName(TPriceField::Dt));
    TField* ed = cds.FieldByName(PriceFieldName(TPriceField::Ed));
    TField* txt = cds.FieldByName(PriceFieldName(TPriceField::Txt));
    // A record is worth keeping for its memo or for its prices; with no text and no close it would
    // be an empty shell and is deleted instead.
    const bool keep = !AText.isEmpty() || bar.Ed != Currency();
    if (minute) {
      // The minute records of the bar: from its start to the next bar.
      const TDateTime start = bar.Dt;
      const int n = GetFunMinutes();
      // Half a minute as a fraction of a day, so a record time that differs from the bar's start
      // by a rounding error still counts as reached.
      const TDateTime half = 30.0 / 86400;
      bool first = true;
      cds.Last();
      while (!cds.Bof() && dt->AsDateTime() >= start - half) cds.Prior();
      // Prior stops one record before the bar, so Next steps onto its first candidate. At Bof no
      // earlier record exists and the first one is the candidate itself.
      if (cds.Bof())
        cds.First();
      else
        cds.Next();
      while (!cds.Eof()) {
        const TDateTime t = dt->AsDateTime();
        // Both tests must hold: a record slightly before the start never ends the walk. For a
        // 5-minute bar at 9:00, a 9:05 record whose own bar starts at 9:05 does.
        if (!SameMinute(GetFunBarStart(Code, n, t), start) && t > start) break;
        if (first) {
          first = false;
          if (!keep && ed->AsCurrency() == Currency()) {
            // Delete leaves the cursor on the following record, so the loop continues without
            // Next; stepping as well would skip one.
            cds.Delete();
            continue;
          }
          cds.Edit();
          txt->SetAsString(AText);
          cds.Post();
        } else if (!txt->AsString().isEmpty()) {
          cds.Edit();
          txt->SetAsString(QString());
          cds.Post();
        }
        cds.Next();
      }
      // No record of the bar was found in the file, so a new one carries just the start time and
      // the memo.
      if (first && keep) {
        cds.Append();
        dt->SetAsDateTime(start);
        txt->SetAsString(AText);
        cds.Post();
      }
    } else {
      // Other bar kinds are stored under a whole day serial, so the time part is cut off before
      // the lookup.
      const int day = int(std::floor(bar.Dt));
      const bool found = cds.Locate(PriceFieldName(TPriceField::Dt), QVariant(day));
      if (keep) {
        if (found) {
          cds.Edit();
        } else {
          cds.Append();
          dt->SetAsInteger(day);
        }
        txt->SetAsString(AText);
        cds.Post();
      } else if (found) {
        cds.Delete();
      }
    }
    // Closing while the file name is set writes the file, so it comes before the marker is
    // released.
    cds.Close();
    cds.SetFileName({});
    if (ownMarker) CreateLockFile(false, Code, Style);
    return true;
  } catch (const std::exception& e) {
    cds.SetFileName({});  // nothing half-written replaces the file
    if (cds.Active()) cds.Close();
    // An error while releasing the marker is swallowed so that the original one is reported.
    if (ownMarker) {
      try {
        CreateLockFile(false, Code, Style);
      } catch (...) {
      }
    }
    return fail(ExceptionMessage(e));
  }
}

// Row TxtRow shows TxtBar and the other rows its neighbours: with TxtBar 120 and TxtRow 2, row 0
// is bar 118. Rows that fall outside the displayed bars give -1.
int TChartA::TxtRowBar(int ARow) const {
  if (TxtBar < 0) return -1;
  const int k = TxtBar - TxtRow + ARow;
  return InDspRange(k) && k < int(Datas.size()) ? k : -1;
}

QString TChartA::TxtRowText(int ARow) const {
  const int k = TxtRowBar(ARow);
  return k < 0 ? QString() : Datas[size_t(k)].Txt;
}

// TxtBar has to move to the cursor first, because TxtRowText counts its rows from it. Rows past
// ACount stay empty, and a count above five is cut to five.
std::array<QString, 5> TChartA::FillTxtRows(int ACount) {
  TxtBar = CursorIdx;
  std::array<QString, 5> texts;
  for (int i = 0; i < std::min(ACount, int(texts.size())); ++i) texts[size_t(i)] = TxtRowText(i);
  return texts;
}

TChartA::TTxtRowView TChartA::TxtRowView(int ARow) const { return TxtBarView(TxtRowBar(ARow)); }

TChartA::TTxtRowView TChartA::TxtBarView(int ABar, bool ATrades) const {
  TTxtRowView v;
  if (ABar < 0 || !InDspRange(ABar) || ABar >= int(Datas.size())) return v;
  v.Bar = ABar;
  const TData& b = Datas[size_t(v.Bar)];
  v.Date = FormatDateTime(QStringLiteral("yy/mm/dd"), b.Dt);
  if (Style == chtFun) v.Time = FormatDateTime(QStringLiteral("  hh:nn"), b.Dt);
  if (Style == chtDay) v.WeekDay = WeekDayStr(b.Dt);
  const auto lines = BarTradeLines(b);
  // The trades take the place of the four prices, so they need the caller's consent, at least one
  // mark on the bar and the trade marks switched on.
  v.Trades = ATrades && (!lines[0].Mark.isEmpty() || !lines[1].Mark.isEmpty()) && IsTrMkShown();
  if (!v.Trades) {
    v.St = PriceToStr(b.St);
    v.Hi = PriceToStr(b.Hi);
    v.Lo = PriceToStr(b.Lo);
    v.Ed = PriceToStr(b.Ed);
    return v;
  }
  const auto text = [this](const TTradeLine& ALine) {
    return ALine.Mark.isEmpty() ? QString() : FormatFloat(QStringLiteral(",0 x "), ALine.Qty) + PriceToStr(ALine.Price);
  };
  v.UpMark = lines[0].Mark;
  v.UpText = text(lines[0]);
  v.UpColor = lines[0].Color;
  v.DnMark = lines[1].Mark;
  v.DnText = text(lines[1]);
  v.DnColor = lines[1].Color;
  return v;
}

std::array<TChartA::TTradeLine, 2> TChartA::BarTradeLines(const TData& b) {
  const TDataSim& bS = b.S();
  // A side without a positive price keeps its empty Mark, which TxtBarView reads as no trade on
  // that side.
  std::array<TTradeLine, 2> lines;
  // A buy wins the upper line over a transfer in, a sale the lower line
  // over a transfer out.
  if (bS.BuyPrice > Currency())
    lines[0] = {QStringLiteral("買付▲"), bS.BuyQty, bS.BuyPrice, clRed};
  else if (bS.InPrice > Currency())
    lines[0] = {QStringLiteral("入庫■"), bS.InQty, bS.InPrice, clFuchsia};
  if (bS.SellPrice > Currency())
    lines[1] = {QStringLiteral("売却▼"), bS.SellQty, bS.SellPrice, clBlue};
  else if (bS.OutPrice > Currency())
    lines[1] = {QStringLiteral("出庫■"), bS.OutQty, bS.OutPrice, clAqua};
  return lines;
}

void TChartA::FillTxtBase(bool AFocus) {
  if (View_ && !CalcOnly) View_->FillTxtBase(AFocus);
}

bool TChartA::SaveAllTxt() { return View_ && !CalcOnly ? View_->SaveAllTxt() : false; }
