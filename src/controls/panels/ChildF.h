#pragma once
// The page-form base: the thumbnail, chart, trading-record and profit/loss
// pages derive from it. A redisplay request while another page is current
// only marks the page; its next activation redisplays it once.
//
// The main window registers the current page number through
// SetCurrentPageProvider (until then no page is current).

#include <QWidget>
#include <functional>

class TChildF : public QWidget {
  Q_OBJECT
 public:
  // Page: the form's page (0 thumbnails, 1 chart, 3 trading record, 4
  // profit/loss; -1 a free window).
  explicit TChildF(int page, QWidget* parent = nullptr);

  int PageNo() const { return Page; }
  // Redisplay now when the page is current, else on its next activation.
  void ReDsp();
  bool ReDspPending() const { return Pending; }

  // Called by the page switch when the page becomes current.
  virtual void FormActivate();
  // The redisplay; heirs call the base, which clears the pending mark.
  virtual void ReDspNow() { Pending = false; }
  virtual void PageDownKey() {}
  // Leaving the page (the trading and profit/loss pages), and the chart
  // page's own steps when it is hidden behind or shown again from another
  // page than the browser.
  virtual void FormDeactivate() {}
  virtual void PageHidden() {}
  virtual void PageShown() {}

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // In debug mode a click shows the form's sizes.
  void mousePressEvent(QMouseEvent* event) override;

 private:
  int Page;
  bool Pending = false;
};

// The main window's current page (-1 when none is registered).
int CurrentPageNo();
void SetCurrentPageProvider(std::function<int()> provider);
