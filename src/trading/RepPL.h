#pragma once
// The profit/loss page's printed statements:
// - "計算明細書": every settled and carried line of the period per account
//   and stock in the layout of the tax return's calculation statement, with
//   footers per stock and per account (each account on its own pages) and
//   a grand total when more than one account printed;
// - "口座利益月別集計": the twelve months of the tax grid with their total.
// Foreign accounts print a second line in the local currency.

#include <QString>
#include <array>
#include <cstdint>
#include <functional>

#include "platform/Currency.h"
#include "trading/BandReport.h"
#include "trading/ProfitLoss.h"

class TClientDataSet;

struct TPLMeiNames {
  std::function<QString(const QString& kz)> KzNam;  // the account's name
  std::function<QString(const QString& kz)> KzTk;   // its currency name
  std::function<QString(const QString& cd)> CdNam;
  std::function<QString(QChar tr)> TrNam;
};

// Fills Out (made here) with the detail rows of R ordered by account, stock,
// date, report, line and kind, with the names beside them. With ProfitOnly
// an account and stock pair is kept only when one of its rows in the
// period has a profit that is not 0 in whole yen.
void FillPLMeiDataSet(const TPLResult& r, const TPLMeiNames& names, bool profitOnly, TClientDataSet& out);

// The period as the right header shows it: "yyyy/m/d ～ yyyy/m/d".
QString PLRepPeriod(int start, int end);

class TRepPLMeiF : public TRepF {
 public:
  explicit TRepPLMeiF(TPLMeiNames names);
  TKvQRColumns* qrcTitle;
  TKvQRColumns* qrcGrid;
  TKvQRColumns* qrcCd;   // the stock footer
  TKvQRColumns* qrcKz;   // the account footer
  TKvQRColumns* qrcSum;  // the summary

 protected:
  void BeforeReport() override;

 private:
  void AddSums(int64_t* whole, Currency* cur, Currency* local);
  TPLMeiNames Names;
  QString LastKzNam;
  int PrintedKz = 0;
  int64_t CdSum[4] = {}, AllSum[4] = {};
  Currency CdSum_[4], KzSum[4], KzSum_[4];
};

class TRepPLZeimuF : public TRepF {
 public:
  TRepPLZeimuF();
  TKvQRColumns* qrcTitle;
  TKvQRColumns* qrcGrid;
  TKvQRColumns* qrcSum;
  // The twelve months (rows 1..12 of the tax grid; 0 and 13 are not printed),
  // two lines per row for a foreign account with currency name Tk.
  void SetMonths(const std::array<TPLZeimuRow, 14>& rows, bool twoLine, const QString& tk);

 protected:
  void BeforeReport() override;

 private:
  std::array<TPLZeimuRow, 14> Rows{};
  bool TwoLine = false;
  QString Tk;
  Currency Sum[4], Sum_[4];
};
