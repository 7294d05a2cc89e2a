#pragma once
// The trade detail report ("取引明細書"): the lines the trading record page
// lists, in the list's order, two printed lines per trade line. The account,
// date, code and kind repeat as "〃" inside one report number and print in
// full again at each new report number and at the top of every page.

#include <QString>
#include <functional>

#include "trading/BandReport.h"

class TClientDataSet;

// The names the report prints beside the codes.
struct TTrdMeiNames {
  std::function<QString(const QString& kz)> KzNam;
  std::function<QString(const QString& cd)> CdNam;
  std::function<QString(const QString& tr)> TrNam;
};

// Fills Out (made here) with the listed lines of Trading in its current
// order: KzNam, Dt, Den, Cd, CdNam, TrNam, Su, and the yen amounts Ta, Mny,
// Te, Sum, the dust-bin mark Dst and the note Txt. Trading's position is kept.
void FillTrdMeiDataSet(TClientDataSet& trading, const TTrdMeiNames& names, TClientDataSet& out);

class TRepTrdMeiF : public TRepF {
 public:
  TRepTrdMeiF();
  TKvQRColumns* qrcTitle;
  TKvQRColumns* qrcGrid;
  // "円換算" when the list shows yen (TradingDsp = 1), else "現地通貨".
  void SetCurrencyHeader(int tradingDsp);

 private:
  int LastDen = -1;
};
