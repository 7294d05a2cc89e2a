/*
 * Fills the process-wide chart settings tables with defaults when the module is created, then
 * loads and saves them through one retry loop. The constructor also publishes the module through a
 * global pointer and registers it with the settings files and the window theme colours, which the
 * destructor undoes. A load must succeed before a save can write: a failed one blocks saving until
 * a later load works.
 */
#include "datastore/chartsettings/KvChartDm.h"

#include <QFile>
#include <QPixmap>

#include "components/ErrorReport.h"
#include "components/FormColors.h"
#include "components/Windows.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/ColorPresets.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "platform/Exception.h"
#include "platform/ProgramFolder.h"

TKvChartDmF* KvChartDmF = nullptr;

namespace {

// A TColor holds red in its lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor ToQColor(TColor c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

const TChartStyles AllStoredStyles{chtFun, chtDay, chtWeek, chtMon};

}  // namespace

TKvChartDmF::TKvChartDmF(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("KvChartDmF"));
  KvChartDmF = this;
  DataModuleCreate();
  SetChartSettingsFiles(this);
}

TKvChartDmF::~TKvChartDmF() {
  // If a newer module has taken over the pointer, its registrations stay untouched.
  if (KvChartDmF == this) {
    KvChartDmF = nullptr;
    SetDailyChartBkColorsProvider({});
    SetChartSettingsFiles(nullptr);
  }
}

void TKvChartDmF::InitDefaults() {
  InitChartDefaults();
  InitDefChtItems();
  LinePens = DefLinePens;
  ChartBands = DefChartBands;
  InitSimNames();
}

void TKvChartDmF::DataModuleCreate() {
  // The display records start whole at their defaults; a later reset
  // (InitDefaults) keeps the user's colours.
  for (int k = chtFun; k <= chtMon; ++k) StyleInis[k] = GetDefStyleIni(TChartStyle(k));
  InitDefaults();
  InitParamSetDefaults();
  CdList.clear();
  ExCdTh = QStringLiteral("998407");
  ChtMemoIme = 6;
  AnimeSpeed = 2;
  AnimeTime = 2;
  bOldKikan = true;
  ClearDataExCds();
  InitTrLineStyles();
  LoadCursors();
  // Window themes 9 and above take the daily chart's own background.
  SetDailyChartBkColorsProvider([] {
    TColor a = 0, b = 0, c = 0;
    // StyleInis is read at each call, so changed daily colours show up without registering again.
    GetBkPreset(StyleInis[chtDay], 9, a, b, c);
    return TThemeColors{ToQColor(a), ToQColor(b), ToQColor(c)};
  });
}

// QPixmap and QCursor need a running QGuiApplication, so the module can only be created after it.
void TKvChartDmF::LoadCursors() {
  Cursors_.clear();
  const std::pair<int, const char*> files[] = {{1, "PEN.cur"}, {7, "DRAGED1.cur"}, {8, "SIZE1.cur"}, {9, "SIZED1.cur"}};
  for (const auto& [n, name] : files) {
    const QString path = ProgramFolder() + QString::fromLatin1(name);
    // A missing or unreadable file leaves its number out of the map, and Cursor then answers the
    // arrow.
    if (!QFile::exists(path)) continue;
    const QPixmap pm(path);
    if (!pm.isNull()) Cursors_[n] = QCursor(pm);
  }
  // The simulation-entry cursors: buy, end of buy, sell, end of sell, close.
  Cursors_[2] = QCursor(Qt::UpArrowCursor);
  Cursors_[3] = QCursor(Qt::PointingHandCursor);
  Cursors_[4] = QCursor(Qt::CrossCursor);
  Cursors_[5] = QCursor(Qt::PointingHandCursor);
  Cursors_[6] = QCursor(Qt::ForbiddenCursor);
}

QCursor TKvChartDmF::Cursor(int Number) const {
  const auto it = Cursors_.find(Number);
  return it == Cursors_.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

void TKvChartDmF::SetRetryWait(std::function<void(int)> wait) { Wait_ = std::move(wait); }

// Runs Attempt from its start up to RetryCount times, so it must bear being repeated after a
// partial run. Only Exception is caught; other types pass through to the caller. Only the last
// attempt's message is reported.
bool TKvChartDmF::Retry(const QString& Routine, const std::function<void()>& Attempt) {
  QString msg;
  for (int n = 1; n <= RetryCount; ++n) {
    try {
      Attempt();
      return true;
    } catch (const Exception& e) {
      msg = QStringLiteral("Cnt= %1, %2").arg(n).arg(e.Message());
      // No wait after the last attempt: three attempts would mean two waits.
      if (n == RetryCount) break;
      if (Wait_)
        Wait_(RetryWaitMs);
      else
        WaitProcessing(RetryWaitMs);
    }
  }
  ReportError(this, msg, Routine);
  return false;
}

void TKvChartDmF::LoadDefChartIni() {
  const bool ok = Retry(QStringLiteral("KvChartDmF.LoadDefChartIni"), [] {
    ReadDefChartIni();
    LoadFromChartIni(QStringLiteral("UserScr"), AllStoredStyles);
  });
  Loaded_ = ok;
  LoadFailed_ = !ok;
}

void TKvChartDmF::SaveDefChartIni() {
  if (LoadFailed_) {
    // What is in memory is not what the files hold: writing it would replace
    // the user's settings with defaults.
    ReportError(this, QStringLiteral("チャート設定を読み込めなかったため、保存しませんでした"),
                QStringLiteral("KvChartDmF.SaveDefChartIni"));
    return;
  }
  Retry(QStringLiteral("KvChartDmF.SaveDefChartIni"), [] {
    WriteDefChartIni();
    SaveToChartIni(QStringLiteral("UserScr"), AllStoredStyles);
    // Reached only when both writes went through, since an exception leaves the lambda earlier.
    if (!DataExCds.empty()) ClearDataExCds();
  });
}
