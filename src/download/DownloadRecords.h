#pragma once
// The two plain records that carry prices between the readers, the workers
// and the main thread.
//
// TGetKB is the download summary of one code: every reader and builder of a
// price read fills one, a worker keeps its own copy and hands it to the main
// thread by reference during a queued call only; the main window writes it
// into the stock's master row and the read dialog marks the code's row.
// Most field names are those of the stock-master fields they feed.
//
// TKabuka is one plain daily bar of one code; TKabukas carries the rows of
// the daily archive and of the price import to the price-file writer, sorted
// by code and, within a code, by date.
//
// Money, prices and volumes are the fixed point of Currency (value x 10,000).

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/Currency.h"
#include "platform/DateTime.h"

struct TGetKB {
  // > 0 bars written (for a group index the number of member stocks);
  // 0 nothing new, or the read failed, was limited or cancelled;
  // -1 the site does not know the code or refused the quote;
  // -99 a split or merge is suspected.
  int Ret = 0;
  int PageCnt = 0;         // pages read with rows
  TDateTime ReadDt = 0;    // latest bar date read; 0 when nothing usable
  // Why nothing was read when the sites could not be reached (no
  // connection, no answer in time, an error status) or the read broke off;
  // empty when the sites answered. Such a read proves nothing about the
  // stock: its master row and files stay as they were.
  QString Fail;
  QString Cd;              // code
  uint8_t Kind = 0;        // 4 price read; the quote-page kinds otherwise
  Currency StF;            // open of the minute bar
  Currency StD, StW, StM;  // open of the last daily, weekly, monthly bar
  Currency HiD, HiW, HiM;
  Currency LoD, LoW, LoM;
  Currency EdF, EdF0;  // close of the minute bar and of the one before
  Currency EdD, EdD0;  // close of the last daily bar with a close, and of the one before
  Currency EdW, EdW0;
  Currency EdM, EdM0;
  Currency DkF, DkF0;  // volumes of the same bars
  Currency DkD, DkD0;
  Currency DkW, DkW0;
  Currency DkM, DkM0;
  Currency Sb;      // margin ratio of the last daily bar with a close
  int FirstDt = 0;  // first date of the daily file (day serial)
  int EndDt = 0;    // last date of the daily file
  // Company figures of the quote page: market value, shares issued, trading
  // unit, minimum purchase, the two dividend figures, PER, PBR, ROE.
  Currency Jika, Hako, TanG, MinM, Hait, Hai1, PER, PBR, ROE;
  Currency KzW, UzW;                   // margin balances of the last week with margin figures
  Currency KzHW, UzHW, SbHW;           // the previous different weekly publication; ratio change in percent
  Currency KzHM, UzHM, SbHM;           // the same against the previous different month
  TDateTime Up = 0;                    // time of the update
  QString Tm;                          // note text (quote time, group-index notes)
  QString Kn, Sj, Gs, Kesn, Txt, Nam;  // kind, market, industry, fiscal period, profile, name

  bool operator==(const TGetKB&) const = default;
};

// An empty summary: every number 0 and every text empty, then Kind and Code.
void InitGetKB(TGetKB& R, uint8_t Kind, const QString& Code);

struct TKabuka {
  QString Cd;        // code
  TDateTime Dt = 0;  // date
  Currency St, Hi, Lo, Ed;
  Currency Ch;  // adjusted close
  Currency Dk;  // volume (share count)

  bool operator==(const TKabuka&) const = default;
};

using TKabukas = std::vector<TKabuka>;
