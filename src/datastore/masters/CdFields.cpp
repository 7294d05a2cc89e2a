/*
 * Holds a compile-time table with one row per master field id and turns those rows into field
 * names and dataset field definitions. Each row gives a name stem, a data type, a size and a
 * shape, and the shape decides whether the stem stands alone or is repeated with a letter for each
 * of three styles. Names are built in CdFieldName, which AddCdFieldDefs also calls, so the defined
 * fields and the names used to look them up agree. The table is indexed directly by id, so row
 * order is part of the contract and is checked when compiling.
 */
#include "datastore/masters/CdFields.h"

#include <array>

namespace {

using FieldId = TCdField;
// Short names keep the table one line per field. Only the string rows carry a nonzero size, such
// as 50 for Nam; the integer, currency, memo and date-time rows pass 0.
constexpr TFieldType CdS = TFieldType::ftString;
constexpr TFieldType CdI = TFieldType::ftInteger;
constexpr TFieldType CdC = TFieldType::ftCurrency;
constexpr TFieldType CdM = TFieldType::ftMemo;
constexpr TFieldType CdT = TFieldType::ftDateTime;
// The shape fixes how many dataset fields a row stands for and how they are named. A Single row
// gives exactly one field, named by the bare stem.
constexpr TCdFieldShape One = TCdFieldShape::Single;
// Three fields per row, added side by side: InYo becomes InYoD, InYoW and InYoM.
constexpr TCdFieldShape Dwm = TCdFieldShape::PerStyle;
// Nine fields per row, a style letter followed by a digit 0 to 2, so ZDk runs from ZDkD0 to ZDkM2.
constexpr TCdFieldShape DwmDigits = TCdFieldShape::PerStyleDigits;
// Names are formed as for PerStyle. Only the order of the definitions differs: neighbouring rows
// of this shape are interleaved by style, so these rows must stay adjacent in the table to form
// one run.
constexpr TCdFieldShape DwmRun = TCdFieldShape::PerStyleRun;
// Like PerStyle, except that the letter for style 1 is a small w, as in RsMZGw.
constexpr TCdFieldShape DwmLowerW = TCdFieldShape::PerStyleLowerWeek;

// clang-format off
constexpr std::array<TCdFieldRow, size_t(TCdField::Count)> FieldRows{{
    {FieldId::Kn, "Kn", CdS, 2, One},
    {FieldId::Sj, "Sj", CdS, 2, One},
    {FieldId::Gs, "Gs", CdS, 4, One},
    {FieldId::Ns, "Ns", CdS, 2, One},
    {FieldId::Cd, "Cd", CdS, 10, One},
    {FieldId::Nam, "Nam", CdS, 50, One},
    {FieldId::Grp, "Grp", CdS, 80, One},
    {FieldId::N225, "N225", CdS, 1, One},
    {FieldId::JPX4, "JPX4", CdS, 1, One},
    {FieldId::Tpx, "Tpx", CdS, 1, One},
    {FieldId::HSI, "HSI", CdS, 1, One},
    {FieldId::DJIA, "DJIA", CdS, 1, One},
    {FieldId::NQ100, "NQ100", CdS, 1, One},
    {FieldId::SP500, "SP500", CdS, 1, One},
    {FieldId::Rate, "Rate", CdS, 1, One},
    {FieldId::Dust, "Dust", CdS, 1, One},
    {FieldId::Txt, "Txt", CdM, 0, One},
    {FieldId::Txt2, "Txt2", CdM, 0, One},
    {FieldId::Txt3, "Txt3", CdM, 0, One},
    {FieldId::Up, "Up", CdT, 0, One},
    {FieldId::Tag, "Tag", CdI, 0, One},
    {FieldId::Ed, "Ed", CdC, 0, One},
    {FieldId::SHLED, "SHLED", CdS, 50, One},
    {FieldId::SHLEW, "SHLEW", CdS, 50, One},
    {FieldId::SHLEM, "SHLEM", CdS, 50, One},
    {FieldId::Sb, "Sb", CdC, 0, One},
    {FieldId::Jika, "Jika", CdC, 0, One},
    {FieldId::Hako, "Hako", CdC, 0, One},
    {FieldId::TanG, "TanG", CdC, 0, One},
    {FieldId::MinM, "MinM", CdC, 0, One},
    {FieldId::Hait, "Hait", CdC, 0, One},
    {FieldId::Hai1, "Hai1", CdC, 0, One},
    {FieldId::PER, "PER", CdC, 0, One},
    {FieldId::PBR, "PBR", CdC, 0, One},
    {FieldId::ROE, "ROE", CdC, 0, One},
    {FieldId::Kesn, "Kesn", CdS, 10, One},
    {FieldId::DnVal, "DnVal", CdC, 0, One},
    {FieldId::UpVal, "UpVal", CdC, 0, One},
    {FieldId::InYo, "InYo", CdC, 0, Dwm},
    {FieldId::Zen, "Zen", CdC, 0, Dwm},
    {FieldId::ZnM, "ZnM", CdC, 0, Dwm},
    {FieldId::Dk, "Dk", CdC, 0, Dwm},
    {FieldId::KzHW, "KzHW", CdC, 0, One},
    {FieldId::KzHM, "KzHM", CdC, 0, One},
    {FieldId::UzHW, "UzHW", CdC, 0, One},
    {FieldId::UzHM, "UzHM", CdC, 0, One},
    {FieldId::SbHW, "SbHW", CdC, 0, One},
    {FieldId::SbHM, "SbHM", CdC, 0, One},
    {FieldId::KzW, "KzW", CdC, 0, One},
    {FieldId::UzW, "UzW", CdC, 0, One},
    {FieldId::ZDk, "ZDk", CdC, 0, DwmDigits},
    {FieldId::BDai, "BDai", CdC, 0, Dwm},
    {FieldId::KPos, "KPos", CdC, 0, Dwm},
    {FieldId::KCnt, "KCnt", CdI, 0, Dwm},
    {FieldId::VsHL, "VsHL", CdS, 18, Dwm},
    {FieldId::UK, "UK", CdS, 35, Dwm},
    {FieldId::Av1_, "Av1_", CdC, 0, Dwm},
    {FieldId::Av2_, "Av2_", CdC, 0, Dwm},
    {FieldId::Av3_, "Av3_", CdC, 0, Dwm},
    {FieldId::SeA, "SeA", CdC, 0, Dwm},
    {FieldId::SeA_, "SeA_", CdC, 0, Dwm},
    {FieldId::SeB, "SeB", CdC, 0, Dwm},
    {FieldId::SeB_, "SeB_", CdC, 0, Dwm},
    {FieldId::Bo, "Bo", CdC, 0, Dwm},
    {FieldId::Ma, "Ma", CdC, 0, Dwm},
    {FieldId::St1, "St1", CdC, 0, Dwm},
    {FieldId::Rs, "Rs", CdC, 0, Dwm},
    {FieldId::Rc, "Rc", CdC, 0, Dwm},
    {FieldId::Dm, "Dm", CdC, 0, Dwm},
    {FieldId::Rr, "Rr", CdC, 0, Dwm},
    {FieldId::Vo, "Vo", CdC, 0, Dwm},
    {FieldId::Vc1, "Vc1", CdC, 0, Dwm},
    {FieldId::VdA1, "VdA1", CdC, 0, Dwm},
    {FieldId::AWtP, "AWtP", CdI, 0, Dwm},
    {FieldId::At0, "At0", CdC, 0, Dwm},
    {FieldId::At1M, "At1M", CdC, 0, Dwm},
    {FieldId::Fo1, "Fo1", CdC, 0, Dwm},
    {FieldId::Md1, "Md1", CdI, 0, Dwm},
    {FieldId::He1, "He1", CdI, 0, Dwm},
    {FieldId::Hi1, "Hi1", CdC, 0, Dwm},
    {FieldId::Ma2, "Ma2", CdC, 0, Dwm},
    {FieldId::Ma3, "Ma3", CdC, 0, Dwm},
    {FieldId::Rs1, "Rs1", CdC, 0, Dwm},
    {FieldId::Rc1, "Rc1", CdC, 0, Dwm},
    {FieldId::St2, "St2", CdC, 0, Dwm},
    {FieldId::St3, "St3", CdC, 0, Dwm},
    {FieldId::GPos, "GPos", CdI, 0, Dwm},
    {FieldId::Dm2, "Dm2", CdC, 0, Dwm},
    {FieldId::Dm3, "Dm3", CdC, 0, Dwm},
    {FieldId::Vc2, "Vc2", CdC, 0, Dwm},
    {FieldId::BoB2, "BoB2", CdC, 0, Dwm},
    {FieldId::NrFg, "NrFg", CdI, 0, Dwm},
    {FieldId::Dm21, "Dm21", CdC, 0, Dwm},
    {FieldId::Dm22, "Dm22", CdC, 0, Dwm},
    {FieldId::Dm23, "Dm23", CdC, 0, Dwm},
    {FieldId::Ps1, "Ps1", CdC, 0, Dwm},
    {FieldId::CaFg, "CaFg", CdI, 0, Dwm},
    {FieldId::SnFg, "SnFg", CdI, 0, Dwm},
    {FieldId::RkFg, "RkFg", CdI, 0, Dwm},
    {FieldId::KgFg, "KgFg", CdI, 0, Dwm},
    {FieldId::KgPn, "KgPn", CdI, 0, Dwm},
    {FieldId::PfFg, "PfFg", CdI, 0, Dwm},
    {FieldId::PfPn, "PfPn", CdI, 0, Dwm},
    {FieldId::Shft0, "Shft0", CdC, 0, Dwm},
    {FieldId::Shft1, "Shft1", CdC, 0, Dwm},
    {FieldId::Av1N, "Av1N", CdC, 0, DwmRun},
    {FieldId::Av2N, "Av2N", CdC, 0, DwmRun},
    {FieldId::Av3N, "Av3N", CdC, 0, DwmRun},
    {FieldId::S8Fg, "S8Fg", CdI, 0, Dwm},
    {FieldId::S8Sp, "S8Sp", CdI, 0, Dwm},
    {FieldId::S8Rz, "S8Rz", CdI, 0, Dwm},
    {FieldId::AsA, "AsA", CdI, 0, Dwm},
    {FieldId::AsB, "AsB", CdI, 0, Dwm},
    {FieldId::AsC, "AsC", CdI, 0, Dwm},
    {FieldId::Dvr, "Dvr", CdS, 35, Dwm},
    {FieldId::Dvr2, "Dvr2", CdS, 35, Dwm},
    {FieldId::Dvr3, "Dvr3", CdS, 35, Dwm},
    {FieldId::Dvr3I, "Dvr3I", CdS, 35, Dwm},
    {FieldId::Uo1, "Uo1", CdC, 0, Dwm},
    {FieldId::Wa1, "Wa1", CdC, 0, Dwm},
    {FieldId::ElA, "ElA", CdC, 0, Dwm},
    {FieldId::ElB, "ElB", CdC, 0, Dwm},
    {FieldId::SR, "SR", CdC, 0, Dwm},
    {FieldId::Ma4, "Ma4", CdC, 0, Dwm},
    {FieldId::CasFg, "CasFg", CdI, 0, Dwm},
    {FieldId::Cc1, "Cc1", CdC, 0, Dwm},
    {FieldId::Ad1, "Ad1", CdC, 0, Dwm},
    {FieldId::DAv1, "DAv1", CdC, 0, Dwm},
    {FieldId::EdSt, "EdSt", CdC, 0, Dwm},
    {FieldId::Stc1, "Stc1", CdC, 0, Dwm},
    {FieldId::KMov, "KMov", CdC, 0, Dwm},
    {FieldId::Ex3, "Ex3", CdC, 0, Dwm},
    {FieldId::MEx3, "MEx3", CdC, 0, Dwm},
    {FieldId::KnUp, "KnUp", CdC, 0, Dwm},
    {FieldId::Ar1, "Ar1", CdC, 0, Dwm},
    {FieldId::AtK, "AtK", CdC, 0, Dwm},
    {FieldId::IcY, "IcY", CdS, 5, Dwm},
    {FieldId::KBPn, "KBPn", CdI, 0, Dwm},
    {FieldId::RsM1, "RsM1", CdC, 0, Dwm},
    {FieldId::Av1K, "Av1K", CdC, 0, Dwm},
    {FieldId::Av2K, "Av2K", CdC, 0, Dwm},
    {FieldId::Av3K, "Av3K", CdC, 0, Dwm},
    {FieldId::DSt2, "DSt2", CdC, 0, Dwm},
    {FieldId::QQE_, "QQE_", CdC, 0, Dwm},
    {FieldId::Ob1, "Ob1", CdC, 0, Dwm},
    {FieldId::BDAv, "BDAv", CdC, 0, Dwm},
    {FieldId::DkAv, "DkAv", CdC, 0, Dwm},
    {FieldId::Corr, "Corr", CdC, 0, Dwm},
    {FieldId::Beta, "Beta", CdC, 0, Dwm},
    {FieldId::BoZG, "BoZG", CdC, 0, Dwm},
    {FieldId::Ps1ZG, "Ps1ZG", CdC, 0, Dwm},
    {FieldId::Rs1ZG, "Rs1ZG", CdC, 0, Dwm},
    {FieldId::RsMZG, "RsMZG", CdC, 0, DwmLowerW},
    {FieldId::Rc1ZG, "Rc1ZG", CdC, 0, Dwm},
    {FieldId::RcZG, "RcZG", CdC, 0, Dwm},
    {FieldId::St3ZG, "St3ZG", CdC, 0, Dwm},
    {FieldId::DStZG, "DStZG", CdC, 0, Dwm},
    {FieldId::RrZG, "RrZG", CdC, 0, Dwm},
    {FieldId::DmZG, "DmZG", CdC, 0, Dwm},
    {FieldId::VoZG, "VoZG", CdC, 0, Dwm},
    {FieldId::VdAZG, "VdAZG", CdC, 0, Dwm},
    {FieldId::QQE1, "QQE1", CdC, 0, Dwm},
    {FieldId::QQEZG, "QQEZG", CdC, 0, Dwm},
    {FieldId::Vc1ZG, "Vc1ZG", CdC, 0, Dwm},
    {FieldId::AtKZG, "AtKZG", CdC, 0, Dwm},
    {FieldId::Fo1ZG, "Fo1ZG", CdC, 0, Dwm},
    {FieldId::Uo1ZG, "Uo1ZG", CdC, 0, Dwm},
    {FieldId::Wa1ZG, "Wa1ZG", CdC, 0, Dwm},
    {FieldId::ElZG, "ElZG", CdC, 0, Dwm},
    {FieldId::SR2ZG, "SR2ZG", CdC, 0, Dwm},
    {FieldId::Cc1ZG, "Cc1ZG", CdC, 0, Dwm},
    {FieldId::Ad1ZG, "Ad1ZG", CdC, 0, Dwm},
    {FieldId::DAvZG, "DAvZG", CdC, 0, Dwm},
    {FieldId::EdSZG, "EdSZG", CdC, 0, Dwm},
    {FieldId::StcZG, "StcZG", CdC, 0, Dwm},
    {FieldId::Ob1ZG, "Ob1ZG", CdC, 0, Dwm},
    {FieldId::Av1Fg, "Av1Fg", CdI, 0, Dwm},
    {FieldId::Av2Fg, "Av2Fg", CdI, 0, Dwm},
    {FieldId::Av3Fg, "Av3Fg", CdI, 0, Dwm},
    {FieldId::Ic1K, "Ic1K", CdC, 0, Dwm},
    {FieldId::Ic1ZG, "Ic1ZG", CdC, 0, Dwm},
    {FieldId::Ic2K, "Ic2K", CdC, 0, Dwm},
    {FieldId::Ic2ZG, "Ic2ZG", CdC, 0, Dwm},
    {FieldId::IcA1, "IcA1", CdC, 0, Dwm},
    {FieldId::IcAZG, "IcAZG", CdC, 0, Dwm},
    {FieldId::IcUn, "IcUn", CdC, 0, Dwm},
    {FieldId::RsSa, "RsSa", CdC, 0, Dwm},
    {FieldId::RsSZG, "RsSZG", CdC, 0, Dwm},
    {FieldId::Ci1, "Ci1", CdC, 0, Dwm},
    {FieldId::Ci1ZG, "Ci1ZG", CdC, 0, Dwm},
    {FieldId::Co1, "Co1", CdC, 0, Dwm},
    {FieldId::Co1ZG, "Co1ZG", CdC, 0, Dwm},
    {FieldId::KmaN, "KmaN", CdC, 0, Dwm},
    {FieldId::KmaFg, "KmaFg", CdI, 0, Dwm},
    {FieldId::Kma1S, "Kma1S", CdC, 0, Dwm},
    {FieldId::KmaK, "KmaK", CdC, 0, Dwm},
    {FieldId::KmaZG, "KmaZG", CdC, 0, Dwm},
    {FieldId::KmaK_, "KmaK_", CdC, 0, Dwm},
    {FieldId::Av4N, "Av4N", CdC, 0, Dwm},
    {FieldId::Av4Zg, "Av4Zg", CdC, 0, Dwm},
    {FieldId::Av4S, "Av4S", CdC, 0, Dwm},
    {FieldId::Av4Sa, "Av4Sa", CdC, 0, Dwm},
    {FieldId::Av5, "Av5", CdC, 0, Dwm},
    {FieldId::Av5Zg, "Av5Zg", CdC, 0, Dwm},
    {FieldId::Av5S, "Av5S", CdC, 0, Dwm},
    {FieldId::Av5Sa, "Av5Sa", CdC, 0, Dwm},
    {FieldId::CoSg, "CoSg", CdC, 0, Dwm},
    {FieldId::CoSa, "CoSa", CdC, 0, Dwm},
    {FieldId::AvZB, "AvZB", CdI, 0, Dwm},
    {FieldId::AvZFg, "AvZFg", CdI, 0, Dwm},
    {FieldId::CaMv, "CaMv", CdC, 0, Dwm},
    {FieldId::Ma1, "Ma1", CdC, 0, Dwm},
    {FieldId::SimKs, "SimKs", CdS, 200, Dwm},
    {FieldId::SimUs, "SimUs", CdS, 200, Dwm},
    {FieldId::SiFgs, "SiFgs", CdS, 100, Dwm},
    {FieldId::HLCnt, "HLCnt", CdS, 20, Dwm},
    {FieldId::UpCnt, "UpCnt", CdI, 0, Dwm},
    {FieldId::DnCnt, "DnCnt", CdI, 0, Dwm},
    {FieldId::BoBZG, "BoBZG", CdC, 0, Dwm},
    {FieldId::TrFg, "TrFg", CdI, 0, Dwm},
    {FieldId::OldEd, "OldEd", CdC, 0, One},
}};
// clang-format on

constexpr bool InIdOrder() {
  // Each row's id must equal its index, since CdFieldRow uses the id as a subscript without
  // searching. If the Kn and Sj rows were swapped, index 0 would hold Sj and the check would
  // return false.
  for (size_t i = 0; i < FieldRows.size(); ++i)
    if (size_t(FieldRows[i].Id) != i) return false;
  return true;
}
// Stops the build when a row is inserted, removed or moved without the same change in the TCdField
// enum. Otherwise every lookup behind the mismatch would silently return another field's name and
// type.
static_assert(InIdOrder(), "the rows must follow the ids");

// True for all the shapes whose names take a style letter, so a new shape counts as per style
// unless it is excluded here.
bool IsPerStyle(TCdFieldShape shape) { return shape != TCdFieldShape::Single; }

}  // namespace

// The span views the static table, so it stays valid for the whole run and nothing is copied.
std::span<const TCdFieldRow> CdFieldRows() { return FieldRows; }

// There is no range check, so the id must be below TCdField::Count. The CdComputed and
// CdBySubIndex markers of the column catalogue lie past the end of the table and must be sorted
// out before calling this.
const TCdFieldRow& CdFieldRow(TCdField id) { return FieldRows[size_t(id)]; }

// Maps 0, 1 and 2 to D, W and M. Any other style gives an empty string rather than reading outside
// the array.
QString CdStyleLetter(int style) {
  static const char* const letters[] = {"D", "W", "M"};
  return style >= 0 && style < 3 ? QLatin1String(letters[style]) : QString();
}

// Builds the full field name from the row's stem, the style letter and, for the digit shape alone,
// the digit. For example ZDk with style 1 and digit 2 gives ZDkW2. The digit is not range checked,
// while AddCdFieldDefs defines only 0 to 2.
QString CdFieldName(TCdField id, int style, int digit) {
  const TCdFieldRow& row = CdFieldRow(id);
  QString name = QLatin1String(row.Name);
  // Single fields ignore the style altogether. A per-style field with a style outside 0..2 comes
  // back as its bare stem, which is not a name that AddCdFieldDefs defines.
  if (!IsPerStyle(row.Shape) || style < 0 || style > 2) return name;
  // The small w must match the definition, which is also made through this function, so the
  // exception lives in this one place.
  name += row.Shape == TCdFieldShape::PerStyleLowerWeek && style == 1 ? QStringLiteral("w") : CdStyleLetter(style);
  if (row.Shape == TCdFieldShape::PerStyleDigits) name += QString::number(digit);
  return name;
}

// Joins the names in the order given, so Kn and Cd give "Kn;Cd". An empty list gives an empty
// string.
QString CdFieldNames(std::initializer_list<TCdField> ids) {
  QString names;
  for (TCdField id : ids) {
    // The separator goes in only once something has been written, which leaves none at either end.
    if (!names.isEmpty()) names += u';';
    names += CdFieldName(id);
  }
  return names;
}

// Finds the id by scanning the stems without regard to case. Only the stem matches: "inyo" finds
// InYo, but the completed name "InYoD" finds nothing and gives nullopt.
std::optional<TCdField> CdFieldOf(const QString& name) {
  for (const TCdFieldRow& row : FieldRows)
    if (name.compare(QLatin1String(row.Name), Qt::CaseInsensitive) == 0) return row.Id;
  return std::nullopt;
}

// Adds the definitions for the ids first to last, both included, in table order. The last id must
// be below TCdField::Count, and nothing is added when first lies behind last.
void AddCdFieldDefs(TFieldDefs& defs, TCdField first, TCdField last) {
  for (size_t r = size_t(first); r <= size_t(last); ++r) {
    const TCdFieldRow& row = FieldRows[r];
    // All the fields that come from one row share its type and size; only the name varies.
    auto add = [&](const QString& name) { defs.Add(name, row.Type, row.Size); };
    switch (row.Shape) {
      case TCdFieldShape::Single:
        add(CdFieldName(row.Id));
        break;
      case TCdFieldShape::PerStyle:
      // The two shapes differ only in the week letter, which CdFieldName settles, so one loop
      // serves both.
      case TCdFieldShape::PerStyleLowerWeek:
        for (int style = 0; style < 3; ++style) add(CdFieldName(row.Id, style));
        break;
      case TCdFieldShape::PerStyleDigits:
        // The digit runs fastest: ZDkD0, ZDkD1, ZDkD2, then ZDkW0 and so on.
        for (int style = 0; style < 3; ++style)
          for (int digit = 0; digit < 3; ++digit) add(CdFieldName(row.Id, style, digit));
        break;
      case TCdFieldShape::PerStyleRun: {
        // Extends the run over the following rows of the same shape, but never past last. The
        // bound is tested before the row is read, which also keeps the index inside the table.
        size_t end = r;
        while (end + 1 <= size_t(last) && FieldRows[end + 1].Shape == TCdFieldShape::PerStyleRun) ++end;
        // The style is the outer loop here, so the whole run is added for one style before the
        // next: Av1ND, Av2ND, Av3ND, then Av1NW, Av2NW, Av3NW, then the M fields. The add helper
        // is bound to the first row of the run, so each definition takes its type and size from
        // its own row instead.
        for (int style = 0; style < 3; ++style)
          for (size_t k = r; k <= end; ++k)
            defs.Add(CdFieldName(FieldRows[k].Id, style), FieldRows[k].Type, FieldRows[k].Size);
        // Skips the rows just handled; the loop's increment then moves to the row behind the run.
        // Without this, Av2N and Av3N would start shorter runs of their own and their fields would
        // be added again.
        r = end;
        break;
      }
    }
  }
}
