#pragma once
// The shown chart: the widget half of TChartA. It owns its chart, shows it
// (TChartWidget) and is its view (TChartAView): it makes the strips around
// the chart rectangle with their buttons, edits, combo box, scroll bars and
// diary rows, the drop-down and popup menus, the progress panel, the
// pictures and the two timers, and places them at every resize and paint.
// A hidden chart of a screening is a TChartA alone and has none of this.
//
// Handlers of the controls are virtual methods named as the chart's design
// names them; those of later units do nothing yet. A menu item's mark has
// changed as its kind says (ChartMenus.h) when its handler runs.

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "chart/ChartA.h"
#include "chart/ChartAView.h"
#include "chartpaint/ChartPainting.h"
#include "chartview/ChartGestures.h"
#include "chartview/ChartMenus.h"
#include "chartview/ChartPictures.h"
#include "chartview/ChartToolButton.h"
#include "widgetbase/ChartWidget.h"

class TComboBoxA;
class TKvCheckBox;
class TKvKikanEdit;
class TKvMaskEdit;
class TKvMemo;
class TRadioKv;
class TScrollBarA;
class TWakuButton;

// A plain panel of the chart: its paint, press and resize go to the chart.
class TChartStrip : public QWidget {
 public:
  explicit TChartStrip(QWidget* parent) : QWidget(parent) {}
  std::function<void(QPainter&)> OnPaint;
  std::function<void(QMouseEvent&)> OnMouseDown;
  std::function<void()> OnResize;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
};

// Holds the chart so it outlives the widget that shows it.
class TChartAHolder {
 protected:
  explicit TChartAHolder(std::unique_ptr<TChartA> chart) : Owned_(std::move(chart)) {}
  std::unique_ptr<TChartA> Owned_;
};

class TChartAWidget : private TChartAHolder, public TChartWidget, public TChartAView, public TChartPaintHost {
 public:
  // Makes the chart (a new TChartA unless one is given) and everything
  // around it, in the chart's order of construction.
  explicit TChartAWidget(QWidget* parent = nullptr, std::unique_ptr<TChartA> chart = nullptr);
  ~TChartAWidget() override;

  TChartA& ChartA() const { return *Owned_; }

  // ---- strips and controls, in the order they are made
  TChartStrip* FChildBase = nullptr;
  TScrollBarA* ChildScroll = nullptr;
  TChartStrip* FToolBaseL = nullptr;
  TChartToolButton *FBtnCandle = nullptr, *FBtnScale = nullptr, *FBtnInvert = nullptr, *FBtnTrade = nullptr,
                   *FBtnDiver = nullptr, *FBtnOld = nullptr;
  qint64 FCandleGlyphKey = 0;  // the picture FBtnCandle shows
  TLazyMenu FPopMySim;
  TChartStrip* FToolBaseR = nullptr;
  TChartStrip* FAnimeBase = nullptr;
  TChartToolButton *FBtnAnimeStop = nullptr, *FBtnAnimeRun = nullptr;
  TRadioKv* FAnimeSpeed = nullptr;
  TChartToolButton* FBtnAnimeTime = nullptr;
  TChartToolButton *FBtnAnime = nullptr, *FBtnFreePrice = nullptr;
  TChartStrip* FBarEditBase = nullptr;
  TKvMaskEdit *FEditDate = nullptr, *FEditKind = nullptr, *FEditPrice = nullptr;
  TChartToolButton *FBtnDraw = nullptr, *FBtnCross = nullptr, *FBtnColor = nullptr, *FBtnLegend = nullptr;
  TWakuButton* FBtnSync = nullptr;
  std::array<TChartToolButton*, 3> ShiftButtons{};
  TLazyMenu FPopHeight;
  TChartStrip* FKikanBase = nullptr;
  TComboBoxA* FCmbKikan = nullptr;
  TKvKikanEdit* FKikanEdit = nullptr;
  TKvCheckBox* ChkOldKikan = nullptr;
  TScrollBarA* FScrollBar = nullptr;
  TChartStrip* FTxtBase = nullptr;
  QImage FTxtBar;  // the 3-pixel bar at the top of the diary strip
  std::array<TKvMemo*, 5> FTxtMemos{};  // made when first shown; null until then
  QColor TxtMemoBack;
  TChartStrip* FGaugeBase = nullptr;
  TChartGauge* FGauge = nullptr;
  QLabel* FGaugeLabel = nullptr;
  // The maxim's size is fitted to the panel when the panel shows (see
  // PlaceGauge): set while a placement has not been fitted yet.
  bool FGaugeFitPending = false;
  TChartPictures Pictures;
  QTimer* FTimerResize = nullptr;
  QTimer* FTimerFlash = nullptr;
  // Every menu by its id (the drop-down menus of the buttons and the two
  // popups), each made when first asked for: the handlers that mark its
  // items run as it opens, so a menu made late shows what one made with the
  // chart would.
  std::array<TLazyMenu, ChartMenuCount> Menus;
  // The popup menu the chart's owner gives it (none unless one does); the
  // indicator panel's memo strip takes it over when the panel serves the
  // chart and has none yet.
  QPointer<QMenu> PopupMenu;

  // ---- placement
  void PlaceToolBars() override;
  // After every paint: the bottom toolbar, its frame and the pane grip.
  void PlaceKikanBase();
  void PlaceChildStrip();
  void TxtBaseResize();
  void MakeTxtMemos(int ACount);  // the first ACount diary rows
  void PaintTxtBar();

  // ---- the view of the chart core
  TStripSizes StripSizes() override;
  void PlaceGauge() override;
  void FitGaugeLabel();
  void SetLegendGlyph(bool wide) override;
  void ChartPainted() override { PlaceKikanBase(); }
  int ChildStripHeight() override;
  void SetChildStripVisible(bool on) override;
  void SetShiftButtonsVisible(bool on) override;
  bool ChartVisible() override { return isVisible(); }
  // While a pointer move runs, its own repaint at the end covers what the
  // chart asks to repaint meanwhile (a moved cursor bar).
  void Invalidate() override {
    if (InMove_)
      MoveInvalidated_ = true;
    else
      update();
  }
  bool MouseClientPos(QPoint& p) override;
  void WndLockTaken() override;
  void SetHourGlass(bool on) override { SetBusyCursor(on); }
  void StartGauge(int max) override;
  bool GaugeVisible() override;
  void StepGauge() override;
  void EndGauge() override;
  void HideGauge() override;

  // ---- handlers of the controls (later units fill them)
  virtual void ChildScrollScroll(QObject* Sender);
  virtual void BtnCandleClick(QObject* Sender);
  virtual void BtnCandlePopup(QObject* Sender);
  virtual void BtnScaleClick(QObject* Sender);
  virtual void BtnScalePopup(QObject* Sender);
  virtual void BtnInvertClick(QObject* Sender);
  virtual void BtnInvertPopup(QObject* Sender);
  virtual void BtnTradeClick(QObject* Sender);
  virtual void BtnTradePopup(QObject* Sender);
  virtual void BtnDiverClick(QObject* Sender);
  virtual void BtnDiverPopup(QObject* Sender);
  virtual void BtnOldClick(QObject* Sender);
  virtual void BtnOldPopup(QObject* Sender);
  virtual void PopMySimPopup(QObject* Sender);
  virtual void PopMySimClick(QObject* Sender);
  virtual void BtnAnimeClick(QObject* Sender);
  virtual void BtnFreePriceClick(QObject* Sender);
  virtual void EditDateUpDownClick(QObject* Sender, int Button);
  virtual void EditKindUpDownClick(QObject* Sender, int Button);
  virtual void EditPriceValidate(QObject* Sender, bool& CanNext, QString& ErrMsg);
  virtual void EditPriceKeyPress(QObject* Sender, QChar& Key);
  virtual void EditPriceUpDownClick(QObject* Sender, int Button);
  // ---- the drawing button and its menu (ChartDrawButton.cpp)
  virtual void BtnDrawMouseDown(QObject* Sender, QMouseEvent& Event);
  virtual void BtnDrawPopup(QObject* Sender);
  virtual void BtnDrawClick(QObject* Sender);
  // ---- end of the drawing button
  virtual void BtnCrossClick(QObject* Sender);
  virtual void BtnCrossPopup(QObject* Sender);
  virtual void BtnColorClick(QObject* Sender);
  virtual void BtnColorPopup(QObject* Sender);
  virtual void BtnLegendClick(QObject* Sender);
  virtual void BtnLegendPopup(QObject* Sender);
  virtual void BtnLegendItemClick(QObject* Sender);
  virtual void BtnSyncMouseDown(QObject* Sender, QMouseEvent& Event);
  virtual void ShiftButtonClick(QObject* Sender);
  virtual void PopHeightPopup(QObject* Sender);
  virtual void PopHeightClick(QObject* Sender);
  virtual void CmbKikanChange(QObject* Sender);
  virtual void CmbKikanSelect(QObject* Sender);
  virtual void KikanEditChange(QObject* Sender);
  virtual void KikanUpDownChanging(QObject* Sender, int Button);
  virtual void ChkOldKikanClick(QObject* Sender);
  virtual void ScrollBarScroll(QObject* Sender) {}
  virtual void TxtBaseMouseDown(QObject* Sender, QMouseEvent& Event);
  // ---- the diary rows (ChartDiaryRows.cpp); the strip paints its left
  // columns with the strip's painter
  virtual void TxtBasePaint(QObject* Sender, QPainter& P);
  virtual void TxtMemoMouseDown(QObject* Sender, QMouseEvent& Event);
  virtual void TxtMemoEnter(QObject* Sender);
  virtual void TxtMemoExit(QObject* Sender);
  virtual void TxtMemoKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
  virtual void TxtMemoKeyPress(QObject* Sender, QChar& Key);
  void FillTxtBase(bool AFocus) override;
  bool SaveAllTxt() override;
  int TxtRowCount() const;  // the shown rows
  // ---- end of the diary rows
  // One firing of FTimerFlash: the next of the ten outlines of the blinking
  // item's rectangle, alternating line pens 101 and 102 (the painting
  // draws it and stops the timer after the tenth).
  void FlashHighlight();

  // ---- appearance and panel handlers (ChartPanelHandlers.cpp)
  // The memo search opens below the diary strip, or at APanelPos (screen)
  // when the indicator-settings panel asks with its memo strip active; an
  // open memo search closes instead.
  void ShowTxtSrc(const std::optional<QPoint>& APanelPos = std::nullopt);
  // The comparison-code window's place right of the title, which ends at
  // ATitleEnd; empty when it would be narrower than 60 pixels.
  void GetExCdRect(int ATitleEnd, QRect& R) const;
  void ApplyStyleAppearance() override { ChartA().SyncColors(); }
  void SetTxtBaseColor(TColor color) override;
  void PaintTxtBase() override;
  void SetScaleGlyph(int logar) override;
  void SetCursorGlyph(int mode) override;
  void LayoutDiaryRows() override { TxtBaseResize(); }
  QPoint ClientToScreen(const QPoint& p) override { return mapToGlobal(p); }
  // ---- the painting of the shown chart (src/chartpaint), hosted here
  TChartPainting& Painting() const { return *Painting_; }
  bool PointerPos(QPoint& p) override { return MouseClientPos(p); }
  bool HasFocus() override { return hasFocus(); }
  bool PointerOverTxtBase() override;
  int ToolPanelWidth() override;
  void StartResizeTimer() override;
  void StartBlinkTimer() override;
  void StopBlinkTimer() override;
  void AfterPaint(const TAfterPaint& a) override;
  // ---- the views that follow the cursor bar (ChartCursorFollowers.cpp),
  // brought up to date after a paint that moved it
  void FollowCursor();
  // The chart windows' option that marks a linked chart's matching bar
  // range (on when 1 or more).
  static int LinkRangeMark;
  // The windows that follow the cursor of a chart (the indicator window's
  // memo strip, the bar diary, the own-simulation list) register here.
  static std::function<void(TChartA&)> OnCursorFollow;

  // ---- mouse, keyboard and wheel (ChartMouse.cpp, ChartKeys.cpp); the
  // computations are ChartGestures.h
  void MouseDown(Qt::MouseButton Button, TShiftState Shift, bool ADouble, int X, int Y);
  void MouseMove(Qt::MouseButtons Buttons, TShiftState Shift, int X, int Y);
  void MouseUp(Qt::MouseButton Button, Qt::MouseButtons Buttons, TShiftState Shift, int X, int Y);
  bool DoMouseWheel(bool ADown);
  // True when the key was consumed; AKey may change (Escape becomes End).
  bool KeyDown(uint16_t& AKey, TShiftState Shift);
  void KeyUp(uint16_t AKey, TShiftState Shift);
  bool IsOnTrLine() const;
  bool CanEditTrLine() const;
  bool IsOnExCdBase() const;
  void SelectTrLine(int AIndex);
  bool IsTxtFocused() const;
  void WheelIniMode(bool ANext);
  int GetSmTrZone(int Y) const;
  // The memo editor of a new memo at the pointer: true with the text when
  // it was closed with one. Tests replace it.
  static void SetMemoEditor(std::function<bool(TChartAWidget&, QPoint, QString&)> editor);
  // The pointer moves onto the cursor bar (the cursor read-out).
  void MoveMouseToCursor() override;
  // (ChartRepaint.cpp) Paints the chart now into a second picture and asks
  // the screen to repaint only where it differs from the shown one
  // (everything when there is no shown picture of the widget's size yet).
  void UpdateChanged();
  bool Dragging() override { return ChartA().MouseMode != 0; }
  void Beep() override;
  int MouseMode() override { return ChartA().MouseMode; }
  bool SplitterCursorShown() override;
  // ---- the drawings' cursor and save after a paint (ChartDrawCursor.cpp)
  bool KeepsCursor() override;
  void ApplyDrawCursor(int AShape);
  // ---- embedded controls and tool buttons (ChartToolHandlers.cpp)
  void SetScrollBar();
  void SetKikanDates();
  static void SetBarParams(TScrollBarA* ABar, int AMin, int AMax, int AStart, int APos);
  void ScrollBarAfterScroll(QObject* Sender, int ACode, int APos, int AMoving);
  void SetCandleGlyph();
  bool IsInverted() const;
  void SetInverted(bool AValue);
  void SetOldKikanCheck(bool on) override { ChkOldKikanClick(nullptr); }
  // The bottom toolbar shows while the code has a price file.
  void SetKikanBaseVisible(bool on) override {
    if (FKikanBase) FKikanBase->setVisible(on);
  }
  void OldKikanClick() override { ChkOldKikanClick(nullptr); }
  void SetPriceEditDecimals(bool decimals) override;
  // ---- replay (ChartReplay.cpp)
  void StopReplay() override;
  void CloseExCdPickerAndReplay() override { StopReplay(); }
  // ---- the temporary price edit (ChartBarEdit.cpp)
  void ShowEditPrice();
  void ApplyEditPrice();
  bool PriceEditVisible() override;
  bool BarEditVisible() override;
  void CloseBarEdit() override { BtnFreePriceClick(nullptr); }
  void RefreshPriceEdit() override { ShowEditPrice(); }
  // ---- end of mouse, keyboard and embedded controls

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // ---- mouse, keyboard and wheel events into the handlers above
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // ---- repainting what a pointer move changed (ChartRepaint.cpp)
  // Before a paint of the chart: the scroll bars and the bar-kind picture
  // follow the chart; the pointer's use is taken afresh.
  void PrepareChartPaint();
  // The picture painted before the shown one (reused for the next), and the
  // region asked for since the last paint, whose pixels the shown picture
  // already holds.
  QImage NextBuffer_;
  QRegion Pending_;
  // A pointer move runs; the chart asked to be repainted meanwhile.
  bool InMove_ = false;
  bool MoveInvalidated_ = false;
  // ---- end of the repainting
  TChartToolButton* AddToolButton(TChartStrip* strip, const QString& hint);
  TChartToolButton* AddMenuButton(TChartStrip* strip, TChartMenuId menu, const QString& hint,
                                  void (TChartAWidget::*click)(QObject*), void (TChartAWidget::*popup)(QObject*),
                                  void (TChartAWidget::*itemClick)(QObject*));
  TKvMaskEdit* AddBarEdit(const QString& hint);
  void BuildLeftStrip();
  void BuildRightStrip();
  void BuildBottomStrips();
  void BuildGauge();
  void LoadGlyphs();
  void BuildTimers();
  // The bottom-aligned diary strip follows the widget's bottom edge.
  void PlaceTxtBase();
  int ScrollBarH() const;
  std::unique_ptr<TChartPainting> Painting_;
  // ---- mouse, keyboard, replay and price edit state
  void InitInteraction();
  // The position of the mouse event being handled: the pointer as the
  // chart reads it meanwhile.
  std::optional<QPoint> EventPos_;
  // The wheel's turn not yet a whole notch (fine-grained wheels and pads
  // send parts of one; a quick turn sends several in one event).
  int WheelRest_ = 0;
  // Stores the work line at AIndex (-1 appends); a temporary line of a
  // Ctrl or Shift drag never reaches the file nor the common style.
  void StoreWorkLine(int AIndex);
  void DropWorkLine();
  void NewLine(int X, int Y);
  void SetChartCursor(Qt::CursorShape AShape);
  void ReplayStep();
  void ReplayStart();
  QTimer* FReplayTimer = nullptr;
  int ReplayBase_ = 0;   // the end bar the replay began at
  int ReplayCount_ = 0;  // bars shown since
  int ReplayTick_ = 0;   // waits done for the current bar
  // ---- end of the interaction state
};
