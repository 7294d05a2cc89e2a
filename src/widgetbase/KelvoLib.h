#pragma once
// The library data module and the routines every window uses to place, open
// and trim forms and to draw small translucent shapes.
//
// TKelvoLibF is created first at start-up, before every other data module and
// window, and lives for the whole run; it is reached through KelvoLibF. Its
// creation fixes the program-wide formats and fonts and draws the small
// shared bitmaps that the controls borrow (they never free them).
//
// Colour themes are in components/FormColors.h, picture saving in
// components/files/ImageSave.h.

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPolygon>
#include <QString>
#include <type_traits>
#include <utility>

#include "components/ShadedDrawing.h"

class QPainter;
class QWidget;

class TKelvoLibF : public QObject {
  Q_OBJECT

 public:
  // Runs DataModuleCreate and makes this the global KelvoLibF.
  explicit TKelvoLibF(QObject* owner = nullptr);
  // Runs DataModuleDestroy and clears the global.
  ~TKelvoLibF() override;

  // Start-up settings: program-wide formats, menu and hint fonts, the shared
  // bitmaps, the library's process-wide flags.
  void DataModuleCreate(QObject* sender);
  // Frees the shared bitmaps.
  void DataModuleDestroy(QObject* sender);

  // The shared bitmaps, valid between DataModuleCreate and DataModuleDestroy.
  QPixmap KvNext0, KvNext1;    // right step button of the typed edit, enabled / disabled (10 x 10)
  QPixmap KvPrior0, KvPrior1;  // left step button, enabled / disabled (16 x 16)
  QPixmap KvUp0, KvDown0;      // arrows of the up-down (7 x 7)
  QPixmap KvArrDn;             // drop-down arrow of the combos (7 x 4)
  QPixmap KvCheck0, KvCheck1;  // unchecked / checked mark of the thumbnail charts (13 x 13)
};

// The one library data module of the run (null before it is created).
extern TKelvoLibF* KelvoLibF;

// A new bitmap of the shared set by its resource name ("KV_NEXT0" ...), drawn
// by the program itself on a transparent background; the caller owns it.
// An unknown name raises Exception.
QPixmap LoadTransparentBitmap(const QString& name);

// Positions Form relative to the active window: horizontally by DX (or
// centred when DX is 0), vertically by DY (or a third of the free height when
// DY is 0), never above the active window's top (then 20 below it). Without an
// active window it is placed at the screen's centre, a third from the top.
void PlaceForm(QWidget* form, int dx, int dy);
// The same relative to a given window (null: the screen).
void PlaceFormOver(QWidget* form, const QWidget* active, int dx, int dy);

// The hourglass cursor while a form is being built.
class TWaitCursor {
 public:
  TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// Readies Dialog, before it shows, as a modal window of the window that asks
// for it (AskingWindow of Owner): without a parent of its own it becomes that
// window's dialog, so the desktop keeps it above its asker, and it stays on
// top itself while any other shown window of ours does; otherwise a
// stay-on-top window (the read dialog, a tool window) would cover it and
// look as if the program hung.
void StandAboveAsker(QDialog* dialog, QWidget* owner = nullptr);

// The one way a modal form is shown: StandAboveAsker, then its modal loop.
// Returns the modal result.
int ExecModal(QDialog& dialog, QWidget* owner = nullptr);

// Creates the dialog into Ref (constructor arguments Args), places it, shows
// it modally (ExecModal) and frees it again, also when placing or showing
// fails; Ref is null afterwards. Returns the modal result.
template <class TForm, class... TArgs>
int ShowModalForm(TForm*& ref, TArgs&&... args) {
  static_assert(std::is_base_of_v<QDialog, TForm>, "a modal form is a QDialog");
  {
    TWaitCursor wait;
    ref = new TForm(std::forward<TArgs>(args)...);
  }
  struct TRelease {
    TForm*& Ref;
    ~TRelease() {
      delete Ref;
      Ref = nullptr;
    }
  } release{ref};
  PlaceForm(ref, 0, 0);
  return ExecModal(*ref);
}

// Creates the form into Ref, places it and sets its visibility.
template <class TForm, class... TArgs>
void CreateFormPlaced(TForm*& ref, bool visible, TArgs&&... args) {
  static_assert(std::is_base_of_v<QWidget, TForm>, "a form is a QWidget");
  TWaitCursor wait;
  ref = new TForm(std::forward<TArgs>(args)...);
  PlaceForm(ref, 0, 0);
  ref->setVisible(visible);
}

// The items of a window's system menu, in their standard order.
enum class TSysMenuItem { Restore, Move, Size, Minimize, Maximize, Separator, Close };

// The items left by TrimSystemMenu for Mode ("最小化", "移動&終了", "移動",
// "閉じる", "全不可"; any other mode keeps the whole menu).
QList<TSysMenuItem> TrimmedSystemMenu(const QString& mode);

// Reduces Form's title-bar controls by Mode: the window keeps a close button
// only while the close item stays, and a maximise button only in "最小化"
// mode; minimise is never offered. Returns the items left (the window manager
// draws the menu itself). The items are kept in the form's dynamic property
// "SystemMenuItems" as a list of ints.
QList<TSysMenuItem> TrimSystemMenu(QWidget* form, const QString& mode);

// How much the style's vertical scroll-bar width exceeds 17 pixels (0 when it
// does not).
int ScrollBarExtraW();
// Widens Form by ScrollBarExtraW.
void AdjustFormWidth(QWidget* form);
