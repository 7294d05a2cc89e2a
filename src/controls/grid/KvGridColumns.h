#pragma once
// The column attributes of the editable grid and the kinds its cells can be.
//
// A column carries three attribute sets: Fx* for its fixed (title) cells, Ra*
// for line A and Rb* for line B of a logical row. Line A and B attributes are
// kept in one TColumnLine each and read and written through the Ra*/Rb*
// accessors, so a window sets `RaDataType` exactly as it names it.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "components/input/DatTypes.h"

class TClientDataSet;
class TKvGridModel;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Input-method modes a cell asks for while it is edited.
enum TImeMode { imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata };

// The editor of a cell: free text; text with an ellipsis button; text with a
// drop-down pick list; a choice from a drop-down list only (first item = none);
// a drop-down list of a dataset; a drop-down month calendar; not editable; a
// check box; a radio button; a push button drawn while the mouse is over the
// cell; a push button drawn always.
enum TEditStyle {
  esSimple,
  esEllipsis,
  esPickList,
  esPickFull,
  esDataList,
  esCalendar,
  esReadOnly,
  esCheck,
  esRadio,
  esButton,
  esButtonAL
};

// A cell style that is pressed like a button.
inline bool IsPushStyle(TEditStyle s) { return s == esButton || s == esButtonAL; }

// The text alignment of a column as Qt's horizontal alignment flags.
inline int AlignFlags(TAlignment a) {
  switch (a) {
    case taRightJustify:
      return Qt::AlignRight;
    case taCenter:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignLeft;
  }
}

// Column merging: none; the cell joins the cell on its left; joins it only in
// physical row 0.
enum TColCollect { ccNone, ccLeft, ccLeft0 };

// Row merging: none; lines A and B of a logical row form one cell (and the
// fixed rows of the column one title cell); the whole visible data area of the
// column is one cell; rcUnCollect is only derived: line B of a merged pair.
enum TRowCollects { rcNone, rcCollect, rcAllOne, rcUnCollect };
// What a column may be given (rcNone .. rcAllOne).
using TRowCollect = TRowCollects;

// Kind of a cell.
enum TColumnState { csIndicator, csFixRow, csFixCol, csRowA, csRowB };

// Why the validation event runs: a typed input is committed, or a whole-grid check.
enum TCheckMode { chInput, chCheck };

// The window background colour of a fresh column.
inline const QColor kClWindow = QColor(255, 255, 255);

// The attributes of one line (A or B) of a column.
struct TColumnLine {
  TAlignment Alignment = taLeftJustify;
  QString CellName;
  TColCollect ColCollect = ccNone;
  QColor Color = kClWindow;
  TDatType DataType = dtString;
  QString DispMask;
  int DropDownRows = 18;
  // 0 the editor's width; 1 to 9 the current column plus that many columns to
  // its right; 10 or more pixels.
  int DropDownWidth = 0;
  QString EditMask;
  TEditStyle EditStyle = esSimple;
  QFont Font;
  bool Frame3D = false;
  TImeMode ImeMode = imClose;
  bool ImeSmodeNone = false;
  int MaxLength = 0;
  QStringList PickList;
};

// Declares Ra<Name>()/SetRa<Name>() and Rb<Name>()/SetRb<Name>() for one line attribute.
#define KV_GRID_LINE_ATTR(Type, Name)                        \
  Type Ra##Name() const { return Ra_.Name; }                 \
  Type Rb##Name() const { return Rb_.Name; }                 \
  void SetRa##Name(const Type& v) { SetLine##Name(Ra_, v); } \
  void SetRb##Name(const Type& v) { SetLine##Name(Rb_, v); }

class TColumn {
 public:
  // A fresh column of Owner (may be null), its fonts taken from GridFont.
  TColumn(TKvGridModel* owner, const QFont& gridFont);

  // "Items<index>" when FxTitle is blank.
  QString DisplayName(int index) const;
  // Copies every attribute (fonts and pick lists by content) and repaints.
  void Assign(const TColumn& other);

  TRowCollect RowCollect() const { return RowCollect_; }
  void SetRowCollect(TRowCollect v);
  int Width() const { return Width_; }
  void SetWidth(int v);

  QString FxTitle() const { return FxTitle_; }
  void SetFxTitle(const QString& v);
  TAlignment FxAlignment() const { return FxAlignment_; }
  void SetFxAlignment(TAlignment v);
  TColCollect FxColCollect() const { return FxColCollect_; }
  void SetFxColCollect(TColCollect v);
  QFont FxFont() const { return FxFont_; }
  void SetFxFont(const QFont& v);
  bool FxFrame3D() const { return FxFrame3D_; }
  void SetFxFrame3D(bool v);

  KV_GRID_LINE_ATTR(TAlignment, Alignment)
  KV_GRID_LINE_ATTR(QString, CellName)
  KV_GRID_LINE_ATTR(TColCollect, ColCollect)
  KV_GRID_LINE_ATTR(QColor, Color)
  KV_GRID_LINE_ATTR(TDatType, DataType)
  KV_GRID_LINE_ATTR(QString, DispMask)
  KV_GRID_LINE_ATTR(int, DropDownRows)
  KV_GRID_LINE_ATTR(int, DropDownWidth)
  KV_GRID_LINE_ATTR(QString, EditMask)
  KV_GRID_LINE_ATTR(TEditStyle, EditStyle)
  KV_GRID_LINE_ATTR(QFont, Font)
  KV_GRID_LINE_ATTR(bool, Frame3D)
  KV_GRID_LINE_ATTR(TImeMode, ImeMode)
  KV_GRID_LINE_ATTR(bool, ImeSmodeNone)
  KV_GRID_LINE_ATTR(int, MaxLength)
  KV_GRID_LINE_ATTR(QStringList, PickList)

  // The attributes of line A (LineA true) or line B.
  const TColumnLine& Line(bool lineA) const { return lineA ? Ra_ : Rb_; }

 private:
  friend class TKvGridModel;
  void Changed();  // repaints the owner's grid

  // Setters that repaint when the value changes, and those that only store.
  template <typename T>
  void SetRepaint(T& field, const T& v) {
    if (field == v) return;
    field = v;
    Changed();
  }
  void SetLineAlignment(TColumnLine& l, TAlignment v) { SetRepaint(l.Alignment, v); }
  void SetLineCellName(TColumnLine& l, const QString& v) { l.CellName = v; }
  void SetLineColCollect(TColumnLine& l, TColCollect v) { SetRepaint(l.ColCollect, v); }
  void SetLineColor(TColumnLine& l, const QColor& v) { SetRepaint(l.Color, v); }
  // A new type also sets the line's alignment and maximum length.
  void SetLineDataType(TColumnLine& l, TDatType v);
  void SetLineDispMask(TColumnLine& l, const QString& v) { SetRepaint(l.DispMask, v); }
  void SetLineDropDownRows(TColumnLine& l, int v) { l.DropDownRows = v; }
  void SetLineDropDownWidth(TColumnLine& l, int v) { l.DropDownWidth = v; }
  void SetLineEditMask(TColumnLine& l, const QString& v) { l.EditMask = v; }
  void SetLineEditStyle(TColumnLine& l, TEditStyle v) { SetRepaint(l.EditStyle, v); }
  void SetLineFont(TColumnLine& l, const QFont& v) { SetRepaint(l.Font, v); }
  void SetLineFrame3D(TColumnLine& l, bool v) { SetRepaint(l.Frame3D, v); }
  void SetLineImeMode(TColumnLine& l, TImeMode v) { l.ImeMode = v; }
  void SetLineImeSmodeNone(TColumnLine& l, bool v) { l.ImeSmodeNone = v; }
  void SetLineMaxLength(TColumnLine& l, int v) { l.MaxLength = v; }
  void SetLinePickList(TColumnLine& l, const QStringList& v) { l.PickList = v; }

  TKvGridModel* Owner_;
  TRowCollect RowCollect_ = rcNone;
  int Width_ = 64;
  QString FxTitle_;
  TAlignment FxAlignment_ = taCenter;
  TColCollect FxColCollect_ = ccNone;
  QFont FxFont_;
  bool FxFrame3D_ = true;
  TColumnLine Ra_, Rb_;
};

#undef KV_GRID_LINE_ATTR

// A hidden per-row value declaration.
struct TMem {
  QString CellName;
  TDatType DataType = dtString;
  // "Items<index>" when CellName is blank.
  QString DisplayName(int index) const;
};

// The stored cell.
struct TCell {
  // The cell's own background; invalid (or the grid's Color) means none: the
  // column's colour is used.
  QColor Color;
  QVariant Value;   // invalid = empty
  quint8 Lock = 0;  // nonzero: not editable, skipped by Enter navigation
};

// The effective attributes of one cell.
struct TColumnsEx {
  QFont Font;
  TRowCollects RowCollect = rcNone;
  int Width = 0;
  QString Title;
  TAlignment Alignment = taCenter;
  TColCollect ColCollect = ccNone;
  QColor Color;
  bool Frame3D = true;
  QString CellName;
  TDatType DataType = dtString;
  QString DispMask;
  int DropDownRows = 18;
  int DropDownWidth = 0;
  QString EditMask;
  TEditStyle EditStyle = esSimple;
  TImeMode ImeMode = imClose;
  bool ImeSmodeNone = false;
  int MaxLength = 0;
  QStringList PickList;
  TColumnState State = csRowA;
  // The merged area the cell belongs to: its left column and top physical row,
  // its right column and bottom physical row, and its pixel rectangle (empty
  // without a widget).
  int BoxCol = 0, BoxRow = 0, BoxRight = 0, BoxBottom = 0;
  QRect BoxRect;
};

// The source of a dataset list cell's list: the dataset and its key and list fields.
struct TDataList {
  TClientDataSet* DataSet = nullptr;
  QString KeyField, ListField;
};
