// The main window's components: the tool panel with the page tool bars and
// the code section, the stock-tree panel, the client panel with the page
// hosts, the function-key bar and the status bar, the menus with the exit
// actions. Object names are the window's design names, so the other parts
// of the window and the Q&A guide find them.

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>

#include "app/jobs/JobStatusWidgets.h"
#include "app/mainwindow/MainF.h"
#include "app/mainwindow/ObjectNames.h"
#include "controls/bars/StatusBars.h"
#include "controls/combos/KvComboBoxCd.h"

namespace {

QWidget* Host(QWidget* parent, const char* name) {
  auto* w = Named(new QWidget(parent), name);
  auto* layout = new QVBoxLayout(w);
  layout->setContentsMargins(0, 0, 0, 0);
  return w;
}

// The function-key bar's texts of Row (0 plain, 1 [Shift], 2 [Alt]) by
// panel: panel 0 has no key, then Esc and F2 .. F12. They name what the keys
// do on the chart.
QStringList FKeyBarTexts(int row) {
  static const char* const texts[3][TStatusBarPF::kPanelCount] = {
      {"", "", "(メモ入力)", "移動平均１", "移動平均２", "移動平均３", "一目均衡表", "パラボリック", "トレンド",
       "ＭＡＣＤ", "ＤＭＩ", "ピボット", "出来高"},
      {"", "クリア", "価格帯別", "ｴﾝﾍﾞﾛｰﾌﾟ", "ｴﾝﾍﾞﾛｰﾌﾟ", "ｴﾝﾍﾞﾛｰﾌﾟ", "線形回帰１", "ボリンジャ", "ＲＳＩ", "ＲＣＩ",
       "ストキャス", "%Rｵｼﾚｰﾀ", "ボリューム"},
      {"", "", "Ｐ＆Ｆ(改)", "乖離率", "乖離率", "乖離率", "線形回帰２", "ボリン下部", "ＲＳＩ(改)", "ＲＣＩ(改)",
       "スロー", "コポック", "ＵＯ"}};
  QStringList lines;
  for (const char* text : texts[row]) lines << QString::fromUtf8(text);
  return lines;
}

}  // namespace

void TMainF::CreateComponents() {
  // Menus: the exit actions of the File menu, and the options whose checks
  // are settings.
  QMenuBar* mnuMain = Named(menuBar(), "mnuMain");
  QMenu* mnuFile = Named(mnuMain->addMenu(QStringLiteral("ファイル(&F)")), "mnuFile");
  Named(mnuMain->addMenu(QStringLiteral("編集(&E)")), "mnuEdit");
  Named(mnuMain->addMenu(QStringLiteral("表示(&V)")), "mnuView");
  Named(mnuMain->addMenu(QStringLiteral("マスタ(&M)")), "mnuMaster");
  QMenu* mnuOption = Named(mnuMain->addMenu(QStringLiteral("オプション(&O)")), "mnuOption");
  Named(mnuMain->addMenu(QStringLiteral("ヘルプ(&H)")), "mnuHelp");
  actDoAutoBk = Named(mnuFile->addAction(QStringLiteral("自動バックアップして終了(&C)")), "actDoAutoBk");
  actCheckEnd = Named(mnuFile->addAction(QStringLiteral("新バージョンを確認して終了(&Z)")), "actCheckEnd");
  actFX = Named(mnuFile->addAction(QStringLiteral("終了(&X)")), "actFX");
  connect(actFX, &QAction::triggered, this, &TMainF::actFXExecute);
  connect(actDoAutoBk, &QAction::triggered, this, &TMainF::actDoAutoBkExecute);
  connect(actCheckEnd, &QAction::triggered, this, &TMainF::actCheckEndExecute);
  actGetShowForm =
      Named(mnuOption->addAction(QStringLiteral("株価読込中に、株価読込画面を「表示」する(&X)")), "actGetShowForm");
  actScrShowForm =
      Named(mnuOption->addAction(QStringLiteral("スクリーニング中に、スクリーニング設定画面を「表示」する(&S)")),
            "actScrShowForm");
  actGetShowForm->setCheckable(true);
  actScrShowForm->setCheckable(true);

  // Tool panel: the page tool bars, the thumbnail-count input and the code
  // section, beside the command section of the job status.
  QWidget* pnlTool = JobWidgets->ToolPanel();
  auto* toolLayout = static_cast<QBoxLayout*>(pnlTool->layout());
  tlbThumb = Named(new QToolBar(pnlTool), "tlbThumb");
  tlbKBChart = Named(new QToolBar(pnlTool), "tlbKBChart");
  cstThumbInput = Named(new QWidget(pnlTool), "cstThumbInput");
  cstThumbInput->hide();
  QWidget* cstNavi = Host(pnlTool, "cstNavi");
  btnTop = Named(new QToolButton(cstNavi), "btnTop");
  btnUpDnSort = Named(new QToolButton(cstNavi), "btnUpDnSort");
  popTop = Named(new QMenu(btnTop), "popTop");
  popUpDn = Named(new QMenu(btnUpDnSort), "popUpDn");
  btnTop->setMenu(popTop);
  btnUpDnSort->setMenu(popUpDn);
  cstNavi->layout()->addWidget(btnTop);
  cstNavi->layout()->addWidget(btnUpDnSort);
  QWidget* CstCdNam = Named(new QWidget(pnlTool), "CstCdNam");
  auto* cdLayout = new QHBoxLayout(CstCdNam);
  cdLayout->setContentsMargins(0, 0, 0, 0);
  cmbCd = Named(new TKvComboBoxCd(CstCdNam), "cmbCd");
  cmbCd->setEditable(true);
  NamL = Named(new QLabel(CstCdNam), "NamL");
  connect(cmbCd->lineEdit(), &QLineEdit::returnPressed, this, [this] { SelectCd(cmbCd->currentText()); });
  connect(cmbCd, &QComboBox::activated, this, [this](int index) { SelectCd(cmbCd->itemText(index)); });
  cdLayout->addWidget(cmbCd);
  cdLayout->addWidget(NamL);
  cmbThumbCnt = Named(new QComboBox(pnlTool), "cmbThumbCnt");
  cmbThumbCnt->addItems({QStringLiteral("自動画面"), QStringLiteral("２ｘ２＝４面"), QStringLiteral("３ｘ３＝９面"),
                         QStringLiteral("４ｘ４＝１６"), QStringLiteral("５ｘ５＝２５"), QStringLiteral("６ｘ６＝３６"),
                         QStringLiteral("７ｘ７＝４９"), QStringLiteral("８ｘ８＝６４"), QStringLiteral("９ｘ９＝８１"),
                         QStringLiteral("10x10=100"), QStringLiteral("任意 画面数"), QStringLiteral("　〃　設定")});
  btnFunSuspend = Named(new QToolButton(pnlTool), "btnFunSuspend");
  btnFunSuspend->setCheckable(true);
  btnFunSuspend->setText(QStringLiteral("分足"));
  int at = 0;
  for (QWidget* w : {static_cast<QWidget*>(tlbThumb), static_cast<QWidget*>(tlbKBChart), cstThumbInput, cstNavi,
                     CstCdNam, static_cast<QWidget*>(cmbThumbCnt), static_cast<QWidget*>(btnFunSuspend)})
    toolLayout->insertWidget(at++, w);
  // The tool-bar stages fit the panel into a narrow window (pnlToolResize);
  // the panel's full width never sets the window's minimum.
  pnlTool->setMinimumWidth(1);
  QToolBar* tools = Named(addToolBar(QString()), "tlbMain");
  tools->setMovable(false);
  tools->addWidget(pnlTool);

  // Stock-tree panel | client panel with the page hosts; the function bar
  // below them (the status bar belongs to the job status).
  QWidget* central = Host(this, "cstMain");
  auto* split = Named(new QSplitter(Qt::Horizontal, central), "splClientL");
  pnlLeft = Host(split, "pnlLeft");
  cmbSearch = Named(new TKvComboBoxCd(pnlLeft), "cmbSearch");
  cmbSearch->setEditable(true);
  expColumn = Host(pnlLeft, "expColumn");
  pnlColumnInit = Host(pnlLeft, "pnlColumnInit");
  auto* leftLayout = static_cast<QBoxLayout*>(pnlLeft->layout());
  leftLayout->addWidget(cmbSearch);
  leftLayout->addWidget(expColumn);
  leftLayout->addWidget(pnlColumnInit);  // aligned to the bottom

  cstClient = Host(split, "cstClient");
  ntbMain = Named(new QStackedWidget(cstClient), "ntbMain");
  ntbSub = Named(new QStackedWidget(ntbMain), "ntbSub");
  ntbSub->addWidget(Host(ntbSub, "cstBase00"));
  QWidget* chartHost = Host(ntbSub, "cstBase01");
  ntbSub->addWidget(chartHost);
  ntbMain->addWidget(ntbSub);
  ntbMain->addWidget(Host(ntbMain, "cstBase1"));
  ntbMain->addWidget(Host(ntbMain, "cstBase2"));
  cstClient->layout()->addWidget(ntbMain);
  split->addWidget(pnlLeft);
  split->addWidget(cstClient);
  split->setStretchFactor(1, 1);
  // The panels take the height; the function bar below keeps its own.
  static_cast<QBoxLayout*>(central->layout())->addWidget(split, 1);
  sttPF = Named(new TStatusBarPF(central), "sttPF");
  sttPF->SetPanel0Width(0);
  sttPF->SetTextPF(FKeyBarTexts(0));
  sttPF->SetTextSF(FKeyBarTexts(1));
  sttPF->SetTextAF(FKeyBarTexts(2));
  central->layout()->addWidget(sttPF);
  setCentralWidget(central);
  CreateStockTree();  // into pnlLeft, below cmbSearch
  resize(1024, 700);
}
