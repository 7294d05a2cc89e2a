/*
 * Ties each option control to the settings global behind it and derives the other option work from
 * that one list. Table() builds the rows once, and OptionItems and FindOptionItem hand them out.
 * OptionCheck judges an edit's text by its row, while OptionIniKey turns a control name into an
 * ini key. ResetOptionTab uses that key to find a row's built-in value, so renaming a control also
 * changes the key its row is matched by. The functions for the real-time rows stand apart from the
 * table and work on the rows and name lookups the caller passes in.
 */
#include "app/options/OptionTable.h"

#include <array>

#include "datastore/chartsettings/ChartSettingsStore.h"
#include "datastore/chartshared/TrendLineStyles.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/Settings.h"

namespace {

using K = TOptKind;

const char* const TimeMsg = "入力が範囲外です。「00:00～23:59」を指定してください";
const char* const PercentMsg = "入力が範囲外です。「０～１００」％を指定、１００％で週足なし";
// A combo stores the position of the chosen line, plus its Offset, so inserting or reordering
// lines in these lists changes what an already stored number means. ResetChartFileSetting also
// counts on position 3 of this one.
const char* const Sounds = "無音\n愛犬が吠える(音量調整可能)\n通常のビープ(音量調整可能)\nシステム・ビープ(音量調整不可能)";
const char* const Screens = "非表示\nアイコン\n通常画面";
const char* const Colors = "灰　系\n青　系\n青緑系\n緑　系\n黄　系\n赤　系\n紫　系";
const char* const WeekDays = "月曜日\n火曜日\n水曜日\n木曜日\n金曜日\n土曜日\n日曜日";

// The two zeros only fill the Min and Max places so that the message lands in its own; the limits
// of a time are in OptionCheck.
TOptionItem Time(int tab, const char* control, QString* target, const char* caption) {
  return {tab, control, K::TimeEdit, target, caption, nullptr, 0, 0, TimeMsg};
}
// Both min and max are accepted values. The step is not part of the check: a row from 0 to 120
// with step 10 still accepts a typed 65.
TOptionItem Edit(int tab, const char* control, int* target, const char* caption, int min, int max, const char* msg,
                 int step = 1) {
  return {tab, control, K::IntEdit, target, caption, nullptr, min, max, msg, step};
}
TOptionItem Percent(const char* control, int* target, const char* caption, int min, int max) {
  return {otAll, control, K::IntEdit, target, caption, nullptr, min, max, PercentMsg};
}
TOptionItem Combo(int tab, const char* control, int* target, const char* caption, const char* items, int offset = 0) {
  // Offset comes after Min, Max, Message and Step in the struct, so it is set by name and those
  // four keep their defaults.
  TOptionItem i{tab, control, K::Combo, target, caption, items};
  i.Offset = offset;
  return i;
}
TOptionItem Check(int tab, const char* control, bool* target, const char* caption) {
  return {tab, control, K::Check, target, caption};
}

// The local static is filled on the first call, once even if threads race for it. Rows hold the
// addresses of the settings, not their values, so a later change of a setting shows through them
// without a rebuild. Nothing alters the vector afterwards, which keeps pointers and spans into it
// valid.
const std::vector<TOptionItem>& Table() {
  static const std::vector<TOptionItem> t = [] {
    std::vector<TOptionItem> v;
    // ---- start-up and price reading
    v.push_back(Check(otAll, "chkSplash", &Splash, "スプラッシュ画面を表示する"));
    v.push_back(Check(otAll, "chkLastTabs", &LastTabs, "前回終了時の画面を再現する"));
    v.push_back(Check(otAll, "chkStKakugen", &StKakugen, "今日の格言を表示する"));
    // The stored number is the index of the line: 0 is 読込まない and 2 is 平日はリアル更新.
    v.push_back({otAll, "plStartWeb", K::Radio, &StartWeb, "起動時のＷｅｂ株価読込",
                 "読込まない\n「株価読込市場」の株価読込\n平日はリアル更新"});
    v.push_back(Edit(otAll, "StartWebDtE", &StartWebDt, "リアル更新の終了時", 16, 23,
                     "入力が範囲外です。「１６～２３」時を指定してください"));
    v.push_back(Check(otAll, "chkStartScr", &StartScr,
                      "起動時の株価読込後。引き続き、「スクリーニング市場」のスクリーニング実行"));
    v.push_back(Edit(otAll, "ThreadCntE", &ThreadCnt,
                     "初期値[4]、1～32：多いと高速だが不安定、1：読込制限をなるべく回避", 1, 100,
                     "入力が範囲外です。「１～１００」を指定してください"));
    v.push_back(Edit(otAll, "AllWebYearE", &AllWebYear, "全期間読込の年数", 1, 50,
                     "入力が範囲外です。「１～５０」年を指定してください\n\n"
                     "※ヤフーの履歴情報によります：現在1991年以降、つまり２６程度のようです"));
    v.push_back(Check(otAll, "chkAllWebKBDel", &AllWebKBDel, "↑日誌を引継がない"));
    v.push_back(Edit(otAll, "OverWebDayE", &OverWebDay, "期間再読込の日数", 1, 1000,
                     "入力が範囲外です。「１～１０００」日を指定してください\n\n※２５０日で約１年間です"));
    v.push_back({otAll, "plWebSinyo", K::Radio, &WebSinyo, "株価読込後の信用残読込",
                 "読込まない\n毎回読込む\n必要時(月曜・火曜)のみ"});
    v.push_back(Check(otAll, "chkWebDetail", &WebDetail, "引き続き[リアル更新]と[財務データ更新]する"));
    v.push_back(Check(otAll, "chkWebDetailNam", &WebDetailNam, "←同時に[銘柄名更新]"));
    v.push_back(Check(otAll, "chkAfterWeb", &AfterWeb, "株価読込画面をそのまま表示し、読込結果を確認する"));
    v.push_back(Check(otAll, "chkDekiSuitei", &DekiSuitei, "週足・月足の途中の出来高を推定する"));
    v.push_back(Check(otAll, "chkRealAfterWM", &RealAfterWM, "[週足・月足]を同時に更新する"));
    v.push_back(Check(otAll, "chkRealAfterPR", &RealAfterPR, "[企業情報][決算日]を更新"));
    v.push_back(Check(otAll, "chkFunActiv", &FunActiv, "分足株価を読込む"));
    v.push_back(Check(otAll, "chkFunStartFlg", &FunStartFlg, "起動後、分足読込を開始する"));
    // Offset 1 makes the stored days run from 1 to 7: 月曜日 at index 0 is stored as 1, 日曜日 at index
    // 6 as 7.
    v.push_back(Combo(otAll, "cmbFunStDay", &FunStDay, "分足読込の曜日", WeekDays, 1));
    v.push_back(Combo(otAll, "cmbFunEdDay", &FunEdDay, "～", WeekDays, 1));
    // The captions "～" and "、" make sense only when read after the row before them, and the pages
    // are built in table order, so the rows of a time range must stay together in this sequence.
    v.push_back(Time(otAll, "FunStTm1E", &FunStTm1, "国内一般株読込時間"));
    v.push_back(Time(otAll, "FunEdTm1E", &FunEdTm1, "～"));
    v.push_back(Time(otAll, "FunStTm2E", &FunStTm2, "、"));
    v.push_back(Time(otAll, "FunEdTm2E", &FunEdTm2, "～"));
    v.push_back(Time(otAll, "HkFunStTm1E", &HkFunStTm1, "中国株読込(香港時間)"));
    v.push_back(Time(otAll, "HkFunEdTm1E", &HkFunEdTm1, "～"));
    v.push_back(Time(otAll, "HkFunStTm2E", &HkFunStTm2, "、"));
    v.push_back(Time(otAll, "HkFunEdTm2E", &HkFunEdTm2, "～"));
    v.push_back(Edit(otAll, "HkFunJisaE", &HkFunJisa, "香港・上海時差", 0, 120,
                     "入力が範囲外です。「０～１２０」分を指定、初期値：６０分", 10));
    // A date row has neither range nor message, because OptionCheck has no rule for dates and
    // passes them.
    v.push_back({otAll, "SakiKaiteiE", K::DateEdit, &SakiKaitei, "先物時間改定日"});
    v.push_back(Time(otAll, "RssFunStTm1E", &RssFunStTm1, "先物 日中"));
    v.push_back(Time(otAll, "RssFunEdTm1E", &RssFunEdTm1, "～"));
    v.push_back(Time(otAll, "RssFunStTm2E", &RssFunStTm2, "夜間"));
    v.push_back(Time(otAll, "RssFunEdTm2E", &RssFunEdTm2, "～"));
    v.push_back(Combo(otAll, "cmdKsHasu", &KsHasu, "外貨の円換算の端数", "切捨て\n四捨五入\n切上げ"));
    v.push_back(Check(otAll, "chkGrpSisu", &GrpSisu, "グループ指数を作成する"));
    v.push_back({otAll, "GrpSisuBiE", K::DateEdit, &GrpSisuBi, "グループ指数の基準日"});
    {
      // Three of these splits stop at 5 and 95, so neither side can shrink to nothing. 月足の高さ may
      // run from 0 to 100, and 100 leaves no weekly chart, as PercentMsg tells the user.
      v.push_back(Percent("Chart3LE", &Chart3L, "チャート左側の幅(％)", 5, 95));
      v.push_back(Percent("Chart2LE", &Chart2L, "２画面の左側の幅(％)", 5, 95));
      v.push_back(Percent("Chart3HE", &Chart3H, "月足の高さ(％)", 0, 100));
      v.push_back(Percent("TreeDnHE", &TreeDnH, "銘柄ツリー下配置の高さ(％)", 5, 95));
    }
    v.push_back({otAll, "rdoJPFrom", K::Radio, &JPFrom, "日本株の株価取得先",
                 "日本ヤフー\n米ヤフー\n無尽蔵\nその他\nYahooAPI"});
    v.push_back({otAll, "rdoUSFrom", K::Radio, &USFrom, "米国株の株価取得先", "米国ヤフー\n日本ヤフー\nYahooAPI"});
    v.push_back({otAll, "rdoHKfromUS", K::Radio, &HKfromUS, "中国株の株価取得先", "香港ヤフー\n米ヤフー\nYahooAPI"});
    v.push_back(Check(otAll, "chkHKNewIndex", &HKNewIndex, "中国株「終値自由入力」の"));
    v.push_back(Check(otAll, "chkTreeExpand", &TreeExpand, "全フォルダを開く"));
    // ---- system
    v.push_back(Combo(otSystem, "cmbMemoIme", &ChtMemoIme, "メモ欄入力モード",
                      "imDisable\nimClose\nimOpen\nimDontCare\nimSAlpha\nimAlpha\nimHira\nimSKata\nimKata\nimChinese\n"
                      "imSHanguel\nimHanguel"));
    v.push_back(Combo(otSystem, "cmbTabletMenu", &TabletMenu, "タブレット",
                      "タブレット非対応、自動メニュー有効\nタブレット対応、自動メニュー無効"));
    v.push_back(Combo(otSystem, "cmbTabletDrag", &TabletDrag, "チャートのドラッグ",
                      "チャートＤ＆Ｄは、常に描画モード\nタブレット対応、画面の左右移動"));
    v.push_back(Combo(otSystem, "cmbCheckNewVer", &CheckNewVer, "バージョンアップ",
                      "確認しない\n終了時、バージョンアップを確認する"));
    v.push_back(Combo(otSystem, "cmbCPUkubun", &CPUkubun, "ＣＰＵ",
                      "シングル・コアＣＰＵ　（１コアＣＰＵ）\nデュアル・コアＣＰＵ（２コアＣＰＵ）\n"
                      "クアッド・コアＣＰＵ（４コアＣＰＵ）\n６コアＣＰＵ\n８コアＣＰＵ\n１２コアＣＰＵ\n"
                      "１６コアＣＰＵ\n２０コアＣＰＵ\n２４コアＣＰＵ"));
    v.push_back(Check(otSystem, "chkScrExe", &ScrExe, "スクリーニング高速化"));
    v.push_back(Combo(otSystem, "cmbPrnPixel", &PrnPixel, "印刷の色",
                      "モノクロ\n１６色カラー\n２５６色カラー\nフル・カラー"));
    v.push_back(Combo(otSystem, "cmdFunBeep", &FunBeep, "分足読込で売買マークの音", Sounds));
    // This setting lives in the chart settings file, so OptionIniKey gives it no key and its reset
    // goes through ResetChartFileSetting.
    v.push_back(Combo(otSystem, "cmdFunUDBeep", &FunUDBeep, "分足読込で上抜・下抜の音", Sounds));
    v.push_back(Combo(otSystem, "cmbErrorWuvi", &ErrorWuvi, "エラー時の音", Sounds));
    v.push_back(Combo(otSystem, "cmbQABeep", &QABeep, "Ｑ＆Ａの音", "無音\nマウスクリックとキー入力を擬音"));
    v.push_back(Combo(otSystem, "cmbAutoBackKn", &AutoBackKn, "終了時の自動バックアップ",
                      "しない\n全マスタのみ保存(スピードが速い)\n全マスタと株価を保存(時間が掛る)"));
    v.push_back(Combo(otSystem, "cmbAutoPinOpen", &AutoPinOpen, "画面端へのマウス移動",
                      "動作しない\n銘柄ツリーと指標画面のバーを表示\n銘柄ツリーと指標設定画面を開く"));
    v.push_back(Combo(otSystem, "cmbPCCodeLink", &PCCodeLink, "他のRuveloとの連動",
                      "連動しない\nチャート銘柄を連動する"));
    v.push_back(Edit(otSystem, "FunMaxReadE", &FunMaxRead, "ローソク足最大数", 1000, 100000,
                     "入力が範囲外です。「１０００～１００００００」足本数を指定、初期値：６０００", 1000));
    v.push_back(Combo(otSystem, "cmbTitleFontT", &TitleFontT, "サムネイルの題字", "標準　(11)\n拡大　(13)\n特大　(15)"));
    v.push_back(Combo(otSystem, "cmbTitleFontC", &TitleFontC, "チャートの題字", "標準　(10)\n拡大　(12)"));
    // ---- the broker's real-time feed
    v.push_back(Check(otRssFun, "chkRakutenKyoka", &RakutenKyoka,
                      "上記を承諾し、ユーザ自身の全責任で楽天ＲＳＳを利用する"));
    v.push_back(Check(otRssFun, "chkRakutenAuto", &RakutenAuto,
                      "マーケットスピード２とＲＳＳを１０分前に「自動起動」し、１０分後に「自動終了」する"));
    v.push_back(Check(otRssFun, "chkRakutenFun", &RakutenFun, "「分足データ」読込"));
    v.push_back({otRssFun, "Ms2ExeE", K::Text, &Ms2Exe, "起動コマンド"});
    v.push_back({otRssFun, "MSLoginPWE", K::Password, &MsLoginPW, "ログイン・パスワード"});
    v.push_back({otRssFun, "Ms2ShCutE", K::Text, &Ms2ShCut, "アドイン・ボタン[Y][Y1] 又は[Y2]"});
    v.push_back(Combo(otRssFun, "cmbMs2State", &Ms2State, "起動時の画面", Screens));
    v.push_back(Combo(otRssFun, "cmbMsRssAsiShu", &MsRssAsiShu, "足種",
                      "１分\n２分\n３分\n４分\n５分\n１０分\n１５分\n３０分\n１時間"));
    // ---- the auto-trading workbook
    v.push_back(Check(otMsAuto, "chkMsAutoKyoka", &MsAutoKyoka, "上記を承諾し、ユーザ自身の全責任で自動売買を利用する"));
    v.push_back({otMsAuto, "MsAutoXLE", K::Text, &MsAutoXL, "連携するエクセル・ファイル名"});
    v.push_back(Combo(otMsAuto, "cmbMsAutoState", &MsAutoState, "エクセル画面", Screens));
    v.push_back(Edit(otMsAuto, "MsAutoHeightE", &MsAutoHeight, "エクセル高さ", 100, 3000,
                     "入力が範囲外です。「100～3000」を指定してください"));
    // ---- browse addresses
    v.push_back(Combo(otURL, "cmbBrowseKn", &BrowseKn, "ブラウザの動作",
                      "ブラウザをシングルタブ動作で、１銘柄表示\nマルチタブ・ブラウザ使用時、複数銘柄表示"));
    v.push_back(Combo(otURL, "cmbBrowseTab", &BrowseTab, "ブラウザの表示",
                      "[ブラウザ▼]タブ以外でブラウザ閉じる\n[ブラウザ▼]タブ以外でもブラウザ表示"));
    v.push_back({otURL, "BrowsKsURLE", K::Text, &BrowsKsURL, "為替レートのページ"});
    // ---- window colours
    static const struct {
      // The number serves three times: as the index into names, as the index into FormColors and
      // as the tail of the control's name.
      int Theme;
      const char* Caption;
    } themes[] = {{1, "ファイル・メニュー画面"}, {2, "インポート・エクスポート画面"}, {3, "編集・メニュー画面"},
                  {4, "株価読込画面"},           {5, "スクリーニング画面"},           {6, "ブラウザ画面"},
                  {7, "取引記録画面"},           {8, "損益計算画面"},                 {9, "マスタ・メニュー画面"},
                  {10, "オプション・メニュー画面"}, {12, "ヘルプ・メニュー画面"}};
    // Indexed by theme number; 0 and 11 are null because no theme above uses them. A theme added
    // above needs its name here too, or its row would get an empty control name.
    static const std::array<const char*, 13> names = {
        nullptr,          "cmbFormColor1", "cmbFormColor2", "cmbFormColor3",  "cmbFormColor4",
        "cmbFormColor5",  "cmbFormColor6", "cmbFormColor7", "cmbFormColor8",  "cmbFormColor9",
        "cmbFormColor10", nullptr,         "cmbFormColor12"};
    // Theme 12, for example, pairs names[12], "cmbFormColor12", with FormColors[12], so FormColors
    // must have at least thirteen elements.
    for (const auto& th : themes)
      v.push_back(Combo(otColors, names[size_t(th.Theme)], &FormColors[size_t(th.Theme)], th.Caption, Colors));
    return v;
  }();
  return t;
}

// The settings kept in the chart settings file and their built-in values.
bool ResetChartFileSetting(const TOptionItem& item) {
  // The row is recognised by the address of its global, not by its control name. get_if gives null
  // for a row whose target has another type, so that test must come before the dereference.
  if (std::get_if<int*>(&item.Target) && *std::get_if<int*>(&item.Target) == &ChtMemoIme) {
    // 6 is the position of imHira in the list of cmbMemoIme.
    ChtMemoIme = 6;
    return true;
  }
  if (std::get_if<int*>(&item.Target) && *std::get_if<int*>(&item.Target) == &FunUDBeep) {
    // 3 is the last line of Sounds, the system beep. Returning true tells ResetOptionTab that the
    // row is done and needs no ini key.
    FunUDBeep = 3;
    return true;
  }
  return false;
}

}  // namespace

QStringList TOptionItem::ItemTexts() const {
  // A row without Items gives an empty list, not a list with one empty text.
  return Items ? QString::fromUtf8(Items).split(u'\n') : QStringList{};
}

std::span<const TOptionItem> OptionItems() { return Table(); }

// The name must match exactly, including case. An unknown name gives null, so callers have to test
// the result.
const TOptionItem* FindOptionItem(const QString& control) {
  for (const TOptionItem& i : Table())
    if (i.ControlName() == control) return &i;
  return nullptr;
}

std::span<const char* const> OptionCheckOrder() {
  // Static, so the returned span stays valid. The whole numbers come first, then the times.
  static const char* const order[] = {"StartWebDtE", "ThreadCntE", "AllWebYearE", "OverWebDayE", "Chart3LE",
                                      "Chart2LE",    "Chart3HE",   "TreeDnHE",    "FunMaxReadE", "FunStTm1E",
                                      "FunEdTm1E",   "FunStTm2E",  "FunEdTm2E",
                                      // The Hong Kong and futures hours take the same text check: without it an
                                      // unfinished "1 :  " would be stored and break the session timers.
                                      "HkFunStTm1E", "HkFunEdTm1E", "HkFunStTm2E", "HkFunEdTm2E", "RssFunStTm1E",
                                      "RssFunEdTm1E", "RssFunStTm2E", "RssFunEdTm2E"};
  return order;
}

// An empty answer means accepted. A row with a rule but no Message would therefore seem to accept
// a bad value, so every IntEdit and TimeEdit row needs a message.
QString OptionCheck(const TOptionItem& item, const QString& text) {
  const QString message = item.Message ? QString::fromUtf8(item.Message) : QString();
  switch (item.Kind) {
    case K::IntEdit: {
      bool ok = false;
      // ok turns false for empty, non-numeric and overflowing text, which therefore gets the
      // message instead of counting as 0.
      const int v = text.trimmed().toInt(&ok);
      return ok && v >= item.Min && v <= item.Max ? QString() : message;
    }
    case K::TimeEdit: {
      const QString t = text.trimmed();
      // The size test comes first so that t[2] exists. Comparing as text follows the clock only
      // with two-digit hours: "9:30" is refused for its four characters, and "24:00" because it
      // sorts after "23:59".
      return t.size() == 5 && t[2] == u':' && t >= QStringLiteral("00:00") && t <= QStringLiteral("23:59") ? QString()
                                                                                                          : message;
    }
    default:
      return {};
  }
}

QString OptionTabCaption(int tab) {
  // The order follows TOptionTab, so a new tab needs its caption at the same position. An index
  // out of range gives an empty string.
  static const char* const caps[OptionTabCount] = {"起動・株価読込", "システム", "楽天ＲＳＳ", "自動売買",
                                                   "ブラウズＵＲＬ ", " 画面色 "};
  return tab >= 0 && tab < OptionTabCount ? QString::fromUtf8(caps[tab]) : QString();
}

QString OptionIniKey(const TOptionItem& item) {
  QString key = item.ControlName();
  // Kept in the chart settings file, not in Ruvelo.ini.
  if (key == u"cmbMemoIme" || key == u"cmdFunUDBeep") return {};
  // Dropping the suffix alone would give "MSLoginPW", which differs in case from the key.
  if (key == u"MSLoginPWE") return QStringLiteral("MsLoginPW");
  // The prefix has 12 characters, so "cmbFormColor10" becomes "FormColors10". This has to stand
  // before the general "cmb" rule, which would return "FormColor10" without the s.
  if (key.startsWith(u"cmbFormColor")) return QStringLiteral("FormColors") + key.mid(12);
  // Else the control's name less its prefix or suffix.
  if (key.startsWith(u"chk") || key.startsWith(u"cmb") || key.startsWith(u"cmd") || key.startsWith(u"rdo"))
    return key.mid(3);
  if (key.startsWith(u"pl")) return key.mid(2);
  // Only names without one of the prefixes get here: "ThreadCntE" becomes "ThreadCnt".
  if (key.endsWith(u'E')) key.chop(1);
  return key;
}

void ResetOptionTab(int tab) {
  const std::vector<TIniKey> keys = IniKeys();
  for (const TOptionItem& item : Table()) {
    // The tab test must come first: ResetChartFileSetting writes as it matches, so the other order
    // would reset the memo and beep settings from every tab.
    if (item.Tab != tab || ResetChartFileSetting(item)) continue;
    // The login password and the add-in keys stay as the user set them; the
    // workbook link's acceptance goes with the broker tab, the folders'
    // opening with the system tab.
    const QString name = item.ControlName();
    if (name == u"MSLoginPWE" || name == u"Ms2ShCutE" || name == u"chkMsAutoKyoka" || name == u"chkTreeExpand")
      continue;
    const QString key = OptionIniKey(item);
    // Step entries and entries without a setter are passed over, and the first match ends the
    // search. A row whose key is not in the list keeps its value without any notice, so the names
    // behind OptionIniKey must agree with the ini keys.
    for (const TIniKey& k : keys)
      if (!k.IsStep() && k.Key == key && k.Set) {
        k.Set(k.Default);
        break;
      }
  }
  // The loop cannot do these: the real-time rows and browse addresses have no table row, and the
  // rows of TreeExpand and MsAutoKyoka are on other tabs and skipped by name.
  if (tab == otSystem) TreeExpand = true;
  if (tab == otRssFun) {
    RssReals = DefRssReals();
    MsAutoKyoka = false;
  }
  if (tab == otURL) BrowseURLs = DefBrowseURLs();
}

// The master's name wins over the list of futures. An empty code or an empty masterName goes
// straight to that list.
QString RssRowNam(const QString& code, const QString& rssCd, const std::function<QString(const QString&)>& masterName) {
  const QString nam = code.isEmpty() || !masterName ? QString() : masterName(code);
  if (!nam.isEmpty()) return nam;
  static const struct {
    const char* Cd;
    const char* Nam;
  } futures[] = {{"N225M.FUT01.OS", "日経２２５先物ミニ"},
                 {"N225mini", "日経２２５先物ミニ"},
                 {"N225MF", "日経２２５先物ミニ"},
                 {"MOT.FUT01.OS", "東証マザーズ指数先物"},
                 {"MOTHERS", "東証マザーズ指数先物"},
                 {"TOPX", "トピックス先物"},
                 {"TOPIXmini", "ミニ TPX"},
                 {"JPX400", "JPX400 先物"},
                 {"DOW", "ダウ先物"},
                 {"VI", "VI 先物"},
                 {"Core30", "Core30"},
                 {"REIT", "REIT 先物"},
                 {"JGB", "ミニ JGB"}};
  // The whole broker code is compared, without regard to case: "topx" finds トピックス先物, while "N225"
  // finds nothing.
  for (const auto& f : futures)
    if (rssCd.compare(QLatin1String(f.Cd), Qt::CaseInsensitive) == 0) return QString::fromUtf8(f.Nam);
  return {};
}

QString RssRowCaption(const TRssRealRec& row, const std::function<QString(const QString&)>& masterName) {
  const bool known = !row.Code.isEmpty() && masterName && !masterName(row.Code).isEmpty();
  // An active row needs a code the master knows, even if its broker code is in the futures list:
  // with an empty code and "TOPX" it shows this notice when active, but トピックス先物 when inactive.
  if (row.Activ && !known) return QStringLiteral("--- 銘柄マスタへ登録なし ---");
  return RssRowNam(row.Code, row.RssCd, masterName);
}

// known must hold a callable function, as it is called without a test for every checked row that
// has a code.
TRssRowFault CheckRssRows(const TRssReals& rows, const std::function<bool(const QString&)>& known) {
  for (int i = 0; i < RssRealCount; ++i) {
    const TRssRealRec& r = rows[size_t(i)];
    if (!r.Activ || r.RssCd == u"MOT.FUT01.OS") continue;
    // The code is tested before the broker code, so a row lacking both is reported under "Code".
    if (r.Code.isEmpty() || !known(r.Code)) return {i, QStringLiteral("Code")};
    if (r.RssCd.isEmpty()) return {i, QStringLiteral("RssCd")};
  }
  // The default fault has Row -1, which means that no row failed.
  return {};
}
