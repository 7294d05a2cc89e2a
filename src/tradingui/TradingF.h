#pragma once
// The trading record page (page 3 of the main window): the trade report form
// ("取 引 報 告 書") with the account, the contract date, the report number
// and the entry grid; beside it the list range ("一覧表示範囲") and the search
// ("検索・移動"); below, the list of every line of Trading.db in the range.
// The page stores, corrects and deletes whole reports, keeps Trading.db open
// in memory and writes it back when the page is left, at the close save and
// at once in the LAN modes (where a newer file of another PC is read first
// and this PC's changed reports are carried into it).
//
// The page is the trading link of the data store (SaveTrading, ReDsp) and
// the trading settings of the settings file (the account, the recent codes).

#include <QPointer>
#include <functional>

#include "controls/panels/ChildF.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/SettingsWindows.h"
#include "trading/TradeList.h"
#include "trading/TradeRecord.h"
#include "trading/TradingFile.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TClientDataSet;
class TDBLookupComboBoxB;
class TDBNavigator;
class TKvComboBoxCd;
class TKvDBGrid;
class TKvMaskEdit;
class TTradeEntryGrid;

class TTradingF : public TChildF, public TTradingLink, public TTradingSettings {
  Q_OBJECT

 public:
  explicit TTradingF(QWidget* parent = nullptr);
  ~TTradingF() override;

  // ---- the link
  void SaveTrading() override;
  void ReDsp(bool now) override;
  // ---- the settings file's view of the page
  std::optional<QString> AccountValue() const override;
  QString RecentCodes() const override;

  // ---- the page form
  void ReDspNow() override;
  void FormDeactivate() override;

  // Empties the report form (F12).
  void Clear();
  // Stores the form as a new report (F5); the report number, 0 when nothing
  // was stored.
  int AddReport();
  // Replaces the shown report by the form (F6); its number, 0 when refused.
  int EditReport();
  // Deletes the shown report after the question (F7); its number, 0 when
  // refused.
  int DeleteShownReport();
  // Shows report Den in the form; false when it has no lines.
  bool ShowReport(int den);
  // The move buttons: first, prior, next, last report from the shown one.
  bool StepTo(TReportStep step);
  // Chooses account Kz and applies its layout (by the user: DenEdit on).
  void ChooseAccount(const QString& kz, bool byUser);

  // The list range of the range controls, and putting it on the record.
  TTradeRange Range() const;
  void SetDspRange();
  // The search by the search box's date, account, kind or code, and the
  // "続けて検索" buttons.
  bool SearchBy(TTradeSearchKey key);
  bool SearchNext(TTradeSearchKey key);
  // "一括削除" (or the sample trades of account 9): every listed line after
  // the question; the lines deleted.
  int TradDel(bool sample);
  // "数量・単価変更(&C)": the split adjustment window.
  void OpenChangeSuTa();
  // The list's currency: 0 local, 1 yen.
  void SetListCurrency(int dsp);
  // A title click: the record's order 0, 1 or 2.
  void SetSort(int sort);
  // "表入力": direct editing of the list.
  void SetDirectEdit(bool on);
  // A right click on a list line: the chart page with the line's stock.
  void ShowLineChart();
  // The print buttons: the trade detail report of the listed lines in the
  // list's order, previewed or printed.
  void PrintList(bool preview);

  // The record in use (the data module's) and the page's copies of the masters.
  TClientDataSet* Trading() const;
  TClientDataSet* cdsKz = nullptr;
  TClientDataSet* cdsTr = nullptr;
  TClientDataSet* cdsRngKz = nullptr;
  TClientDataSet* cdsSrcKz = nullptr;
  TClientDataSet* cdsRngTr = nullptr;
  TClientDataSet* cdsSrcTr = nullptr;

  // ---- report form
  TDBLookupComboBoxB* dblKz = nullptr;
  TKvMaskEdit* DtE = nullptr;
  QLabel* DenL = nullptr;
  QLabel* SumL = nullptr;
  QLabel* TkL = nullptr;
  QLabel* MsgL = nullptr;
  QPushButton* btnClear = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* btnEdit = nullptr;
  QPushButton* btnDel = nullptr;
  QPushButton* btnMaster = nullptr;
  QPushButton* btnWebKs = nullptr;
  TTradeEntryGrid* sgDen = nullptr;
  // ---- list range
  TKvMaskEdit* RngFromE = nullptr;
  TKvMaskEdit* RngToE = nullptr;
  TDBLookupComboBoxB* dblRngKz = nullptr;
  TDBLookupComboBoxB* dblRngTr = nullptr;
  TKvComboBoxCd* cmbRngCd = nullptr;
  QLabel* RngCdL = nullptr;
  // ---- search and moves
  TKvMaskEdit* SrcDtE = nullptr;
  TDBLookupComboBoxB* dblSrcKz = nullptr;
  TDBLookupComboBoxB* dblSrcTr = nullptr;
  TKvComboBoxCd* cmbSrcCd = nullptr;
  QLabel* SrcCdL = nullptr;
  QPushButton* btnSrcNext[4] = {};
  TKvMaskEdit* SrcDenE = nullptr;
  QPushButton *btnFirst = nullptr, *btnPrior = nullptr, *btnNext = nullptr, *btnLast = nullptr;
  // ---- list
  TKvDBGrid* dbgTrading = nullptr;
  TDBNavigator* navTrading = nullptr;
  QCheckBox* chkGrid = nullptr;
  QRadioButton* rdoTradingDsp0 = nullptr;
  QRadioButton* rdoTradingDsp1 = nullptr;
  QPushButton* btnTradDel = nullptr;
  QPushButton* btnSampleDel = nullptr;
  QPushButton* btnChangeSuTa = nullptr;
  QPushButton* btnPrev = nullptr;
  QPushButton* btnPrn = nullptr;

  bool TrdDirty = false;
  bool DenUse = false;
  bool DenEdit = false;
  QString CurKz;
  int CurYt = -1;
  QString CurTk = QStringLiteral("***");
  bool SimSample = false;
  // The report number shown in the form (0: none).
  int ShownDen = 0;
  // The list navigator's width at creation (the browse mode's four buttons).
  int NavWidth = 0;

  // Answers the Yes/No questions (tests replace it).
  std::function<bool(const QString& question)> Ask;
  // The pause between two tries of a write (tests replace it).
  std::function<void(int ms)> RetryWait;
  // Refreshes the actions' enabled states (the Q&A guide waits on them).
  void UpdateActions();

 protected:
  // Enter on a list line shows its report (outside direct editing).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TDenAction { Add, Edit, Del };
  int StoreReport(TDenAction action);
  void LoadPage();
  void LoadMasters();
  void BuildList();
  void HookRecord(TClientDataSet& t);
  // In a LAN mode: a Trading.db newer than the one last read or written is
  // read, this PC's changed reports carried into it. False when the newer
  // file could not be read (nothing may be written over it then).
  bool TakeNewerFile();
  void RecordSynced();
  void ShowDen(int den, const QString& color);
  void UpdateSampleButton();
  void Status(const QString& text, bool warn);
  void ListActivated();
  // The sort mark on the title of the record's order.
  void ShowSortMark();
  QString ListCellText(int dataCol, const TClientDataSet& row) const;

  bool DirtyHooked_ = false;
  bool Syncing_ = false;
  bool Storing_ = false;
  bool SavePending_ = false;
  int PrevLanMode_ = 0;
  TDateTime FileDate_ = 0;
  TTradingChanges Changes_;
};
