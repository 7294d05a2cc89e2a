// The price import window: the clipboard import's file, an import through
// the window with the abnormal-bar dialog answered Cancel, and the broker
// read's failure dialog on a broker that never starts, the stock taken from
// the main window's index list, and the chart brought up to the import.
#include "maintenanceui/ImportF.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "controls/combos/KvComboBoxEx.h"
#include "datastore/masters/CdFields.h"
#include "datastore/masters/LibDm.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"
#include "download/broker/BrokerBridge.h"
#include "download/broker/SimulatedBroker.h"
#include "maintenance/PriceFilesFixture.h"
#include "platform/TextCodec.h"

namespace {

// Notes the text of every modal dialog that shows while it lives and
// answers it with Act.
class TModalAnswers {
 public:
  explicit TModalAnswers(std::function<void(QDialog*)> act) : Act(std::move(act)) {
    QObject::connect(&Timer, &QTimer::timeout, [this] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!d || !d->isVisible() || d->property("answered").toBool()) return;
      d->setProperty("answered", true);
      QString text;
      for (const QLabel* l : d->findChildren<QLabel*>()) text += l->text();
      Said << text;
      Act(d);
    });
    Timer.start(10);
  }
  QStringList Said;

 private:
  std::function<void(QDialog*)> Act;
  QTimer Timer;
};

class ImportFTest : public PriceFilesTest {
 protected:
  void SetUp() override {
    PriceFilesTest::SetUp();
    WebDmF = Dm.get();
    Lib = std::make_unique<TLibDmF>();
    Lib->cdsCd->CreateDataSet();
    Lib->cdsCd->Append();
    Lib->cdsCd->FieldByName(CdFieldName(TCdField::Cd))->SetAsString(QStringLiteral("7203"));
    Lib->cdsCd->FieldByName(CdFieldName(TCdField::Nam))->SetAsString(QStringLiteral("トヨタ自動車"));
    Lib->cdsCd->Post();
    ASSERT_TRUE(Lib->cdsCd_CloseOpen());
    In = Home.Path() + QStringLiteral("In/");
    QDir().mkpath(In);
    PortFile = In;
  }
  void TearDown() override {
    WebDmF = nullptr;
    Lib.reset();
    QApplication::clipboard()->clear();
  }
  void WriteText(const QString& path, const QString& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ToSjis(text));
  }
  std::unique_ptr<TLibDmF> Lib;
  QString In;
};

TEST_F(ImportFTest, ClipboardTextBecomesAFileOfThePortFolder) {
  TImportF form;
  QApplication::clipboard()->setText(QStringLiteral("2024/01/05\t100\t110\t95\t105\t1000\n2024/01/09\t1\t2\t1\t2\t3"));
  form.btnPasteClick();
  const QString file = In + QStringLiteral("N225_20240105.csv");
  ASSERT_TRUE(QFile::exists(file));
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("2024/01/05,100,110,95,105,1000\r\n2024/01/09,1,2,1,2,3\r\n"));
  EXPECT_EQ(PortFile, file);
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());

  QApplication::clipboard()->setText(QStringLiteral("../../../x\t1"));
  form.btnPasteClick();
  EXPECT_TRUE(QFile::exists(In + QStringLiteral("N225_x.csv"))) << "the name never leaves the folder";
  EXPECT_FALSE(QFile::exists(Home.Path() + QStringLiteral("x.csv")));
}

// The archive's dates in the program's own form, also in the calendar.
TEST_F(ImportFTest, TheArchiveDatesAreShownTheJapaneseWay) {
  TImportF form;
  for (QDateEdit* d : {form.dtpFrom, form.dtpTo}) {
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d{2}/\\d{2}$")).match(d->text()).hasMatch())
        << d->text().toStdString();
    ASSERT_NE(d->calendarWidget(), nullptr);
    EXPECT_EQ(d->calendarWidget()->locale().language(), QLocale::Japanese);
  }
}

TEST_F(ImportFTest, AbnormalBarCancelLeavesTheFilesAndShowsNoClosingDialog) {
  Write(QStringLiteral("7203"), QStringLiteral("d"), {{double(DayOf(2008, 4, 1)), 10, 12, 9, 11, 100}});
  const QByteArray before = ReadFileBytes(Path(QStringLiteral("7203"), QStringLiteral("d")));
  const QString file = In + QStringLiteral("7203.csv");
  WriteText(file, QStringLiteral("2008/4/17,100,110,95,105,1000\r\n2008/4/18,100,104,95,105,1000\r\n"));
  TImportF form;
  form.rdoFileCd->setChecked(true);
  form.ShowFolder(In, file);
  QApplication::processEvents();
  ASSERT_EQ(form.SelectedFiles(), QStringList{file});
  TModalAnswers answers([](QDialog* d) { d->reject(); });
  const QStringList& said = answers.Said;
  form.btnDoClick();
  ASSERT_EQ(said.size(), 1) << "only the warning, no closing dialog: " << said.join('|').toStdString();
  EXPECT_TRUE(said[0].contains(QStringLiteral("「高値」が異常です"))) << said[0].toStdString();
  EXPECT_EQ(ReadFileBytes(Path(QStringLiteral("7203"), QStringLiteral("d"))), before);
  EXPECT_TRUE(QDir(GetDatDir()).entryList({QStringLiteral("*Bak")}, QDir::Files).isEmpty());
}

TEST_F(ImportFTest, BrokerThatNeverStartsShowsTheFailureDialog) {
  TSimulatedBroker broker;
  broker.ToolStarts = false;
  SetBrokerBridge(&broker);
  {
    TImportF form;
    TModalAnswers answers([](QDialog* d) { d->accept(); });
    const QStringList& said = answers.Said;
    form.btnMsRssClick();
    QApplication::processEvents();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().contains(QStringLiteral("の読込に失敗しました"))) << said.join('|').toStdString();
    EXPECT_FALSE(form.ReadingBroker);
    EXPECT_TRUE(form.btnClose->isEnabled());
  }
  SetBrokerBridge(nullptr);
}

// The chart page's calls, as a chart showing Shown.
struct TChartCalls : TChartPageLink {
  QString Shown;
  QStringList Calls;
  QString Cd() const override { return Shown; }
  bool LoadCd(const QString& code) override {
    Calls << QStringLiteral("load ") + code;
    return true;
  }
  void ReDsp(bool) override { Calls << QStringLiteral("redisplay"); }
};

// A chart showing the imported stock reads it again (a redisplay would keep
// the bars it had); a chart showing another stock only redisplays.
TEST_F(ImportFTest, TheChartShowingTheImportedStockLoadsItAgain) {
  const struct {
    const char* Name;
    const char* Shown;
    const char* Call;
  } cases[] = {{"same stock", "7203", "load 7203"}, {"other stock", "6758", "redisplay"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const QString file = In + QStringLiteral("7203.csv");
    WriteText(file, QStringLiteral("2008/4/17,100,110,95,105,1000\r\n2008/4/18,100,112,95,105,1000\r\n"));
    TChartCalls chart;
    chart.Shown = QString::fromLatin1(c.Shown);
    SetChartPageLink(&chart);
    {
      TImportF form;
      form.show();
      form.rdoFileCd->setChecked(true);
      form.ShowFolder(In, file);
      QApplication::processEvents();
      ASSERT_EQ(form.SelectedFiles(), QStringList{file});
      ASSERT_TRUE(form.chkShowKabuka->isChecked());
      TModalAnswers answers([](QDialog* d) { d->accept(); });
      QTest::mouseClick(form.btnDo, Qt::LeftButton);
      EXPECT_TRUE(answers.Said.join(u'|').contains(QStringLiteral("お待たせしました")))
          << answers.Said.join(u'|').toStdString();
    }
    SetChartPageLink(nullptr);
    EXPECT_EQ(chart.Calls, QStringList{QString::fromLatin1(c.Call)});
  }
}

}  // namespace

// The list button beside the stock box lists the main window's sections and
// makes a chosen entry the window's stock; a header row only opens or closes.
TEST_F(ImportFTest, TheIndexListSetsTheStock) {
  QStringList asked;
  SetPortCdExList({[](QComboBox& c) {
                     c.clear();
                     c.addItems({QStringLiteral("< グループ指数 >"), QStringLiteral("7203：トヨタ自動車")});
                   },
                   [&asked](const QString& caption) {
                     asked << caption;
                     return caption.startsWith(u'<') ? QString() : caption.section(QChar(0xFF1A), 0, 0);
                   }});
  TImportF form;
  form.cmbCdEx->showPopup();
  ASSERT_EQ(form.cmbCdEx->count(), 2);
  form.cmbCdEx->hidePopup();
  const QString before = form.Cd;
  form.cmbCdEx->setCurrentIndex(0);
  form.cmbCdEx->OnSelect_(form.cmbCdEx);
  EXPECT_EQ(form.Cd, before) << "a header changes no stock";
  form.cmbCdEx->setCurrentIndex(1);
  form.cmbCdEx->OnSelect_(form.cmbCdEx);
  EXPECT_EQ(form.Cd, QStringLiteral("7203"));
  EXPECT_EQ(asked.size(), 2);
  SetPortCdExList({});
}

// Without the broker's programs the broker panel's read names what is missing
// as its tool tip and, pressed, says it at once: no start, no read, the
// window as it was.
TEST_F(ImportFTest, WithoutTheBrokersProgramsTheBrokerReadSaysWhatIsMissing) {
  SetBrokerBridge(nullptr);
  TImportF form;
  EXPECT_EQ(form.btnMsRss->toolTip(), BrokerMissingMsg);
  const QString range = form.MsHaniL->text();
  TModalAnswers answers([](QDialog* d) { d->accept(); });
  const QStringList& said = answers.Said;
  form.btnMsRss->click();
  EXPECT_TRUE(WaitFor([&] { return !said.isEmpty(); }, 5000));
  QApplication::processEvents();
  ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
  EXPECT_TRUE(said[0].contains(QStringLiteral("Windows のプログラムで、このシステムにはありません")))
      << said[0].toStdString();
  EXPECT_FALSE(said[0].contains(QStringLiteral("起動に失敗しました")));
  EXPECT_FALSE(form.ReadingBroker);
  EXPECT_TRUE(form.btnClose->isEnabled());
  EXPECT_EQ(form.MsHaniL->text(), range);
}
