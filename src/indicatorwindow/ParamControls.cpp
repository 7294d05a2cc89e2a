#include "indicatorwindow/ParamControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>

#include "chartwindow/ExCdPickerF.h"
#include "components/FormColors.h"
#include "components/input/DatTypes.h"
#include "controls/buttons/CheckRadio.h"
#include "controls/buttons/ExpRadio.h"
#include "controls/buttons/RadioGroupA.h"
#include "controls/combos/ComboBoxAA.h"
#include "controls/combos/KvComboBoxCd.h"
#include "controls/edits/KvMaskEdit.h"
#include "indicatorwindow/IndexCatalogue.h"
#include "indicatorwindow/PagePens.h"
#include "indicatorwindow/ParamCaptions.h"
#include "indicatorwindow/PatternLegend.h"
#include "indicatorwindow/RuleTexts.h"

namespace {

QVariant ToVariant(const TCtlValue& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const bool* b = std::get_if<bool>(&v)) return *b;
  if (const Currency* c = std::get_if<Currency>(&v)) return VarFromCurrency(*c);
  return std::get<QString>(v);
}

Currency AsCurrency(const QVariant& v) {
  if (v.userType() == qMetaTypeId<Currency>()) return v.value<Currency>();
  return Currency(v.toDouble());
}

// The radio pair's first button; the second is its sibling in the same box.
TKvRadioButton* SecondOf(QWidget* first) {
  if (!first || !first->parentWidget()) return nullptr;
  const auto buttons = first->parentWidget()->findChildren<TKvRadioButton*>(Qt::FindDirectChildrenOnly);
  for (TKvRadioButton* b : buttons)
    if (b != first) return b;
  return nullptr;
}

// The stochastics page, whose %K and slow %D lines are named for their
// enabling rule.
constexpr int StochasticsPage = 74;
constexpr int StochasticsKPen = 71, StochasticsSlowDPen = 73;
// The old-price page, whose five lines are named for the shift they draw.
constexpr int OldPricePage = 110;

// Where the bottom strip's options go: their rows, and whether a caption
// stands before them (the option groups and check boxes carry their own).
struct TStripPlace {
  const char* Control;
  int Row;
  bool Captioned;
};
constexpr TStripPlace StripPlaces[] = {
    {"expSimAndOr", 0, false},  {"SimGankinE", 0, true},    {"rdgSimPrice", 1, false}, {"rdgFunGap", 1, false},
    {"rdgSimYosumi", 1, false}, {"rdgSimDtn", 1, false},    {"chkSimWeek", 2, false},  {"SpSlipE", 2, true},
    {"chkbKjRieki", 3, false},  {"chkbCalcSess", 3, false}, {"CalcSessE", 3, false},
};

const TStripPlace* StripPlaceOf(const QString& control) {
  for (const TStripPlace& p : StripPlaces)
    if (control == QLatin1String(p.Control)) return &p;
  return nullptr;
}

// A control's hint: what the map says of its value, else the field it edits.
QString ControlHint(const TParamBinding& row) {
  if (row.Kind == TBindKind::Edit && !row.Caption.isEmpty()) return row.Caption;
  return row.AltKey.isEmpty() ? row.Key : row.Key + QLatin1Char('/') + row.AltKey;
}

QLabel* NewLabel(const QString& text, QWidget* parent, const QString& name = QString()) {
  auto* l = new QLabel(text, parent);
  if (!name.isEmpty()) l->setObjectName(name);
  return l;
}

}  // namespace

void TParamControls::Register(QWidget* w) { FControls.insert(w->objectName(), w); }

const TParamBinding* TParamControls::RowOf(const QObject* control) const { return FRows.value(control, nullptr); }

const TEditSetup* TParamControls::SetupOf(const TKvMaskEdit* edit) const {
  auto it = FSetups.constFind(edit);
  return it == FSetups.constEnd() ? nullptr : &it.value();
}

void TParamControls::ApplySetup(TKvMaskEdit* edit, const TEditSetup& setup) {
  if (!edit) return;
  const QVariant value = edit->Value();
  if (edit->DataType() != setup.DataType) edit->SetDataType(setup.DataType);
  edit->SetDispMask(setup.DispMask);
  edit->SetEditMask_(setup.EditMask);
  if (TKvUpDown* ud = edit->UpDown()) {
    ud->Min_ = setup.Min;
    ud->Max_ = setup.Max;
    ud->Increment_ = setup.Step;
  }
  FSetups.insert(edit, setup);
  edit->SetValue(value);
}

QWidget* TParamControls::MakeControl(const TParamBinding& row, QWidget* parent) {
  switch (row.Kind) {
    case TBindKind::Edit: {
      auto* e = new TKvMaskEdit(parent);
      e->setObjectName(row.Control);
      e->SetDataType(row.DataType);
      if (row.DataType != dtString) e->SetAlignment(Qt::AlignRight);
      SetTag(e, row.Tag);
      const bool button = row.DataType != dtString && !(row.Flags & bfNoButton);
      e->SetButtonStyle(button ? ebsUpDown : ebsNone);
      e->Loaded();
      ApplySetup(e, RowEditSetup(row));
      e->setToolTip(ControlHint(row));
      if (TKvUpDown* ud = e->UpDown())
        ud->OnClick = [this, e](TUDBtnType) {
          if (OnStep) OnStep(*e);
        };
      e->OnValidate = [this](TKvMaskEdit& s, bool& canNext, QString&) {
        if (OnEditValidate) OnEditValidate(s, canNext);
      };
      e->setMinimumWidth(70);
      return e;
    }
    case TBindKind::Combo: {
      auto* c = new TComboBoxAA(parent);
      c->setObjectName(row.Control);
      c->addItems(row.ItemTexts());
      c->setToolTip(ControlHint(row));
      SetTag(c, row.Tag);
      QObject::connect(c, &QComboBox::activated, c, [this, c](int) {
        if (OnCombo) OnCombo(c);
      });
      return c;
    }
    case TBindKind::Check:
    case TBindKind::CheckInt: {
      // A box the rows leave without words takes the table's.
      auto* c = new TKvCheckBox(row.Caption.isEmpty() ? ParamCaption(row.Control) : row.Caption, parent);
      c->setObjectName(row.Control);
      SetTag(c, row.Tag);
      QObject::connect(c, &QCheckBox::clicked, c, [this, c, &row] {
        if (OnClick) OnClick(c, row);
      });
      return c;
    }
    case TBindKind::RadioPair: {
      auto* box = new QWidget(parent);
      box->setObjectName(row.Control + QLatin1String("Box"));
      auto* h = new QHBoxLayout(box);
      h->setContentsMargins(0, 0, 0, 0);
      auto* first = new TKvRadioButton(row.Caption, box);
      first->setObjectName(row.Control);
      auto* second = new TKvRadioButton(row.Caption2, box);
      second->setObjectName(row.Control2);
      h->addWidget(first);
      h->addWidget(second);
      h->addStretch(1);
      for (TKvRadioButton* b : {first, second}) {
        FRows.insert(b, &row);
        Register(b);
        b->OnClick = [this, b, &row](QObject*) {
          if (OnClick) OnClick(b, row);
        };
      }
      return box;
    }
    case TBindKind::ExpRadio: {
      auto* x = new TKvExpRadio(parent);
      x->setObjectName(row.Control);
      x->SetItems(row.ItemTexts());
      x->setToolTip(ControlHint(row));
      x->setFixedSize(90, 32);
      x->OnClick = [this, x, &row](QObject*) {
        if (OnClick) OnClick(x, row);
      };
      return x;
    }
    case TBindKind::RadioGroup: {
      auto* g = new TRadioGroupA(parent);
      g->setObjectName(row.Control);
      g->setTitle(row.Caption);
      g->SetItems(row.ItemTexts());
      SetTag(g, row.Tag);
      g->OnClick = [this, g, &row](QObject*) {
        if (OnClick) OnClick(g, row);
      };
      return g;
    }
  }
  return nullptr;
}

namespace {

// The pen or band button's name: the line style dialog's order, with the
// stochastics' and the old prices' lines named for what they draw.
QString StyleButtonName(int page, const TPageStyleButton& sb, int lines) {
  if (!sb.IsLine) return QStringLiteral("btnBandColor%1").arg(page);
  if (page == StochasticsPage && sb.Tag == StochasticsKPen) return QStringLiteral("btnSto1");
  if (page == StochasticsPage && sb.Tag == StochasticsSlowDPen) return QStringLiteral("btnSto3");
  if (page == OldPricePage && lines < 5) return QStringLiteral("OldKn%1L").arg(lines + 1);
  return lines == 0 ? QStringLiteral("btnLinePen%1").arg(page) : QStringLiteral("btnLinePen%1_%2").arg(page).arg(lines);
}

bool SelfCaptioned(const TParamBinding& row) {
  return row.Kind == TBindKind::Check || row.Kind == TBindKind::CheckInt || row.Kind == TBindKind::RadioPair ||
         row.Kind == TBindKind::RadioGroup;
}

// The caption before a row's control (from the caption table); null for a
// control that carries its own.
QString RowCaption(const TParamBinding& row) {
  if (SelfCaptioned(row)) return QString();
  const QString caption = ParamCaption(row.Control);
  return caption.isNull() ? QStringLiteral("") : caption;
}

// The exit width in price units beside an exit edit: SimKt1kE beside Kt1kS.
QString ExitLabelName(const TParamBinding& row) {
  return row.Control.mid(3, row.Control.size() - 4) + QLatin1Char('S');
}

// The box-size labels of the chart-kind pages.
struct TBoxLabel {
  int Page;
  const char* Name;
  const char* Text;
};
constexpr TBoxLabel BoxLabels[] = {
    {55, "RenkoL", "１足の高さ[ **.** ]"}, {56, "KagiL", "転換値幅[ **.** ]"}, {57, "PandFL", "１枠の高さ[ **.** ]"}};

// The pages of controls of no binding row.
constexpr int ComparisonPage = 109, PatternPage = 96, FiboPage = 111;

}  // namespace

void TParamControls::Build(QStackedWidget* pages, QWidget* strip, QWidget* existing) {
  FPages = pages;
  FBuilt.assign(size_t(pages ? pages->count() : 0), false);
  // The bottom strip: a line of controls per row of its placement.
  std::array<QHBoxLayout*, 4> stripRows{};
  if (auto* box = strip ? qobject_cast<QBoxLayout*>(strip->layout()) : nullptr)
    for (QHBoxLayout*& row : stripRows) {
      row = new QHBoxLayout;
      row->setSpacing(4);
      box->addLayout(row);
    }
  auto hasPage = [this](int page) { return page >= 1 && size_t(page) < FBuilt.size(); };

  // The pages are built when they are first shown or a control of theirs
  // is asked for; here only the rows each page will hold are noted (the
  // names that lead to a page are gathered when one is first looked up).
  for (const TParamBinding& row : ParamBindings()) {
    if (QWidget* w = existing ? existing->findChild<QWidget*>(row.Control) : nullptr) {
      FRows.insert(w, &row);
      Register(w);
      continue;
    }
    if (row.Page == 0) {
      const TStripPlace* place = StripPlaceOf(row.Control);
      if (!place || !stripRows[size_t(place->Row)]) continue;
      QWidget* w = MakeControl(row, strip);
      FRows.insert(w, &row);
      Register(w);
      QHBoxLayout* line = stripRows[size_t(place->Row)];
      if (place->Captioned) line->addWidget(NewLabel(ParamCaption(row.Control), strip));
      if (auto* g = qobject_cast<TRadioGroupA*>(w)) g->setMinimumHeight(16 + 17 * int(row.ItemTexts().size()));
      if (auto* e = qobject_cast<TKvMaskEdit*>(w)) e->setMinimumWidth(place->Row == 0 ? 90 : 60);
      line->addWidget(w, qobject_cast<TRadioGroupA*>(w) || qobject_cast<TKvMaskEdit*>(w) ? 1 : 0);
      continue;
    }
    if (hasPage(row.Page)) FPageRows[row.Page].push_back(&row);
  }

  // The profit scale of the simulation display is kept but never offered.
  if (QWidget* w = Built(QStringLiteral("chkSimD2"))) w->setVisible(false);
}

void TParamControls::EnsurePlan() const {
  if (FPlanned) return;
  const_cast<TParamControls*>(this)->MakePlan();
}

void TParamControls::MakePlan() {
  FPlanned = true;
  auto plan = [this](const QString& name, int page) {
    if (!name.isEmpty() && !FNamePage.contains(name)) FNamePage.insert(name, page);
  };
  auto hasPage = [this](int page) { return page >= 1 && size_t(page) < FBuilt.size(); };
  for (int page = 1; hasPage(page); ++page) {
    if (PageItemName(page).isEmpty()) continue;
    int lines = 0;
    for (const TPageStyleButton& sb : PageStyleButtons(page)) {
      plan(StyleButtonName(page, sb, lines), page);
      if (sb.IsLine) ++lines;
    }
  }
  for (const TParamBinding& row : ParamBindings()) {
    // The strip's controls and those taken as they were lead to no page.
    if (row.Page == 0 || !hasPage(row.Page) || Built(row.Control)) continue;
    plan(row.Control, row.Page);
    if (row.Kind == TBindKind::RadioPair) plan(row.Control2, row.Page);
    if (!RowCaption(row).isNull()) {
      plan(RuleCaptionOfControl(row.Control), row.Page);
      plan(UnitLabelOf(row.Control), row.Page);
    }
    if (row.Rule == TBindRule::ExitPair) plan(ExitLabelName(row), row.Page);
  }

  if (hasPage(ComparisonPage))
    for (int i = 2; i <= 5; ++i)
      for (const QString& name : {QStringLiteral("cmbExCd%1").arg(i), QStringLiteral("cmbEx%1").arg(i),
                                  QStringLiteral("ExNam%1L").arg(i)})
        plan(name, ComparisonPage);
  if (hasPage(PatternPage)) plan(QStringLiteral("pntKBPn"), PatternPage);
  if (hasPage(FiboPage)) plan(QStringLiteral("chkFiboDL"), FiboPage);
  for (const TBoxLabel& b : BoxLabels)
    if (hasPage(b.Page)) plan(QString::fromLatin1(b.Name), b.Page);

  // The rule captions no edit carries stand on their own on their page.
  for (const QStringList& names : {RuleCaptionNames(), PlacedCaptionNames()})
    for (const QString& name : names) {
      if (FNamePage.contains(name) || Built(name)) continue;
      const int page = CaptionPage(name);
      if (!hasPage(page)) continue;
      plan(name, page);
      FPageCaptions[page].append(name);
    }
  // The names the panel noted before, in their order.
  for (const auto& [name, page] : FLatePlans) Plan(name, page);
  FLatePlans.clear();
  FLatePlans.shrink_to_fit();
}

void TParamControls::Plan(const QString& name, int page) {
  if (!FPlanned) {
    FLatePlans.emplace_back(name, page);
    return;
  }
  if (page >= 1 && size_t(page) < FBuilt.size() && !FNamePage.contains(name)) FNamePage.insert(name, page);
}

bool TParamControls::PageBuilt(int page) const {
  return page < 1 || size_t(page) >= FBuilt.size() || FBuilt[size_t(page)];
}

int TParamControls::PageOf(const QString& name) const {
  EnsurePlan();
  return FNamePage.value(name, -1);
}

QWidget* TParamControls::Control(const QString& name) {
  if (QWidget* w = Built(name)) return w;
  const int page = PageOf(name);
  if (page < 0 || PageBuilt(page)) return nullptr;
  if (OnNeedPage)
    OnNeedPage(page);
  else
    BuildPage(page);
  return Built(name);
}

void TParamControls::BuildAllPages() {
  for (int page = 1; size_t(page) < FBuilt.size(); ++page)
    if (!PageBuilt(page)) {
      if (OnNeedPage)
        OnNeedPage(page);
      else
        BuildPage(page);
    }
}

QGridLayout* TParamControls::GridOf(int page) {
  // One scrolled column per page: the indicator's buttons, then a caption
  // and a control per row.
  if (QGridLayout* g = FGrids.value(page)) return g;
  QWidget* host = page == 0 || !FPages ? nullptr : FPages->widget(page);
  if (!host) return nullptr;
  auto* outer = new QVBoxLayout(host);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(host);
  scroll->setObjectName(QStringLiteral("scrPage%1").arg(page));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  content->setObjectName(QStringLiteral("pnlPage%1").arg(page));
  scroll->setWidget(content);
  outer->addWidget(scroll);
  auto* g = new QGridLayout;
  g->setContentsMargins(4, 2, 4, 2);
  g->setHorizontalSpacing(6);
  g->setVerticalSpacing(2);
  content->setLayout(g);
  g->setColumnStretch(1, 1);
  FGrids.insert(page, g);
  return g;
}

QWidget* TParamControls::PageContent(int page) const {
  QGridLayout* g = FGrids.value(page);
  return g ? g->parentWidget() : nullptr;
}

void TParamControls::BuildPage(int page) {
  if (PageBuilt(page)) return;
  EnsurePlan();
  FBuilt[size_t(page)] = true;
  auto contentOf = [&](int p) -> QWidget* {
    QGridLayout* g = GridOf(p);
    return g ? g->parentWidget() : nullptr;
  };
  // A control with its caption before it (a rule's caption by its name)
  // and its unit word after it.
  auto addRow = [&](int p, const QString& caption, QWidget* w, const QString& captionName = QString(),
                    const QString& unitName = QString()) {
    QGridLayout* g = GridOf(p);
    if (!g) return;
    const int r = g->rowCount();
    if (caption.isNull()) {
      g->addWidget(w, r, 0, 1, 3);
      return;
    }
    QLabel* l = NewLabel(caption, w->parentWidget(), captionName);
    if (!captionName.isEmpty()) {
      // A rule's sentence wraps rather than pushing its edit off the page.
      l->setWordWrap(true);
      Register(l);
    }
    g->addWidget(l, r, 0);
    if (unitName.isEmpty()) {
      g->addWidget(w, r, 1, 1, 2);
    } else {
      g->addWidget(w, r, 1);
      QLabel* u = NewLabel(QString(), w->parentWidget(), unitName);
      Register(u);
      g->addWidget(u, r, 2);
    }
  };

  // The indicator's pen and band buttons head the page, one for each line
  // the line style dialog gathers, named as the dialog lists them.
  const QString item = PageItemName(page);
  const std::vector<TPageStyleButton> buttons = item.isEmpty() ? std::vector<TPageStyleButton>{}
                                                               : PageStyleButtons(page);
  QWidget* content = item.isEmpty() ? nullptr : contentOf(page);
  if (content && !buttons.empty()) {
    auto* bar = new QWidget(content);
    bar->setObjectName(QStringLiteral("pnlPens%1").arg(page));
    auto* g = new QGridLayout(bar);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(2);
    g->setVerticalSpacing(1);
    constexpr int PerRow = 2;
    int lines = 0, at = 0;
    for (const TPageStyleButton& sb : buttons) {
      const QString name = StyleButtonName(page, sb, lines);
      if (sb.IsLine) ++lines;
      // The button's Tag is the pen or band the style dialog opens on; its
      // caption names that entry in the dialog.
      auto* b = new QPushButton(sb.Caption, bar);
      b->setObjectName(name);
      SetTag(b, sb.Tag);
      b->setToolTip(sb.IsLine ? QStringLiteral("線の色・太さ・種類") : QStringLiteral("帯の色"));
      const bool isLine = sb.IsLine;
      QObject::connect(b, &QPushButton::clicked, b, [this, b, page, isLine] {
        if (OnLineButton) OnLineButton(b, page, isLine);
      });
      Register(b);
      g->addWidget(b, at / PerRow, at % PerRow);
      ++at;
    }
    for (int c = 0; c < PerRow; ++c) g->setColumnStretch(c, 1);
    addRow(page, QString(), bar);
  }

  for (const TParamBinding* rowp : FPageRows.value(page)) {
    const TParamBinding& row = *rowp;
    QWidget* parent = contentOf(row.Page);
    if (!parent) continue;
    QWidget* w = MakeControl(row, parent);
    if (!w) continue;
    if (row.Kind != TBindKind::RadioPair) {
      FRows.insert(w, &row);
      Register(w);
    }
    addRow(row.Page, RowCaption(row), w, RuleCaptionOfControl(row.Control), UnitLabelOf(row.Control));
    if (row.Rule == TBindRule::ExitPair) {
      // The exit width in price units beside the edit.
      auto* l = NewLabel(QString(), parent, ExitLabelName(row));
      Register(l);
      addRow(row.Page, QString(), l);
    }
  }

  // Controls the transfer fills through the chart rather than the records.
  if (page == ComparisonPage)
    if (QWidget* p = contentOf(ComparisonPage)) {
      QGridLayout* g = GridOf(ComparisonPage);
      for (int i = 2; i <= 5; ++i) {
        auto* c = new TKvComboBoxCd(p);
        c->setObjectName(QStringLiteral("cmbExCd%1").arg(i));
        Register(c);
        // The main window's index lists beside the code.
        auto* ex = new TCdExListCombo(p);
        ex->setObjectName(QStringLiteral("cmbEx%1").arg(i));
        Register(ex);
        const int r = g->rowCount();
        g->addWidget(NewLabel(QStringLiteral("比較%1").arg(i), p), r, 0);
        g->addWidget(c, r, 1);
        g->addWidget(ex, r, 2);
        auto* l = NewLabel(QString(), p, QStringLiteral("ExNam%1L").arg(i));
        Register(l);
        addRow(ComparisonPage, QString(), l);
      }
    }
  if (page == PatternPage)
    if (QWidget* p = contentOf(PatternPage)) {
      auto* box = new TPatternLegendBox(p);
      Register(box);
      addRow(PatternPage, QString(), box);
    }
  if (page == FiboPage)
    if (QWidget* p = contentOf(FiboPage)) {
      auto* c = new TKvCheckBox(QStringLiteral("左端描画"), p);
      c->setObjectName(QStringLiteral("chkFiboDL"));
      Register(c);
      addRow(FiboPage, QString(), c);
    }
  for (const TBoxLabel& b : BoxLabels)
    if (b.Page == page)
      if (QWidget* p = contentOf(b.Page)) {
        auto* l = NewLabel(QString::fromUtf8(b.Text), p, QString::fromLatin1(b.Name));
        Register(l);
        addRow(b.Page, QString(), l);
      }

  // The rule captions no edit carries stand on their own on their page.
  for (const QString& name : FPageCaptions.value(page)) {
    QWidget* p = contentOf(page);
    if (!p) continue;
    auto* l = NewLabel(QString(), p, name);
    l->setWordWrap(true);
    Register(l);
    addRow(page, QString(), l);
  }

  // The profit scale of the simulation display is kept but never offered.
  if (QWidget* w = Built(QStringLiteral("chkSimD2")); w && FNamePage.value(w->objectName()) == page)
    w->setVisible(false);

  // Everything sits at the top of its page.
  if (QGridLayout* g = FGrids.value(page)) g->setRowStretch(g->rowCount(), 1);
  // A page built while it shows shows its contents at once.
  if (QWidget* host = FPages->widget(page); host && host->isVisible())
    for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->show();
}

void TParamControls::FlushPending(int page) {
  if (!PageBuilt(page)) return;
  for (const TParamBinding* row : FPageRows.value(page)) {
    auto it = FPending.find(row->Control);
    if (it == FPending.end()) continue;
    const TCtlValue v = it.value();
    FPending.erase(it);
    Write(*row, v);
  }
}

TCtlValue TParamControls::Read(const TParamBinding& row) {
  QWidget* w = Built(row.Control);
  // A control of a page not built yet holds what was last written to it.
  if (!w)
    if (auto it = FPending.constFind(row.Control); it != FPending.constEnd()) return it.value();
  switch (row.Kind) {
    case TBindKind::Edit: {
      auto* e = qobject_cast<TKvMaskEdit*>(w);
      if (!e) return 0;
      const QVariant v = e->Value();
      switch (e->DataType()) {
        case dtInteger:
          return v.toInt();
        case dtCurrency:
        case dtIntCurr:
          return AsCurrency(v);
        default:
          return v.toString();
      }
    }
    case TBindKind::Combo:
      if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentIndex();
      return 0;
    case TBindKind::Check:
    case TBindKind::CheckInt:
      if (auto* c = qobject_cast<QAbstractButton*>(w)) return c->isChecked();
      return false;
    case TBindKind::RadioPair:
      if (auto* r = qobject_cast<QAbstractButton*>(w)) return r->isChecked();
      return false;
    case TBindKind::ExpRadio:
      if (auto* x = qobject_cast<TKvExpRadio*>(w)) return x->ItemIndex();
      return 0;
    case TBindKind::RadioGroup:
      if (auto* g = qobject_cast<TRadioGroupA*>(w)) return g->ItemIndex();
      return 0;
  }
  return 0;
}

void TParamControls::Write(const TParamBinding& row, const TCtlValue& value) {
  QWidget* w = Built(row.Control);
  if (!w) {
    // A row's control is found on its own page (its name leads there).
    if (row.Page >= 1 && !PageBuilt(row.Page)) FPending.insert(row.Control, value);
    return;
  }
  const QVariant v = ToVariant(value);
  switch (row.Kind) {
    case TBindKind::Edit:
      if (auto* e = qobject_cast<TKvMaskEdit*>(w)) e->SetValue(v);
      return;
    case TBindKind::Combo:
      if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QSignalBlocker block(c);
        c->setCurrentIndex(v.toInt() < c->count() ? v.toInt() : -1);
      }
      return;
    case TBindKind::Check:
    case TBindKind::CheckInt:
      if (auto* c = qobject_cast<QAbstractButton*>(w)) {
        const QSignalBlocker block(c);
        c->setChecked(v.toBool());
      }
      return;
    case TBindKind::RadioPair:
      if (auto* first = qobject_cast<QAbstractButton*>(w)) {
        QAbstractButton* second = SecondOf(w);
        first->setChecked(v.toBool());
        if (second) second->setChecked(!v.toBool());
      }
      return;
    case TBindKind::ExpRadio:
      if (auto* x = qobject_cast<TKvExpRadio*>(w)) x->SetItemIndex(v.toInt());
      return;
    case TBindKind::RadioGroup:
      if (auto* g = qobject_cast<TRadioGroupA*>(w)) g->SetItemIndex(v.toInt());
      return;
  }
}
