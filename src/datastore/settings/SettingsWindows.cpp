/*
 * Lets the settings reader and writer work whether or not the windows exist. Each accessor returns
 * the registered object, or a built-in one while none is registered. The built-in objects either
 * keep what the reader set or answer from the settings globals, so a later write finds the same
 * values. Registration only swaps a pointer: nothing is copied between the two objects, and the
 * registered one is not owned.
 */
#include "datastore/settings/SettingsWindows.h"

#include <QGuiApplication>
#include <QScreen>

#include "datastore/settings/Settings.h"

namespace {

// Keeps what the reader sets and hands it back to the writer; the page and
// thumbnail values come from the settings globals that the windows would
// start from.
class TKeptMainWindow final : public TMainWindowSettings {
 public:
  // Before the first SetPlacement this is a zero rectangle marked as maximised, the defaults of
  // TWindowPlacement.
  TWindowPlacement Placement() const override { return Placement_; }
  void SetPlacement(const TWindowPlacement& placement) override { Placement_ = placement; }
  // Asks for a screen only when a GUI application is running, since a console program or a test
  // may have none. The result is then an empty rectangle, which callers must be ready for.
  QRect WorkArea() const override {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      if (const QScreen* screen = QGuiApplication::primaryScreen()) return screen->availableGeometry();
    return {};
  }
  int MemoHeight() const override { return MemoHeight_; }
  void SetMemoHeight(int height) override { MemoHeight_ = height; }
  int MemoMinHeight() const override { return 0; }
  // The enumerator's value is the index into Actions_, so a fourth action needs a larger array.
  bool ActionChecked(TMainAction action) const override { return Actions_[static_cast<int>(action)]; }
  void SetActionChecked(TMainAction action, bool checked) override { Actions_[static_cast<int>(action)] = checked; }
  int SijoIndex() const override { return SijoIndex_; }
  void SetSijoIndex(int index) override { SijoIndex_ = index; }
  // Answers from the global, so without a window the page that was read is also the page reported.
  int PageIndex() const override { return LastTabIndex; }
  bool LeftPanelVisible() const override { return true; }
  bool LowerPanelVisible() const override { return false; }
  // There is no window to update, so the Apply and Clear calls do nothing and the reader need not
  // test for one.
  void ApplyColumnCount() override {}
  void ClearColumnSorts() override {}
  void ApplyUsePFKey() override {}
  void ApplyFunctionBar() override {}
  void ApplyStatusBar() override {}
  bool QaShowing() const override { return LastQAShow; }

 private:
  TWindowPlacement Placement_;
  int MemoHeight_ = 0;
  bool Actions_[3] = {};
  int SijoIndex_ = 0;
};

// Holds no copy: each call reads the globals afresh, so a change to them shows at once.
class TKeptThumbnail final : public TThumbnailSettings {
 public:
  int BarKind() const override { return ThumbStyle; }
  int CountChoice() const override { return ThumbCnt; }
  int UserColumns() const override { return ThumbNx; }
  int UserRows() const override { return ThumbNy; }
  void StopAutoUpdate() override {}
};

class TKeptChartPage final : public TChartPageSettings {
 public:
  QString CurrentCode() const override { return ChartCd; }
  bool Showing() const override { return true; }
  void StopAutoUpdate() override {}
};

class TKeptTrading final : public TTradingSettings {
 public:
  // Always holds a value, even when TradingKz is empty, and so never reports nullopt.
  std::optional<QString> AccountValue() const override { return TradingKz; }
  QString RecentCodes() const override { return RngCdList; }
};

class TKeptPL final : public TPLSettings {
 public:
  int PeriodIndex() const override { return PlSelDate; }
};

class TKeptDataModule final : public TIniDataModule {
 public:
  QString LstSuCommaText() const override { return LstSu_; }
  void SetLstSuCommaText(const QString& text) override { LstSu_ = text; }
  // Only raises a flag, which KeptDirty and ClearKeptDirty give access to.
  void SetDirty() override { Dirty = true; }
  bool Dirty = false;

 private:
  QString LstSu_;
};

TKeptMainWindow gKeptMain;
TKeptThumbnail gKeptThumb;
TKeptChartPage gKeptChart;
TKeptTrading gKeptTrading;
TKeptPL gKeptPL;
TKeptDataModule gKeptDm;

// Null means that the built-in object answers.
TMainWindowSettings* gMain = nullptr;
TThumbnailSettings* gThumb = nullptr;
TChartPageSettings* gChart = nullptr;
TTradingSettings* gTrading = nullptr;
TPLSettings* gPL = nullptr;
TIniDataModule* gDm = nullptr;

}  // namespace

// The choice is made on each call. Fetch the reference anew instead of storing it, because a
// stored one would still point to the old object after a registration.
TMainWindowSettings& MainWindowSettings() { return gMain ? *gMain : gKeptMain; }
TThumbnailSettings& ThumbnailSettings() { return gThumb ? *gThumb : gKeptThumb; }
TChartPageSettings& ChartPageSettings() { return gChart ? *gChart : gKeptChart; }
TTradingSettings& TradingSettings() { return gTrading ? *gTrading : gKeptTrading; }
TPLSettings& PLSettings() { return gPL ? *gPL : gKeptPL; }
TIniDataModule& IniDataModule() { return gDm ? *gDm : gKeptDm; }

// Values set earlier stay in the built-in object. If the reader stored a memo height of 120 there,
// a window registered afterwards does not receive it, so a window that is to get the values must
// be registered before the read.
void SetMainWindowSettings(TMainWindowSettings* impl) { gMain = impl; }
void SetThumbnailSettings(TThumbnailSettings* impl) { gThumb = impl; }
void SetChartPageSettings(TChartPageSettings* impl) { gChart = impl; }
void SetTradingSettings(TTradingSettings* impl) { gTrading = impl; }
void SetPLSettings(TPLSettings* impl) { gPL = impl; }
void SetIniDataModule(TIniDataModule* impl) { gDm = impl; }

// Looks at the built-in module alone; a change marked on a registered module does not show here.
bool KeptDirty() { return gKeptDm.Dirty; }
void ClearKeptDirty() { gKeptDm.Dirty = false; }
