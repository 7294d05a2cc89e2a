#pragma once
// What the settings reader and writer need of the windows that own some of
// the settings (main window, thumbnail page, chart page, trading record,
// profit/loss page) and of the master data module.
//
// Each window implements its small interface and registers it at start-up
// with the matching Set...Settings call. Until it does (or after it passes
// nullptr), a built-in implementation keeps the values, so the settings
// survive a read and a write without the window.

#include <QRect>
#include <QString>
#include <optional>

// The main window's placement: its normal (restored) rectangle as left, top,
// right, bottom, and whether it is maximised.
struct TWindowPlacement {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool Maximized = true;
  bool operator==(const TWindowPlacement&) const = default;
};

// The main window's actions whose checked state is a setting.
enum class TMainAction { actChartData, actVF, actVB };

class TMainWindowSettings {
 public:
  virtual ~TMainWindowSettings() = default;
  // The placement as the system reports it now, and the one to apply at the
  // first show.
  virtual TWindowPlacement Placement() const = 0;
  virtual void SetPlacement(const TWindowPlacement& placement) = 0;
  // The work area of the screen the window opens on.
  virtual QRect WorkArea() const = 0;
  // The stock-memo box TxtM.
  virtual int MemoHeight() const = 0;
  virtual void SetMemoHeight(int height) = 0;
  virtual int MemoMinHeight() const = 0;
  virtual bool ActionChecked(TMainAction action) const = 0;
  virtual void SetActionChecked(TMainAction action, bool checked) = 0;
  // Item index of the market box cmbSijo.
  virtual int SijoIndex() const = 0;
  virtual void SetSijoIndex(int index) = 0;
  // Current page: 0 thumbnails, 1 chart, 2 browser, 3 trading record, 4 profit/loss.
  virtual int PageIndex() const = 0;
  virtual bool LeftPanelVisible() const = 0;
  virtual bool LowerPanelVisible() const = 0;
  // Applies the program-wide ColumnCount to the window's layout.
  virtual void ApplyColumnCount() = 0;
  // Clears the sort states of the list columns.
  virtual void ClearColumnSorts() = 0;
  // Run after the reader set UsePFKey, actVF and actVB, so that the change shows at once.
  virtual void ApplyUsePFKey() = 0;
  virtual void ApplyFunctionBar() = 0;
  virtual void ApplyStatusBar() = 0;
  // The Q&A guide window exists and is visible.
  virtual bool QaShowing() const = 0;
};

class TThumbnailSettings {
 public:
  virtual ~TThumbnailSettings() = default;
  virtual int BarKind() const = 0;  // 1 minute .. 4 month; the top bit may be set
  virtual int CountChoice() const = 0;
  virtual int UserColumns() const = 0;
  virtual int UserRows() const = 0;
  virtual void StopAutoUpdate() = 0;
};

class TChartPageSettings {
 public:
  virtual ~TChartPageSettings() = default;
  virtual QString CurrentCode() const = 0;
  virtual bool Showing() const = 0;
  virtual void StopAutoUpdate() = 0;
};

class TTradingSettings {
 public:
  virtual ~TTradingSettings() = default;
  // The account box's key value when it holds a text; nullopt otherwise.
  virtual std::optional<QString> AccountValue() const = 0;
  // The code box's recent-code list as comma text.
  virtual QString RecentCodes() const = 0;
};

class TPLSettings {
 public:
  virtual ~TPLSettings() = default;
  virtual int PeriodIndex() const = 0;
};

class TIniDataModule {
 public:
  virtual ~TIniDataModule() = default;
  // The share-quantity pick list as comma text.
  virtual QString LstSuCommaText() const = 0;
  virtual void SetLstSuCommaText(const QString& text) = 0;
  // Marks the data as changed, so that the automatic backup at close runs.
  virtual void SetDirty() = 0;
};

TMainWindowSettings& MainWindowSettings();
TThumbnailSettings& ThumbnailSettings();
TChartPageSettings& ChartPageSettings();
TTradingSettings& TradingSettings();
TPLSettings& PLSettings();
TIniDataModule& IniDataModule();

// Registration; the object must outlive its registration. nullptr returns to
// the built-in implementation.
void SetMainWindowSettings(TMainWindowSettings* impl);
void SetThumbnailSettings(TThumbnailSettings* impl);
void SetChartPageSettings(TChartPageSettings* impl);
void SetTradingSettings(TTradingSettings* impl);
void SetPLSettings(TPLSettings* impl);
void SetIniDataModule(TIniDataModule* impl);

// The built-in implementations' own state, for tests and for the data
// module until it takes over.
bool KeptDirty();
void ClearKeptDirty();
