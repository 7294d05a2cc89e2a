#include "datastore/masters/CdLayout.h"

#include <QStringList>

namespace {

struct TCdFieldRow {
  // Field names separated by blanks; a name ending in "*" stands for the
  // three fields stem + "D", stem + "W" and stem + "M".
  const char* Names;
  TFieldType Type;
  int Size = 0;
};

constexpr TFieldType S = TFieldType::ftString;
constexpr TFieldType I = TFieldType::ftInteger;
constexpr TFieldType C = TFieldType::ftCurrency;
constexpr TFieldType M = TFieldType::ftMemo;
constexpr TFieldType T = TFieldType::ftDateTime;

// Identity, classification and company figures.
const TCdFieldRow IdentityRows[] = {
    {"Kn", S, 2},
    {"Sj", S, 2},
    {"Gs", S, 4},
    {"Ns", S, 2},
    {"Cd", S, 10},
    {"Nam", S, 50},
    {"Grp", S, 80},
    {"N225 JPX4 Tpx HSI DJIA NQ100 SP500 Rate Dust", S, 1},
    {"Txt Txt2 Txt3", M},
    {"Up", T},
    {"Tag", I},
    {"Ed", C},
    {"SHLED SHLEW SHLEM", S, 50},
    {"Sb Jika Hako TanG MinM Hait Hai1 PER PBR ROE", C},
    {"Kesn", S, 10},
    {"DnVal UpVal", C},
};

// Results of the price read and the screening, then the families that the
// screening write-back sets by name (bars since the period high and low,
// since the latest high and low, band-width change, trend-line counter) and
// the past close at the chosen date.
const TCdFieldRow ResultRows[] = {
    {"InYo*", C},       {"Zen*", C},
    {"ZnM*", C},        {"Dk*", C},
    {"KzHW KzHM", C},   {"UzHW UzHM", C},
    {"SbHW SbHM", C},   {"KzW", C},
    {"UzW", C},         {"ZDkD0 ZDkD1 ZDkD2 ZDkW0 ZDkW1 ZDkW2 ZDkM0 ZDkM1 ZDkM2", C},
    {"BDai*", C},       {"KPos*", C},
    {"KCnt*", I},       {"VsHL*", S, 18},
    {"UK*", S, 35},     {"Av1_*", C},
    {"Av2_*", C},       {"Av3_*", C},
    {"SeA*", C},        {"SeA_*", C},
    {"SeB*", C},        {"SeB_*", C},
    {"Bo*", C},         {"Ma*", C},
    {"St1*", C},        {"Rs*", C},
    {"Rc*", C},         {"Dm*", C},
    {"Rr*", C},         {"Vo*", C},
    {"Vc1*", C},        {"VdA1*", C},
    {"AWtP*", I},       {"At0*", C},
    {"At1M*", C},       {"Fo1*", C},
    {"Md1*", I},        {"He1*", I},
    {"Hi1*", C},        {"Ma2*", C},
    {"Ma3*", C},        {"Rs1*", C},
    {"Rc1*", C},        {"St2*", C},
    {"St3*", C},        {"GPos*", I},
    {"Dm2*", C},        {"Dm3*", C},
    {"Vc2*", C},        {"BoB2*", C},
    {"NrFg*", I},       {"Dm21*", C},
    {"Dm22*", C},       {"Dm23*", C},
    {"Ps1*", C},        {"CaFg*", I},
    {"SnFg*", I},       {"RkFg*", I},
    {"KgFg*", I},       {"KgPn*", I},
    {"PfFg*", I},       {"PfPn*", I},
    {"Shft0*", C},      {"Shft1*", C},
    {"Av1ND", C},       {"Av2ND", C},
    {"Av3ND", C},       {"Av1NW", C},
    {"Av2NW", C},       {"Av3NW", C},
    {"Av1NM", C},       {"Av2NM", C},
    {"Av3NM", C},       {"S8Fg*", I},
    {"S8Sp*", I},       {"S8Rz*", I},
    {"AsA*", I},        {"AsB*", I},
    {"AsC*", I},        {"Dvr*", S, 35},
    {"Dvr2*", S, 35},   {"Dvr3*", S, 35},
    {"Dvr3I*", S, 35},  {"Uo1*", C},
    {"Wa1*", C},        {"ElA*", C},
    {"ElB*", C},        {"SR*", C},
    {"Ma4*", C},        {"CasFg*", I},
    {"Cc1*", C},        {"Ad1*", C},
    {"DAv1*", C},       {"EdSt*", C},
    {"Stc1*", C},       {"KMov*", C},
    {"Ex3*", C},        {"MEx3*", C},
    {"KnUp*", C},       {"Ar1*", C},
    {"AtK*", C},        {"IcY*", S, 5},
    {"KBPn*", I},       {"RsM1*", C},
    {"Av1K*", C},       {"Av2K*", C},
    {"Av3K*", C},       {"DSt2*", C},
    {"QQE_*", C},       {"Ob1*", C},
    {"BDAv*", C},       {"DkAv*", C},
    {"Corr*", C},       {"Beta*", C},
    {"BoZG*", C},       {"Ps1ZG*", C},
    {"Rs1ZG*", C},      {"RsMZGD RsMZGw RsMZGM", C},
    {"Rc1ZG*", C},      {"RcZG*", C},
    {"St3ZG*", C},      {"DStZG*", C},
    {"RrZG*", C},       {"DmZG*", C},
    {"VoZG*", C},       {"VdAZG*", C},
    {"QQE1*", C},       {"QQEZG*", C},
    {"Vc1ZG*", C},      {"AtKZG*", C},
    {"Fo1ZG*", C},      {"Uo1ZG*", C},
    {"Wa1ZG*", C},      {"ElZG*", C},
    {"SR2ZG*", C},      {"Cc1ZG*", C},
    {"Ad1ZG*", C},      {"DAvZG*", C},
    {"EdSZG*", C},      {"StcZG*", C},
    {"Ob1ZG*", C},      {"Av1Fg*", I},
    {"Av2Fg*", I},      {"Av3Fg*", I},
    {"Ic1K*", C},       {"Ic1ZG*", C},
    {"Ic2K*", C},       {"Ic2ZG*", C},
    {"IcA1*", C},       {"IcAZG*", C},
    {"IcUn*", C},       {"RsSa*", C},
    {"RsSZG*", C},      {"Ci1*", C},
    {"Ci1ZG*", C},      {"Co1*", C},
    {"Co1ZG*", C},      {"KmaN*", C},
    {"KmaFg*", I},      {"Kma1S*", C},
    {"KmaK*", C},       {"KmaZG*", C},
    {"KmaK_*", C},      {"Av4N*", C},
    {"Av4Zg*", C},      {"Av4S*", C},
    {"Av4Sa*", C},      {"Av5*", C},
    {"Av5Zg*", C},      {"Av5S*", C},
    {"Av5Sa*", C},      {"CoSg*", C},
    {"CoSa*", C},       {"AvZB*", I},
    {"AvZFg*", I},      {"CaMv*", C},
    {"Ma1*", C},        {"SimKs*", S, 200},
    {"SimUs*", S, 200}, {"SiFgs*", S, 100},
    {"HLCnt*", S, 20},  {"UpCnt* DnCnt*", I},
    {"BoBZG*", C},      {"TrFg*", I},
    {"OldEd", C},
};

void AddRows(TFieldDefs& defs, const TCdFieldRow* rows, size_t count) {
  for (size_t r = 0; r < count; ++r) {
    const QStringList names = QString::fromLatin1(rows[r].Names).split(u' ', Qt::SkipEmptyParts);
    for (const QString& name : names) {
      if (name.endsWith(u'*')) {
        const QString stem = name.chopped(1);
        for (const char* kind : {"D", "W", "M"}) defs.Add(stem + QLatin1String(kind), rows[r].Type, rows[r].Size);
      } else {
        defs.Add(name, rows[r].Type, rows[r].Size);
      }
    }
  }
}

}  // namespace

TFieldDefs CdFieldDefs() {
  TFieldDefs defs;
  AddRows(defs, IdentityRows, std::size(IdentityRows));
  AddRows(defs, ResultRows, std::size(ResultRows));
  return defs;
}

int CdIdentityFieldCount() {
  TFieldDefs defs;
  AddRows(defs, IdentityRows, std::size(IdentityRows));
  return defs.Count();
}
