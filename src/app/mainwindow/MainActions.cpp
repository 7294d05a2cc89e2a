/*
 * Builds the main window's actions and menus from one table and later applies computed looks to
 * them by object name. The constructor walks the table in order, adopts an action that already
 * exists under a row's name or creates it, connects its command, and puts it on its menu. Hints
 * and the notices for a missing update service follow, because they look up the finished actions.
 * Apply then takes the map from actUpdate and resolves each name through Find, which also reaches
 * widgets and menus outside the table. The commands object is held by reference in the connections
 * and must outlive them.
 */
#include "app/mainwindow/MainActions.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <map>
#include <utility>

#include "download/broker/UpdateDownload.h"

namespace {

using C = TMainCommands;
// These category names end up in each action's Category property. Some are not ASCII, so they are
// read as UTF-8, while object and menu names are compared as Latin-1 and must stay ASCII.
constexpr const char* F = "ファイル";
constexpr const char* E = "編集";
constexpr const char* V = "表示";
constexpr const char* Ch = "チャート";
constexpr const char* T = "Tool";
constexpr const char* H = "ヘルプ";
constexpr const char* R = "Tree";

// A row carries its argument as a plain int, so the dialog to open travels as the number of its
// enum value and many rows can share the OpenDialog handler.
constexpr int Dlg(TMainDialog d) { return int(d); }
// The same for the edit rows: Undo, Cut, Copy and Paste share EditCmd and differ only in this
// number.
constexpr int Ed(TEditCommand c) { return int(c); }

// A separator row of a menu.
constexpr TMainActionDef Sep(const char* menu) { return {"-", nullptr, "", menu, nullptr}; }

// The hints of the actions that have one: shown on the status line while
// the menu item is under the mouse, and as a tool tip.
constexpr std::pair<const char*, const char*> Hints[] = {
    {"actChartOp", "必須指標と余白などの設定"},
};

// clang-format off
const TMainActionDef Table[] = {
  // ---- price reads of the price-read markets (the job button's menu)
  {"actGetWeb", "株価読込市場の「株価読込」(&A)", T, "popGetWeb", &C::GetWeb, 0, 100},
  {"actMujinzo", "株価読込市場の「無尽蔵 株価読込(&B)」", T, "popGetWeb", &C::GetWeb, 1},
  {"actGetWeb_", "株価読込市場の「株価読込」とスクリーニング市場の「スクリーニング」(&C)", T, "popGetWeb", &C::GetWebScr, 0},
  {"actOvGet", "株価読込市場の「指定期間株価再読込」(&D)", T, "popGetWeb", &C::GetWeb, 7},
  {"actReGet", "株価読込市場の「全期間株価読込」(&E)", T, "popGetWeb", &C::GetWeb, 10},
  {"actReSinyo", "株価読込市場の「１８週信用情報読込」(&F)", T, "popGetWeb", &C::GetWeb, 12},
  Sep("popGetWeb"),
  {"actGetKBDown", "導入時・株価読込市場変更時の「株価インストール」(&G)", T, "popGetWeb", &C::KBDown, 1},
  {"actGetFunFlg", "分足グループ銘柄の「分足読込」(&H)", T, "popGetWeb", &C::FunRead, 16},
  // ---- the thumbnails (their tab menu)
  {"actGetWebTh", "サムネイルの「株価読込」(&I)", T, "popThumb", &C::GetWeb, 3, 100, "", afCheckable},
  {"actMujinzoTh", "サムネイルの「無尽蔵 株価読込」(&J)", T, "popThumb", &C::GetWeb, 4, 0, "", afCheckable},
  {"actGetWebTh_", "サムネイルの「株価読込」と「スクリーニング」(&K)", T, "popThumb", &C::GetWebScr, 3},
  {"actOvGetTh", "サムネイルの「指定期間株価再読込」(&L)", T, "popThumb", &C::GetWeb, 8},
  {"actReGetTh", "サムネイルの「全期間株価読込」(&M)", T, "popThumb", &C::GetWeb, 11},
  {"actReSinTh", "サムネイルの「１８週信用情報読込」(&N)", T, "popThumb", &C::GetWeb, 13},
  {"actGetKBDownTh", "サムネイルの株価インストール(&O)", T, "popThumb", &C::KBDown, 0},
  {"actGetFunTh", "サムネイルの「分足(履歴)読込」(&P)", T, "popThumb", &C::FunRead, 17, 0, "", afCheckable},
  Sep("popThumb"),
  {"actGetRealTh", "サムネイルの「リアル更新」(&H)", T, "popThumb", &C::GetReal, 3, 200},
  {"actGetRealTh_", "サムネイルの「リアル更新」と「スクリーニング」(&I)", T, "popThumb", &C::GetRealScr, 3},
  {"actScrTh", "サムネイルの「スクリーニング(指標計算)」(&L)", T, "popThumb", &C::Scr, 3, 300},
  // ---- the chart stock (its tab menu)
  {"actGetWebCh", "チャートの「株価読込」(&Q)", T, "popChart", &C::GetWeb, 6, 100, "", afCheckable},
  {"actGetWebCh_", "チャートの「株価読込」と「指標計算」(&R)", T, "popChart", &C::GetWebScr, 6},
  {"actOvGetCh", "チャートの「指定期間株価再読込」(&S)", T, "popChart", &C::GetWeb, 9},
  {"actReGetCh", "チャートの「全期間株価読込」(&T)", T, "popChart", &C::GetWeb, 15},
  {"actReSinCh", "チャートの「１８週信用情報読込」(&U)", T, "popChart", &C::GetWeb, 14},
  {"actGetKBDownCh", "チャートの「株価インストール」(&V)", T, "popChart", &C::KBDown, 1},
  {"actGetFunOne", "チャートの「分足(履歴)読込」(&W)", T, "popChart", &C::FunRead, 18, 0, "", afCheckable},
  Sep("popChart"),
  {"actGetRealCh", "チャートの「リアル更新」(&R)", T, "popChart", &C::GetReal, 6, 200},
  {"actGetRealCh_", "チャートの「リアル更新」と「指標計算」(&S)", T, "popChart", &C::GetRealScr, 6},
  {"actScrCh", "チャートの「指標計算(スクリーニング)」(&R)", T, "popChart", &C::Scr, 6, 300},
  // ---- live updates and their automatic intervals (the live button's menu)
  {"actGetReal", "株価読込市場の「リアル更新」(&H)", T, "popGetReal", &C::GetReal, 0, 200},
  {"actGetReal_", "株価読込市場の「リアル更新」とスクリーニング市場の「スクリーニング」(&I)", T, "popGetReal", &C::GetRealScr, 0},
  Sep("popGetReal"),
  {"actGetRealTh0", "株価自動更新しない(&A)", T, "popGetReal", &C::ThumbInterval, 0, 10, "", afCheckable},
  {"actGetRealTh1", "サムネイルを「１分」間隔で株価更新(&B)", T, "popGetReal", &C::ThumbInterval, 1, 10, "", afCheckable},
  {"actGetRealTh2", "サムネイルを「３分」間隔で株価更新(&C)", T, "popGetReal", &C::ThumbInterval, 2, 10, "", afCheckable},
  {"actGetRealTh3", "サムネイルを「５分」間隔で株価更新(&D)", T, "popGetReal", &C::ThumbInterval, 3, 10, "", afCheckable},
  {"actGetRealTh4", "サムネイルを任意＜10分＞間隔で株価更新(&E)", T, "popGetReal", &C::ThumbInterval, 4, 10, "", afCheckable},
  {"actThumRealSet", "   　〃　　任意設定(&F)", T, "popGetReal", &C::ThumbIntervalSet},
  {"actThumRealScr", "サムネイル株価自動更新後「スクリーニング」(&G)", T, "popGetReal", &C::RealScr, 0, 0, "", afCheckable},
  Sep("popGetReal"),
  {"actGetRealCh0", "株価自動更新しない(&0)", T, "popGetReal", &C::ChartInterval, 0, 30, "", afCheckable},
  {"actGetRealCh1", "チャートを「１分」間隔で株価更新(&1)", T, "popGetReal", &C::ChartInterval, 1, 30, "", afCheckable},
  {"actGetRealCh2", "チャートを「３分」間隔で株価更新(&2)", T, "popGetReal", &C::ChartInterval, 2, 30, "", afCheckable},
  {"actGetRealCh3", "チャートを「５分」間隔で株価更新(&3)", T, "popGetReal", &C::ChartInterval, 3, 30, "", afCheckable},
  {"actGetRealCh4", "チャートを任意＜10分＞間隔で株価更新(&4)", T, "popGetReal", &C::ChartInterval, 4, 30, "", afCheckable},
  {"actChartRealSet", "　〃　  任意設定(&5)", T, "popGetReal", &C::ChartIntervalSet, 0, 30, "", afCheckable},
  {"actChartRealScr", "チャート株価自動更新後「スクリーニング」(&6)", T, "popGetReal", &C::RealScr, 1, 0, "", afCheckable},
  // ---- screenings (the screening button's menu)
  {"actScr", "スクリーニング市場の「スクリーニング(指標計算)」(&F)", T, "popScr", &C::Scr, 2, 300},
  // ---- the File menu (the exit actions follow, from the window)
  {"actSave", "上書き保存(&O)", F, "mnuFile", &C::Save},
  {"actSaveToLAN", "最新情報をＬＡＮ(他ＰＣ)へ送信する(&S)", F, "mnuFile", &C::SaveToLAN, 0, 0, "Ctrl+S"},
  {"actLoadFromLAN", "ＬＡＮ(他ＰＣ)から最新情報を受信する(&T)", F, "mnuFile", &C::LoadFromLAN, 0, 0, "Ctrl+T"},
  {"actSvSynchro", "他ＰＣのデータを取り込む(&D)", F, "mnuFile", &C::OpenDialog, Dlg(TMainDialog::SvSynchro)},
  {"actSetLanCS", "簡易ＬＡＮ設定(&L)", F, "mnuFile", &C::OpenDialog, Dlg(TMainDialog::SetLanCS)},
  Sep("mnuFile"),
  {"actBackup", "バックアップ(&B)", F, "mnuFile", &C::OpenDialog, Dlg(TMainDialog::Backup)},
  {"actRestore", "リストア(&R)", F, "mnuFile", &C::OpenDialog, Dlg(TMainDialog::Restore)},
  {"actAutoRestore", "自動バックアップのリストア(&A)", F, "mnuFile", &C::OpenDialog, Dlg(TMainDialog::AutoRestore)},
  {"actError", "エラーと異常動作の対策(&W)", F, "mnuFile", &C::OpenDialog, Dlg(TMainDialog::ErrWizard)},
  Sep("mnuFile"),
  {"actImport", "インポート 分足・日足(&I)", F, "mnuFile", &C::Import},
  {"actExport", "エクスポート 分・日・週・月足(&E)", F, "mnuFile", &C::Export},
  {"actSnapShot", "スナップ･ショット(&G)", F, "mnuFile", &C::OpenDialog, Dlg(TMainDialog::SnapShot)},
  Sep("mnuFile"),
  {"actSetPrinter", "ページ設定(&U)", F, "mnuFile", nullptr, 0, 0, "", afDisabled},
  {"actPreview", "印刷プレビュー(&V)", F, "mnuFile", &C::Print, 2},
  {"actPrinter", "印刷(&P)", F, "mnuFile", &C::Print, 3},
  Sep("mnuFile"),
  {"actDoAutoBk", "自動バックアップして終了(&C)", F, "mnuFile", nullptr},
  {"actCheckEnd", "新バージョンを確認して終了(&Z)", F, "mnuFile", nullptr},
  {"actFX", "終了(&X)", F, "mnuFile", nullptr},
  // ---- the Edit menu
  {"EditUndo", "元に戻す(&U)", E, "mnuEdit", &C::EditCmd, Ed(TEditCommand::Undo), 0, "Alt+Backspace"},
  {"EditCut", "切り取り(&T)", E, "mnuEdit", &C::EditCmd, Ed(TEditCommand::Cut), 0, "Ctrl+X"},
  {"EditCopy", "コピー(&C)...", E, "mnuEdit", &C::EditCmd, Ed(TEditCommand::Copy), 0, "Ctrl+C"},
  {"EditPaste", "貼り付け(&P)", E, "mnuEdit", &C::EditCmd, Ed(TEditCommand::Paste), 0, "Ctrl+V"},
  Sep("mnuEdit"),
  {"actScrGrpOut", "銘柄グループ登録(&I)", R, "mnuEdit", &C::OpenDialog, Dlg(TMainDialog::ScrGrp)},
  {"actTreeOut", "銘柄リストをファイル出力...エクスポート(&E)", R, "mnuEdit", &C::OpenDialog, Dlg(TMainDialog::TreeOut)},
  // ---- the View menu: panels, bars, window sizes, navigation
  {"actTreePin", "銘柄リスト・ピン(&M)", V, "mnuView", nullptr, 0, 0, "", afCheckable},
  {"actIndexPin", "指標設定ピン(&H)", V, "mnuView", nullptr, 0, 0, "", afCheckable},
  {"actChartData", "チャート財務データを「表示」する(&Z)", V, "mnuView", nullptr, 0, 0, "", afChecked},
  {"actVF", "ファンクション・バー(&F)", V, "mnuView", nullptr, 0, 0, "", afCheckable},
  {"actVB", "ステータス･バー(&B)", V, "mnuView", nullptr, 0, 0, "", afChecked},
  Sep("mnuView"),
  {"actSVGA", "SVGA画面サイズ(&V)", V, "mnuView", nullptr},
  {"act800GA", "800x800画面サイズ(&8)", V, "mnuView", nullptr},
  {"actXGA", "XGA画面サイズ(&D)", V, "mnuView", nullptr},
  {"actSXGA", "SXGA画面サイズ(&X)", V, "mnuView", nullptr},
  {"actMaxSize", "ＰＣ最大画面(&M)", V, "mnuView", nullptr},
  Sep("mnuView"),
  {"actFirst", "最初へ移動(&F)", V, "mnuView", nullptr},
  {"actBackPg", "前頁(&E)", V, "mnuView", nullptr},
  {"actBack", "前銘柄(&B)", V, "mnuView", nullptr},
  {"actRef", "更新(&R)", V, "mnuView", nullptr},
  {"actNext", "次銘柄(&N)", V, "mnuView", nullptr},
  {"actNextPg", "次頁(&P)", V, "mnuView", nullptr},
  {"actLast", "最後へ移動(&L)", V, "mnuView", nullptr},
  {"actSetNavInt", "頁めくりの間隔設定(&K)", V, "mnuView", nullptr},
  {"actSrcTxt", "チャートのメモ検索(&S)", Ch, "mnuView", nullptr},
  // ---- the Master menu: the maintenance windows
  {"actCdWizard", "銘柄ウイザード(&N)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::CdWizard)},
  {"actCdMaster", "銘柄マスタ(&M)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::CdMaster)},
  {"actCdUpdate", "銘柄マスタを最新の情報へ更新(&U)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::CdUpdate)},
  {"actErrGetKB", "株価読込エラー銘柄の検索(ごみ箱移動)(&E)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::ErrGetKB)},
  {"actNoDataDust", "株価データなし銘柄をごみ箱へ移動(&N)", F, "mnuMaster", &C::NoDataDust, 0, 0, "", afHidden},
  Sep("mnuMaster"),
  {"actKBMaster", "株価マスタ(&K)", F, "mnuMaster", &C::KBMaster},
  {"actKBCheck", "株価分割・併合銘柄・株価異常の検索(&S)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::KBCheck)},
  {"actKBConv", "株価データの一括修正...分割・統合etc (&I)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::KBConv)},
  {"actKBDel", "株価データの検査・削除...不正株価etc (&D)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::KBDel)},
  {"actFunData", "分足データ・メンテナンス(&T)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::FunData)},
  {"mnuCheckSisu", "グループ指数の日付チェック(&G)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::CheckSisu)},
  Sep("mnuMaster"),
  {"actMaster", "口座マスタ(&Z)", F, "mnuMaster", &C::OpenDialog, Dlg(TMainDialog::Master)},
  // ---- the Option menu (the two show options come from the window)
  {"actOption", "オプション設定(&O)", T, "mnuOption", &C::OpenDialog, Dlg(TMainDialog::Option)},
  {"actChartOp", "チャート・オプション設定(&C)", Ch, "mnuOption", &C::OpenDialog, Dlg(TMainDialog::ChartOp)},
  {"actScrSetIndex", "スクリーニング用の「指標設定」(&C)", T, "mnuOption", &C::ScrSetIndex},
  {"actGetShowForm", "株価読込中に、株価読込画面を「表示」する(&X)", T, "mnuOption", nullptr, 0, 0, "", afCheckable},
  {"actScrShowForm", "スクリーニング中に、スクリーニング設定画面を「表示」する(&S)", T, "mnuOption", nullptr, 0, 0, "", afCheckable},
  // ---- the Help menu
  {"actQA", "Ｑ＆Ａエージェント(&Q)", H, "mnuHelp", &C::OpenDialog, Dlg(TMainDialog::QA)},
  {"actHelpVer", "簡易ヘルプ(&A)", H, "mnuHelp", &C::OpenDialog, Dlg(TMainDialog::HelpVer)},
  {"HelpV", "動画ヘルプ(&V)", H, "mnuHelp", &C::OpenDialog, Dlg(TMainDialog::HelpVideo)},
  {"actKakugen", "今日の格言(&K)", H, "mnuHelp", &C::OpenDialog, Dlg(TMainDialog::Proverb)},
  Sep("mnuHelp"),
  {"actWebHelp", "RuveloＨＰ(&H)", H, "mnuHelp", &C::OpenDialog, Dlg(TMainDialog::WebHelp)},
  {"actWebGroup", "サポート掲示板(&S)", H, "mnuHelp", &C::OpenDialog, Dlg(TMainDialog::WebGroup)},
  {"actNewVer", "現バージョンと新バージョンの確認(&N)", H, "mnuHelp", &C::OpenDialog, Dlg(TMainDialog::NewVer)},
  // ---- the stock tree (its panel and pop-up menus)
  {"actFullExpand", "すべて開く(&O)", R, "popTree", nullptr},
  {"actFullCollapse", "すべて閉じる(&C)", R, "popTree", nullptr},
  {"actGyoMulti", "業種の全銘柄を選択(&A)", R, "popTree", nullptr},
  {"actGyoMultiU", "前の業種へ移動(&U)", R, "popTree", nullptr},
  {"actGyoMultiD", "次の業種内へ移動(&D)", R, "popTree", nullptr},
  {"actExpSijo", "市場設定画面(&J)", R, "", nullptr, 0, 0, "", afCheckable},
  {"actExpColumn", "カラム設定画面(&C)", R, "", nullptr, 0, 0, "", afCheckable},
  {"actColumnGyosh0", "[業種コード順] ... 業種＋コード順です(&G)", R, "popColumnGyosh", nullptr, 0, 0, "", afCheckable},
  {"actColumnGyosh1", "[コード順] ... 区分＋コード順です(&C)", R, "popColumnGyosh", nullptr, 1, 0, "", afCheckable},
  {"actColumnGyosh2", "[東証業種ツリー] ... 東証３５業種＋コード順です(&T)", R, "popColumnGyosh", nullptr, 2, 0, "", afCheckable},
  {"actColumnGyosh3", "[日経業種ツリー] ... 日経NEEDS業種＋コード順です(&N)", R, "popColumnGyosh", nullptr, 3, 0, "", afCheckable},
  {"actColumnA", "カラム頁[Ａ](&A)", R, "mnuColumnA_G", nullptr, 0},
  {"actColumnB", "カラム頁[Ｂ](&B)", R, "mnuColumnA_G", nullptr, 1},
  {"actColumnC", "カラム頁[Ｃ](&C)", R, "mnuColumnA_G", nullptr, 2},
  {"actColumnD", "カラム頁[Ｄ](&D)", R, "mnuColumnA_G", nullptr, 3},
  {"actColumnE", "カラム頁[Ｅ](&E)", R, "mnuColumnA_G", nullptr, 4},
  {"actColumnF", "カラム頁[Ｆ](&F)", R, "mnuColumnA_G", nullptr, 5},
  {"actColumnG", "カラム頁[Ｇ](&G)", R, "mnuColumnA_G", nullptr, 6},
  {"actColumnH", "カラム頁[Ｈ](&H)", R, "mnuColumnA_G", nullptr, 7},
  {"actColumnI", "カラム頁[Ｉ](&I)", R, "mnuColumnA_G", nullptr, 8},
  {"actColumnJ", "カラム頁[Ｊ](&J)", R, "mnuColumnA_G", nullptr, 9},
  {"actColumnK", "カラム頁[Ｋ](&K)", R, "mnuColumnA_G", nullptr, 10},
  {"actColumnL", "カラム頁[Ｌ](&L)", R, "mnuColumnA_G", nullptr, 11},
  {"actColumn0", "[ １ カラム]を表示(&1)", R, "mnuColumn1_5", nullptr, 0},
  {"actColumn1", "[ ２ カラム]を表示(&2)", R, "mnuColumn1_5", nullptr, 1},
  {"actColumn2", "[ ３ カラム]を表示(&3)", R, "mnuColumn1_5", nullptr, 2},
  {"actColumn3", "[ ４ カラム]を表示(&4)", R, "mnuColumn1_5", nullptr, 3},
  {"actColumn4", "[ ５ カラム]を表示(&5)", R, "mnuColumn1_5", nullptr, 4},
  {"actColumn5", "[ ６ カラム]を表示(&6)", R, "mnuColumn1_5", nullptr, 5},
  {"actColumn6", "[ ７ カラム]を表示(&7)", R, "mnuColumn1_5", nullptr, 6},
  {"actColumn7", "[ ８ カラム]を表示(&8)", R, "mnuColumn1_5", nullptr, 7},
  {"actColumn8", "[ ９ カラム]を表示(&9)", R, "mnuColumn1_5", nullptr, 8},
  {"actColumn9", "[ 1０ カラム]を表示(&A)", R, "mnuColumn1_5", nullptr, 9},
  {"actColumn10", "[ 1１ カラム]を表示(&B)", R, "mnuColumn1_5", nullptr, 10},
  {"actColumn11", "[ 1２ カラム]を表示(&C)", R, "mnuColumn1_5", nullptr, 11},
  {"actColumn12", "[ 1３ カラム]を表示(&D)", R, "mnuColumn1_5", nullptr, 12},
  {"actColumnDn", "下段へ表示(&X)", R, "mnuColumn1_5", nullptr, 99},
  {"actTop0", "すべての選択解除(&0)", R, "popTree", nullptr},
  {"actTop10", "Top10を選択", R, "popTop", nullptr, 10},
  {"actTop20", "Top20を選択", R, "popTop", nullptr, 20},
  {"actTop30", "Top30を選択", R, "popTop", nullptr, 30},
  {"actTop40", "Top40を選択", R, "popTop", nullptr, 40},
  {"actTop50", "Top50を選択", R, "popTop", nullptr, 50},
  {"actTop100", "Top100を選択", R, "popTop", nullptr, 100},
  {"actTop200", "Top200を選択", R, "popTop", nullptr, 200},
  {"actTop300", "Top300を選択", R, "popTop", nullptr, 300},
  {"actTop400", "Top400を選択", R, "popTop", nullptr, 400},
  {"actTop500", "Top500を選択", R, "popTop", nullptr, 500},
  {"actTopCnt", "任意Ｔｏｐを選択(&T)", R, "popTop", nullptr},
  {"actTopSet", "　　〃　　設定(&S)", R, "popTop", nullptr},
  {"actGTop3", "業種Top3を選択", R, "popTop", nullptr, 3},
  {"actGTop5", "業種Top5を選択", R, "popTop", nullptr, 5},
  {"actGTop10", "業種Top10を選択", R, "popTop", nullptr, 10},
  {"actGTopCnt", "業種任意Ｔｏｐを選択(&T)", R, "popTop", nullptr},
  {"actGTopSet", "　　〃　　設定(&S)", R, "popTop", nullptr},
  {"actAddWG", "ＷＧ登録(&W)", R, "popWG", nullptr},
  {"actWG1", "ＷＧ１を表示(&1)", R, "popWG", nullptr, 1, 0, "", afCheckable},
  {"actWG2", "ＷＧ２を表示(&2)", R, "popWG", nullptr, 2, 0, "", afCheckable},
  {"actWG3", "ＷＧ３を表示(&3)", R, "popWG", nullptr, 3, 0, "", afCheckable},
  {"actWG4", "ＷＧ４を表示(&4)", R, "popWG", nullptr, 4, 0, "", afCheckable},
  {"actWG5", "ＷＧ５を表示(&5)", R, "popWG", nullptr, 5, 0, "", afCheckable},
  {"actWG6", "ＷＧ６を表示(&6)", R, "popWG", nullptr, 6, 0, "", afCheckable},
  {"actWG7", "ＷＧ７を表示(&7)", R, "popWG", nullptr, 7, 0, "", afCheckable},
  {"actWG8", "ＷＧ８を表示(&8)", R, "popWG", nullptr, 8, 0, "", afCheckable},
  {"actWG9", "ＷＧ９を表示(&9)", R, "popWG", nullptr, 9, 0, "", afCheckable},
  {"actWG10", "ＷＧ１０を表示(&A)", R, "popWG", nullptr, 10, 0, "", afCheckable},
  {"actWG0", "ＷＧクリア(&X)", R, "popWG", nullptr, 0},
};
// clang-format on

// Menus the window does not create: the sub-menus of the column pages and
// counts go under the View menu, the others are pop-ups of their buttons.
QMenu* MakeMenu(QWidget* window, const QString& name) {
  // The window owns the menu. The object name set next is what a later findChild on the window
  // goes by.
  auto* menu = new QMenu(window);
  menu->setObjectName(name);
  // The prefix decides the place: a pop name gives a free pop-up, a mnu name a sub-menu of View.
  // Without a View menu the sub-menu is still returned, but it has no title and hangs nowhere.
  if (name.startsWith(QLatin1String("mnu"))) {
    if (auto* view = window->findChild<QMenu*>(QStringLiteral("mnuView"))) {
      // Every mnu name except mnuColumnA_G gets the second title, so another sub-menu created here
      // would need its own case.
      menu->setTitle(name == QLatin1String("mnuColumnA_G") ? QStringLiteral("カラム頁(&G)")
                                                           : QStringLiteral("カラム数(&K)"));
      // Appends at the end of View. The View rows stand before the column rows in the table, so
      // the sub-menus come below them.
      view->addMenu(menu);
    }
  }
  return menu;
}

}  // namespace

// The span points into the constant table, which lives as long as the program, so callers may keep
// it.
std::span<const TMainActionDef> MainActionTable() { return Table; }

// Table order is menu order, so moving a row moves its item. Being a child of the window, this
// object is deleted with it at the latest.
TMainActions::TMainActions(QWidget* window, TMainCommands& commands) : QObject(window), Window(window) {
  // The actions each menu already held: the table's new ones go before them.
  std::map<QMenu*, QAction*> firstOld;
  // Maps a row's group number to its action group while the table is walked. The groups themselves
  // belong to this object and outlive the map.
  std::map<int, QActionGroup*> groups;
  // Resolves a menu name at its first use and remembers it. An empty name, as on actExpSijo, gives
  // null: that action exists and can be found, but sits on no menu.
  auto menuOf = [&](const char* name) -> QMenu* {
    if (!*name) return nullptr;
    const QString n = QLatin1String(name);
    QMenu* menu = Menus.value(n);
    if (!menu) {
      // A menu the window has already made is preferred; a second one of the same name would
      // receive the rows without ever being shown in its place.
      menu = Window->findChild<QMenu*>(n);
      if (!menu) menu = MakeMenu(Window, n);
      Menus.insert(n, menu);
      // Must be taken before the first insertion and then kept. If a menu held X, rows A and B
      // both go in before X and give A, B, X; asking again for the first item would put B ahead of
      // A. In an empty menu the mark is null, which makes each insertion append.
      firstOld[menu] = menu->actions().isEmpty() ? nullptr : menu->actions().front();
    }
    return menu;
  };
  for (const TMainActionDef& d : Table) {
    QMenu* menu = menuOf(d.Menu);
    // A separator row has no action, so it ends here, before a search for an object named "-"
    // could start.
    if (qstrcmp(d.Name, "-") == 0) {
      if (menu) menu->insertSeparator(firstOld[menu]);
      continue;
    }
    const QString name = QString::fromUtf8(d.Name);
    // Another part of the window may have created this action already. It then keeps its caption,
    // shortcut and flags; of the row it takes the category and group and, if it sits nowhere yet,
    // also the handler and menu.
    QAction* a = Window->findChild<QAction*>(name);
    // Remembered now, because a is no longer null after the branch below and could not tell the
    // two cases apart.
    const bool adopted = a != nullptr;
    if (!a) {
      // Parented to its menu, so the menu finds it among its children.
      a = new QAction(QString::fromUtf8(d.Caption), menu ? static_cast<QObject*>(menu) : this);
      a->setObjectName(name);
      a->setCheckable(d.Flags & afCheckable);
      // Compared with the whole of afChecked: a row that has only some of its bits must not start
      // checked, which a bare bit test would allow.
      a->setChecked((d.Flags & afChecked) == afChecked);
      a->setVisible(!(d.Flags & afHidden));
      a->setEnabled(!(d.Flags & afDisabled));
      // Reads the first character, so a row without a shortcut must hold an empty string, not
      // null.
      if (*d.Shortcut) {
        a->setShortcut(QKeySequence(QLatin1String(d.Shortcut)));
        // The key works only while the window holding the action is the active one, so Ctrl+S
        // pressed in a separate dialog window does not start the LAN transfer.
        a->setShortcutContext(Qt::WindowShortcut);
      }
      // Rows with a null handler, such as actFirst or actFX, still get an action and a menu item,
      // but choosing them runs nothing through this connection.
      if (d.Handler) {
        const TMainCommand handler = d.Handler;
        const int arg = d.Arg;
        // With this object as the context the connection ends when it is destroyed. Handler and
        // argument are captured by value; commands is not copied.
        connect(a, &QAction::triggered, this, [&commands, a, handler, arg] {
          // Must come before the handler, which receives only the number and learns the caption
          // and check state from here. Qt toggles a checkable action before it emits triggered, so
          // the state passed is the new one.
          commands.SetSender(a->text(), a->isChecked());
          (commands.*handler)(arg);
        });
      }
    } else if (d.Handler && a->associatedObjects().isEmpty()) {
      // Created by a unit that left its menu and handler to this list.
      const TMainCommand handler = d.Handler;
      // Reached only by an adopted action that no menu or widget holds. One that is already placed
      // is left as its creator connected it, since a second connection could run its command twice
      // for one click.
      const int arg = d.Arg;
      connect(a, &QAction::triggered, this, [&commands, a, handler, arg] {
        commands.SetSender(a->text(), a->isChecked());
        (commands.*handler)(arg);
      });
    }
    // Set for adopted actions too, so the property is there on every action of the table.
    a->setProperty("Category", QString::fromUtf8(d.Category));
    if (d.Group) {
      // Needed for rows that give a group but no checkable flag: actGetWeb has group 100 and no
      // flags, yet must be able to give up its check to actGetWebTh.
      a->setCheckable(true);
      // A reference into the map, so the group made on the next line is stored for the following
      // rows of that number. An action group is exclusive by default: in group 10, checking
      // actGetRealTh2 clears actGetRealTh0.
      QActionGroup*& g = groups[d.Group];
      if (!g) g = new QActionGroup(this);
      g->addAction(a);
    }
    // A new action always goes in. An adopted one goes in only if it is held nowhere, or it would
    // appear a second time beside the place its creator chose.
    if (menu && (!adopted || a->associatedObjects().isEmpty())) menu->insertAction(firstOld[menu], a);
    // Adopted and new actions are registered alike, so lookups by name need not know where an
    // action came from.
    Actions.insert(name, a);
  }
  // Runs after the table walk because it looks the actions up by name; a hint whose name is not in
  // the table is skipped.
  for (const auto& [name, hint] : Hints)
    if (QAction* a = Actions.value(QLatin1String(name))) {
      a->setStatusTip(QString::fromUtf8(hint));
      a->setToolTip(QString::fromUtf8(hint));
    }
  // Commands whose means are missing stay on their menus; their tool tip says why.
  if (!UpdateServiceAvailable()) {
    // The second value is the command's plain name for the message, without the shortcut letter
    // and the surroundings of the menu caption.
    const std::pair<const char*, QString> needing[] = {
        {"actGetKBDown", QStringLiteral("株価インストール")},
        {"actGetKBDownTh", QStringLiteral("株価インストール")},
        {"actGetKBDownCh", QStringLiteral("株価インストール")},
        {"actNewVer", QStringLiteral("現バージョンと新バージョンの確認")}};
    for (const auto& [name, what] : needing)
      if (QAction* a = Actions.value(QString::fromUtf8(name))) {
        // The action stays enabled here; only its tool tip changes.
        a->setToolTip(UpdateServiceMissingMsg(what));
        // A Qt menu hides the tool tips of its items by default, so the explanation would not be
        // seen there. The setting is per menu: every item of that menu then shows its tip. It
        // needs the actions to be on their menus already, which the table walk has done.
        for (QObject* o : a->associatedObjects())
          if (auto* m = qobject_cast<QMenu*>(o)) m->setToolTipsVisible(true);
      }
  }
}

// Knows the actions of the table only and returns null for any other name; Find searches further.
QAction* TMainActions::Action(const QString& name) const { return Actions.value(name); }

// Likewise limited to menus that a table row names, whether the window made them or MakeMenu did.
QMenu* TMainActions::Menu(const QString& name) const { return Menus.value(name); }

// Resolves a name in three steps: table action, table menu, then a search of the window. A menu is
// answered by its menu action, because that is the entry the user sees: for mnuColumnA_G,
// disabling it greys the sub-menu's line in View.
QObject* TMainActions::Find(const QString& name) {
  if (QAction* a = Actions.value(name)) return a;
  if (QMenu* m = Menus.value(name)) return m->menuAction();
  // The QPointer turns null when its object is destroyed, so a deleted widget is searched for
  // again instead of being used. A name not found stays null as well and is tried at each call,
  // which picks up objects created later.
  QPointer<QObject>& o = Others[name];
  if (!o) {
    // Actions are searched before widgets, so if both carry the name the action wins.
    QObject* found = Window->findChild<QAction*>(name);
    if (!found) found = Window->findChild<QWidget*>(name);
    // A menu is itself a widget and can come out of the widget search; it is swapped for its
    // action, as with the table's menus.
    if (auto* m = qobject_cast<QMenu*>(found)) found = m->menuAction();
    o = found;
  }
  return o;
}

// Sets just the fields a look carries. A name that matches nothing gives null, fails both casts
// and is passed over silently, so a misspelt name in a rule shows up only as a missing effect.
void TMainActions::Apply(const TActionLooks& looks) {
  for (const auto& [name, look] : looks) {
    QObject* o = Find(name);
    if (auto* a = qobject_cast<QAction*>(o)) {
      if (look.Enabled) a->setEnabled(*look.Enabled);
      if (look.Visible) a->setVisible(*look.Visible);
      // Changing the check from code emits toggled but not triggered, so marking actGetWebCh here
      // does not start a price read. An action that is not checkable is left alone.
      if (look.Checked && a->isCheckable()) a->setChecked(*look.Checked);
      // Replaces the table's caption, for example when the interval in actGetRealTh4 changes from
      // 10 to 15 minutes. Caption applies to actions only; the widget branch ignores it.
      if (look.Caption) a->setText(*look.Caption);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
      if (look.Enabled) w->setEnabled(*look.Enabled);
      // Checked has no effect on a widget, so a button that needs a check mark must be driven
      // through its action.
      if (look.Visible) w->setVisible(*look.Visible);
      // The hint follows the named action's current text. The map is sorted by name and act sorts
      // before btn, so a caption changed in the same call is already in place when btnGetWeb
      // copies it. A name outside the table leaves the old tip.
      if (look.HintFrom)
        if (QAction* from = Actions.value(*look.HintFrom)) w->setToolTip(from->text());
    }
  }
}
