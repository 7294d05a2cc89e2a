#pragma once
// The trading record page (page 3 of the main window): the trade report form
// ("取 引 報 告 書") with the account, the contract date, the report number
// and the entry grid, storing a checked report into Trading.db, which it keeps
// open in memory and writes back when the page is left, at the close save and
// at once in the LAN modes.
//
// The page is the trading link of the data store (SaveTrading, ReDsp).

#include <QPointer>

#include "controls/panels/ChildF.h"
#include "datastore/services/ServiceLinks.h"

class QLabel;
class QPushButton;
class TClientDataSet;
class TDBLookupComboBoxB;
class TKvMaskEdit;
class TTradeEntryGrid;

class TTradingF : public TChildF, public TTradingLink {
  Q_OBJECT

 public:
  explicit TTradingF(QWidget* parent = nullptr);
  ~TTradingF() override;

  // ---- the link
  void SaveTrading() override;
  void ReDsp(bool now) override;

  // ---- the page form
  void ReDspNow() override;
  void FormDeactivate() override;

  // Empties the report form (F12).
  void Clear();
  // Stores the form as a new report (F5); the report number, 0 when nothing
  // was stored.
  int AddReport();
  // Chooses account Kz and applies its layout (by the user: DenEdit on).
  void ChooseAccount(const QString& kz, bool byUser);

  // The record in use (the data module's) and the page's copies of the masters.
  TClientDataSet* Trading() const;
  TClientDataSet* cdsKz = nullptr;
  TClientDataSet* cdsTr = nullptr;

  TDBLookupComboBoxB* dblKz = nullptr;
  TKvMaskEdit* DtE = nullptr;
  QLabel* DenL = nullptr;
  QLabel* SumL = nullptr;
  QLabel* TkL = nullptr;
  QLabel* MsgL = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnMaster = nullptr;
  TTradeEntryGrid* sgDen = nullptr;

  bool TrdDirty = false;
  bool DenUse = false;
  bool DenEdit = false;
  QString CurKz;
  int CurYt = -1;
  QString CurTk = QStringLiteral("***");

 private:
  void LoadPage();
  void Status(const QString& text, bool warn);
  void UpdateActions();
  bool DirtyHooked_ = false;
};
