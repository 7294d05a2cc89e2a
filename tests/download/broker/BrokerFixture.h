#pragma once
// The broker link on the simulated broker: its settings as the test sets
// them, a fixed Japan clock (Monday 2026-12-14 10:05), a fresh program folder
// and the dialogs answered and recorded.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "common/TestSupport.h"
#include "components/WidgetLink.h"
#include "datastore/market/MarketClock.h"
#include "download/broker/BrokerCommands.h"
#include "download/broker/SimulatedBroker.h"

class TBrokerDialogs : public TWidgetLink {
 public:
  TBrokerDialogs() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TBrokerDialogs() override { SetWidgetLink(Previous); }
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Messages << msg;
    return Answer;
  }
  QStringList Messages;
  int Answer = mrYes;

 private:
  TWidgetLink* Previous;
};

class BrokerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBrokerBridge(&Broker);
    SetBrokerSettingsSource([this] { return S; });
    SetMarketClock([] { return QDateTime(QDate(2026, 12, 14), QTime(10, 5), QTimeZone(9 * 3600)); });
    S.LoginPassword = [] { return QStringLiteral("pw-123"); };
    Ms2Wnd = 0;
  }
  void TearDown() override {
    SetBrokerBridge(nullptr);
    SetBrokerSettingsSource({});
    SetMarketClock({});
    Ms2Wnd = 0;
  }

  TScopedProgramFolder Home;
  TBrokerDialogs Dialogs;
  TSimulatedBroker Broker;
  TBrokerSettings S;
};
