#pragma once
// One screened chart as one line of text, for comparing whole screenings:
// code, style, base set, the search's per-set texts, the automatic sets 0
// and 1 it chose, a digest of the code's saved chart settings and every
// non-null field the write-back puts into a stock master row, tab-separated.
// Main thread (it reads the code's settings file and builds a master row).

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include "chart/ChartA.h"
#include "datastore/chartsettings/ChartIniFiles.h"
#include "datastore/chartsettings/ItemSets.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/masters/CdLayout.h"
#include "platform/ClientDataSet.h"
#include "screening/ScreeningFields.h"

inline QString ItemSetText(const TItemSetRec& rec) {
  QStringList parts;
  for (const auto& f : ItemSetFields()) parts << f.ToText(rec);
  return parts.join(QLatin1Char('|'));
}

// "code style", the key of a line.
inline QString ScreenedKey(const TChartA& chart) { return chart.Code + u' ' + GetStyleNam(chart.Style, false); }

// The master the lines write their rows into: made once (its layout is
// hundreds of fields), each line writing into a fresh row that it removes
// again, so every line holds only what its own chart wrote.
struct TScreenedMaster {
  TScreenedMaster() {
    Master.FieldDefs() = CdFieldDefs();
    Master.CreateDataSet();
  }
  TClientDataSet Master;
  TScrFieldHandles Handles;
};

inline QString ScreenedLine(const TChartA& chart, TScreenedMaster& rows) {
  QStringList cells{chart.Code,
                    GetStyleNam(chart.Style, false),
                    QStringLiteral("base=%1").arg(chart.IniMode),
                    QStringLiteral("buy=") + chart.Search.BuyText,
                    QStringLiteral("sell=") + chart.Search.SellText,
                    QStringLiteral("signal=") + chart.Search.SignalText,
                    QStringLiteral("set0=") + ItemSetText(chart.StyleItemSets(0)),
                    QStringLiteral("set1=") + ItemSetText(chart.StyleItemSets(1))};
  QFile cht(GetCodeChtFileName(chart.Code));
  cells << QStringLiteral("cht=") +
               (cht.open(QIODevice::ReadOnly)
                    ? QString::fromLatin1(QCryptographicHash::hash(cht.readAll(), QCryptographicHash::Sha1).toHex())
                    : QStringLiteral("none"));
  TClientDataSet& master = rows.Master;
  master.Append();
  master.FieldByName(QStringLiteral("Cd"))->SetAsString(chart.Code);
  master.Post();
  cells << QStringLiteral("written=%1").arg(WriteScreeningRow(master, rows.Handles, chart, false) ? 1 : 0);
  for (int i = 0; i < master.FieldCount(); ++i) {
    const TField* f = master.Fields(i);
    if (!f->IsNull()) cells << f->FieldName() + u'=' + f->AsString();
  }
  master.Delete();
  return cells.join(QLatin1Char('\t'));
}

inline QString ScreenedLine(const TChartA& chart) {
  TScreenedMaster rows;
  return ScreenedLine(chart, rows);
}
