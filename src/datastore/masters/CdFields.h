#pragma once
// The catalogue of the stock master's fields: one row per field (or per
// family of a bar kind's fields) with its id, its name, its type and how it
// is spelt in the file. Everything that writes or reads a master field by
// name takes the name from here: the layout of Cd.db, the download summary,
// the screening write-back, the clearing of results and the stock list's
// columns. A field is addressed by its id; only this catalogue holds the
// names as texts.
//
// Most result fields are a stem followed by the bar kind's letter ("D",
// "W", "M"); a few families are spelt otherwise (see TCdFieldShape).

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "platform/FieldDefs.h"

// The ids, in the file's order.
// clang-format off
enum class TCdField : uint16_t {
  Kn, Sj, Gs, Ns, Cd, Nam, Grp, N225, JPX4, Tpx, HSI, DJIA, NQ100, SP500, Rate, Dust, Txt, Txt2, Txt3, Up,
  Tag, Ed, SHLED, SHLEW, SHLEM, Sb, Jika, Hako, TanG, MinM, Hait, Hai1, PER, PBR, ROE, Kesn, DnVal, UpVal,
  InYo, Zen, ZnM, Dk, KzHW, KzHM, UzHW, UzHM, SbHW, SbHM, KzW, UzW, ZDk, BDai, KPos, KCnt, VsHL, UK, Av1_,
  Av2_, Av3_, SeA, SeA_, SeB, SeB_, Bo, Ma, St1, Rs, Rc, Dm, Rr, Vo, Vc1, VdA1, AWtP, At0, At1M, Fo1, Md1,
  He1, Hi1, Ma2, Ma3, Rs1, Rc1, St2, St3, GPos, Dm2, Dm3, Vc2, BoB2, NrFg, Dm21, Dm22, Dm23, Ps1, CaFg, SnFg,
  RkFg, KgFg, KgPn, PfFg, PfPn, Shft0, Shft1, Av1N, Av2N, Av3N, S8Fg, S8Sp, S8Rz, AsA, AsB, AsC, Dvr, Dvr2,
  Dvr3, Dvr3I, Uo1, Wa1, ElA, ElB, SR, Ma4, CasFg, Cc1, Ad1, DAv1, EdSt, Stc1, KMov, Ex3, MEx3, KnUp, Ar1,
  AtK, IcY, KBPn, RsM1, Av1K, Av2K, Av3K, DSt2, QQE_, Ob1, BDAv, DkAv, Corr, Beta, BoZG, Ps1ZG, Rs1ZG, RsMZG,
  Rc1ZG, RcZG, St3ZG, DStZG, RrZG, DmZG, VoZG, VdAZG, QQE1, QQEZG, Vc1ZG, AtKZG, Fo1ZG, Uo1ZG, Wa1ZG, ElZG,
  SR2ZG, Cc1ZG, Ad1ZG, DAvZG, EdSZG, StcZG, Ob1ZG, Av1Fg, Av2Fg, Av3Fg, Ic1K, Ic1ZG, Ic2K, Ic2ZG, IcA1,
  IcAZG, IcUn, RsSa, RsSZG, Ci1, Ci1ZG, Co1, Co1ZG, KmaN, KmaFg, Kma1S, KmaK, KmaZG, KmaK_, Av4N, Av4Zg,
  Av4S, Av4Sa, Av5, Av5Zg, Av5S, Av5Sa, CoSg, CoSa, AvZB, AvZFg, CaMv, Ma1, SimKs, SimUs, SiFgs, HLCnt,
  UpCnt, DnCnt, BoBZG, TrFg, OldEd,
  Count
};
// clang-format on

// How a row's name becomes the file's field names.
enum class TCdFieldShape : uint8_t {
  Single,             // the name alone
  PerStyle,           // name + "D", "W", "M"
  PerStyleDigits,     // name + letter + "0".."2", letter by letter ("ZDkD0", "ZDkD1" .. "ZDkM2")
  PerStyleRun,        // a run of such rows is laid out letter by letter ("Av1ND Av2ND Av3ND Av1NW" ..)
  PerStyleLowerWeek,  // as PerStyle, but the file spells the weekly letter "w"
};

struct TCdFieldRow {
  TCdField Id;
  const char* Name;
  TFieldType Type;
  int Size;  // text fields only
  TCdFieldShape Shape;
};

// Every row, in the file's order (row i has id i).
std::span<const TCdFieldRow> CdFieldRows();
const TCdFieldRow& CdFieldRow(TCdField id);

// The bar-kind letter of a style index: 0 "D", 1 "W", 2 "M"; empty otherwise.
QString CdStyleLetter(int style);

// The file's field of Id for bar-kind index Style (0 daily, 1 weekly, 2
// monthly; ignored for a single field) and, for the digit families, Digit.
// A per-kind field with a style outside 0..2 gives its bare name.
QString CdFieldName(TCdField id, int style = -1, int digit = 0);

// The names of single fields joined by ";", as an index or a multi-field
// locate takes them ("Kn;Gs;Cd").
QString CdFieldNames(std::initializer_list<TCdField> ids);

// The id whose name is Name (ignoring case); none when the master has no
// such row.
std::optional<TCdField> CdFieldOf(const QString& name);

// The fields of Cd.db in file order, from the rows from First up to Last.
void AddCdFieldDefs(TFieldDefs& defs, TCdField first, TCdField last);
