// The descriptor table walked whole: a row for every buy signal with
// parameters, every field reference resolved, every Count matching the
// parameters it names, and every parameter written and read back through the
// same field.

#include "signals/optimiser/ParamDescTable.h"

#include <gtest/gtest.h>

#include <string>

#include "chart/ChartA.h"
#include "signals/optimiser/ParamDescriptors.h"

namespace {

Currency C(double V) { return Currency(V); }

TEST(ParamDescTableTest, OneRowPerBuySignalWithParameters) {
  for (int s = 0; s < SimItemCount; ++s) {
    const TSimItem sim = static_cast<TSimItem>(s);
    const bool want = s >= 4 && s <= 127 && sim != smTrLnk && sim != smWd1k;
    EXPECT_EQ(FindSignalParams(sim) != nullptr, want) << SimItemToStr(sim).toStdString();
  }
}

TEST(ParamDescTableTest, EveryFieldReferenceResolves) {
  const auto check = [](const TParamFieldRef& f, TSimItem s, const char* what) {
    if (f.Key) EXPECT_TRUE(f.Resolved()) << SimItemToStr(s).toStdString() << " " << what << " " << f.Key;
  };
  for (const TSignalParams& row : SignalParamTable()) {
    for (const auto* kind : {&row.Period, &row.Range})
      for (const TParamVariant& v : *kind) {
        check(v.When.Field, row.Sim, "condition");
        // A condition compares an Integer or Boolean field of the parameters.
        if (v.When.Field.Key && v.When.Field.Param)
          EXPECT_TRUE(v.When.Field.Param->Type == TParamType::Integer ||
                      v.When.Field.Param->Type == TParamType::Boolean)
              << v.When.Field.Key;
        if (v.When.Field.Key) EXPECT_FALSE(v.When.Field.Th) << v.When.Field.Key;
        for (const TParamDesc& d : v.Params) {
          if (!d.Name) continue;
          check(d.Field, row.Sim, d.Name);
          check(d.MinField, row.Sim, d.Name);
          EXPECT_TRUE(d.Field.Key) << SimItemToStr(row.Sim).toStdString() << " " << d.Name << " names no field";
          // A Currency parameter's edits step in fractions: its field must hold them.
          if (d.Flags & (pdCur | pdWhole)) {
            const TParamType t = d.Field.Param ? d.Field.Param->Type
                                 : d.Field.Th  ? d.Field.Th->Type
                                               : TParamType::String;
            EXPECT_EQ(t, TParamType::Currency) << SimItemToStr(row.Sim).toStdString() << " " << d.Name;
          }
        }
      }
    for (const TParamTie& tie : row.Ties) {
      check(tie.When.Field, row.Sim, "tie condition");
      check(tie.To, row.Sim, "tie target");
      check(tie.From, row.Sim, "tie source");
    }
  }
}

// Each variant, reached by its condition: its Count names exactly the
// parameters 1..Count, and every parameter reads back what SetParamRec wrote.
TEST(ParamDescTableTest, EveryCountMatchesItsNamedParameters) {
  TOptimiserSettings settings;
  for (const TSignalParams& row : SignalParamTable())
    for (bool kikan : {true, false}) {
      const std::vector<TParamVariant>& kind = kikan ? row.Period : row.Range;
      for (const TParamVariant& v : kind) {
        const std::string name = SimItemToStr(row.Sim).toStdString() + (kikan ? " period" : " range") +
                                 (v.When.Field.Key ? std::string(" when ") + v.When.Field.Key : std::string());
        TChartA chart(true);
        chart.IniMode = CodeSetFirst;
        TChartParam& p = chart.GetParam();
        // The earlier variants' conditions fail, this one's holds.
        const auto setCond = [&p](const TParamCond& ACond, bool AHold) {
          if (!ACond.Field.Param) return;
          if (ACond.Field.Param->Type == TParamType::Boolean) {
            ACond.Field.Param->Set(p, (ACond.Value != 0) == AHold);
          } else {
            ACond.Field.Param->Set(p, AHold ? ACond.Value : ACond.Value == 0 ? 1 : 0);
          }
        };
        for (const TParamVariant& earlier : kind) {
          if (&earlier == &v) break;
          setCond(earlier.When, false);
        }
        setCond(v.When, true);
        ASSERT_EQ(ChooseVariant(kind, p), &v) << name << ": the variant is never reached";
        for (int i = 1; i <= 4; ++i) {
          TSimItem sim = row.Sim;
          const TParamRec r = GetParamRec(chart, chart, sim, kikan, i, settings);
          EXPECT_EQ(r.Count, v.Count) << name;
          EXPECT_EQ(!r.Name.isEmpty(), i <= v.Count) << name << " parameter " << i;
          if (i > v.Count) continue;
          // Written and read back through the same chart.
          const TParamDesc& d = v.Params[size_t(i - 1)];
          if (!d.Field.Resolved()) continue;  // told by EveryFieldReferenceResolves
          const TParamType t = d.Field.Param ? d.Field.Param->Type : d.Field.Th->Type;
          const Currency value = t == TParamType::Boolean                            ? C(1)
                                 : t == TParamType::Currency && !(d.Flags & pdWhole) ? C(2.5)
                                                                                     : C(7);
          SetParamRec(chart, chart, sim, kikan, i, value);
          EXPECT_EQ(GetParamRec(chart, chart, sim, kikan, i, settings).Value, value) << name << " parameter " << i;
        }
      }
    }
}

}  // namespace
