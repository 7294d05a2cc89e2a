#pragma once
// TDBNavigator: the row of record buttons under a data grid. Each button
// moves the dataset or changes its edit state (first, prior, next, last,
// edit, post, cancel); which buttons show is the owner's choice (a browse
// list shows the four moves, a directly edited one all seven). The buttons
// enable themselves from the dataset's position and state; the owner calls
// UpdateButtons after moves it makes itself (a grid click, a search).

#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>

class QToolButton;
class TClientDataSet;

enum class TNavButton { First, Prior, Next, Last, Edit, Post, Cancel };

class TDBNavigator : public QWidget {
  Q_OBJECT

 public:
  static constexpr int ButtonCount = 7;

  explicit TDBNavigator(QWidget* parent = nullptr);

  // The dataset the buttons act on; the navigator does not own it.
  void SetDataSet(TClientDataSet* ds);
  TClientDataSet* DataSet() const { return dataSet_; }

  // Shows exactly the given buttons, in their fixed order.
  void SetVisibleButtons(std::initializer_list<TNavButton> buttons);
  bool ButtonVisible(TNavButton b) const;
  QToolButton* Button(TNavButton b) const { return buttons_[static_cast<size_t>(b)]; }

  // Runs a button's action as a click does (nothing while it is disabled).
  void BtnClick(TNavButton b);
  // Enables each button for the dataset's position and state.
  void UpdateButtons();
  bool ButtonEnabled(TNavButton b) const;

  // After a button's action ran (the owner syncs its grid here).
  std::function<void(TNavButton)> OnClick;

 private:
  TClientDataSet* dataSet_ = nullptr;
  std::array<QToolButton*, ButtonCount> buttons_{};
};
