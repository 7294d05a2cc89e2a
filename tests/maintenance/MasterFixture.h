#pragma once
// A data module whose stock master holds a few rows of every kind the
// editor tells apart, in a fresh program folder.

#include <gtest/gtest.h>

#include <QString>
#include <memory>

#include "common/TestSupport.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"

struct TMasterRow {
  const char *Kn, *Sj, *Gs, *Ns, *Cd, *Nam;
  const char* Flags;  // N225 JPX4 Tpx HSI DJIA NQ100 SP500 Rate Dust, one character each ("-" empty)
};

class MasterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Lib = std::make_unique<TLibDmF>();
    Lib->cdsCd->CreateDataSet();
    for (const TMasterRow& r : {
             TMasterRow{"", "", "", "", "0000", "", "000000000"},
             TMasterRow{"A0", "P1", "0050", "A1", "1332", "日本水産", "111000000"},
             TMasterRow{"A0", "P1", "3700", "C1", "7203", "トヨタ自動車", "111000000"},
             TMasterRow{"A0", "P2", "3650", "", "6758", "ソニー", "003000000"},
             TMasterRow{"A0", "P1", "3650", "", "6501", "日立製作所", "002000001"},
             TMasterRow{"A2", "", "ETF", "", "1321", "日経225連動型", "000000000"},
             TMasterRow{"C0", "HK", "", "", "0005.HK", "ＨＳＢＣ", "000100000"},
             TMasterRow{"C0", "SS", "", "", "600000.SS", "浦発銀行", "000000000"},
             TMasterRow{"B0", "NY", "", "", "IBM", "ＩＢＭ", "000011000"},
             TMasterRow{"A4", "", "", "", "_1", "グループ１", "000000000"},
             TMasterRow{"A4", "", "", "", "^N225", "日経平均", "000000000"},
         })
      AddRow(r);
    Lib->cdsCd->First();
  }
  void TearDown() override { Lib.reset(); }

  void AddRow(const TMasterRow& r) {
    TClientDataSet& cd = *Lib->cdsCd;
    cd.Append();
    using F = TCdField;
    Set(F::Kn, r.Kn);
    Set(F::Sj, r.Sj);
    Set(F::Gs, r.Gs);
    Set(F::Ns, r.Ns);
    Set(F::Cd, r.Cd);
    Set(F::Nam, r.Nam);
    const F flags[] = {F::N225, F::JPX4, F::Tpx, F::HSI, F::DJIA, F::NQ100, F::SP500, F::Rate, F::Dust};
    for (int i = 0; i < 9; ++i) {
      const char flag[2] = {r.Flags[i] == '-' ? '\0' : r.Flags[i], '\0'};
      Set(flags[i], flag);
    }
    cd.Post();
  }
  void Set(TCdField f, const char* v) { Lib->cdsCd->FieldByName(CdFieldName(f))->SetAsString(QString::fromUtf8(v)); }

  // The value of Field in the row of Code (exact), "<none>" without such a row.
  QString Value(const QString& code, TCdField f) const {
    TClientDataSet look;
    look.CloneCursor(*Lib->cdsCd, true);
    if (!look.Locate(CdFieldName(TCdField::Cd), code)) return QStringLiteral("<none>");
    return look.FieldByName(CdFieldName(f))->AsString();
  }
  int Rows() const {
    TClientDataSet look;
    look.CloneCursor(*Lib->cdsCd, true);
    return look.RecordCount();
  }

  TScopedProgramFolder Home;
  std::unique_ptr<TLibDmF> Lib;
};
