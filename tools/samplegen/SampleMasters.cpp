#include "SampleMasters.h"

#include "datastore/masters/CdLayout.h"
#include "datastore/masters/LibDm.h"
#include "platform/ClientDataSet.h"
#include "platform/ProgramFolder.h"
#include "screening/DownloadWrite.h"
#include "screening/MasterWrites.h"

namespace {

struct TSampleCd {
  const char* Cd;
  const char* Nam;
  const char* Kn;
  const char* Sj;
  const char* Gs;
  const char* Flags;  // "N225 Tpx=1 ...": a bare name means "1"
};

// clang-format off
const TSampleCd SampleCds[] = {
    {"0000", "", "", "", "", ""},
    {"1332", "ニッスイ", "A0", "P1", "0050", "N225 Tpx=2"},
    {"1605", "ＩＮＰＥＸ", "A0", "P1", "1050", "N225 Tpx=1"},
    {"1801", "大成建設", "A0", "P1", "2050", "N225 Tpx=2"},
    {"1925", "大和ハウス工業", "A0", "P1", "2050", "N225 Tpx=1"},
    {"2502", "アサヒグループホールディングス", "A0", "P1", "3050", "N225 Tpx=1"},
    {"2802", "味の素", "A0", "P1", "3050", "N225 Tpx=1"},
    {"2914", "日本たばこ産業", "A0", "P1", "3050", "N225 Tpx=1"},
    {"3382", "セブン＆アイ・ホールディングス", "A0", "P1", "6100", "N225 Tpx=1"},
    {"4063", "信越化学工業", "A0", "P1", "3200", "N225 Tpx=1"},
    {"4502", "武田薬品工業", "A0", "P1", "3250", "N225 Tpx=1"},
    {"4568", "第一三共", "A0", "P1", "3250", "N225 Tpx=1"},
    {"5401", "日本製鉄", "A0", "P1", "3450", "N225 Tpx=1"},
    {"6098", "リクルートホールディングス", "A0", "P1", "9050", "N225 Tpx=1"},
    {"6501", "日立製作所", "A0", "P1", "3650", "N225 Tpx=1"},
    {"6758", "ソニーグループ", "A0", "P1", "3650", "N225 Tpx=1"},
    {"6861", "キーエンス", "A0", "P1", "3650", "N225 Tpx=1"},
    {"6954", "ファナック", "A0", "P1", "3650", "N225 Tpx=1"},
    {"7203", "トヨタ自動車", "A0", "P1", "3700", "N225 Tpx=1"},
    {"7267", "本田技研工業", "A0", "P1", "3700", "N225 Tpx=1"},
    {"7974", "任天堂", "A0", "P1", "3800", "N225 Tpx=1"},
    {"8001", "伊藤忠商事", "A0", "P1", "6050", "N225 Tpx=1"},
    {"8031", "三井物産", "A0", "P1", "6050", "N225 Tpx=1"},
    {"8058", "三菱商事", "A0", "P1", "6050", "N225 Tpx=1"},
    {"8306", "三菱ＵＦＪフィナンシャル・グループ", "A0", "P1", "7050", "N225 Tpx=1"},
    {"8316", "三井住友フィナンシャルグループ", "A0", "P1", "7050", "N225 Tpx=1"},
    {"8411", "みずほフィナンシャルグループ", "A0", "P1", "7050", "N225 Tpx=1"},
    {"8766", "東京海上ホールディングス", "A0", "P1", "7150", "N225 Tpx=1"},
    {"8801", "三井不動産", "A0", "P1", "8050", "N225 Tpx=1"},
    {"9020", "東日本旅客鉄道", "A0", "P1", "5050", "N225 Tpx=1"},
    {"9101", "日本郵船", "A0", "P1", "5100", "N225 Tpx=1"},
    {"9201", "日本航空", "A0", "P1", "5150", "N225 Tpx=2"},
    {"9432", "日本電信電話", "A0", "P1", "5250", "N225 Tpx=1"},
    {"9433", "ＫＤＤＩ", "A0", "P1", "5250", "N225 Tpx=1"},
    {"9983", "ファーストリテイリング", "A0", "P1", "6100", "N225 Tpx=1"},
    {"9984", "ソフトバンクグループ", "A0", "P1", "5250", "N225 Tpx=1"},
    {"1306", "ＮＥＸＴ ＦＵＮＤＳ ＴＯＰＩＸ連動型", "A2", "P1", "ETF", ""},
    {"1321", "ＮＥＸＴ ＦＵＮＤＳ 日経２２５連動型", "A2", "P1", "ETF", ""},
    {"8951", "日本ビルファンド", "A2", "P1", "REIT", ""},
    {"998407", "日経平均株価", "A4", "", "", ""},
    {"998405", "ＴＯＰＩＸ", "A4", "", "", ""},
    {"%5EDJI", "ＮＹダウ", "E4", "", "", ""},
    {"%5EIXIC", "ナスダック総合指数", "E4", "", "", ""},
    {"%5EGSPC", "Ｓ＆Ｐ５００", "E4", "", "", ""},
    {"%5EHSI", "ハンセン指数", "E4", "", "", ""},
    {"USDJPY=X", "米ドル/円", "KW", "", "", ""},
    {"EURJPY=X", "ユーロ/円", "KW", "", "", ""},
    {"GBPJPY=X", "英ポンド/円", "KW", "", "", ""},
    {"AUDJPY=X", "豪ドル/円", "KW", "", "", ""},
    {"HKDJPY=X", "香港ドル/円", "KW", "", "", ""},
    {"AAPL", "アップル", "B0", "NQ", "", "DJIA NQ100 SP500"},
    {"MSFT", "マイクロソフト", "B0", "NQ", "", "DJIA NQ100 SP500"},
    {"KO", "コカ・コーラ", "B0", "NY", "", "DJIA SP500"},
    {"JPM", "ＪＰモルガン・チェース", "B0", "NY", "", "DJIA SP500"},
    {"0700.HK", "テンセント", "C0", "HK", "", "HSI"},
};

// Trade kinds: the all-kinds row "0" and the fourteen codes.
const char* const SampleTrs[][3] = {
    {"0", "全て", "全ての取引区分"},
    {"1", "現物買", "現物株の買付"},
    {"2", "現物売", "現物株の売却"},
    {"3", "入庫", "株式の入庫（移管・贈与など）"},
    {"4", "出庫", "株式の出庫（移管・贈与など）"},
    {"5", "費用", "手数料・税金などの支払"},
    {"6", "受取", "利息・配当金の受取"},
    {"7", "出金", "口座からの出金"},
    {"8", "入金", "口座への入金"},
    {"A", "信買建", "信用買いの新規建て"},
    {"B", "信買返", "信用買いの返済売り（損益を入力）"},
    {"C", "現引", "信用買いの現引き"},
    {"D", "信売建", "信用売りの新規建て"},
    {"E", "信売返", "信用売りの返済買い（損益を入力）"},
    {"F", "現渡", "信用売りの現渡し"},
};
// clang-format on

QString U(const char* s) { return QString::fromUtf8(s); }

void WriteCd(const QString& folder, const std::map<QString, TGetKB>& summaries) {
  TClientDataSet cd;
  cd.FieldDefs() = CdFieldDefs();
  cd.CreateDataSet();
  for (const TSampleCd& r : SampleCds) {
    cd.Append();
    cd.FieldByName("Cd")->SetAsString(U(r.Cd));
    cd.FieldByName("Nam")->SetAsString(U(r.Nam));
    cd.FieldByName("Kn")->SetAsString(U(r.Kn));
    cd.FieldByName("Sj")->SetAsString(U(r.Sj));
    cd.FieldByName("Gs")->SetAsString(U(r.Gs));
    for (const QString& flag : U(r.Flags).split(u' ', Qt::SkipEmptyParts)) {
      const QString name = flag.section(u'=', 0, 0), value = flag.section(u'=', 1);
      cd.FieldByName(name)->SetAsString(value.isEmpty() ? QStringLiteral("1") : value);
    }
    if (QString(r.Kn) == u"A0") cd.FieldByName("TanG")->SetAsCurrency(Currency(100));
    cd.Post();
    // The codes with prices carry what a price read writes into their row.
    const auto summary = summaries.find(U(r.Cd));
    if (summary != summaries.end()) {
      TMasterFields fields;
      WriteGetKBRow(cd, fields, summary->second, GetKBHasPrices(summary->second));
    }
  }
  cd.SaveToFile(JoinPath(folder, "Cd.db"));
}

void WriteTr(const QString& folder) {
  TClientDataSet tr;
  tr.FieldDefs() = TrFieldDefs();
  tr.CreateDataSet();
  for (const auto& r : SampleTrs) {
    tr.Append();
    tr.FieldByName("Tr")->SetAsString(U(r[0]));
    tr.FieldByName("Nam")->SetAsString(U(r[1]));
    tr.FieldByName("Hnt")->SetAsString(U(r[2]));
    tr.Post();
  }
  tr.SaveToFile(JoinPath(folder, "Tr.db"));
}

void WriteKz(const QString& folder) {
  TClientDataSet kz;
  kz.FieldDefs() = KzFieldDefs();
  kz.CreateDataSet();
  for (const auto& [code, name] : {std::pair{"0", "全口座"}, std::pair{"1", "口座１"}}) {
    kz.Append();
    kz.FieldByName("Kz")->SetAsString(U(code));
    kz.FieldByName("Nam")->SetAsString(U(name));
    kz.FieldByName("Yt")->SetAsInteger(0);
    kz.FieldByName("Tk")->SetAsString(U("円"));
    kz.FieldByName("Ks")->SetAsCurrency(Currency(0));
    kz.Post();
  }
  kz.SaveToFile(JoinPath(folder, "Kz.db"));
}

void WriteTrading(const QString& folder) {
  TClientDataSet trading;
  trading.FieldDefs() = TradingFieldDefs();
  trading.CreateDataSet();
  trading.SaveToFile(JoinPath(folder, "Trading.db"));
}

// The empty template a chart copies for a code's first own-simulation file.
void WriteMySimTemplate(const QString& folder) {
  TClientDataSet mySim;
  mySim.FieldDefs() = MySimFieldDefs();
  mySim.CreateDataSet();
  mySim.SaveToFile(JoinPath(folder, "MySim.db"));
}

}  // namespace

void WriteSampleMasters(const QString& folder, const std::map<QString, TGetKB>& summaries) {
  WriteCd(folder, summaries);
  WriteTr(folder);
  WriteKz(folder);
  WriteTrading(folder);
  WriteMySimTemplate(folder);
}
