/*
 * Turns one stock-master row into the label texts of the company panel in two steps joined only by
 * a plain record. The first step copies the fields of the cursor's current row, the second formats
 * the copy without touching the dataset. Small helpers pick the market and index names from the
 * row's codes and flags.
 */
#include "chartwindow/CdInfoTexts.h"

#include "components/numbers/NumberFormat.h"
#include "datastore/market/MarketClass.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/MarketLists.h"
#include "platform/ClientDataSet.h"

TCdInfoRec ReadCdInfoRec(const TClientDataSet& cds) {
  TCdInfoRec r;
  // Set without a check, so the cursor must already stand on the wanted row when this is called.
  r.Found = true;
  using F = TCdField;
  // A column the dataset lacks gives an empty string here, and a default amount in the next
  // helper, instead of a null access.
  auto s = [&cds](F id) {
    const TField* f = cds.FindField(CdFieldName(id));
    return f ? f->AsString() : QString();
  };
  auto c = [&cds](F id) {
    const TField* f = cds.FindField(CdFieldName(id));
    return f ? f->AsCurrency() : Currency();
  };
  r.Nam = s(F::Nam);
  r.Txt = s(F::Txt);
  r.Txt2 = s(F::Txt2);
  r.Txt3 = s(F::Txt3);
  r.Sj = s(F::Sj);
  r.Kn = s(F::Kn);
  r.Tpx = s(F::Tpx);
  r.Gs = s(F::Gs);
  r.Kesn = s(F::Kesn);
  r.N225 = s(F::N225);
  r.JPX4 = s(F::JPX4);
  r.SP500 = s(F::SP500);
  r.DJIA = s(F::DJIA);
  r.NQ100 = s(F::NQ100);
  r.HSI = s(F::HSI);
  r.Jika = c(F::Jika);
  r.Hako = c(F::Hako);
  r.TanG = c(F::TanG);
  r.MinM = c(F::MinM);
  r.Hait = c(F::Hait);
  r.Hai1 = c(F::Hai1);
  r.PER = c(F::PER);
  r.PBR = c(F::PBR);
  r.ROE = c(F::ROE);
  r.Sb = c(F::Sb);
  if (const TField* f = cds.FindField(CdFieldName(F::Up))) r.Up = f->AsDateTime();
  return r;
}

namespace {

QString MarketText(const TCdInfoRec& r) {
  // The empty test is needed because contains() is true for an empty string. T1 with Tpx 2 gets
  // the text of GetTpxNam appended; T1 with an empty Tpx falls through to the plain name at the
  // end.
  if (r.Sj == QLatin1String("T1") && !r.Tpx.isEmpty() && QStringLiteral("123").contains(r.Tpx, Qt::CaseInsensitive))
    return QStringLiteral("東証１部・") + GetTpxNam(r.Tpx);
  if (r.Sj != QLatin1String("T1")) return GetSijoNam(r.Sj, r.Kn);
  return QStringLiteral("東証１部");
}

QString IndexText(const TCdInfoRec& r) {
  auto on = [](const QString& f) { return f == QLatin1String("1"); };
  // The first match wins, so each pair stands before its single flags. With SP500, DJIA and NQ100
  // all 1, the SP500 and DJIA pair is shown and NQ100 goes unmentioned.
  if (on(r.N225) && on(r.JPX4)) return QStringLiteral("日経225・ＪＰＸ400");
  if (on(r.N225)) return QStringLiteral("日経２２５");
  if (on(r.JPX4)) return QStringLiteral("ＪＰＸ４００");
  if (on(r.SP500) && on(r.DJIA)) return QStringLiteral("NYDow 30・SP500");
  if (on(r.DJIA)) return QStringLiteral("NYDow 30");
  if (on(r.SP500) && on(r.NQ100)) return QStringLiteral("NSDQ100・SP500");
  if (on(r.NQ100)) return QStringLiteral("NASDAQ 100");
  if (on(r.SP500)) return QStringLiteral("S＆P 500");
  if (on(r.HSI)) return QStringLiteral("ハンセン");
  return QString();
}

QString Fmt(const char* pattern, Currency v) { return FormatFloat(QString::fromUtf8(pattern), v.ToDouble()); }

}  // namespace

TCdInfoTexts MakeCdInfoTexts(const QString& code, const TCdInfoRec& rec) {
  // A code absent from the master shows empty texts and zero figures.
  const TCdInfoRec r = rec.Found ? rec : TCdInfoRec{};
  // Market and industry are guarded because their lookups would otherwise run on empty codes;
  // IndexText needs no guard, as blank flags already give an empty string.
  const QString market = rec.Found ? MarketText(r) : QString();
  const QString industry = rec.Found ? ListValue(GetGyoshList(), r.Gs) : QString();
  const Currency j = r.Jika / Currency(1000000);
  const Currency h = r.Hako / Currency(1000);

  TCdInfoTexts t;
  t.SjL = QStringLiteral("市場[ %1 ]").arg(market);
  t.N225L = QStringLiteral("[ %1 ]").arg(IndexText(r));
  t.GsL = QStringLiteral("業種[ %1 ]").arg(industry);
  // j is the stored figure over a million, and each branch scales it to its own unit: a stored
  // 2,500,000,000 becomes 2,500,000,000 for US codes, 2,500,000 for Hong Kong codes and 2,500 for
  // the rest.
  if (IsUsCd(code, true))
    t.JikaL = QStringLiteral("時価総額[ ") + Fmt(",#.## 千＄", j * Currency(1000000)) + QStringLiteral("]");
  else if (IsHkCd(code))
    t.JikaL = QStringLiteral("時価総額[ ") + Fmt(",#.##;;#", j * Currency(1000)) + QStringLiteral(" 百万HKD]");
  else
    t.JikaL = QStringLiteral("時価総額[ ") + Fmt(",0;;#", j) + QStringLiteral(" 百万円]");
  t.HakoL = QStringLiteral("発行株数[ ") + Fmt(",0;;#", h) + QStringLiteral(" 千株]");
  t.TanGL = QStringLiteral("単元株数[ ") + Fmt(",0;;#", r.TanG) + QStringLiteral(" 株]");
  t.MinML = QStringLiteral("最低購入[ ") + Fmt(",0;;#", r.MinM) + QStringLiteral(" 円]");
  t.HaitL = QStringLiteral("利回り[ ") + Fmt("0.00#;;#", r.Hait) + QStringLiteral(" %]");
  t.Hai1L = QStringLiteral("１株配当[ %1 %2]").arg(Fmt(",0.00#;;#", r.Hai1), GetCurrencyMark(code));
  t.PERL = QStringLiteral("ＰＥＲ[ ") + Fmt("0.00#;;#", r.PER) + QStringLiteral(" 倍]");
  t.PBRL = QStringLiteral("ＰＢＲ[ ") + Fmt("0.00#;;#", r.PBR) + QStringLiteral(" 倍]");
  t.ROEL = QStringLiteral("ＲＯＥ[ ") + Fmt("0.00#;;#", r.ROE) + QStringLiteral(" %]");
  t.SbL = QStringLiteral("信用倍率[ ") + Fmt("0.00#;;#", r.Sb) + QStringLiteral(" 倍]");
  t.KesnL = QStringLiteral("決算[ %1 ]").arg(r.Kesn);
  return t;
}
