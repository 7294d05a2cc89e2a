/*
 * Shows the diagnosis of one stock code as a flow chart and applies the repairs the user picks.
 * Diagnose is the hub: it computes D_ from the code box, the code dataset, the market list and the
 * groups, then redraws every box, picture and button from it. Each repair writes its one change
 * and calls Diagnose again, so the chart follows the stored data. Updating_ keeps the redraw from
 * being taken for user input. Market and group changes are flagged and passed to the stock list
 * when the form is destroyed, and ShowCdWizard orders that against the polling and the master
 * editor.
 */
#include "maintenanceui/CdWizardF.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "components/GrpCodes.h"
#include "controls/buttons/GrpButton.h"
#include "controls/combos/KvComboBoxCd.h"
#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "datastoreui/ModalForms.h"
#include "maintenanceui/CdMasterF.h"
#include "maintenanceui/GrpGridFit.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

// By object name, so a frame's colour does not reach the labels inside it.
QString BoxStyle(const QString& name, int state) {
  // Indexed directly by state, so state must be 0, 1 or 2. State 2 for shpDust gives the rule
  // "#shpDust" with a #404040 border and a #FF5050 fill.
  static const char* const kFill[] = {"transparent", "#00E000", "#FF5050"};
  return QStringLiteral("#%1 { border: 1px solid %2; background: %3; padding: 3px; }")
      .arg(name, state == 0 ? QStringLiteral("#808080") : QStringLiteral("#404040"), QLatin1String(kFill[state]));
}

QLabel* Guide(QWidget* parent, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setStyleSheet(QStringLiteral("color: #404040;"));
  return l;
}

// Null while the data module does not exist; callers must allow for that and for a closed dataset.
TClientDataSet* CodeNames() { return LibDmF ? LibDmF->cdsCd_ : nullptr; }

}  // namespace

TCdWizardF::TCdWizardF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CdWizardF"));
  setWindowTitle(QStringLiteral(" 銘柄ウイザード　(銘柄リストへ表示する)"));
  auto* root = new QVBoxLayout(this);

  // The data panel: the code, its market and name, its groups and trash box.
  auto* pnlData = new QWidget(this);
  pnlData->setObjectName(QStringLiteral("pnlData"));
  auto* data = new QGridLayout(pnlData);
  cmbCd = new TKvComboBoxCd(pnlData);
  cmbCd->setObjectName(QStringLiteral("cmbCd"));
  cmbCd->DropSaveCount = 30;
  cmbCd->setMinimumWidth(140);
  SjL = new QLabel(pnlData);
  SjL->setObjectName(QStringLiteral("SjL"));
  NamL = new QLabel(pnlData);
  NamL->setObjectName(QStringLiteral("NamL"));
  GrpButton = new TGrpButton(pnlData);
  GrpButton->setObjectName(QStringLiteral("GrpButton"));
  GrpButton->SetExpandEx(expEx80);
  FitGrpGrid(*GrpButton);
  chkDustA = new QCheckBox(QStringLiteral("ごみ箱(不使用)"), pnlData);
  chkDustA->setObjectName(QStringLiteral("chkDustA"));
  chkDustA->setToolTip(QStringLiteral("チェックすると表示しない(株価読込とスクリーニングしない)"));
  data->addWidget(new QLabel(QStringLiteral("コード"), pnlData), 0, 0);
  data->addWidget(cmbCd, 0, 1);
  data->addWidget(NamL, 0, 2);
  data->addWidget(SjL, 1, 1, 1, 2);
  data->addWidget(GrpButton, 2, 0, 1, 3);
  data->addWidget(chkDustA, 3, 0, 1, 3);
  root->addWidget(pnlData);

  // The flow chart.
  auto* shpMain = new QWidget(this);
  shpMain->setObjectName(QStringLiteral("shpMain"));
  shpMain->setStyleSheet(QStringLiteral("#shpMain { border: 1px solid #606060; }"));
  auto* g = new QGridLayout(shpMain);
  g->setHorizontalSpacing(10);
  g->setVerticalSpacing(8);
  // Box and Picture create their labels under the dialog; adding them to this layout moves them
  // into shpMain.
  g->addWidget(Box("KvLabelA1", QStringLiteral("スタート")), 0, 0);
  g->addWidget(Box("shpMstOk1", QStringLiteral("銘柄マスタあり")), 1, 0);
  g->addWidget(Picture("imgMstNG"), 1, 1);
  g->addWidget(Box("shpMstNG1", QStringLiteral("銘柄マスタなし")), 1, 2);
  btnMstNG = new QPushButton(QStringLiteral("銘柄マスタで登録する"), shpMain);
  btnMstNG->setObjectName(QStringLiteral("btnMstNG"));
  g->addWidget(btnMstNG, 1, 3);
  g->addWidget(Guide(shpMain, QStringLiteral("新規上場の銘柄や\n外国株を登録する")), 1, 4);

  g->addWidget(Box("shpDspOk1", QStringLiteral("表示ＯＫ")), 2, 0);
  g->addWidget(Box("shpDspNG1", QStringLiteral("表示ＮＯ")), 2, 2);
  // The trash frame beside the shown path.
  auto* shpDust0 = Box("shpDust0", QString());
  auto* trash = new QHBoxLayout(shpDust0);
  // A label sizes itself by its own (empty) text: the frame takes the size of
  // what it holds.
  trash->setSizeConstraint(QLayout::SetMinimumSize);
  trash->setContentsMargins(6, 6, 6, 6);
  trash->addWidget(Box("shpDust", QStringLiteral("ごみ箱")));
  trash->addWidget(Picture("imgDust"));
  DustL = new QLabel(QStringLiteral("[ごみ箱]を指定して\nリスト表示ＯＫ"), shpDust0);
  DustL->setObjectName(QStringLiteral("DustL"));
  trash->addWidget(DustL);
  chkDustB = new QCheckBox(QStringLiteral("ごみ箱(不使用)"), shpDust0);
  chkDustB->setObjectName(QStringLiteral("chkDustB"));
  trash->addWidget(chkDustB);
  g->addWidget(shpDust0, 2, 3, 1, 2);

  g->addWidget(Box("shpSjOk1", QStringLiteral("市場あり")), 3, 0);
  g->addWidget(Picture("imgSjOk"), 3, 1);
  SjOkL = new QLabel(QStringLiteral("[株価読込市場]ありで\nリスト表示ＯＫ"), shpMain);
  SjOkL->setObjectName(QStringLiteral("SjOkL"));
  SjOkL2 = new QLabel(QStringLiteral("銘柄リストを\nグループ指定中で\n表示していない"), shpMain);
  SjOkL2->setObjectName(QStringLiteral("SjOkL2"));
  SjOkL2->setStyleSheet(QStringLiteral("color: #C00000;"));
  auto* sjOk = new QVBoxLayout;
  sjOk->addWidget(SjOkL);
  sjOk->addWidget(SjOkL2);
  g->addLayout(sjOk, 4, 0, 1, 2);
  g->addWidget(Box("shpSjNG1", QStringLiteral("市場を追加")), 3, 2);
  g->addWidget(Picture("imgSjNG"), 3, 3);
  btnSjNG = new QPushButton(shpMain);
  btnSjNG->setObjectName(QStringLiteral("btnSjNG"));
  g->addWidget(btnSjNG, 3, 4);
  g->addWidget(Guide(shpMain, QStringLiteral("多くの銘柄が必要なら\n市場を追加する\n※スピード低下するので\n　最低限の追加にする")),
               4, 2, 1, 3);

  g->addWidget(Box("shpGrpOk1", QStringLiteral("グループあり")), 5, 0);
  g->addWidget(Picture("imgGrpOk"), 5, 1);
  GrpOkL = new QLabel(shpMain);
  GrpOkL->setObjectName(QStringLiteral("GrpOkL"));
  g->addWidget(GrpOkL, 6, 0, 1, 2);
  g->addWidget(Box("shpGrpNG1", QStringLiteral("グループを登録")), 5, 2);
  g->addWidget(Picture("imgGrpNG"), 5, 3);
  grbGrpNG = new TGrpButton(shpMain);
  grbGrpNG->setObjectName(QStringLiteral("grbGrpNG"));
  grbGrpNG->SetExpandEx(expEx80);
  FitGrpGrid(*grbGrpNG);
  g->addWidget(grbGrpNG, 5, 4, 2, 1);
  g->addWidget(Guide(shpMain, QStringLiteral("個別銘柄を追加する\n※スピード低下しない")), 6, 2, 1, 2);
  root->addWidget(shpMain, 1);

  auto* close = new QPushButton(QStringLiteral("閉じる"), this);
  close->setObjectName(QStringLiteral("btnClose"));
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(close);
  root->addLayout(bottom);

  cmbCd->OnAddDropList = [](QObject*, const QString& text, QStringList& items) { FindCdList(text, items, false); };
  cmbCd->OnGetCdNam = [](QObject*, const QString& cd, QString& nam) { nam = GetCdNam(cd, 0, true); };
  // The list of codes lives in the shared CdList and not in the form, so it outlasts the dialog.
  cmbCd->OnReadLists = [](QObject*, QString& list) { list = CdList; };
  cmbCd->OnWriteLists = [](QObject*, const QString& list) { CdList = list; };
  // The arguments are not needed, as Diagnose reads the code box itself.
  cmbCd->OnFind = [this](QObject*, const QString&, const QString&) { Diagnose(); };
  // Connected to clicked, which setChecked does not emit; both boxes lead to the same handler and
  // Diagnose brings them back in step.
  connect(chkDustA, &QCheckBox::clicked, this, [this](bool on) { chkDustBClick(on); });
  connect(chkDustB, &QCheckBox::clicked, this, [this](bool on) { chkDustBClick(on); });
  for (TGrpButton* bar : {GrpButton, grbGrpNG}) {
    // Both bars edit the same field. The complete set of checked groups is taken from the sender,
    // and Diagnose then copies it to the other bar.
    bar->OnChange = [this](TGrpButton& sender, const QString&) { grbGrpNGChange(sender.GetChecked()); };
    bar->OnChangeHint = [](TGrpButton&, int index, QString& hint) { hint = StockChoiceLink().GrpHint(index); };
  }
  connect(btnSjNG, &QPushButton::clicked, this, [this] { btnSjNGClick(); });
  connect(btnMstNG, &QPushButton::clicked, this, [this] { btnMstNGClick(); });
  // Rejecting undoes nothing: the repairs were written when they were made.
  connect(close, &QPushButton::clicked, this, [this] { reject(); });
  ApplyFormColors(this, 0);
  resize(900, 640);
  // Must come last, since the diagnosis touches the boxes, pictures and buttons created above. The
  // empty code brings the chart into its starting state.
  SetCd(QString());
}

// The stock list is told once at closing, however many repairs were made, and not at all when
// neither flag is set.
TCdWizardF::~TCdWizardF() {
  if (SijoChanged) StockChoiceLink().ResetSijoPreset();
  if (GrpChanged) StockChoiceLink().CdsCdToVTree();
}

// Registers the label under its object name, which must be unique: Light finds it there and
// Diagnose resets all boxes by walking the map.
QLabel* TCdWizardF::Box(const char* name, const QString& text) {
  auto* l = new QLabel(text, this);
  l->setObjectName(QLatin1String(name));
  l->setAlignment(Qt::AlignCenter);
  l->setMinimumWidth(110);
  l->setStyleSheet(BoxStyle(l->objectName(), 0));
  Boxes_.insert(QLatin1String(name), l);
  return l;
}

// Hidden from the start; Diagnose shows the arrows that belong to the path found.
QLabel* TCdWizardF::Picture(const char* name) {
  auto* l = new QLabel(QStringLiteral("◀"), this);
  l->setObjectName(QLatin1String(name));
  l->setStyleSheet(QStringLiteral("color: #0000C0; font-weight: bold;"));
  l->hide();
  Pictures_.insert(QLatin1String(name), l);
  return l;
}

// The state is noted apart from the style sheet so that BoxState can answer without parsing
// colours.
void TCdWizardF::Light(const char* name, int state) {
  const QString key = QLatin1String(name);
  States_[key] = state;
  if (QLabel* b = Boxes_.value(key)) b->setStyleSheet(BoxStyle(key, state));
}

void TCdWizardF::Show(const char* name, bool on) {
  if (QLabel* p = Pictures_.value(QLatin1String(name))) p->setVisible(on);
}

int TCdWizardF::BoxState(const QString& name) const { return States_.value(name, 0); }

void TCdWizardF::SetCd(const QString& code) {
  cmbCd->setCurrentText(code);
  Diagnose();
}

// Resets the whole chart first and then lights one path, so nothing of the previous code remains.
// Safe to call repeatedly; it changes the form and D_, not the stock data.
void TCdWizardF::Diagnose() {
  // Setting the group bars and check boxes below may call their handlers, which return at once
  // while this is set; otherwise a mere display could write to the dataset and diagnose again.
  Updating_ = true;
  D_ = DiagnoseCd(cmbCd->currentText(), CodeNames(), TreeSijos[0], StockChoiceLink().TreeGroups());
  SjOkL2->hide();
  NamL->setText(D_.NamText());
  SjL->setText(D_.SjText());
  GrpButton->SetChecked(D_.Grp);
  grbGrpNG->SetChecked(D_.Grp);
  chkDustA->setChecked(D_.Trash);
  chkDustB->setChecked(D_.Trash);

  // Light changes States_ and the label's style but not Boxes_, so the iterator stays valid.
  for (auto it = Boxes_.constBegin(); it != Boxes_.constEnd(); ++it) Light(it.key().toLatin1().constData(), 0);
  for (QLabel* p : Pictures_) p->hide();
  chkDustB->setEnabled(false);
  GrpOkL->setText(QStringLiteral("グループ[*]\nリスト表示ＯＫ"));
  btnSjNG->setText(QStringLiteral("○○市場を\n[株価読込市場]へ追加"));

  // Editing groups or the trash mark needs a row in the master, hence just for a code that was
  // found.
  GrpButton->setEnabled(D_.Found);
  chkDustA->setEnabled(D_.Found);
  SjOkL->setEnabled(D_.ListedByMarket);
  GrpOkL->setEnabled(D_.ListedByGroup);
  DustL->setEnabled(D_.Trash);
  btnSjNG->setEnabled(D_.SjNgEnabled());
  grbGrpNG->setEnabled(D_.SjNgEnabled());
  btnMstNG->setEnabled(D_.MstNgEnabled());

  // For a stock listed by its market alone, shpMstOk1, shpDspOk1 and shpSjOk1 get 1, shpDust0 gets
  // 2 and shpGrpOk1 stays 0. For one in the trash, shpMstOk1 and shpDust get 1, shpDust0 gets 2
  // and shpDspOk1 stays 0.
  switch (D_.Path()) {
    case TCdPath::None:
      break;
    case TCdPath::NotFound:
      Light("shpMstNG1", 2);
      Show("imgMstNG", true);
      break;
    case TCdPath::Listed:
    case TCdPath::InTrash:
    case TCdPath::NotListed:
      Light("shpMstOk1", 1);
      if (D_.Path() == TCdPath::Listed) {
        Light("shpDspOk1", 1);
        Light("shpDust0", 2);
        chkDustB->setEnabled(true);
        // Market and group are tested separately because a stock can be listed by both, and then
        // both branches light up.
        if (D_.ListedByMarket) {
          Light("shpSjOk1", 1);
          Show("imgSjOk", true);
          SjOkL2->setVisible(D_.HiddenByGroupFilter);
        }
        if (D_.ListedByGroup) {
          Light("shpGrpOk1", 1);
          Show("imgGrpOk", true);
          GrpOkL->setText(D_.GrpOkText());
        }
      } else if (D_.Path() == TCdPath::InTrash) {
        Light("shpDust", 1);
        Show("imgDust", true);
        Light("shpDust0", 2);
        chkDustB->setEnabled(true);
      } else {
        Light("shpDspNG1", 2);
        Light("shpSjNG1", 2);
        Light("shpGrpNG1", 2);
        Show("imgSjNG", true);
        Show("imgGrpNG", true);
      }
      // A disabled button keeps the neutral text with the placeholder market set above.
      if (btnSjNG->isEnabled()) btnSjNG->setText(D_.SjNgCaption());
      break;
  }
  Updating_ = false;
  cmbCd->setFocus();
  // With the text selected, the next code typed replaces the old one.
  cmbCd->lineEdit()->selectAll();
}

// Finds the row by the code last diagnosed, not by what stands in the code box now. Returns false
// without writing when the dataset is missing or closed or has no such row.
bool TCdWizardF::WriteField(const char* field, const QString& value) {
  TClientDataSet* cds = CodeNames();
  if (!cds || !cds->Active() || !cds->Locate(QStringLiteral("Cd"), D_.Code, loCaseInsensitive)) return false;
  cds->Edit();
  cds->FieldByName(QLatin1String(field))->SetAsString(value);
  cds->Post();
  return true;
}

void TCdWizardF::chkDustBClick(bool dust) {
  if (Updating_) return;
  WriteField("Dust", dust ? QStringLiteral("1") : QStringLiteral("0"));
  // Runs even if nothing was written, which sets the check boxes back to the stored value.
  Diagnose();
}

void TCdWizardF::grbGrpNGChange(const QString& groups) {
  if (Updating_) return;
  // Flagged just after a successful write, so a failed one does not cause the list to be rebuilt
  // at closing.
  if (WriteField("Grp", groups)) GrpChanged = true;
  Diagnose();
}

void TCdWizardF::btnSjNGClick() {
  if (Updating_) return;
  const QString list = AddMarketToList(TreeSijos[0], D_.ItemCode);
  // An unchanged list means there was nothing to add; returning here keeps SijoChanged from being
  // set for nothing.
  if (list == TreeSijos[0]) return;
  TreeSijos[0] = list;
  SijoChanged = true;
  Diagnose();
}

void TCdWizardF::btnMstNGClick() {
  // Only leaves a note: ShowCdWizard opens the editor once this form has been deleted.
  OpenMaster = true;
  accept();
}

void ShowCdWizard(const QString& code, const QPoint* at) {
  TCdWizardF* form = nullptr;
  bool openMaster = false;
  {
    // Declared before the form's guard and therefore destroyed after it: the form's destructor
    // passes on its changes first, then polling starts again. Being set up before the stop, it
    // also restarts polling if creating the form throws.
    struct TRestart {
      ~TRestart() { StatusLink().StartLanPoll(); }
    } restart;
    StatusLink().StopLanPoll();
    form = new TCdWizardF();
    struct TRelease {
      TCdWizardF*& Form;
      ~TRelease() {
        delete Form;
        Form = nullptr;
      }
    } release{form};
    // The code is applied together with a position; without one the form is placed by PlaceForm
    // and keeps the empty diagnosis from its constructor.
    if (at) {
      form->move(*at);
      form->SetCd(code);
    } else {
      PlaceForm(form, 0, 0);
    }
    ExecModal(*form);
    // Copied out because the form is deleted at the end of this block.
    openMaster = form->OpenMaster;
  }
  // Outside the block, so the wizard is gone and polling is running again before the editor opens.
  if (openMaster) ShowCdMaster();
}
