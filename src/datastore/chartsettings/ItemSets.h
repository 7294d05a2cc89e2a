#pragma once
// The item-set record of a parameter set (TItemSetRec): which chart items it
// shows, which signals take part in its simulation and which signals get
// marks. A plain value, copied whole.

#include <span>

#include "datastore/chartshared/ChartItems.h"
#include "datastore/chartsettings/ParamFields.h"

struct TItemSetRec {
  TChtItems ChtIndexs;    // shown chart kinds and indicators (items 0..249)
  TSimItems Simulations;  // buy and sell signals of the simulation (items 2..255)
  TSimItems SimMarks;     // signals whose marks are drawn (items 2..127)

  friend bool operator==(const TItemSetRec& A, const TItemSetRec& B);
};

// The three fields with their keys ("ChtIndexs", "Simulations", "SimMarks";
// a thumbnail set stores only "ChtIndexsTh") and the items each one uses
// (ItemFirst..ItemLast). Their values are item-name lists. Reading a list
// that names none of the field's items leaves ChtIndexs and Simulations as
// they were (FromText answers false) but empties SimMarks (pfClearOnRead).
// The defaults depend on the whole set, not on single fields: they come from
// GetDefChtItems and GetDefSlotItems (ParamDefaults.h).
std::span<const TParamField<TItemSetRec>> ItemSetFields();
