/*
 * Lists the help videos by title and opens the chosen one through a function the caller supplies.
 * The titles are fixed in the code, while their addresses come from a text file that is read once,
 * when the dialog is built. Both are joined into "title=address" entries whose order matches the
 * table's rows, so the current row number finds the entry. The button and a double click take the
 * same path: the address is checked, then either opened or answered with a message on how to add
 * it.
 */
#include "app/shell/HelpVideosF.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "components/Dialogs.h"
#include "components/FormColors.h"
#include "platform/ProgramFolder.h"
#include "platform/TextCodec.h"
#include "widgetbase/FormColors.h"

// The order here is the order of the rows. Each title is also the key looked up in the address
// file, so it must match the name there character for character, full-width forms included. A
// title must not contain "=", because entries are split at the first one.
const QStringList& HelpVideoTitles() {
  static const QStringList titles = {
      QStringLiteral("全体像(入門編)"),
      QStringLiteral("Ｑ＆Ａエージェント(入門編)"),
      QStringLiteral("指標モード(入門編)"),
      QStringLiteral("指標設定画面(入門編)"),
      QStringLiteral("チャート上部のボタン(入門編)"),
      QStringLiteral("銘柄コード入力と期間入力"),
      QStringLiteral("チャートの自由レイアウト"),
      QStringLiteral("銘柄リスト：銘柄ツリー"),
      QStringLiteral("扱う市場を増やす"),
      QStringLiteral("新規銘柄と銘柄マスタ"),
      QStringLiteral("描画機能"),
      QStringLiteral("トレンドラインで売買マーク"),
      QStringLiteral("ユーザ設定名・市場名・グループ名の変更"),
      QStringLiteral("グループ"),
      QStringLiteral("グループ管理画面"),
      QStringLiteral("指標モード・コピーと銘柄名変更"),
      QStringLiteral("売買マークと利益率"),
      QStringLiteral("売買マークの使い方(複数指標)"),
      QStringLiteral("売買マークの種類"),
      QStringLiteral("売買シミュレーション"),
      QStringLiteral("銘柄に最適な指標選び"),
      QStringLiteral("好みの指標に最適な銘柄選びスクリーニング"),
      QStringLiteral("損切・利確・トレール"),
      QStringLiteral("移動平均の種類"),
      QStringLiteral("移動平均の実戦"),
      QStringLiteral("スクリーニングの多重絞込(ＷＧ)"),
      QStringLiteral("ダイバージェンスとスクリーニング"),
      QStringLiteral("２番天底ダイバージェンスとスクリーニング"),
      QStringLiteral("四季ゾーンとスクリーニング"),
      QStringLiteral("RuveloＧＣを使ったスクリーニング"),
      QStringLiteral("ボリンジャーバンドのスクリーニング"),
      QStringLiteral("パーフェクト・オーダと５日乖離率のスクリーニング"),
      QStringLiteral("２００日移動平均とＭＡＣＤのスクリーニング"),
      QStringLiteral("高値圏・安値圏のスクリーニング"),
      QStringLiteral("前回高値を上抜き、安値を下抜きスクリーニング"),
      QStringLiteral("２６週ＥＭＡと日足ＭＡＣＤのスクリーニング"),
      QStringLiteral("複数指標スクリーニング"),
      QStringLiteral("グループをスクリーニング"),
      QStringLiteral("あなた専用の指数作成「グループ指数」"),
      QStringLiteral("過去日付スクリーニング(上級編)"),
      QStringLiteral("銘柄リスト(上級編)"),
      QStringLiteral("サムネイルへ描画機能、サムネイル・チャートへ半日足"),
  };
  return titles;
}

QString HelpVideoFileName() { return ProgramFolder() + QStringLiteral("HelpVideos.txt"); }

QStringList HelpVideoEntries(const QString& tableFile) {
  QHash<QString, QString> addresses;
  QFile f(tableFile);
  // Without the file no address is known, but the titles are still listed, each with an empty
  // address.
  if (f.open(QIODevice::ReadOnly)) {
    const QStringList lines = FromSjis(f.readAll()).split(u'\n');
    for (QString line : lines) {
      // The split at line feeds leaves the carriage return on each line; trimming removes it.
      line = line.trimmed();
      const qsizetype eq = line.indexOf(u'=');
      // Lines without "=" or with nothing before it are skipped. Only the first "=" divides, so
      // "T=a?v=1" gives the name "T" and the address "a?v=1". When a name occurs twice, the later
      // line wins.
      if (eq > 0) addresses.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
  }
  QStringList entries;
  // The titles lead, not the file: names in the file that match no title are ignored, and the
  // number of entries stays that of the titles.
  for (const QString& title : HelpVideoTitles()) entries << title + u'=' + addresses.value(title);
  return entries;
}

// Returns an empty URL for whatever cannot be opened, which is what btnDoClick tests for.
QUrl HelpVideoUrl(const QString& entry) {
  const qsizetype eq = entry.indexOf(u'=');
  if (eq < 0) return {};
  const QUrl url(entry.mid(eq + 1), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  // An entry without an address fails here too, as its scheme is empty. The scheme test keeps
  // other kinds of URL, such as local files, from reaching OpenUrl.
  if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
    return {};
  return url;
}

QString HelpVideoMissingMsg(const QString& title, const QString& tableFile) {
  // Tells the two causes apart: the file is there but holds no usable address for this title, or
  // the file itself is absent.
  const QString where = QFile::exists(tableFile)
                            ? QStringLiteral(
                                  "動画のアドレスを読み込む「%1」に、この題名の http または https の"
                                  "アドレスがありません")
                                  .arg(tableFile)
                            : QStringLiteral("動画のアドレスを読み込む「%1」がありません").arg(tableFile);
  // "%1" stands twice and both places get the title, so the example line can be copied as it is.
  // One arg call fills both values, leaving percent signs in the title or path alone.
  return QStringLiteral(
             "「%1」の動画は開けません\r\n\r\n%2\r\n\r\n"
             "このファイルに「題名=アドレス」の行（Shift_JIS、1行に1本）を書いて下さい\r\n"
             "例：%1=https://www.example.com/video.html")
      .arg(title, where);
}

int HelpVideosClientHeight(int rowHeight, int rows, int rest) {
  // The 42 titles at 17 px take 714; with a 30 px status bar and a 1 px frame that makes 746. From
  // 44 rows on the sum would be 780, so the height stops at 768 and the table scrolls.
  return std::min(768, rowHeight * rows + rest);
}

THelpVideosF::THelpVideosF(QWidget* parent, std::function<bool(const QUrl&)> openUrl)
    : QDialog(parent, Qt::Tool), OpenUrl(std::move(openUrl)) {
  setWindowTitle(QStringLiteral("動画ヘルプ"));
  SetTag(this, 12);
  // Read before the table is made, since the number of entries sets its rows and later the
  // window's height. Changes to the file show up only in a newly built dialog.
  Entries = HelpVideoEntries(HelpVideoFileName());

  stgHelp = new QTableWidget(static_cast<int>(Entries.size()), 1, this);
  stgHelp->setObjectName(QStringLiteral("stgHelp"));
  stgHelp->horizontalHeader()->hide();
  stgHelp->verticalHeader()->hide();
  stgHelp->setColumnWidth(0, 400);
  stgHelp->verticalHeader()->setDefaultSectionSize(17);
  stgHelp->setSelectionBehavior(QAbstractItemView::SelectRows);
  stgHelp->setSelectionMode(QAbstractItemView::SingleSelection);
  stgHelp->setEditTriggers(QAbstractItemView::NoEditTriggers);
  stgHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  stgHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (int r = 0; r < Entries.size(); ++r) {
    const QString& e = Entries[r];
    // HelpVideoEntries puts a "=" into every entry, so indexOf finds one and the address stays out
    // of the cell.
    stgHelp->setItem(r, 0, new QTableWidgetItem(e.left(e.indexOf(u'='))));
  }
  // With the first row current, the button works without a selection being made first.
  stgHelp->setCurrentCell(0, 0);
  // The cell's position is not passed on; the double click has already made that row the current
  // one, and btnDoClick reads it from the table.
  connect(stgHelp, &QTableWidget::cellDoubleClicked, this, [this] { btnDoClick(); });

  sttBottom = new QStatusBar(this);
  sttBottom->setObjectName(QStringLiteral("sttBottom"));
  sttBottom->setSizeGripEnabled(false);
  sttBottom->setFixedHeight(30);
  sttBottom->addWidget(new QLabel(QStringLiteral("　ヘルプ行を選んで[動画視聴]クリック"), sttBottom));
  btnDo = new QPushButton(QStringLiteral("動画視聴"), sttBottom);
  btnDo->setObjectName(QStringLiteral("btnDo"));
  // Enter plays the selected video; the close button gives up its auto-default below so that it
  // does not take Enter over.
  btnDo->setDefault(true);
  btnClose = new QPushButton(QStringLiteral("閉じる"), sttBottom);
  btnClose->setObjectName(QStringLiteral("btnClose"));
  btnClose->setAutoDefault(false);
  sttBottom->addPermanentWidget(btnDo);
  sttBottom->addPermanentWidget(btnClose);
  connect(btnDo, &QPushButton::clicked, this, &THelpVideosF::btnDoClick);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(0);
  box->addWidget(stgHelp, 1);
  box->addWidget(sttBottom);
  ApplyFormColors(this, 12);
  // A row's 17 pixels hold its grid line; the grid's frame comes on top.
  setFixedSize(422, HelpVideosClientHeight(17, static_cast<int>(Entries.size()),
                                           sttBottom->height() + 2 * stgHelp->frameWidth()));
}

void THelpVideosF::btnDoClick() {
  const int row = stgHelp->currentRow();
  // currentRow is -1 when no cell is current, and that must not be used as an index into Entries.
  if (row < 0 || row >= Entries.size()) {
    QApplication::beep();
    return;
  }
  const QUrl url = HelpVideoUrl(Entries[row]);
  if (url.isEmpty()) {
    WarningMsg(HelpVideoMissingMsg(Entries[row].section(u'=', 0, 0), HelpVideoFileName()), this);
    return;
  }
  // The function is tested before the call because calling an empty std::function throws. A false
  // result, meaning the address was not opened, gets the same beep.
  if (!OpenUrl || !OpenUrl(url)) QApplication::beep();
}
