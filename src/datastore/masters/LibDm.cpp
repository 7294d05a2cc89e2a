/*
 * Creates the master tables, ties their post and delete events to the change flags, and holds the
 * routines that open, save, reread and close them. One rule decides what gets written: closing a
 * dataset that has a file name writes its file, so a routine that must not write clears the name
 * first. A save is therefore a close and reopen with the name kept. After cdsCd has been reopened,
 * the clone cdsCd_ must be rebuilt with cdsCd_CloseOpen, as the save and load of the stock master
 * do.
 */
#include "datastore/masters/LibDm.h"

#include <QFile>

#include "components/ErrorReport.h"
#include "components/text/CommaText.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/CdLayout.h"
#include "datastore/masters/MarketLists.h"
#include "datastore/settings/SettingsWindows.h"
#include "platform/Exception.h"

TLibDmF* LibDmF = nullptr;

namespace {

// The settings file reads and writes the share-quantity pick list as comma
// text, and marks the data changed when the file grew or shrank.
class TLibDmIniLink final : public TIniDataModule {
 public:
  explicit TLibDmIniLink(TLibDmF& dm) : Dm_(dm) {}
  QString LstSuCommaText() const override { return JoinCommaText(Dm_.LstSuList); }
  void SetLstSuCommaText(const QString& text) override {
    Dm_.LstSuList = text.isEmpty() ? QStringList() : SplitCommaText(text);
  }
  void SetDirty() override { Dm_.Dirty = true; }

 private:
  // A plain reference: the module owns this link through IniLink_, so the link cannot outlive it.
  TLibDmF& Dm_;
};

}  // namespace

TFieldDefs KzFieldDefs() {
  return {{"Kz", TFieldType::ftString, 1},
          {"Nam", TFieldType::ftString, 20},
          {"Yt", TFieldType::ftInteger, 0},
          {"Tk", TFieldType::ftString, 10},
          {"Ks", TFieldType::ftCurrency, 0}};
}

TFieldDefs TrFieldDefs() {
  return {{"Tr", TFieldType::ftString, 1}, {"Nam", TFieldType::ftString, 6}, {"Hnt", TFieldType::ftString, 50}};
}

// CdsOpen creates Trading.db from this layout when no sample could be copied.
TFieldDefs TradingFieldDefs() {
  return {{"Kz", TFieldType::ftString, 1},    {"Yt", TFieldType::ftInteger, 0},    {"Ks", TFieldType::ftCurrency, 0},
          {"Dt", TFieldType::ftInteger, 0},   {"Den", TFieldType::ftInteger, 0},   {"Gyo", TFieldType::ftInteger, 0},
          {"Tr", TFieldType::ftString, 1},    {"Cd", TFieldType::ftString, 10},    {"Su", TFieldType::ftInteger, 0},
          {"Ta", TFieldType::ftCurrency, 0},  {"Mny", TFieldType::ftInteger, 0},   {"Te", TFieldType::ftInteger, 0},
          {"Sum", TFieldType::ftInteger, 0},  {"Ta_", TFieldType::ftCurrency, 0},  {"Mny_", TFieldType::ftCurrency, 0},
          {"Te_", TFieldType::ftCurrency, 0}, {"Sum_", TFieldType::ftCurrency, 0}, {"Dst", TFieldType::ftInteger, 0},
          {"Txt", TFieldType::ftMemo, 0}};
}

// The order of the Add calls is the field order of the file, so the loops cannot be merged by
// type.
TFieldDefs LinFieldDefs() {
  TFieldDefs d;
  for (const char* n : {"Chart", "Axis", "Style", "Style_", "DspId"}) d.Add(n, TFieldType::ftInteger);
  d.Add("Visi", TFieldType::ftBoolean);
  d.Add("Color", TFieldType::ftInteger);
  d.Add("Width", TFieldType::ftInteger);
  for (const char* n : {"LSide", "RSide", "Stand", "TrCnt", "TrVal", "TrDk"}) d.Add(n, TFieldType::ftBoolean);
  d.Add("StDt", TFieldType::ftDateTime);
  d.Add("EdDt", TFieldType::ftDateTime);
  d.Add("StVal", TFieldType::ftCurrency);
  d.Add("EdVal", TFieldType::ftCurrency);
  d.Add("Txt", TFieldType::ftMemo);
  return d;
}

// One record per bar date: the entry kind "1".."8", its count and price.
TFieldDefs MySimFieldDefs() {
  return {{"Dt", TFieldType::ftDateTime, 0},
          {"Flag", TFieldType::ftString, 2},
          {"Suryo", TFieldType::ftInteger, 0},
          {"Tanka", TFieldType::ftCurrency, 0}};
}

QString OpenDialogFilter() {
  // Qt reads the patterns from the last parentheses of an entry; the earlier ones are only shown
  // text.
  return QStringLiteral("CSVファイル(*.csv),TXTファイル(*.txt) (*.csv *.txt);;総てのファイル(*.*) (*)");
}

QString SaveDialogFilter() {
  return QStringLiteral(
      "CSVファイル(*.csv) (*.csv);;TXTファイル(*.txt) (*.txt);;CSVファイル(*.csv),TXTファイル(*.txt) (*.csv "
      "*.txt);;総てのファイル(*.*) (*)");
}

TLibDmF::TLibDmF(QObject* parent) : QObject(parent) {
  setObjectName(QStringLiteral("LibDmF"));
  cdsCd = new TClientDataSet(this, QStringLiteral("cdsCd"));
  cdsCd_ = new TClientDataSet(this, QStringLiteral("cdsCd_"));
  cdsKz = new TClientDataSet(this, QStringLiteral("cdsKz"));
  cdsTr = new TClientDataSet(this, QStringLiteral("cdsTr"));
  cdsTrading = new TClientDataSet(this, QStringLiteral("cdsTrading"));
  cdsLin = new TClientDataSet(this, QStringLiteral("cdsLin"));
  cdsTemp = new TClientDataSet(this, QStringLiteral("cdsTemp"));
  cdsTempKb = new TClientDataSet(this, QStringLiteral("cdsTempKb"));
  // cdsCd_ gets no definitions here, since CloneCursor gives it the fields of cdsCd.
  cdsCd->FieldDefs() = CdFieldDefs();
  cdsKz->FieldDefs() = KzFieldDefs();
  cdsTr->FieldDefs() = TrFieldDefs();
  cdsTrading->FieldDefs() = TradingFieldDefs();
  cdsLin->FieldDefs() = LinFieldDefs();
  // The drawing layout and the scratch tables are left out, so work in them never asks for a save.
  for (TClientDataSet* ds : {cdsCd, cdsCd_, cdsKz, cdsTr, cdsTrading}) {
    ds->AfterPost = [this](TClientDataSet& d) { CdsAfterUpdate(d); };
    ds->AfterDelete = [this](TClientDataSet& d) { CdsAfterUpdate(d); };
  }
  KnList = KnListRows();
  GyoshList = GyoshListRows();
  GyoshGrpList = GyoshGrpListRows();
  SijoList = SijoListRows();
  // Only the first instance becomes the module of the run and registers with the settings file; a
  // further one just has its own tables.
  if (!LibDmF) {
    LibDmF = this;
    IniLink_ = std::make_unique<TLibDmIniLink>(*this);
    SetIniDataModule(IniLink_.get());
  }
}

TLibDmF::~TLibDmF() {
  if (LibDmF == this) {
    // Unregistered here, before the member IniLink_ is destroyed, so the settings file is not left
    // with a dangling pointer.
    if (IniLink_) SetIniDataModule(nullptr);
    LibDmF = nullptr;
  }
}

// The clone counts as cdsCd because both work on the same rows. A change in cdsTrading sets Dirty
// alone. SaveCdsCd and KzTrMasterUpdate skip a table whose own flag is false.
void TLibDmF::CdsAfterUpdate(TClientDataSet& dataSet) {
  Dirty = true;
  if (&dataSet == cdsCd || &dataSet == cdsCd_)
    CdDirty = true;
  else if (&dataSet == cdsKz)
    KzDirty = true;
  else if (&dataSet == cdsTr)
    TrDirty = true;
}

bool TLibDmF::cdsCd_CloseOpen() {
  if (!cdsCd->Active()) return false;
  try {
    cdsCd_->SetIndexFieldNames(QString());
    // Cleared before Close, as the clone still bears the master's file name from the last rebuild.
    cdsCd_->SetFileName(QString());
    cdsCd_->Close();
    cdsCd_->CloneCursor(*cdsCd);
    cdsCd_->SetLogChanges(false);
    cdsCd_->SetIndexFieldNames(CdFieldName(TCdField::Cd));
    // For reference only: a clone never writes its file.
    cdsCd_->SetFileName(cdsCd->FileName());
    return cdsCd_->Active();
  } catch (const std::exception& e) {
    ReportError(this, ExceptionMessage(e), QStringLiteral("TLibDmF.cdsCd_CloseOpen"), cdsCd->FileName(), {}, true);
    throw;  // ReportError raised already; keeps the compiler sure of it
  }
}

bool OpenCds(TClientDataSet& cds, const QString& fileName, const QString& indexFieldNames, bool createIfMissing) {
  // CloseCds drops the old file name, so unsaved rows of the previous file are discarded here.
  if (!CloseCds(cds)) return false;
  cds.SetFileName(fileName);
  cds.SetIndexFieldNames(indexFieldNames);
  if (createIfMissing && !QFile::exists(fileName))
    cds.CreateDataSet();
  else
    cds.Open();
  // Set again after each opening, as the other open routines do, so that edits are not kept in a
  // change log.
  cds.SetLogChanges(false);
  return cds.Active();
}

bool CloseCds(TClientDataSet& cds) {
  // Must come before Close, which would otherwise write the rows to the file.
  cds.SetFileName(QString());
  cds.SetIndexFieldNames(QString());
  cds.Close();
  return !cds.Active();
}

bool ReopenCds(TClientDataSet& cds) {
  // The file name is still set, so this Close is the write. If it raises, Open is not reached.
  cds.Close();
  cds.Open();
  cds.SetLogChanges(false);
  return cds.Active();
}

bool RereadCds(TClientDataSet& cds) {
  // Both are kept aside because they have to be cleared for a close that writes nothing.
  const QString fileName = cds.FileName();
  const QString index = cds.IndexFieldNames();
  cds.SetFileName(QString());
  cds.SetIndexFieldNames(QString());
  cds.Close();
  cds.SetFileName(fileName);
  cds.SetIndexFieldNames(index);
  cds.Open();
  cds.SetLogChanges(false);
  return cds.Active();
}

bool SameCdsFields(const TClientDataSet& a, const TClientDataSet& b) {
  // An open dataset is judged by the layout its data really has, a closed one by its definitions.
  const TFieldDefs& fa = a.Active() ? a.DataLayout() : a.FieldDefs();
  const TFieldDefs& fb = b.Active() ? b.DataLayout() : b.FieldDefs();
  if (fa.Count() != fb.Count()) return false;
  // Size counts too: a text field of 10 against one of 20 makes the layouts differ, which sends
  // CheckAndConv into a conversion.
  for (int i = 0; i < fa.Count(); ++i)
    if (fa[i].Name != fb[i].Name || fa[i].DataType != fb[i].DataType || fa[i].Size != fb[i].Size) return false;
  return true;
}

void CloseAllCds(QObject* owner, bool keepFileNames) {
  for (TClientDataSet* ds : OwnedDataSets(owner)) {
    try {
      if (!keepFileNames) ds->SetFileName(QString());
      // Done even with keepFileNames, because the clone carries cdsCd's file name and would write
      // the master a second time.
      if (ds->objectName() == QLatin1String("cdsCd_")) ds->SetFileName(QString());
      if (ds->Active()) ds->Close();
    } catch (const std::exception& e) {
      // Reported without raising, so the loop goes on to the next dataset.
      ReportError(nullptr, ExceptionMessage(e), QStringLiteral("CloseAllCds"), ds->objectName());
    }
  }
}

bool LocateCd(const QString& code) {
  if (!LibDmF || !LibDmF->cdsCd->Active()) return false;
  // Moves the stock tree's own cursor, unlike FindCd_, which moves the clone.
  return LibDmF->cdsCd->Locate(CdFieldName(TCdField::Cd), code, loCaseInsensitive);
}

bool LocateCtrlRow() {
  if (!LibDmF || !LibDmF->cdsCd->Active()) return false;
  // SaveCdsCd and LoadCdsCd edit the row found here, so cdsCd must not be moved in between.
  return LibDmF->cdsCd->Locate(CdFieldName(TCdField::Cd), QStringLiteral("0000"));
}
