#include "datastore/services/ServiceLinks.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

namespace {

// A window that implements its links itself, as the main window does.
class TLinkedWindow : public QWidget, public TMainWindowLink, public TChartPageLink {};

// A link that is a plain object, kept by a window.
struct TPlainLink : TDownloadLink {};

class ServiceLinksTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetMainWindowLink(nullptr);
    SetChartPageLink(nullptr);
    SetDownloadLink(nullptr);
  }
  TMainWindowLink* const StandInMain = &MainWindowLink();
  TChartPageLink* const StandInPage = &ChartPageLink();
  TDownloadLink* const StandInDownload = &DownloadLink();
};

TEST_F(ServiceLinksTest, DestroyedWindowLeavesNoRegistration) {
  auto window = std::make_unique<TLinkedWindow>();
  SetMainWindowLink(window.get());
  SetChartPageLink(window.get());
  EXPECT_EQ(&MainWindowLink(), window.get());
  EXPECT_EQ(&ChartPageLink(), window.get());
  window.reset();
  EXPECT_EQ(&MainWindowLink(), StandInMain);
  EXPECT_EQ(&ChartPageLink(), StandInPage);
}

TEST_F(ServiceLinksTest, PlainLinkGoesWithItsOwner) {
  auto owner = std::make_unique<QObject>();
  TPlainLink link;
  SetDownloadLink(&link, owner.get());
  EXPECT_EQ(&DownloadLink(), &link);
  owner.reset();
  EXPECT_EQ(&DownloadLink(), StandInDownload);
}

TEST_F(ServiceLinksTest, DeathOfAnEarlierWindowKeepsTheLaterRegistration) {
  auto first = std::make_unique<TLinkedWindow>();
  auto second = std::make_unique<TLinkedWindow>();
  SetMainWindowLink(first.get());
  SetMainWindowLink(second.get());
  first.reset();
  EXPECT_EQ(&MainWindowLink(), second.get());

  // Unregistered by hand, then destroyed: the stand-in stays, and a later
  // registration is not undone by the old window's death.
  auto third = std::make_unique<TLinkedWindow>();
  SetMainWindowLink(nullptr);
  SetMainWindowLink(third.get());
  second.reset();
  EXPECT_EQ(&MainWindowLink(), third.get());
}

TEST_F(ServiceLinksTest, DestroyedOwnerLeavesTheDatasetOwners) {
  auto page = std::make_unique<QObject>();
  QObject web;
  RegisterCdsOwner(page.get());
  RegisterCdsOwner(&web);
  page.reset();
  EXPECT_EQ(CdsOwners(), std::vector<QObject*>{&web});
  UnregisterCdsOwner(&web);
  EXPECT_TRUE(CdsOwners().empty());
}

}  // namespace
