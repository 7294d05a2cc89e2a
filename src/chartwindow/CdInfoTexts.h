#pragma once
// The company-data panel of the chart window without a widget: the figures
// of a stock-master row and the label texts made from them.

#include <QString>

#include "platform/Currency.h"
#include "platform/DateTime.h"

class TClientDataSet;

// The stock-master fields the panel reads.
struct TCdInfoRec {
  bool Found = false;
  QString Nam, Txt, Txt2, Txt3;
  QString Sj, Kn, Tpx, Gs, Kesn;
  QString N225, JPX4, SP500, DJIA, NQ100, HSI;
  Currency Jika, Hako, TanG, MinM, Hait, Hai1, PER, PBR, ROE, Sb;
  TDateTime Up = 0;
};
// The current row of a stock-master cursor.
TCdInfoRec ReadCdInfoRec(const TClientDataSet& cds);

// The labels of the panel, named as the panel's labels.
struct TCdInfoTexts {
  QString SjL, N225L, GsL, KesnL, JikaL, HakoL, TanGL, SbL, HaitL, Hai1L, MinML, PERL, PBRL, ROEL;
};
// Code decides the capitalisation's unit and the currency mark. Without a
// found row every text is empty and every figure zero.
TCdInfoTexts MakeCdInfoTexts(const QString& code, const TCdInfoRec& rec);
