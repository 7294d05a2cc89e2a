/*
 * Decides what each page shows and runs the steps of a page change. PageLayout is a pure table in
 * code; ChangePage leaves the old page, applies the new layout, activates the new page and reports
 * the change, all through Host. FPageNo is the page being entered, while FPrevPageNo keeps the old
 * one until the steps are done.
 */
#include "app/mainwindow/PageSwitch.h"

TPageLayout PageLayout(int page) {
  TPageLayout l;
  l.ThumbBar = page == 0;
  l.ChartBar = page == 1 || page == 2;
  l.BackNext = page == 0;
  if (page <= 2) {
    l.MainPage = 0;
    l.SubPage = page == 0 ? 0 : 1;
  } else {
    // Page 3 gives main page 1 and page 4 gives 2; SubPage keeps its -1.
    l.MainPage = page - 2;
  }
  const QString tail = QStringLiteral("移動。　Ｗクリックで頁めくり、　右クリックで間隔設定");
  if (page == 0) {
    l.BackHint = QStringLiteral("前行へ") + tail;
    l.NextHint = QStringLiteral("次行へ") + tail;
    l.RealAction = QStringLiteral("actGetRealTh");
    l.ScrAction = QStringLiteral("actScrTh");
  } else if (page <= 2) {
    l.BackHint = QStringLiteral("前の銘柄へ") + tail;
    l.NextHint = QStringLiteral("次の銘柄へ") + tail;
    l.RealAction = QStringLiteral("actGetRealCh");
    l.ScrAction = QStringLiteral("actScrCh");
  }
  return l;
}

void TPageSwitch::ChangePage(int page) {
  if (page == FPageNo || page < 0 || page > 4) return;
  Host.HideToolInputs();
  Host.StopAutoNavi();
  // Set before the steps below, so a nested request for the same page returns at once.
  FPageNo = page;
  Host.CheckTab(page);
  Host.RedrawMenuBar();

  // On the first change this is -1 and nothing is left; page 0 has no leaving step either.
  switch (FPrevPageNo) {
    case 1:
      Host.ChartPageHidden();
      break;
    case 2:
      if (Host.BrowseTab() == 0) Host.CloseBrowser();
      break;
    case 3:
      Host.TradingDeactivate();
      break;
    case 4:
      Host.PLDeactivate();
      break;
    default:
      break;
  }

  Host.ApplyLayout(page, PageLayout(page));

  switch (page) {
    case 0:
      Host.ThumbActivate();
      break;
    case 1:
    case 2:
      Host.ChartActivate();
      if (FPrevPageNo != 1 && FPrevPageNo != 2) Host.ChartPageShown();
      if (page == 2) Host.OpenBrowser();
      break;
    case 3:
      Host.TradingActivate();
      break;
    case 4:
      Host.PLActivate();
      break;
    default:
      break;
  }
  Host.ShowIndexPanel(page == 0 ? TPageIndexPanel::Thumb : page <= 2 ? TPageIndexPanel::Chart : TPageIndexPanel::None);
  FPrevPageNo = page;
  Host.AfterPageChange(page);
}
