// The tool buttons of the indicator panel's parameter pages: presets that
// set several parameters at once, a shown figure kept as a drawing, and the
// chart's drawing tools and own-simulation list.

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

#include "chart/ChartA.h"
#include "components/FormColors.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "indicatorwindow/ChartIndexA.h"
#include "indicatorwindow/IndexTreeImages.h"
#include "indicatorwindow/PageTools.h"

namespace {

// Puts tool buttons on the parameter pages and carries out their clicks. CreatePageTools announces
// the names in the table, and BuildPageTools makes the buttons when their page is built, with one
// click handler that picks the method by object name. Most of these methods write straight into
// the current set, save and redraw the chart, then refill the controls from the set; the Wilder
// preset goes the other way, filling the controls and letting ApplyChange store them. The squeeze
// and full-time presets first reset the whole mode through PopMnuClick and may also rename it.
struct TPageToolButton {
  int Page;
  // The click handler chooses by this name or its beginning, and a trailing "_" means the variant
  // that only clears.
  const char* Name;
  const char* Caption;
  const char* Hint;
  // Its meaning depends on the button: the period set for btnBo4, on (1) or off (0) for btnDspTr,
  // and the kind of figure for the btnAdd buttons.
  int Tag;
  bool NewLine;  // starts a new line of buttons on its page
};

// clang-format off
constexpr TPageToolButton PageToolButtons[] = {
    {39, "btnSqueeze", "スクイーズ設定", "「スクイーズ」用に、ボリンジャ・ケルトナー・モメンタムを設定する", 0, true},
    {39, "btnSqueeze_", "←クリア", "", 0, false},
    {39, "btnFullTime", "フルタイム設定", "「フルタイム設定」用に、ＥＭＡ・スロースト・ＭＡＣＤ・ＲＳＩを設定する", 0, true},
    {39, "btnFullTime_", "←クリア", "", 0, false},
    {38, "btnBo4A", "標準:10,20,40,80", "", 0, true},
    {38, "btnBo4B", "短期:5,10,20,40", "", 1, true},
    {38, "btnBo4C", "長期:20,40,80,160", "", 2, true},
    {47, "btnWilderDMI", "ワイルダー原型", "「ワイルダーのテクニカル分析」通りに設定", 0, true},
    {7, "btnDspTrAll", "", "全チェックする", 1, true},
    {7, "btnDspTrNon", "", "全チェック外す", 0, false},
    {7, "BtnTr", "描画設定画面", "", 0, false},
    {111, "btnAddFibo", "描画へ", "現在の図形を描画データとして保存", 55, true},
    {112, "btnAddFiboC", "描画へ", "現在の図形を描画データとして保存", 56, true},
    {113, "btnAddFiboF", "描画へ", "現在の図形を描画データとして保存", 57, true},
    {114, "btnAddGann", "描画へ", "現在の図形を描画データとして保存", 60, true},
    {118, "btnShowChartMySim", "リスト表示", "マイ・シミュレーション・リストの表示／非表示", 0, true},
};
// clang-format on

}  // namespace

void TChartIndexAF::CreatePageTools() {
  // The buttons come with their page.
  for (const TPageToolButton& t : PageToolButtons) FControls.Plan(QLatin1String(t.Name), t.Page);
}

void TChartIndexAF::BuildPageTools(int page) {
  QHash<int, QHBoxLayout*> lines;
  for (const TPageToolButton& t : PageToolButtons) {
    if (t.Page != page) continue;
    auto* content = FControls.PageContent(t.Page);
    auto* grid = content ? qobject_cast<QGridLayout*>(content->layout()) : nullptr;
    if (!grid) continue;
    // A reference into the hash: the first access makes a null entry, so the first button starts a
    // line even without NewLine, and the new line is remembered for the buttons after it.
    QHBoxLayout*& line = lines[t.Page];
    if (t.NewLine || !line) {
      // The page's rows sit at the top: the stretch moves below the new line.
      const int row = grid->rowCount();
      // With 5 rows in the grid, row is 5: row 4 loses its stretch, the buttons go into row 5 and
      // row 6 takes the stretch. Setting that stretch makes the grid 7 rows, so a second line
      // clears row 6 and lands in row 7. Without the clearing, the spare height would be shared
      // out between the lines.
      grid->setRowStretch(row - 1, 0);
      line = new QHBoxLayout;
      line->setSpacing(2);
      grid->addLayout(line, row, 0, 1, 3);
      grid->setRowStretch(row + 1, 1);
    }
    auto* b = new QPushButton(QString::fromUtf8(t.Caption), content);
    b->setObjectName(QLatin1String(t.Name));
    if (*t.Hint) b->setToolTip(QString::fromUtf8(t.Hint));
    SetTag(b, t.Tag);
    // The four buttons that turn a figure into a drawing are the ones with tags from 55 up.
    if (t.Tag >= 55) b->setIcon(QIcon(IndexTreeImage(24)));
    if (QLatin1String(t.Name) == QLatin1String("btnDspTrAll")) b->setIcon(QIcon(IndexTreeImage(1)));
    if (QLatin1String(t.Name) == QLatin1String("btnDspTrNon")) b->setIcon(QIcon(IndexTreeImage(2)));
    line->addWidget(b);
    FControls.Adopt(b);
    const QString name = b->objectName();
    // The name and tag are copied into the handler, as the loop's variables are gone by the time
    // of a click. The comparisons respect case, so "BtnTr" does not meet the "btnDspTr" test.
    connect(b, &QPushButton::clicked, this, [this, name, tag = t.Tag] {
      if (name == QLatin1String("btnSqueeze") || name == QLatin1String("btnSqueeze_"))
        btnSqueezeClick(name.endsWith(u'_'));
      else if (name.startsWith(QLatin1String("btnFullTime")))
        btnFullTimeClick(name.endsWith(u'_'));
      else if (name.startsWith(QLatin1String("btnBo4")))
        btnBo4Click(tag);
      else if (name == QLatin1String("btnWilderDMI"))
        btnWilderDMIClick();
      else if (name.startsWith(QLatin1String("btnDspTr")))
        btnDspTrClick(tag == 1);
      else if (name == QLatin1String("BtnTr"))
        BtnTrClick();
      else if (name.startsWith(QLatin1String("btnAdd")))
        btnAddLineClick(tag);
      else if (name == QLatin1String("btnShowChartMySim"))
        btnShowChartMySimClick();
    });
  }
  // Takes up the rest of the width, so the buttons keep to the left.
  for (QHBoxLayout* line : lines) line->addStretch(1);
  const std::pair<const char*, const char*> exitHints[] = {{"rdoKtFlg0", "損切・利確を「高安値」で判定する"},
                                                           {"rdoKtFlg1", "損切・利確を「終値」で判定する"}};
  // Runs at the build of whichever page; a radio button that is not found is passed over.
  for (const auto& [name, hint] : exitHints)
    if (QWidget* w = FControls.Built(QLatin1String(name))) w->setToolTip(QString::fromUtf8(hint));
}

namespace {

// The preset's common start: the whole mode initialised and, on a renamable
// mode, its built-in name back.
void PageToolsNameMode(int mode, const QString& name) {
  // Modes 0 and 1 keep their names, and a mode outside the table, such as the initial -1, is
  // ignored.
  if (mode >= 2 && mode < ChtSetCount) SimNames[1][size_t(mode)] = name;
}

}  // namespace

void TChartIndexAF::btnSqueezeClick(bool clearOnly) {
  if (!IsChartBound()) return;
  // The reset comes first because it would otherwise wipe out the preset's values.
  PopMnuClick(btnDef);
  // The reset redraws the chart page and refills the panel, so the binding is tested again before
  // FChart is used.
  if (!IsChartBound()) return;
  const int mode = FIniMode;
  // The index is worked out before PageToolsNameMode can reject the mode, so it is clamped: -1
  // reads entry 0, and that name is then not stored.
  PageToolsNameMode(mode, DefSimNames[size_t(std::clamp(mode, 0, ChtSetCount - 1))]);
  if (!clearOnly) {
    CurParam().Fitting = false;
    ApplySqueezePreset({CurItemSets(), CurParam(), CurSimThs(), FStyle});
    PageToolsNameMode(mode, QString::fromUtf8(SqueezeModeName));
    FChart->SaveChanges(false);
    FChart->RefreshChart(false, false);
  }
  // Also needed after a clear, since the built-in name has come back and the combos have to show
  // it.
  UpdateModeCombos();
  Renew();
}

// Keeps the order of btnSqueezeClick for the same reasons: reset, built-in name, then preset,
// preset name, save and redraw. Only the values applied and the name stored differ.
void TChartIndexAF::btnFullTimeClick(bool clearOnly) {
  if (!IsChartBound()) return;
  PopMnuClick(btnDef);
  if (!IsChartBound()) return;
  const int mode = FIniMode;
  PageToolsNameMode(mode, DefSimNames[size_t(std::clamp(mode, 0, ChtSetCount - 1))]);
  if (!clearOnly) {
    CurParam().Fitting = false;
    ApplyFullTimePreset({CurItemSets(), CurParam(), CurSimThs(), FStyle});
    PageToolsNameMode(mode, QString::fromUtf8(FullTimeModeName));
    FChart->SaveChanges(false);
    FChart->RefreshChart(false, false);
  }
  UpdateModeCombos();
  Renew();
}

void TChartIndexAF::btnBo4Click(int tag) {
  // A tag that SetBo4Periods refuses ends here, with nothing saved or redrawn.
  if (!IsChartBound() || !SetBo4Periods(CurParam(), tag)) return;
  FChart->SaveChanges(false);
  Redraw();
  // The set was changed directly, so the controls are refilled from it. ApplyChange would go the
  // other way and put the old periods of the edits back into the set.
  ShowParams();
}

// Has no test for a chart because it touches only controls; ApplyChange carries them into
// whichever set is current.
void TChartIndexAF::btnWilderDMIClick() {
  // Wilder's own periods and his smoothing, through the page's controls.
  for (const char* name : {"Dmi10E", "Dmi11E"})
    if (auto* e = FControls.As<TKvMaskEdit>(QLatin1String(name))) e->SetValue(14);
  for (const char* name : {"cmbDmiD1", "cmbDmiD2"})
    if (auto* c = FControls.As<QComboBox>(QLatin1String(name))) {
      // Keeps the combo's change handlers quiet, so both combos are set before the single
      // ApplyChange below stores them together.
      const QSignalBlocker block(c);
      c->setCurrentIndex(2);  // "ＲＭＡ"
    }
  ApplyChange();
}

void TChartIndexAF::btnDspTrClick(bool on) {
  if (!IsChartBound()) return;
  CurParam().aDspTr.fill(on);
  FChart->SaveChanges(false);
  Redraw();
  ShowParams();
}

void TChartIndexAF::BtnTrClick() {
  if (IsChartBound()) FChart->ToggleTrendLineF();
}

void TChartIndexAF::btnAddLineClick(int tag) {
  if (!IsChartBound()) return;
  // Only a figure that was really stored is worth saving; the chart is refreshed in either case.
  if (StoreFigureAsDrawing(*FChart, tag)) FChart->SaveChanges(false);
  FChart->RefreshChart(false, false);
}

void TChartIndexAF::btnShowChartMySimClick() {
  if (IsChartBound()) FChart->ShowMySimF();
}
