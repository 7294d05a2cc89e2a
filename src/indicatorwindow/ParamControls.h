#pragma once
// The controls of the parameter rows: built from the binding rows onto the
// pages of the indicator panel (and its bottom strip), found by their names,
// and read and written for the transfers. Each change of a control is
// reported through the handler of its kind; the panel decides what follows.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include "indicatorwindow/ParamTransfer.h"

class QStackedWidget;
class TKvMaskEdit;

class TParamControls : public TBindingControls {
 public:
  // Builds every row's control: strip rows (page 0) onto Strip, the others
  // onto their page of Pages. A control that already exists below Existing
  // under the row's name (the tool strip's check boxes) is taken as it is.
  void Build(QStackedWidget* pages, QWidget* strip, QWidget* existing);

  QWidget* Control(const QString& name) const { return FControls.value(name); }
  template <class T>
  T* As(const QString& name) const {
    return qobject_cast<T*>(Control(name));
  }
  // A control of no row (a page's tool button), found by its name like
  // the others.
  void Adopt(QWidget* w) { Register(w); }
  // The row of a control (nullptr for controls of no row).
  const TParamBinding* RowOf(const QObject* control) const;

  // An edit's type, masks, bounds and step; the bounds are what the
  // validation holds the edit to, with or without its up-down.
  void ApplySetup(TKvMaskEdit* edit, const TEditSetup& setup);
  const TEditSetup* SetupOf(const TKvMaskEdit* edit) const;

  // TBindingControls
  TCtlValue Read(const TParamBinding& row) override;
  void Write(const TParamBinding& row, const TCtlValue& value) override;

  // The handlers by kind of change. Edit: a typed value was checked
  // (CanNext answers whether the focus may leave). Step: an up-down step.
  // Combo: a combo's choice. Click: a check box, radio or list choice.
  std::function<void(TKvMaskEdit& edit, bool& canNext)> OnEditValidate;
  std::function<void(TKvMaskEdit& edit)> OnStep;
  std::function<void(QWidget* combo)> OnCombo;
  std::function<void(QWidget* control, const TParamBinding& row)> OnClick;
  // A pen (IsLine) or band button of Page.
  std::function<void(QWidget* button, int page, bool isLine)> OnLineButton;

 private:
  QWidget* MakeControl(const TParamBinding& row, QWidget* parent);
  void Register(QWidget* w);

  QHash<QString, QPointer<QWidget>> FControls;
  QHash<const QObject*, const TParamBinding*> FRows;
  QHash<const TKvMaskEdit*, TEditSetup> FSetups;
};
