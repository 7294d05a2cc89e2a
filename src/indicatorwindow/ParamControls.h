#pragma once
// The controls of the parameter rows: built from the binding rows onto the
// pages of the indicator panel (and its bottom strip), found by their names,
// and read and written for the transfers. Each change of a control is
// reported through the handler of its kind; the panel decides what follows.
//
// A page is built the first time it is needed (shown, or a control of it
// asked for by name): most pages of a run are never opened. Until then a
// row's control is a value: what the transfer last wrote is what it reads,
// and what the page's control shows once built.

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "indicatorwindow/ParamTransfer.h"

class QGridLayout;
class QStackedWidget;
class TKvMaskEdit;

class TParamControls : public TBindingControls {
 public:
  // Builds the strip rows' controls (page 0) onto Strip and notes which
  // page of Pages holds each other control; the pages come with BuildPage.
  // A control that already exists below Existing under the row's name (the
  // tool strip's check boxes) is taken as it is.
  void Build(QStackedWidget* pages, QWidget* strip, QWidget* existing);
  // Page's controls, once; its rows then still show what they were given
  // before (FlushPending). True for page 0 and pages out of range.
  void BuildPage(int page);
  bool PageBuilt(int page) const;
  void FlushPending(int page);
  void BuildAllPages();
  // The page a name is built on (-1: none, or the strip).
  int PageOf(const QString& name) const;
  // A control of no row that a page's builder adds later (a tool button):
  // its name leads to the page.
  void Plan(const QString& name, int page);
  // The scrolled content of a built page (null for a page left empty).
  QWidget* PageContent(int page) const;
  // The page a control by name needs is built (through OnNeedPage when set,
  // so the panel fills it as it builds it).
  std::function<void(int page)> OnNeedPage;

  // A control by its name, its page built first when it is not yet.
  QWidget* Control(const QString& name);
  template <class T>
  T* As(const QString& name) {
    return qobject_cast<T*>(Control(name));
  }
  // A control by its name only when its page is built (for the refreshes,
  // which reach every page and fill a page when it is built).
  QWidget* Built(const QString& name) const { return FControls.value(name); }
  template <class T>
  T* BuiltAs(const QString& name) const {
    return qobject_cast<T*>(Built(name));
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
  // The names that lead to each page and the captions of no row, gathered
  // the first time a name is looked up or a page built: until then only
  // the rows of each page are known.
  void EnsurePlan() const;
  void MakePlan();
  QWidget* MakeControl(const TParamBinding& row, QWidget* parent);
  void Register(QWidget* w);

  QGridLayout* GridOf(int page);

  QHash<QString, QPointer<QWidget>> FControls;
  QStackedWidget* FPages = nullptr;
  std::vector<bool> FBuilt;
  bool FPlanned = false;
  std::vector<std::pair<QString, int>> FLatePlans;  // Plan before the names were gathered
  QHash<QString, int> FNamePage;
  QHash<int, std::vector<const TParamBinding*>> FPageRows;
  QHash<int, QStringList> FPageCaptions;
  QHash<int, QGridLayout*> FGrids;
  QHash<QString, TCtlValue> FPending;
  QHash<const QObject*, const TParamBinding*> FRows;
  QHash<const TKvMaskEdit*, TEditSetup> FSetups;
};
