/*
 * Turns the shared price-file window TPortF into an exporter that writes one stock to a named
 * file, or each thumbnail stock to "<code>.csv" in one folder. SetStyle and SetMulti set the bar
 * kind and the mode, and UpdateIdle keeps the file name and the run button in step with them.
 * btnDoClick collects the codes and calls ExportCd for each, which gathers the options from the
 * controls and hands them to ExportPriceFile. The sort, comma and decimal choices live in shared
 * Port... settings, so they outlast the window.
 */
#include "maintenanceui/ExportF.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "components/Dialogs.h"
#include "components/ErrorReport.h"
#include "components/numbers/NumberFormat.h"
#include "controls/bars/ProgressBarA.h"
#include "datastore/chartshared/ValueFormats.h"
#include "datastore/masters/CodeLists.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/WebDm.h"
#include "maintenance/PriceExport.h"
#include "widgetbase/KelvoLib.h"

namespace {

// Groups thousands for the closing message, so 1234567 shows as 1,234,567.
QString ExportGrouped(qint64 n) { return FormatFloat(QStringLiteral(",0"), static_cast<double>(n)); }
const QString ExportMultiMsg = QStringLiteral("エクスポート...サムネイルの複数銘柄を、表示フォルダへファイル名[コード.csv]自動付けで出力");
const QString ExportOneMsg = QStringLiteral("エクスポート...１銘柄を、ファイル名[コード.csv]自動付け ／ [自由]指定したファイル名で出力");

}  // namespace

TExportF::TExportF(QWidget* parent) : TPortF(parent) {
  setObjectName(QStringLiteral("ExportF"));
  pnlOldData->setVisible(false);
  btnAll->setVisible(false);
  btnDo->setText(QStringLiteral("エクスポート"));
  auto* codes = new QGroupBox(this);
  auto* row = new QHBoxLayout(codes);
  rdoCodeKn1 = new QRadioButton(QStringLiteral("サムネイル銘柄"), codes);
  rdoCodeKn1->setObjectName(QStringLiteral("rdoCodeKn1"));
  rdoCodeKn0 = new QRadioButton(QStringLiteral("１銘柄→"), codes);
  rdoCodeKn0->setObjectName(QStringLiteral("rdoCodeKn0"));
  row->addWidget(rdoCodeKn1);
  row->addWidget(rdoCodeKn0);
  // Connected to clicked, not toggled: SetMulti itself calls setChecked on these buttons, which
  // would otherwise call it again.
  connect(rdoCodeKn1, &QRadioButton::clicked, this, [this] { SetMulti(1); });
  connect(rdoCodeKn0, &QRadioButton::clicked, this, [this] { SetMulti(0); });
  OptionRow->addWidget(codes);
  chkSortAsc = new QCheckBox(QStringLiteral("昇順ソート"), this);
  chkSortAsc->setObjectName(QStringLiteral("chkSortAsc"));
  chkSortAsc->setChecked(PortSortAsc);
  connect(chkSortAsc, &QCheckBox::clicked, this, [](bool on) { PortSortAsc = on; });
  chkNumComma = new QCheckBox(QStringLiteral("数値に[，]を付ける"), this);
  chkNumComma->setObjectName(QStringLiteral("chkNumComma"));
  chkNumComma->setChecked(PortNumComma);
  connect(chkNumComma, &QCheckBox::clicked, this, [](bool on) { PortNumComma = on; });
  chkDecimal = new QCheckBox(QStringLiteral("少数以下を出力する"), this);
  chkDecimal->setObjectName(QStringLiteral("chkDecimal"));
  chkDecimal->setChecked(PortDecimal);
  connect(chkDecimal, &QCheckBox::clicked, this, [](bool on) { PortDecimal = on; });
  chkMt4 = new QCheckBox(QStringLiteral("ＭＴ４用データ"), this);
  chkMt4->setObjectName(QStringLiteral("chkMt4"));
  auto* boxes = new QHBoxLayout;
  for (QCheckBox* c : {chkSortAsc, chkNumComma, chkDecimal, chkMt4}) boxes->addWidget(c);
  boxes->addStretch(1);
  ExtraBox->addLayout(boxes);
  rdoDate[0]->setChecked(true);

  ThumbCodes = [] {
    QStringList out;
    for (const TCdNam& c : StockChoiceLink().CdNams(3)) out << c.Code;
    return out;
  };
  ShowDone = [](const QString& t) { ShowMsgDlg(t, mtInformation, {mbYes}, mbYes); };
  ShowError = [this](const QString& t) { ErrorMsg(t, this); };
  // Both calls need the check boxes and radio buttons made above. They also have to be made here,
  // because a virtual call during the base constructor does not reach this class's overrides.
  SetStyle(2);
  SetMulti(0);
}

TExportF::~TExportF() = default;

void TExportF::SetStyle(int S) {
  TPortF::SetStyle(S);
  // The export writes no session column.
  Grid->setHorizontalHeaderItem(piSession, new QTableWidgetItem(QStringLiteral("-----")));
  // The MT4 format exists for style 2 alone, so a tick left from that style is removed before the
  // box is locked.
  if (Style != 2) chkMt4->setChecked(false);
  chkMt4->setEnabled(Style == 2);
  ShowStyleMsg();
}

// The base call comes first because ShowStyleMsg reads the stored Multi. With several stocks the
// names must come from the codes, so the code-name choice is ticked and both name choices are
// locked; going back to one stock unlocks them and leaves the code name ticked.
void TExportF::SetMulti(int M) {
  TPortF::SetMulti(M);
  (M ? rdoCodeKn1 : rdoCodeKn0)->setChecked(true);
  if (M) rdoFileCd->setChecked(true);
  setWindowTitle(QStringLiteral("　") + (M ? ExportMultiMsg : ExportOneMsg));
  rdoFileCd->setEnabled(!M);
  rdoFileFree->setEnabled(!M);
  ShowStyleMsg();
}

void TExportF::ShowStyleMsg() {
  MsgL->setText(GetStyleNam(TChartStyle(Style), false) + (Multi ? ExportMultiMsg : ExportOneMsg));
}

// Several stocks need an allowed folder and a name box that is not empty. A single stock also
// needs a real file name: isDir catches an existing folder, the "/" test one that does not exist
// yet.
bool TExportF::CanRun() const {
  const QString name = FNameE->text().trimmed();
  if (name.isEmpty()) return false;
  if (!ExportFolderAllowed(Folder())) return false;
  if (Multi) return true;
  return !QFileInfo(name).isDir() && !name.endsWith(u'/');
}

void TExportF::UpdateIdle() {
  TPortF::UpdateIdle();
  // In code-name mode the box follows the stock: folder "/out/" and code 7203 give
  // "/out/7203.csv", so Folder() has to bring its own "/". The comparison ignores case and skips
  // an equal name, which leaves the text and cursor alone on repeated idle calls.
  if (!Multi && CodeNameMode() && !Cd.isEmpty() && !Folder().isEmpty()) {
    const QString want = QStringLiteral("%1%2.csv").arg(Folder(), Cd);
    if (FNameE->text().compare(want, Qt::CaseInsensitive) != 0) {
      FNameE->setText(want);
      if (QFileInfo(want).isFile()) ShowFolder(QFileInfo(want).absolutePath(), want);
    }
  }
  btnDo->setEnabled(CanRun());
}

// A failure is reported here and answered with 0, so the loop over several stocks goes on with the
// next code and does not count the failed one.
int TExportF::ExportCd(const QString& Code, const QString& FileName) {
  TExportOptions o;
  o.Style = Style;
  o.Columns = Columns();
  o.DateFormat = DateFormat();
  o.TitleLines = cmbPortTtlGyo->currentIndex();
  // Boxes that do not apply to the style may still be ticked, so the style is tested again: with
  // style 1, Uz, Kz, Txt and Mt4 all go out as false.
  o.Uz = chkUz->isChecked() && Style >= 2;
  o.Kz = chkKz->isChecked() && Style >= 2;
  o.Txt = chkTxt->isChecked() && Style == 2;
  o.SortAsc = chkSortAsc->isChecked();
  o.NumComma = chkNumComma->isChecked();
  o.Decimal = chkDecimal->isChecked();
  o.Mt4 = chkMt4->isChecked() && Style == 2;
  if (!WebDmF) return 0;
  QString error;
  const int rows = ExportPriceFile(*WebDmF, Code, FileName, o, &error, [this](int done, int total) {
    // For one stock the bar counts lines and moves at each 200th, such as 400 but not 401. For
    // several stocks it counts stocks, and line progress would overwrite that.
    if (Multi || done % 200 != 0) return;
    Progress->Setup(total, 0, 1, done, true);
  });
  if (rows < 0) {
    // A file held open by another program gets a status line, not the error report.
    if (IsFileInUseMsg(error))
      StatusL->setText(QStringLiteral("ファイルにアクセスできません。別のプロセス(Excel等)が使用中です"));
    else
      ReportError(this, error, QStringLiteral("TExportF.btnDoClick"), Code);
    return 0;
  }
  if (Multi) Progress->StepItText();
  return rows;
}

void TExportF::btnDoClick() {
  if (!CanRun()) return;
  btnDo->setEnabled(false);
  QString msg;
  // Read once before the loop, so the files and the closing message use the same folder although
  // SetCode and event handling run in between.
  const QString folder = Folder();
  QString firstCd = Cd;
  {
    TWaitCursor wait;
    if (Multi) {
      const QStringList codes = ThumbCodes ? ThumbCodes() : QStringList();
      if (codes.isEmpty()) {
        ShowError(QStringLiteral("サムネイル表示の銘柄がありません"));
      } else {
        Progress->SetStepItMode(stpCounter);
        Progress->Setup(static_cast<int>(codes.size()), 0, 1, 0, true);
        int stocks = 0, total = 0;
        for (int i = 0; i < codes.size(); ++i) {
          SetCode(codes[i]);
          const QString file = QStringLiteral("%1%2.csv").arg(folder, codes[i]);
          // The first stock's file and code are kept, so the window returns to them after the
          // loop.
          if (i == 0) {
            PortFile = file;
            firstCd = codes[i];
          }
          const int rows = ExportCd(codes[i], file);
          // Stocks without written lines are left out: results of 100, 0 and 250 are reported as 2
          // stocks and 350 lines.
          if (rows > 0) {
            ++stocks;
            total += rows;
          }
          // Lets the window repaint between stocks. It also delivers user input in the middle of
          // the run.
          QApplication::processEvents();
        }
        msg = QStringLiteral("　　　お待たせしました (^o^)\n\nサムネイル表示[ %1 ]銘柄、[ %2 ]行を\n\n[ %3 ]へエクスポートしました")
                  .arg(ExportGrouped(stocks), ExportGrouped(total), folder);
      }
    } else {
      const QString file = FNameE->text().trimmed();
      const int rows = ExportCd(Cd, file);
      // When nothing was written, PortFile keeps its earlier value, and the steps below show that
      // file again.
      if (rows > 0) PortFile = file;
      msg = QStringLiteral("　　　お待たせしました (^o^)\n\n銘柄[ %1 ]、[ %2 ]行を\n\n[ %3 ]へエクスポートしました")
                .arg(CdNam, ExportGrouped(rows), file);
    }
    ShowFolder(QFileInfo(PortFile).absolutePath(), PortFile);
    SetCode(firstCd);
    if (QFileInfo(PortFile).isFile()) TestRead(PortFile);
    Progress->setVisible(false);
  }
  // The text is empty only when there were no thumbnail stocks, which ShowError has already told.
  if (!msg.isEmpty()) ShowDone(msg);
  btnDo->setEnabled(true);
  TPortF::btnDoClick();
}

void ShowExport(int Style, bool Multi) {
  // Declared before the form, so it is destroyed after it: LAN polling starts again once the
  // window is gone, also when an exception leaves this function.
  struct TRestart {
    ~TRestart() { StatusLink().StartLanPoll(); }
  } restart;
  StatusLink().StopLanPoll();
  TExportF form(QApplication::activeWindow());
  form.SetStyle(Style);
  form.SetMulti(Multi ? 1 : 0);
  PlaceForm(&form, 0, 0);
  ExecModal(form);
}
