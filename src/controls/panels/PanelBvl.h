#pragma once
// TPanelBvl: the panel on which settings windows group their controls.
//
// - An inner bevel (TBevel) whose four edge offsets are set separately; its
//   shape and cut follow BvlShape and BvlStyle.
// - An optional caption set into the bevel's top line like a group box
//   (FrameCaption), shown for the frame and top-line shapes only.
// - A radio-group behaviour over the radio buttons placed directly on it:
//   RadioIndex reads and writes the checked button by its Tag, and a
//   TKvRadioButton tells the panel of its clicks (RadioClicked).
// - While disabled, every direct child except labels and panels takes
//   NotEnabledColor and NotEnabledFontColor; enabled again, check boxes and
//   radio buttons take the panel's colour and every other such child the
//   window colour.
//
// The panel's colour is its palette colour (ControlColor); ApplyFormColors
// gives it the theme's panel colour.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "widgetbase/FormColors.h"

class QLabel;

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A bevel: lines in the button shadow and highlight colours that make a box,
// a double frame or one edge look sunk (bsLowered) or raised (bsRaised). It
// takes no mouse input.
class TBevel : public QWidget {
  Q_OBJECT

 public:
  explicit TBevel(QWidget* parent = nullptr);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape v);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle v);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

class TPanelBvl : public QWidget, public TThemeColorable {
  Q_OBJECT

 public:
  explicit TPanelBvl(QWidget* parent = nullptr);

  std::function<void(QObject* sender)> OnClick;
  std::function<void(QObject* sender)> OnPaint;
  std::function<void(QObject* sender)> OnVisibleChange;
  std::function<void(QObject* sender)> OnMouseEnter;
  std::function<void(QObject* sender)> OnMouseLeave;
  // A radio button on the panel was clicked; Index is its Tag.
  std::function<void(QObject* sender, int index)> OnRadioClick;

  // Distances of the bevel from the panel's edges (negative: outside).
  int BvlLeft() const { return FBvl[0]; }
  int BvlTop() const { return FBvl[1]; }
  int BvlRight() const { return FBvl[2]; }
  int BvlBottom() const { return FBvl[3]; }
  void SetBvlLeft(int v);
  void SetBvlTop(int v);
  void SetBvlRight(int v);
  void SetBvlBottom(int v);
  TBevelShape BvlShape() const { return FBvlShape; }
  void SetBvlShape(TBevelShape v);
  // bvNone hides the bevel; bvLowered and bvRaised set its style.
  TBevelCut BvlStyle() const { return FBvlStyle; }
  void SetBvlStyle(TBevelCut v);

  QString FrameCaption() const;
  void SetFrameCaption(const QString& text);
  QFont FrameFont() const;
  void SetFrameFont(const QFont& font);

  // The panel's own caption, drawn on its face (left-justified by default).
  QString Caption() const { return FCaption; }
  void SetCaption(const QString& text);
  Qt::Alignment Alignment() const { return FAlignment; }
  void SetAlignment(Qt::Alignment a);

  QColor NotEnabledColor;
  QColor NotEnabledFontColor;

  // The Tag of the first checked radio button on the panel; 0 when none is.
  int RadioIndex() const;
  // Checks the radio button whose Tag is Value and unchecks every other one
  // (all of them when none has that Tag).
  void SetRadioIndex(int value);
  // Called by a TKvRadioButton on the panel with its Tag: OnRadioClick when
  // assigned, else the panel's click.
  void RadioClicked(int index);

  // Lays the bevel out again. Runs at first show unless called before.
  void Loaded();

  TBevel* Bevel() const { return FBevel; }
  QLabel* FrameLabel() const { return FLabel; }

  TThemeKind ThemeKind() const override { return TThemeKind::Panel; }
  void SetThemeColor(const QColor& c) override;

  void setVisible(bool visible) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void enterEvent(QEnterEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void Relayout();
  void PlaceFrameCaption();
  void ColourChildren();

  TBevel* FBevel;
  QLabel* FLabel;
  int FBvl[4] = {0, 0, 0, 0};  // left, top, right, bottom
  TBevelShape FBvlShape = bsBox;
  TBevelCut FBvlStyle = bvRaised;
  QString FCaption;
  Qt::Alignment FAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  bool FLoaded = false;
};
