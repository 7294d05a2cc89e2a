#pragma once
// What the price-file tools need of the main window: the stock of the
// current page, which a tool opens on, and the code list of the full-period
// read of split and merge stocks (read mode 19). The main window registers its link
// at start-up; until then (and in tests) a stand-in answers no stock.
// Main thread only.

#include <QString>

#include "datastore/masters/CodeLists.h"

class QObject;

class TKBToolsLink {
 public:
  virtual ~TKBToolsLink() = default;
  // The stock of the current page (empty when none).
  virtual QString CurCd() const { return QString(); }
  // The list of read mode 19.
  virtual void SetSplitList(const TCdNams& /*list*/) {}
};

// Registers Link (nullptr unregisters); the registration undoes itself when
// Owner is destroyed.
void SetKBToolsLink(TKBToolsLink* link, QObject* owner);
TKBToolsLink& KBToolsLink();
