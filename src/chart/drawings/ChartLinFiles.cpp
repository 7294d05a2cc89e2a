// The two per-code files of a chart: the drawn lines of every bar kind of a
// code ("<code>.lin" in the data folder) and the own-simulation entries of
// one code and bar kind ("<price file>0").
//
// A .lin file that cannot be read or written is never repaired by deleting
// it on a mere failure: the lines stay in memory and LinChanged stays set,
// so the next save tries again. Only drawing data proven broken (AForce)
// discards the drawings, and the broken file is moved aside.

#include <QFile>
#include <QFileInfo>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chart/ChartServices.h"
#include "components/files/Files.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/LibDm.h"
#include "platform/Exception.h"

namespace {

constexpr int LinTries = 10;

const QString& DiscardMsg() {
  static const QString m = QStringLiteral("描画データ処理でエラーが発生しました\r\n\r\nこの銘柄の全描画データを削除します");
  return m;
}

const QString& NotSavedMsg() {
  static const QString m = QStringLiteral(
      "描画データを保存できませんでした\r\n\r\n"
      "描画ファイルが使用中か書き込めません。描画は残っていますので、次の保存で再度試みます");
  return m;
}

// The .lin path of a code, empty for a code that names no plain file.
QString LinPathOf(const QString& code) {
  if (code.trimmed().isEmpty()) return {};
  try {
    return GetLinFileName(code);
  } catch (const std::exception&) {
    return {};
  }
}

bool HasFullLinLayout(const TClientDataSet& ds) {
  for (const TFieldDef& d : LinFieldDefs())
    if (!ds.FindField(d.Name)) return false;
  return true;
}

}  // namespace

// ---- paths

QString TChartA::GetLinFileName() const { return ::GetLinFileName(Code); }

QString TChartA::GetLinTplName() { return GetChtDatDir() + QStringLiteral("TrendLine"); }

QString TChartA::GetMySimFileName() const { return GetKabukaFileName(Code, Style) + QLatin1Char('0'); }

QString TChartA::GetMySimTplName() { return GetChtSampleDir() + QStringLiteral("MySim.db"); }

bool TChartA::MakeMySimFile(const QString& APath) const {
  if (SettingValues().LanMode == TLanMode::Client || APath.isEmpty()) return false;
  if (CopyFile_(GetMySimTplName(), APath, true)) return true;
  if (QFileInfo::exists(APath)) return true;
  // A sample folder of an older installation has no template: the file
  // starts from the field list, so own-simulation entries still work.
  try {
    TClientDataSet ds;
    ds.FieldDefs() = MySimFieldDefs();
    ds.CreateDataSet();
    ds.SaveToFile(APath);
    return true;
  } catch (const std::exception& e) {
    ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.MakeMySimFile"));
    return false;
  }
}

// ---- the record rules as the chart applies them

void TChartA::GetTrLine(const TTrLine& ASrc, TTrLine& ADst) { TrLineInTimeOrder(ASrc, ADst); }

bool TChartA::IsLineOfChart(int AChart, int AStyle) const {
  return IsTrLineOfChart(AChart, AStyle, int(Style), DspTrUpDn);
}

void TChartA::WriteTrLine(int AIndex) {
  if (AIndex < 0 || AIndex >= int(TrLines.size())) return;
  WriteTrLineRecord(cdsLin, TrLines[size_t(AIndex)], int(Style) - 1);
}

void TChartA::BuildWatchLines() {
  WatchLines.clear();
  for (const TTrLine& l : TrLines)
    if (l.Style == 1 && (l.Style_ == 1 || l.Style_ == 2)) WatchLines.push_back(l);
  // The trend-line signals read the watch lines: shown, or simulated on
  // either side.
  if (HasData() && IsTrLinUsed()) SimCalc();
}

// ---- the .lin file

bool TChartA::OpenCdsLin() {
  const QString path = LinPathOf(Code);
  if (path.isEmpty()) return false;
  bool result = false;
  QString err;
  for (int n = 1; n <= LinTries; ++n) {
    try {
      // The name goes first, so closing never writes a file.
      cdsLin.SetFileName(QString());
      if (cdsLin.Active()) cdsLin.Close();
      if (!QFileInfo::exists(path)) {
        if (!CopyFile_(GetLinTplName(), path, true) && !QFileInfo::exists(path)) {
          // Without the template the file starts from the field list.
          cdsLin.FieldDefs() = LinFieldDefs();
          cdsLin.CreateDataSet();
          cdsLin.SaveToFile(path);
          cdsLin.Close();
        }
      }
      if (QFileInfo::exists(path)) {
        cdsLin.SetFileName(path);
        cdsLin.SetIndexFieldNames(QStringLiteral("Chart"));
        cdsLin.SetLogChanges(false);
        cdsLin.Open();
        result = true;
      }
      err.clear();
      break;
    } catch (const std::exception& e) {
      cdsLin.SetFileName(QString());
      err = QStringLiteral("Cnt= %1, %2").arg(n).arg(ExceptionMessage(e));
      if (n < LinTries) RetryPause(300);
    }
  }
  if (!err.isEmpty()) ErrLog(err, QStringLiteral("TChartA.OpenCdsLin"));
  if (result) LinOpened = true;
  return result;
}

void TChartA::CdsLinToMem() {
  TrLines.clear();
  if (OpenCdsLin()) {
    try {
      TrLines.reserve(size_t(cdsLin.RecordCount()));
      cdsLin.First();
      while (!cdsLin.Eof()) {
        TTrLine l;
        ReadTrLineRecord(cdsLin, l);
        if (IsLineOfChart(l.Chart, l.Style)) TrLines.push_back(l);
        cdsLin.Next();
      }
    } catch (const std::exception& e) {
      ErrLog(ExceptionMessage(e), QStringLiteral("TChartA.CdsLinToMem"));
    }
    // Reading never rewrites the file.
    cdsLin.SetFileName(QString());
    cdsLin.Close();
    LinChanged = false;
  }
  TrLineIdx = -1;
  CommonToTrLine(WorkLine, true);
  BuildWatchLines();
}

bool TChartA::MemToCdsLin(bool AForce) {
  if (!AForce && (!LinChanged || !LinOpened)) return false;
  bool saved = false;
  if (!AForce) {
    const QString path = LinPathOf(Code);
    QString err;
    for (int n = 1; n <= LinTries; ++n) {
      try {
        if (OpenCdsLin()) {
          // The lines of the other bar kinds stay; an older layout is
          // rewritten in the full one so no field of a line is lost.
          TTrLines others;
          const bool full = HasFullLinLayout(cdsLin);
          cdsLin.First();
          while (!cdsLin.Eof()) {
            TTrLine l;
            ReadTrLineRecord(cdsLin, l);
            if (IsLineOfChart(l.Chart, l.Style)) {
              cdsLin.Delete();
            } else {
              if (!full) others.push_back(l);
              cdsLin.Next();
            }
          }
          if (!full) {
            cdsLin.SetFileName(QString());
            cdsLin.Close();
            cdsLin.FieldDefs() = LinFieldDefs();
            cdsLin.CreateDataSet();
            cdsLin.SetFileName(path);
            for (const TTrLine& l : others) WriteTrLineRecord(cdsLin, l, l.Chart);
          }
          for (int i = 0; i < int(TrLines.size()); ++i) WriteTrLine(i);
          const bool empty = cdsLin.IsEmpty();
          cdsLin.Close();
          if (empty) QFile::remove(path);
          LinChanged = false;
          saved = true;
        }
        err.clear();
        break;
      } catch (const std::exception& e) {
        // Nothing half-done may reach the file.
        cdsLin.SetFileName(QString());
        try {
          if (cdsLin.Active()) cdsLin.Close();
        } catch (...) {
        }
        err = QStringLiteral("Cnt= %1, %2").arg(n).arg(ExceptionMessage(e));
        if (n < LinTries) RetryPause(300);
      }
    }
    if (!err.isEmpty()) ErrLog(err, QStringLiteral("TChartA.MemToCdsLin"));
    if (!saved && View_ && !CalcOnly) View_->WarnMessage(NotSavedMsg());
  } else {
    if (View_ && !CalcOnly) View_->ConfirmMessage(DiscardMsg());
    cdsLin.SetFileName(QString());
    try {
      if (cdsLin.Active()) cdsLin.Close();
    } catch (...) {
    }
    TrLines.clear();
    TrLineIdx = -1;
    LinChanged = false;
    // The broken file is kept aside for a look, never deleted.
    const QString path = LinPathOf(Code);
    if (!path.isEmpty() && QFileInfo::exists(path)) {
      const QString bad = path + QStringLiteral(".bad");
      QFile::remove(bad);
      if (!QFile::rename(path, bad)) QFile::remove(path);
    }
  }
  if (saved && OnLinTime) {
    LinFileDt = GetFileDate(LinPathOf(Code));
    if (LinCode != Code || LinNoticeDt != LinFileDt) {
      LinCode = Code;
      LinNoticeDt = LinFileDt;
      OnLinTime(*this, Code, LinFileDt);
    }
  }
  BuildWatchLines();
  DoDnUpMark(true);
  return saved;
}

// ---- the own-simulation file

Currency TChartA::RoundMySimPrice(Currency APrice) const {
  return RoundEntryPrice(APrice, GetParam().MySim5 && (SijoKbn == 1 || SijoKbn == 4));
}

bool TChartA::SaveCdsMySim() {
  if (!CdsMySim.Active()) return false;
  if (SettingValues().LanMode == TLanMode::Client) {
    CdsMySim.SetFileName(QString());
    CdsMySim.Close();
    return false;
  }
  if (CdsMySim.FileName().isEmpty()) return false;
  CdsMySim.SaveToFile(CdsMySim.FileName());
  return true;
}

bool TChartA::CloseCdsMySim() {
  if (!CdsMySim.Active()) return false;
  if (SettingValues().LanMode == TLanMode::Client) {
    CdsMySim.SetFileName(QString());
    CdsMySim.Close();
    return false;
  }
  const QString path = CdsMySim.FileName();
  const bool empty = CdsMySim.IsEmpty();
  CdsMySim.Close();
  if (empty && !path.isEmpty()) QFile::remove(path);
  return true;
}
