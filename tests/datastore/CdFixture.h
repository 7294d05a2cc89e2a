#pragma once
// A small stock master in the current layout for the look-up tests: the
// control row and a few codes of every kind.

#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"

struct TCdRow {
  const char* Cd;
  const char* Nam;
  const char* Kn;
  const char* Sj;
  const char* Gs;
  const char* Flags;  // "N225=1 Tpx=2 ..."
};

inline void FillCdMaster(TLibDmF& dm, std::initializer_list<TCdRow> rows) {
  TClientDataSet& cd = *dm.cdsCd;
  cd.CreateDataSet();
  for (const TCdRow& r : rows) {
    cd.Append();
    cd.FieldByName("Cd")->SetAsString(QString::fromUtf8(r.Cd));
    cd.FieldByName("Nam")->SetAsString(QString::fromUtf8(r.Nam));
    cd.FieldByName("Kn")->SetAsString(r.Kn);
    cd.FieldByName("Sj")->SetAsString(r.Sj);
    cd.FieldByName("Gs")->SetAsString(r.Gs);
    for (const QString& kv : QString(r.Flags).split(' ', Qt::SkipEmptyParts))
      cd.FieldByName(kv.section('=', 0, 0))->SetAsString(kv.section('=', 1));
    cd.Post();
  }
  cd.SetIndexFieldNames("Kn;Gs;Cd");
  dm.cdsCd_CloseOpen();
}

inline void FillSampleRows(TLibDmF& dm) {
  FillCdMaster(dm, {
                       {"0000", "", "", "", "", ""},
                       {"7203", "トヨタ自動車", "A0", "P1", "3700", "N225=1 JPX4=1 Tpx=1"},
                       {"1332", "ニッスイ", "A0", "P1", "0050", "Tpx=2"},
                       {"3993", "ＰＫＳＨＡ", "A0", "P3", "5250", ""},
                       {"1570", "ＮＦ日経レバ", "A2", "P1", "ETF", ""},
                       {"998407", "日経平均", "A4", "", "", ""},
                       {"USDJPY=X", "米ドル/円", "KW", "", "", ""},
                       {"AAPL", "Apple", "B0", "NQ", "", "NQ100=1 SP500=1"},
                       {"TM", "トヨタADR", "B3", "NY", "", ""},
                       {"0700.HK", "テンセント", "C0", "HK", "", "HSI=1"},
                       {"9999", "ゴミ箱の株", "A0", "P2", "9050", "Dust=1"},
                   });
}
