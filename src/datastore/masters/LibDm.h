#pragma once
// The master data module: the master tables of the program as client
// datasets, their change flags and the small dataset routines that every
// opening, saving and conversion step uses.
//
// One instance, LibDmF, lives for the whole run on the main thread. The
// stock master's layout is the one table of CdLayout.h (its sample file is
// written from it); the account, trade-kind and trading-record tables and
// the drawing-file template have their field definitions here.

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/ClientDataSet.h"

class TIniDataModule;

// Field definitions of the smaller tables, in file order.
TFieldDefs KzFieldDefs();       // account master Kz.db
TFieldDefs TrFieldDefs();       // trade-kind master Tr.db
TFieldDefs TradingFieldDefs();  // trading record Trading.db
TFieldDefs LinFieldDefs();      // drawing files ("TrendLine" template)
TFieldDefs MySimFieldDefs();    // own-simulation files ("MySim.db" template)

// File filters of the common CSV/text dialogs (Qt's filter syntax).
QString OpenDialogFilter();
QString SaveDialogFilter();

class TLibDmF : public QObject {
  Q_OBJECT

 public:
  explicit TLibDmF(QObject* parent = nullptr);
  ~TLibDmF() override;

  // The tables, in component order (CloseAllCds walks them so).
  TClientDataSet* cdsCd;       // stock master Cd.db
  TClientDataSet* cdsCd_;      // clone of cdsCd ordered by Cd, for look-ups
  TClientDataSet* cdsKz;       // account master Kz.db
  TClientDataSet* cdsTr;       // trade-kind master Tr.db
  TClientDataSet* cdsTrading;  // trading record Trading.db
  TClientDataSet* cdsLin;      // drawing-file layout
  TClientDataSet* cdsTemp;     // scratch, no fields of its own
  TClientDataSet* cdsTempKb;   // scratch of the price tools

  // The fixed lists of "key=name" rows (MarketLists.h) and the
  // share-quantity pick list of the trading record (setting LstSu).
  QStringList KnList;
  QStringList GyoshList;
  QStringList GyoshGrpList;
  QStringList SijoList;
  QStringList LstSuList;

  // Change flags: false after creation and after every successful opening.
  bool Dirty = false;    // any handled table was posted or deleted
  bool CdDirty = false;  // cdsCd or cdsCd_
  bool KzDirty = false;  // cdsKz
  bool TrDirty = false;  // cdsTr

  // After-post and after-delete handler of cdsCd, cdsCd_, cdsKz, cdsTr and
  // cdsTrading.
  void CdsAfterUpdate(TClientDataSet& dataSet);
  // Rebuilds the clone cdsCd_ on cdsCd, ordered by Cd. False when cdsCd is
  // closed; a failure is reported and raised again.
  bool cdsCd_CloseOpen();

  // Create and destroy handlers of the module (DataModuleServices.cpp).
  void DataModuleCreate();
  void DataModuleDestroy();

  // Opening and layout conversion of the masters (LoadSave.h describes them).
  void CdsOpen(bool open, bool lan);
  bool CheckAndConv(TClientDataSet& cds, bool& updated);
  bool CopyToCds(const QString& src, const QString& dst, TClientDataSet& cds);

 private:
  // The module as the settings file sees it (LstSu, Dirty); registered by
  // the module of the run.
  std::unique_ptr<TIniDataModule> IniLink_;
};

// The module of the run (null before it is created and after it is freed).
extern TLibDmF* LibDmF;

// Closes Cds and opens it on FileName ordered by IndexFieldNames. A missing
// file is created empty from Cds's field definitions when CreateIfMissing
// (and written at the next close); otherwise a missing or unreadable file
// raises. True when Cds is open.
bool OpenCds(TClientDataSet& cds, const QString& fileName, const QString& indexFieldNames, bool createIfMissing);
// Closes without writing: clears the file name and the index first.
bool CloseCds(TClientDataSet& cds);
// Writes Cds to its file and reads it back (the save of a master). A failed
// write raises and leaves Cds open with its rows.
bool ReopenCds(TClientDataSet& cds);
// Reads Cds's file again, discarding what is in memory; keeps the file name
// and the order.
bool RereadCds(TClientDataSet& cds);
// The two have the same fields: names (exact case), types and sizes, in
// order.
bool SameCdsFields(const TClientDataSet& a, const TClientDataSet& b);
// Closes every client dataset owned by Owner, writing those that keep a file
// name when KeepFileNames; the clone named "cdsCd_" never writes. A failure
// on one is reported and the others are still closed.
void CloseAllCds(QObject* owner, bool keepFileNames);

// Positions cdsCd on the row of Code (ignoring case) / on the control row
// "0000"; false when cdsCd is closed or there is no such row.
bool LocateCd(const QString& code);
bool LocateCtrlRow();
