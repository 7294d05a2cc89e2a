/*
 * Gives screening code one place to clear and fill master rows, whoever has registered for it.
 * ScreeningHost returns the registered host or else a built-in one, whose base methods work on the
 * data set of LibDmF. The host pointer is not owned here.
 */
#include "screening/ScreeningHost.h"

#include <QObject>

#include "chart/ChartA.h"
#include "components/ErrorReport.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/masters/LibDm.h"
#include "platform/Exception.h"
#include "screening/ResultClear.h"
#include "screening/ScreeningFields.h"

namespace {

TScreeningHost* Host = nullptr;
QMetaObject::Connection HostOwnerConn;

// The write-back keeps its field positions between the rows of a run.
TScrFieldHandles& StandInHandles() {
  static TScrFieldHandles handles;
  return handles;
}

}  // namespace

void TScreeningHost::ClearScrFields(const QString& code) {
  if (LocateCd(code)) ::ClearCdResultFields(*LibDmF->cdsCd, false, true);
}

void TScreeningHost::ChartAfterScr(const TChartA& chart) {
  // LocateCd also moves the data set to the code's row, and WriteScreeningRow then edits whatever
  // row is current.
  if (!IsScreenableChart(chart) || !LocateCd(chart.Code)) return;
  try {
    WriteScreeningRow(*LibDmF->cdsCd, StandInHandles(), chart, ScrOldLim);
  } catch (const std::exception& e) {
    ReportError(nullptr, ExceptionMessage(e), QStringLiteral("TMainF.ChartAfterScr"), chart.Code);
  }
  emit RowWrites().RowWritten(chart.Code);
}

TRowWrites& RowWrites() {
  static TRowWrites writes;
  return writes;
}

void SetScreeningHost(TScreeningHost* host, QObject* owner) {
  // Dropped first, so the end of an earlier owner cannot affect the new registration.
  QObject::disconnect(HostOwnerConn);
  Host = host;
  if (host && owner)
    HostOwnerConn = QObject::connect(owner, &QObject::destroyed, [host] {
      if (Host == host) Host = nullptr;
    });
}

TScreeningHost& ScreeningHost() {
  static TScreeningHost standIn;
  return Host ? *Host : standIn;
}
