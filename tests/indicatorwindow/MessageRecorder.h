#pragma once
// Records the messages the units under test show instead of opening boxes;
// the link registered before comes back when the recorder goes.

#include <QStringList>

#include "components/WidgetLink.h"

class TMessageRecorder : public TWidgetLink {
 public:
  TMessageRecorder() : Previous(&WidgetLink()) { SetWidgetLink(this); }
  ~TMessageRecorder() override { SetWidgetLink(Previous); }
  int ShowMsgDlg(const QString& msg, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn, QWidget*) override {
    Messages << msg;
    return mrOk;
  }
  QStringList Messages;

 private:
  TWidgetLink* Previous;
};
