/*
 * Turns chart items and signal kinds into names and back, and pairs each buy signal with its sell
 * signal. The name tables expand from the same lists as the enumerations, so a table index is the
 * item's number. Text goes the other way through two hash indexes keyed by the lower-cased name,
 * each built at its first look-up and only read afterwards.
 */
#include "datastore/chartshared/ChartItems.h"

#include <QHash>
#include <array>

namespace {

// Numbers that other units test directly.
static_assert(chiDvr1 == 0 && chiSQbi == 8 && chiAv1 == 9);
static_assert(chiCaAvC == 69 && chiSinNC == 70 && chiRenkC == 71 && chiKagiC == 72 && chiPFC == 73);
static_assert(chiInYoC == 75 && chiKInYC == 77 && chiSgVaC == 78);
static_assert(chiCnv == 82 && chiExCd == 84 && chiExCd5 == 88 && chiFbPv == 92);
static_assert(chiCandle == 93 && chiBar == 94 && chiLine == 95 && chiArms == 96 && chiCanAv == 97);
static_assert(chiAnWt == 99 && chiPF == 100 && chiKagi == 101 && chiRenko == 102 && chiSinNe == 103);
static_assert(chiPtCan == 104 && chiSedai == 106);
static_assert(chiPvDn == 108 && chiAv1Dn == 119 && chiAvAB == 125 && chiIchiB == 111);
static_assert(chiStc1 == 151 && chiRSI1 == 167 && chiSRsi1 == 171 && chiVd1 == 173 && chiRCI1 == 176);
static_assert(chiSto1 == 178 && chiR1 == 181 && chiUo1 == 185 && chiSRoc1 == 189 && chiCci1 == 191);
static_assert(chiCo1 == 193 && chiShino == 195 && chiObv1 == 197 && chiExCdK == 203 && chiExCd2K == 205);
static_assert(chiExCd5K == 208 && chiDeki == 214 && chiDkFo == 221 && chiDkAv == 222);
static_assert(chiKvTr1 == 245 && chiKvTr2 == 246 && chiKvTr3 == 247 && chiKv1 == 248 && chiNone == 249);
static_assert(smDv3k == 4 && smMn1k == 6 && smAv1Sk == 16 && smAvAk == 22 && ysAvAk == 23 && smAvZk == 24);
static_assert(smDR1k == 34 && smFrc1k == 48 && smMa1k == 51 && smRs1k == 76 && smVo1k == 108);
static_assert(smCv1k == 113 && smShtk == 114 && smHe1k == 123 && smSz1k == 124);
static_assert(smKt1k == 125 && smKt3k == 127 && smYsmk == 128);
static_assert(smDv1u == 129 && smAv1Su == 143 && smKt1u == 252 && smKt3u == 254 && smYsmu == 255);

constexpr std::array<const char*, ChtItemCount> ChtNames = {
#define RUVELO_X(Name) #Name,
    RUVELO_CHT_ITEMS(RUVELO_X)
#undef RUVELO_X
};

// Laid out by number: two fixed names, 126 stems with "k" for 2..127, smYsmk at 128, the same
// stems with "u" for 129..254, smYsmu at 255. Both expansions must keep this order, or names and
// values drift apart.
constexpr std::array<const char*, SimItemCount> SimNames = {
    "smNone",
    "smNon1",
#define RUVELO_X(Stem) #Stem "k",
    RUVELO_SIM_STEMS(RUVELO_X)
#undef RUVELO_X
        "smYsmk",
#define RUVELO_X(Stem) #Stem "u",
    RUVELO_SIM_STEMS(RUVELO_X)
#undef RUVELO_X
        "smYsmu",
};

// Lower-cased name -> first item of that name, built once (thread-safe static).
template <size_t Count>
QHash<QString, int> BuildIndex(const std::array<const char*, Count>& Names, int First) {
  // Keys are lower-cased here and again in the look-ups; both sides must fold alike or nothing is
  // found.
  QHash<QString, int> index;
  index.reserve(static_cast<qsizetype>(Count));
  for (int i = static_cast<int>(Count) - 1; i >= First; --i)  // backwards: the first wins
    index.insert(QString::fromLatin1(Names[i]).toLower(), i);
  return index;
}

const QHash<QString, int>& ChtIndex() {
  static const QHash<QString, int> index = BuildIndex(ChtNames, 0);
  return index;
}

const QHash<QString, int>& SimIndex() {
  static const QHash<QString, int> index = BuildIndex(SimNames, 2);
  return index;
}

QString WithOptionalComma(const char* Name, bool WithComma) {
  QString s = QString::fromLatin1(Name);
  if (WithComma) s += u',';
  return s;
}

}  // namespace

QString ChtItemToStr(TChtItem Item, bool WithComma) {
  if (Item >= ChtItemCount) return QString();  // not a value of the enumeration
  return WithOptionalComma(ChtNames[Item], WithComma);
}

QString SimItemToStr(TSimItem Item, bool WithComma) { return WithOptionalComma(SimNames[Item], WithComma); }

TChtItem StrToChtItem(const QString& Name) {
  if (Name.isEmpty()) return chiNone;
  auto it = ChtIndex().constFind(Name.toLower());
  return it == ChtIndex().cend() ? chiNone : static_cast<TChtItem>(*it);
}

TSimItem StrToSimItem(const QString& Name) {
  if (Name.isEmpty()) return smNone;
  auto it = SimIndex().constFind(Name.toLower());
  return it == SimIndex().cend() ? smNone : static_cast<TSimItem>(*it);
}

// Decided by the name, not by number: the one stem that begins so gives 23 (buy) and 150 (sell).
bool IsYsSimItem(TSimItem Item) { return SimItemToStr(Item).startsWith(QLatin1String("ys")); }

TSimItem GetPairSimItem(TSimItem Item) {
  // Smallest and largest results are 129 and 255, so the cast stays within the 8-bit enumeration.
  // For example smAv1Sk, 16, gives smAv1Su, 143, and the next branch leads back.
  if (Item >= 2 && Item <= 128) return static_cast<TSimItem>(Item + SimPairOffset);
  if (Item >= 129) return static_cast<TSimItem>(Item - SimPairOffset);
  return smNone;
}
