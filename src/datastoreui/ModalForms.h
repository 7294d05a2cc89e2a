#pragma once
// Modal forms shown from the data module's services. Main thread only.

#include <utility>

#include "datastore/services/ServiceLinks.h"
#include "widgetbase/KelvoLib.h"

// ShowModalForm with the main window's LAN poll stopped meanwhile.
template <class TForm, class... TArgs>
int ShowModalNoCS(TForm*& ref, TArgs&&... args) {
  struct TRestart {
    ~TRestart() { StatusLink().StartLanPoll(); }
  } restart;
  StatusLink().StopLanPoll();
  return ShowModalForm(ref, std::forward<TArgs>(args)...);
}
