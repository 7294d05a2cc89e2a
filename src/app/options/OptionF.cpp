/*
 * Builds the options dialog from the table of OptionItems() and adds hand-made parts to three
 * tabs. Controls are registered in FControls by object name, and loading, storing and the tests
 * find them by that name. LoadControls copies the global settings into the controls when the
 * dialog is shown; CheckAndStore checks the entries and only then lets StoreControls write them
 * back. The RSS rows are edited in the working copy FRss, while the URL cells are read from their
 * grid when storing. Work outside the dialog goes through std::function members, which may be
 * unset and are tested before each call.
 */
#include "app/options/OptionF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/options/OptionTable.h"
#include "components/Dialogs.h"
#include "components/input/DatTypes.h"
#include "components/numbers/Dates.h"
#include "controls/edits/KvMaskEdit.h"
#include "controls/grid/KvGrid.h"
#include "datastore/files/DataFolders.h"
#include "datastore/masters/CdLookup.h"
#include "datastore/settings/IniFile.h"
#include "datastore/settings/IniKeys.h"
#include "datastore/settings/Settings.h"
#include "download/broker/BrokerCommands.h"
#include "download/broker/RssFeedRules.h"
#include "download/broker/UpdateDownload.h"
#include "widgetbase/FormColors.h"

namespace {

// Indexed by tab number, like item.Tab and OptionTabCaption, so the order here must follow that
// numbering.
const char* const OptTabNames[OptionTabCount] = {"tbsAll", "tbsSystem", "tbsRssFun", "tbsMsAuto", "tbsURL", "tbsNtp"};

// A radio button of a group: "plStartWeb" → "rdoStartWeb0", "rdoJPFrom" →
// "rdoJPFrom0".
QString OptRadioName(const QString& group, int i) {
  // A prefix other than "pl" is taken to be three characters long. MakeControl, LoadItem and
  // StoreItem all form the names here, which is how they meet at the same button.
  const QString key = group.startsWith(u"pl") ? group.mid(2) : group.mid(3);
  return QStringLiteral("rdo%1%2").arg(key).arg(i);
}

// An edit's text as the range check reads it: a number edit without its
// thousands separators.
QString OptEditText(const QLineEdit* e) {
  // "1,200" comes back as "1200". With the comma left in, the toInt() of StoreItem would fail and
  // give 0.
  if (const auto* k = qobject_cast<const TKvMaskEdit*>(e)) {
    QString t = k->text();
    return t.remove(u',').trimmed();
  }
  return e->text();
}

// Given to RssRowCaption and RssRowNam as their name lookup; an empty code gets an empty name
// without asking the master.
QString OptMasterName(const QString& code) { return code.isEmpty() ? QString() : GetCdNam(code); }

// The two downloads of the broker tabs as their messages name them.
QString OptCompanionWhat() { return QStringLiteral("%1のダウンロード").arg(CompanionExeName); }
QString OptSampleWhat() { return QStringLiteral("%1のダウンロード").arg(MsAutoXL); }

// Buttons whose means this system lacks stay; their tool tip says why.
void OptNameMissingMeans(const TOptionF& form, std::initializer_list<const char*> broker, const char* download,
                         const QString& what) {
  // The buttons are looked up by name, so this runs after they are in FControls. They stay
  // enabled: their click handlers ask BrokerReady or UpdateServiceReady again.
  if (!BrokerAvailable())
    for (const char* name : broker)
      if (QWidget* w = form.Control(QString::fromLatin1(name))) w->setToolTip(BrokerMissingMsg);
  if (!UpdateServiceAvailable())
    if (QWidget* w = form.Control(QString::fromLatin1(download))) w->setToolTip(UpdateServiceMissingMsg(what));
}

// Takes the default from the table of settings keys, so it is not written down a second time here.
// The result is empty when the key is missing or its default is no string.
QString OptDefaultMs2Exe() {
  for (const TIniKey& k : IniKeys())
    if (k.Key == u"Ms2Exe")
      if (const QString* s = std::get_if<QString>(&k.Default)) return *s;
  return {};
}

}  // namespace

// Makes the controls but does not load the options into them; that waits for showEvent.
TOptionF::TOptionF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("OptionF"));
  setWindowTitle(QStringLiteral(" オプション設定"));
  setProperty("Tag", 10);
  auto* main = new QVBoxLayout(this);
  pgcOption = new QTabWidget(this);
  pgcOption->setObjectName(QStringLiteral("pgcOption"));
  main->addWidget(pgcOption, 1);
  // Both arrays are indexed by tab number, so the table's items can reach their tab in whatever
  // order they are listed.
  std::array<QGridLayout*, OptionTabCount> grids{};
  std::array<QWidget*, OptionTabCount> pages{};
  for (int tab = 0; tab < OptionTabCount; ++tab) {
    auto* scroll = new QScrollArea(pgcOption);
    scroll->setObjectName(QString::fromLatin1(OptTabNames[tab]));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* grid = new QGridLayout(content);
    grid->setColumnStretch(1, 1);
    scroll->setWidget(content);
    pgcOption->addTab(scroll, OptionTabCaption(tab));
    grids[size_t(tab)] = grid;
    pages[size_t(tab)] = content;
  }
  // The rows of the table, a caption before each control that has none.
  for (const TOptionItem& item : OptionItems()) {
    QGridLayout* grid = grids[size_t(item.Tab)];
    QWidget* w = MakeControl(item, pages[size_t(item.Tab)]);
    // rowCount() is one past the last row in use, so each item opens a new row. An empty
    // QGridLayout already counts 1, which leaves its row 0 blank.
    const int row = grid->rowCount();
    // Check boxes and radio groups carry their caption themselves and take both columns.
    if (item.Kind == TOptKind::Check || item.Kind == TOptKind::Radio) {
      grid->addWidget(w, row, 0, 1, 2);
    } else {
      grid->addWidget(new QLabel(QString::fromUtf8(item.Caption), pages[size_t(item.Tab)]), row, 0);
      grid->addWidget(w, row, 1);
    }
  }
  // These parts append at rowCount() too, so they must follow the loop to stand below the table's
  // rows.
  BuildRssTab(pages[otRssFun], grids[otRssFun]);
  BuildMsAutoTab(pages[otMsAuto], grids[otMsAuto]);
  BuildUrlTab(pages[otURL], grids[otURL]);
  // A stretching row after the last one takes the spare height and keeps the rows together at the
  // top. It has to be added once the tabs are complete.
  for (QGridLayout* g : grids) g->setRowStretch(g->rowCount(), 1);

  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default, so Enter in an edit could press one of them, and
    // with it store or reset settings.
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  btnDef = button("btnDef", "初期値");
  buttons->addStretch(1);
  btnOk = button("btnOk", "OK");
  btnUpdate = button("btnUpdate", "適　用");
  btnCancel = button("btnCancel", "閉じる");
  main->addLayout(buttons);
  connect(btnDef, &QPushButton::clicked, this, &TOptionF::btnDefClick);
  // OK closes only after a successful store. A failed check leaves the dialog open at the faulty
  // entry, and Apply below runs the same check without closing.
  connect(btnOk, &QPushButton::clicked, this, [this] {
    if (CheckAndStore()) accept();
  });
  connect(btnUpdate, &QPushButton::clicked, this, [this] {
    if (CheckAndStore()) ApplyFormColors(this, 10);
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(760, 640);
  ApplyFormColors(this, 10);
}

TOptionF::~TOptionF() = default;

// Makes the control for the item's kind and registers it; its value comes later from LoadItem. A
// new kind needs its own case, because w is used right after the switch.
QWidget* TOptionF::MakeControl(const TOptionItem& item, QWidget* parent) {
  QWidget* w = nullptr;
  switch (item.Kind) {
    case TOptKind::Check:
      w = new QCheckBox(QString::fromUtf8(item.Caption), parent);
      break;
    case TOptKind::Radio: {
      auto* box = new QGroupBox(QString::fromUtf8(item.Caption), parent);
      auto* h = new QHBoxLayout(box);
      const QStringList texts = item.ItemTexts();
      for (int i = 0; i < texts.size(); ++i) {
        auto* r = new QRadioButton(texts[i], box);
        r->setObjectName(OptRadioName(item.ControlName(), i));
        h->addWidget(r);
        // Each button is registered besides its box: LoadItem and StoreItem look them up one by
        // one, and btnDefClick saves their states. Button i stands for the setting's value i.
        FControls.insert(r->objectName(), r);
      }
      h->addStretch(1);
      w = box;
      break;
    }
    case TOptKind::Combo: {
      auto* c = new QComboBox(parent);
      c->addItems(item.ItemTexts());
      w = c;
      break;
    }
    case TOptKind::IntEdit: {
      auto* e = new TKvMaskEdit(parent);
      e->SetDataType(dtInteger);
      // Nine characters hold at most 999999999, which still fits an int when StoreItem converts
      // the text.
      e->SetMaxLength(9);
      e->SetAlignment(Qt::AlignRight);
      e->SetButtonStyle(ebsUpDown);
      e->Loaded();
      // The up-down may be absent, so its limits are set only if there is one. Typed text is
      // checked apart from it, in OnValidate and again in CheckAndStore.
      if (TKvUpDown* ud = e->UpDown()) {
        ud->Min_ = Currency(item.Min);
        ud->Max_ = Currency(item.Max);
        ud->Increment_ = Currency(item.Step);
      }
      // The handler keeps the item's address beyond this call, so the table behind OptionItems()
      // must outlive the edit.
      const TOptionItem* it = &item;
      e->OnValidate = [this, it](TKvMaskEdit& s, bool& canNext, QString& errMsg) {
        errMsg = OptionCheck(*it, OptEditText(&s));
        canNext = errMsg.isEmpty();
        // The workbook's window takes a new height at once.
        if (canNext && it->ControlName() == u"MsAutoHeightE") {
          // This writes the setting before OK or Apply. StoreControls still sees the change,
          // because FMsAutoHeight keeps the value from showEvent or the last store that updated
          // it.
          MsAutoHeight = OptEditText(&s).toInt();
          // Only a workbook that is already running is closed and opened again; otherwise the
          // height waits for the next opening.
          if (WorkbookRunning && WorkbookRunning() && WorkbookClose && WorkbookOpen) {
            WorkbookClose();
            WorkbookOpen();
          }
        }
      };
      e->setMaximumWidth(120);
      w = e;
      break;
    }
    case TOptKind::TimeEdit: {
      auto* e = new QLineEdit(parent);
      // The mask fixes the shape of the text, not its range: 29:75 fits it as well.
      e->setInputMask(QStringLiteral("99:99"));
      e->setMaximumWidth(70);
      w = e;
      break;
    }
    case TOptKind::DateEdit: {
      auto* d = new QDateEdit(parent);
      d->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
      d->setCalendarPopup(true);
      d->setMaximumWidth(130);
      w = d;
      break;
    }
    case TOptKind::Text:
    case TOptKind::Password: {
      auto* e = new QLineEdit(parent);
      if (item.Kind == TOptKind::Password) e->setEchoMode(QLineEdit::Password);
      w = e;
      break;
    }
  }
  w->setObjectName(item.ControlName());
  FControls.insert(item.ControlName(), w);
  return w;
}

void TOptionF::BuildRssTab(QWidget* page, QGridLayout* grid) {
  auto* path = new QLineEdit(GetRakutenDir(), page);
  path->setObjectName(QStringLiteral("RakutenPathE"));
  path->setReadOnly(true);
  grid->addWidget(new QLabel(QStringLiteral("作業フォルダ"), page), grid->rowCount(), 0);
  // The label has just added a row, so the same row is now rowCount() - 1. If the label went into
  // row 5, rowCount() is 6 and the path joins it in row 5.
  grid->addWidget(path, grid->rowCount() - 1, 1);
  FControls.insert(path->objectName(), path);

  sgMsRssFun = new TKvGrid(page);
  sgMsRssFun->setObjectName(QStringLiteral("sgMsRssFun"));
  sgMsRssFun->SetRowSplit(rsSingle);
  sgMsRssFun->SetColCount(5);
  sgMsRssFun->SetFixedCols(0);
  sgMsRssFun->SetFixedRows(1);
  // Row 0 holds the titles, so grid row n shows FRss[n - 1]. The handlers below and LoadGrids keep
  // to this shift.
  sgMsRssFun->SetRowCount(1 + RssRealCount);
  sgMsRssFun->SetOptions(sgMsRssFun->Options() | goEditing);
  // The order matters: CheckAndStore moves the cursor to column 1 for Code and to column 3 for
  // RssCd. The names are the keys by which cells are read and written.
  const struct {
    const char* Name;
    const char* Title;
    int Width;
    TEditStyle Style;
    TDatType Type;
  } cols[] = {{"Activ", "使用", 40, esCheck, dtBoolean},
              {"Code", "コード", 80, esSimple, dtString},
              {"Nam", "名　称", 190, esReadOnly, dtString},
              {"RssCd", "ＲＳＳコード", 150, esSimple, dtString},
              {"Btn", "", 70, esButtonAL, dtString}};
  for (int c = 0; c < 5; ++c) {
    TColumn& col = sgMsRssFun->Columns(c);
    col.SetFxTitle(QString::fromUtf8(cols[c].Title));
    col.SetWidth(cols[c].Width);
    col.SetRaCellName(QString::fromLatin1(cols[c].Name));
    col.SetRaEditStyle(cols[c].Style);
    col.SetRaDataType(cols[c].Type);
  }
  sgMsRssFun->OnGetBtnText = [](QObject*, int, int, QString& text, QFont&) { text = QStringLiteral("行初期化"); };
  sgMsRssFun->OnSelectCellEx = [this](QObject*, int, int rowEx, TColumnState, const QString& cellName, TCheckMode,
                                      QVariant& value, bool&, QString&, int&, int&) {
    // LoadGrids sets FLoading while it fills the cells, so that its writing does not count as the
    // user's edit. The row test keeps the title row out of FRss.
    if (FLoading || rowEx < 1 || rowEx > RssRealCount) return;
    TRssRealRec& r = FRss[size_t(rowEx - 1)];
    if (cellName == u"Code") {
      // value is a reference, so the cell gets the cleaned text as well: " n225 " becomes "N225"
      // in the grid and in FRss.
      value = value.toString().trimmed().toUpper();
      r.Code = value.toString();
    } else if (cellName == u"RssCd") {
      value = value.toString().trimmed().toUpper();
      r.RssCd = value.toString();
    } else if (cellName == u"Activ") {
      r.Activ = value.toBool();
    } else {
      return;
    }
    FRssEdited = true;
    // The name is written once control is back in the event loop, not while the grid is still
    // handling this cell. With this as the context, Qt drops the call if the dialog is gone by
    // then.
    QMetaObject::invokeMethod(this, [this, rowEx] { ShowRssRowName(rowEx - 1); }, Qt::QueuedConnection);
  };
  sgMsRssFun->OnButtonClick = [this](QObject*, int, int rowEx, TColumnState, const QString& cellName, const QRect&) {
    if (cellName != u"Btn" || rowEx < 1 || rowEx > RssRealCount) return;
    // Only the working copy goes back to its default; RssReals changes when the dialog stores. The
    // edit flag is set by hand, since LoadGrids fills the cells under FLoading.
    FRss[size_t(rowEx - 1)] = DefRssReals()[size_t(rowEx - 1)];
    FRssEdited = true;
    LoadGrids();
  };
  sgMsRssFun->setMinimumHeight(sgMsRssFun->DefaultRowHeight() * (2 + RssRealCount));
  grid->addWidget(sgMsRssFun, grid->rowCount(), 0, 1, 2);

  auto* row = new QHBoxLayout;
  for (const auto& [name, caption] : {std::pair{"btnMSLaunch", "初期化"}, std::pair{"btnMSLaunchS", "起動テスト"},
                                      std::pair{"btnMSLaunchE", "終了テスト"},
                                      std::pair{"btnLoadMsRead", ""}}) {
    auto* b = new QPushButton(QString::fromUtf8(caption), page);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    row->addWidget(b);
    FControls.insert(b->objectName(), b);
  }
  row->addStretch(1);
  grid->addLayout(row, grid->rowCount(), 0, 1, 2);
  // The caption needs CompanionExeName, so it replaces the empty one from the loop. This cast and
  // those below rely on the loop having registered push buttons under exactly these names.
  static_cast<QPushButton*>(Control(QStringLiteral("btnLoadMsRead")))
      ->setText(QStringLiteral("最新版「%1」をダウンロード").arg(CompanionExeName));
  connect(static_cast<QPushButton*>(Control(QStringLiteral("btnMSLaunch"))), &QPushButton::clicked, this, [this] {
    // LoadControls refills every option from the settings, so the entries are stored first or they
    // would be lost. The default path is set after the store, which would otherwise overwrite it
    // with the edit's text.
    if (!CheckAndStore()) return;
    Ms2Exe = OptDefaultMs2Exe();
    LoadControls();
  });
  connect(static_cast<QPushButton*>(Control(QStringLiteral("btnMSLaunchS"))), &QPushButton::clicked, this,
          &TOptionF::btnMSLaunchSClick);
  connect(static_cast<QPushButton*>(Control(QStringLiteral("btnMSLaunchE"))), &QPushButton::clicked, this, [this] {
    // The order counts: without a broker nothing is checked or stored, and the stop command goes
    // out only after a successful store.
    if (BrokerReady(this) && CheckAndStore() && BrokerStop) BrokerStop();
  });
  connect(static_cast<QPushButton*>(Control(QStringLiteral("btnLoadMsRead"))), &QPushButton::clicked, this, [this] {
    // A running feed turns the download away; the user has to stop it first. An unset FeedRunning
    // counts as not running.
    if (FeedRunning && FeedRunning()) {
      ShowMsg(QStringLiteral("[楽天ＲＳＳ] を起動中です\n\n終了させて、ダウンロードしてください"), mtWarning, {mbOK});
      return;
    }
    if (UpdateServiceReady(OptCompanionWhat(), this) && ShowDownloadTool) ShowDownloadTool();
  });
  OptNameMissingMeans(*this, {"btnMSLaunchS", "btnMSLaunchE"}, "btnLoadMsRead", OptCompanionWhat());
}

void TOptionF::BuildMsAutoTab(QWidget* page, QGridLayout* grid) {
  // This list stays empty here. LoadGrids fills it with one entry per RSS row, so that its index
  // is also the index in FRss.
  auto* reals = new QComboBox(page);
  reals->setObjectName(QStringLiteral("cmbMsRssReals"));
  auto* flag = new QComboBox(page);
  flag->setObjectName(QStringLiteral("cmbMsAutoUKFlg"));
  // The order must match marks in WorkbookTest, which turns index 0, 1 and 2 into 2, -2 and 9.
  flag->addItems({QStringLiteral(" 2：前足へ買いマーク"), QStringLiteral("-2：前足へ売りマーク"),
                  QStringLiteral(" 9：様子見決済")});
  auto* value = new QSpinBox(page);
  value->setObjectName(QStringLiteral("MsAutoValueE"));
  value->setRange(1, 1000000);
  value->setValue(25000);
  for (QWidget* w : {static_cast<QWidget*>(reals), static_cast<QWidget*>(flag), static_cast<QWidget*>(value)})
    FControls.insert(w->objectName(), w);
  const int r = grid->rowCount();
  grid->addWidget(new QLabel(QStringLiteral("テスト銘柄"), page), r, 0);
  grid->addWidget(reals, r, 1);
  grid->addWidget(new QLabel(QStringLiteral("テスト売買"), page), r + 1, 0);
  grid->addWidget(flag, r + 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("テスト価格"), page), r + 2, 0);
  grid->addWidget(value, r + 2, 1);
  auto* row = new QHBoxLayout;
  const QString sample = QStringLiteral("最新版「%1」をダウンロード").arg(MsAutoXL);
  int which = 0;
  for (const auto& [name, caption] : {std::pair{"btnMsAutoStart", QStringLiteral("起動テスト")},
                                      std::pair{"btnMsAutoEnd", QStringLiteral("終了テスト")},
                                      std::pair{"btnMsAutoTest", QStringLiteral("売買テスト")},
                                      std::pair{"btnSampleMs", sample}}) {
    auto* b = new QPushButton(caption, page);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    row->addWidget(b);
    FControls.insert(b->objectName(), b);
    // which is captured by value, so each button keeps its own number: 0 start, 1 end, 2 trade.
    // The download button is number 3 and gets its own handler below.
    if (which < 3) connect(b, &QPushButton::clicked, this, [this, which] { WorkbookTest(which); });
    ++which;
  }
  connect(static_cast<QPushButton*>(Control(QStringLiteral("btnSampleMs"))), &QPushButton::clicked, this, [this] {
    if (WorkbookRunning && WorkbookRunning()) {
      ShowMsg(QStringLiteral("[自動売買] を起動中です\n\n終了させて、ダウンロードしてください"), mtWarning, {mbOK});
      return;
    }
    if (UpdateServiceReady(OptSampleWhat(), this) && ShowDownloadTool) ShowDownloadTool();
  });
  row->addStretch(1);
  grid->addLayout(row, grid->rowCount(), 0, 1, 2);
  OptNameMissingMeans(*this, {"btnMsAutoStart", "btnMsAutoEnd", "btnMsAutoTest"}, "btnSampleMs", OptSampleWhat());
}

void TOptionF::BuildUrlTab(QWidget* page, QGridLayout* grid) {
  sgURL = new TKvGrid(page);
  sgURL->setObjectName(QStringLiteral("sgURL"));
  sgURL->SetRowSplit(rsSingle);
  sgURL->SetColCount(3);
  sgURL->SetFixedCols(0);
  sgURL->SetFixedRows(1);
  sgURL->SetRowCount(1 + BrowseURLCount);
  sgURL->SetOptions(sgURL->Options() | goEditing);
  const struct {
    const char* Name;
    const char* Title;
    int Width;
    TEditStyle Style;
  } cols[] = {{"Nam", "名　称", 170, esSimple}, {"URL", "ＵＲＬ", 420, esSimple}, {"Btn", "", 30, esButtonAL}};
  for (int c = 0; c < 3; ++c) {
    TColumn& col = sgURL->Columns(c);
    col.SetFxTitle(QString::fromUtf8(cols[c].Title));
    col.SetWidth(cols[c].Width);
    col.SetRaCellName(QString::fromLatin1(cols[c].Name));
    col.SetRaEditStyle(cols[c].Style);
    col.SetRaDataType(dtString);
  }
  sgURL->OnGetBtnText = [](QObject*, int, int, QString& text, QFont&) { text = QStringLiteral("戻"); };
  sgURL->OnButtonClick = [this](QObject*, int, int rowEx, TColumnState, const QString& cellName, const QRect&) {
    if (cellName != u"Btn" || rowEx < 1 || rowEx > BrowseURLCount) return;
    // The URL rows have no working copy like FRss: the default goes into BrowseURLs itself, from
    // which LoadGrids fills the cells.
    BrowseURLs[size_t(rowEx - 1)] = DefBrowseURLs()[size_t(rowEx - 1)];
    LoadGrids();
  };
  sgURL->setMinimumHeight(sgURL->DefaultRowHeight() * 12);
  grid->addWidget(sgURL, grid->rowCount(), 0, 1, 2);
}

void TOptionF::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A spontaneous show comes from the window system, for instance when a minimized window is
  // restored. Loading again then would throw away entries not stored yet.
  if (e->spontaneous()) return;
  // These copies are what StoreControls compares with to decide whether the feed must start again.
  FMsRssAsiShu = MsRssAsiShu;
  FMsAutoState = MsAutoState;
  FMsAutoHeight = MsAutoHeight;
  FRakutenKyoka = RakutenKyoka;
  FRakutenFun = RakutenFun;
  LoadControls();
}

// accept() and reject() both end here, so the timers that StoreControls turned off run again
// however the dialog is closed. After Apply they stay off until then.
void TOptionF::done(int r) {
  if (EnableTimers) EnableTimers(true);
  QDialog::done(r);
}

// TKvMaskEdit is itself a QLineEdit, so it must be tested before the plain edit; otherwise a
// number would be sought as a string. Target must hold the pointer type that belongs to the
// control, since get_if gives null for another type and the result is used untested.
void TOptionF::LoadItem(const TOptionItem& item) {
  QWidget* w = Control(item.ControlName());
  if (!w) return;
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    c->setChecked(**std::get_if<bool*>(&item.Target));
  } else if (item.Kind == TOptKind::Radio) {
    const int v = **std::get_if<int*>(&item.Target);
    // A stored value without a button of its own finds nothing here and leaves the group as it is.
    if (auto* r = qobject_cast<QRadioButton*>(Control(OptRadioName(item.ControlName(), v)))) r->setChecked(true);
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    // The setting is the index plus Offset: with Offset 1, a stored 3 selects index 2. A stored
    // value outside the list selects its nearest end.
    c->setCurrentIndex(std::clamp(**std::get_if<int*>(&item.Target) - item.Offset, 0, c->count() - 1));
  } else if (auto* e = qobject_cast<TKvMaskEdit*>(w)) {
    e->SetValue(**std::get_if<int*>(&item.Target));
  } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
    d->setDate(DateToQDate(**std::get_if<TDateTime*>(&item.Target)));
  } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
    if (item.Kind == TOptKind::Password) ReadLoginPassword();
    l->setText(**std::get_if<QString*>(&item.Target));
  }
}

// The reverse of LoadItem, with the casts in the same order. Nothing is checked here and a number
// that cannot be read becomes 0, so CheckAndStore has to pass first.
void TOptionF::StoreItem(const TOptionItem& item) {
  QWidget* w = Control(item.ControlName());
  if (!w) return;
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    **std::get_if<bool*>(&item.Target) = c->isChecked();
  } else if (item.Kind == TOptKind::Radio) {
    // With no button checked, the setting keeps its value.
    for (int i = 0; i < item.ItemTexts().size(); ++i)
      if (auto* r = qobject_cast<QRadioButton*>(Control(OptRadioName(item.ControlName(), i))); r && r->isChecked())
        **std::get_if<int*>(&item.Target) = i;
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    **std::get_if<int*>(&item.Target) = c->currentIndex() + item.Offset;
  } else if (auto* e = qobject_cast<TKvMaskEdit*>(w)) {
    **std::get_if<int*>(&item.Target) = OptEditText(e).toInt();
  } else if (auto* d = qobject_cast<QDateEdit*>(w)) {
    **std::get_if<TDateTime*>(&item.Target) = QDateToDate(d->date());
  } else if (auto* l = qobject_cast<QLineEdit*>(w)) {
    QString text = l->text();
    // The setting gets capitals, while the edit shows the text as typed until the next load.
    if (item.ControlName() == u"Ms2ShCutE") text = text.toUpper();
    **std::get_if<QString*>(&item.Target) = text;
  }
}

void TOptionF::LoadControls() {
  FLoading = true;
  for (const TOptionItem& item : OptionItems()) LoadItem(item);
  // Unstored row edits are dropped here. The copy must be taken before LoadGrids, which shows FRss
  // and not RssReals.
  FRss = RssReals;
  FRssEdited = false;
  LoadGrids();
  FLoading = false;
}

void TOptionF::LoadGrids() {
  // The former state is put back at the end, because LoadControls calls this with FLoading already
  // set and the row buttons call it without.
  const bool loading = FLoading;
  FLoading = true;
  auto* reals = qobject_cast<QComboBox*>(Control(QStringLiteral("cmbMsRssReals")));
  // Clearing the list loses its selection, so the index is kept for afterwards; -1, no selection,
  // becomes 0.
  const int at = reals ? std::max(reals->currentIndex(), 0) : 0;
  if (reals) reals->clear();
  for (int i = 0; i < RssRealCount; ++i) {
    const TRssRealRec& r = FRss[size_t(i)];
    sgMsRssFun->SetCellByName(QStringLiteral("Activ"), i + 1, r.Activ);
    sgMsRssFun->SetCellByName(QStringLiteral("Code"), i + 1, r.Code);
    sgMsRssFun->SetCellByName(QStringLiteral("RssCd"), i + 1, r.RssCd);
    sgMsRssFun->SetCellByName(QStringLiteral("Nam"), i + 1, RssRowCaption(r, OptMasterName));
    // One arg() call with all three strings fills the places in a single pass, so a "%1" inside a
    // code or name is left as it is.
    if (reals) reals->addItem(QStringLiteral("%1 [ %2 ] %3").arg(r.Code, r.RssCd, RssRowNam(r.Code, r.RssCd, OptMasterName)));
  }
  if (reals) reals->setCurrentIndex(std::min(at, reals->count() - 1));
  for (int i = 0; i < BrowseURLCount; ++i) {
    sgURL->SetCellByName(QStringLiteral("Nam"), i + 1, BrowseURLs[size_t(i)].Caption);
    sgURL->SetCellByName(QStringLiteral("URL"), i + 1, BrowseURLs[size_t(i)].URL);
  }
  sgMsRssFun->viewport()->update();
  sgURL->viewport()->update();
  FLoading = loading;
}

// Rewrites the name of one row only; LoadGrids would write every cell, including the one just
// edited.
void TOptionF::ShowRssRowName(int row) {
  if (row < 0 || row >= RssRealCount) return;
  sgMsRssFun->SetCellByName(QStringLiteral("Nam"), row + 1, RssRowCaption(FRss[size_t(row)], OptMasterName));
  sgMsRssFun->viewport()->update();
}

// Stores only when every check has passed. The first fault ends it with false and moves the user
// to that tab and field, so callers must not go on after false.
bool TOptionF::CheckAndStore() {
  for (const char* name : OptionCheckOrder()) {
    const TOptionItem* item = FindOptionItem(QString::fromLatin1(name));
    auto* w = Control(QString::fromLatin1(name));
    auto* line = qobject_cast<QLineEdit*>(w);
    if (!item || !line) continue;
    // This repeats the check of OnValidate, because plain edits have no such handler. Names
    // without a table item or without a line edit were skipped above.
    const QString msg = OptionCheck(*item, OptEditText(line));
    if (msg.isEmpty()) continue;
    // The tab comes to the front before the focus is set, so that the cursor lands in an edit the
    // user can see.
    pgcOption->setCurrentIndex(item->Tab);
    line->setFocus();
    ShowMsg(msg, mtWarning, {mbOK});
    return false;
  }
  // A code counts as known when the master has a name for it. A negative Row means that no row is
  // at fault.
  const TRssRowFault fault = CheckRssRows(FRss, [](const QString& code) { return !GetCdNam(code).isEmpty(); });
  if (fault.Row >= 0) {
    pgcOption->setCurrentIndex(otRssFun);
    sgMsRssFun->setFocus();
    sgMsRssFun->SetCurrentCell(fault.Cell == u"Code" ? 1 : 3, fault.Row + 1);
    return false;
  }
  StoreControls();
  return true;
}

void TOptionF::StoreControls() {
  // The timers stop before the settings change, so they do not run on a half-stored set; done()
  // starts them again.
  if (EnableTimers) EnableTimers(false);
  for (const TOptionItem& item : OptionItems()) StoreItem(item);
  for (int i = 0; i < BrowseURLCount; ++i) {
    BrowseURLs[size_t(i)].Caption = sgURL->GetCellByName(QStringLiteral("Nam"), i + 1).toString();
    BrowseURLs[size_t(i)].URL = sgURL->GetCellByName(QStringLiteral("URL"), i + 1).toString();
  }
  RssReals = FRss;
  // Called once all the settings, the URLs and the RSS rows are in place, so the main window
  // redraws from the complete new set.
  if (OnStored) OnStored();
  // The feed reads these at its start: it is stopped, the settings file is
  // written at once, and a running feed starts again on them.
  const bool changed = FRssEdited || MsRssAsiShu != FMsRssAsiShu || MsAutoState != FMsAutoState ||
                       MsAutoHeight != FMsAutoHeight || RakutenKyoka != FRakutenKyoka || RakutenFun != FRakutenFun;
  if (!changed) return;
  // Asked before the stop, because the answer decides at the end whether the feed starts again. A
  // feed that was not running stays stopped.
  const bool running = FeedRunning && FeedRunning();
  if (running && FeedStop) FeedStop();
  // The stored values become the new base of comparison, so a second Apply without changes does
  // not restart the feed.
  FMsRssAsiShu = MsRssAsiShu;
  FMsAutoState = MsAutoState;
  FMsAutoHeight = MsAutoHeight;
  FRakutenKyoka = RakutenKyoka;
  FRakutenFun = RakutenFun;
  FRssEdited = false;
  WriteIni();
  if (running && FeedStart) FeedStart();
}

// LoadControls below refills the controls of every tab from the settings. The entries of the other
// tabs are therefore saved first and put back after the reset.
void TOptionF::btnDefClick() {
  const int tab = pgcOption->currentIndex();
  // What the other tabs show stays as it is, also when not stored yet.
  QHash<QWidget*, QVariant> shown;
  for (QWidget* w : std::as_const(FControls)) {
    if (pgcOption->widget(tab)->isAncestorOf(w)) continue;
    // Check boxes and radio buttons are checkable; plain push buttons are not and have nothing to
    // save.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) shown.insert(w, b->isChecked());
    else if (auto* c = qobject_cast<QComboBox*>(w)) shown.insert(w, c->currentIndex());
    else if (auto* d = qobject_cast<QDateEdit*>(w)) shown.insert(w, d->date());
    else if (auto* l = qobject_cast<QLineEdit*>(w); l && !l->isReadOnly()) shown.insert(w, l->text());
  }
  // LoadControls replaces FRss and clears its flag, so both are kept. Without the flag,
  // StoreControls could miss that the rows were edited and leave the feed on the old ones.
  const TRssReals rss = FRss;
  const bool rssEdited = FRssEdited;
  std::array<TBrowseURL, BrowseURLCount> urls;
  for (int i = 0; i < BrowseURLCount; ++i)
    urls[size_t(i)] = {sgURL->GetCellByName(QStringLiteral("Nam"), i + 1).toString(),
                       sgURL->GetCellByName(QStringLiteral("URL"), i + 1).toString()};
  ResetOptionTab(tab);
  LoadControls();
  if (tab != otRssFun) {
    FRss = rss;
    FRssEdited = rssEdited;
  }
  LoadGrids();
  if (tab != otURL)
    for (int i = 0; i < BrowseURLCount; ++i) {
      // These cells go back after LoadGrids, which has just filled them from BrowseURLs.
      sgURL->SetCellByName(QStringLiteral("Nam"), i + 1, urls[size_t(i)].Caption);
      sgURL->SetCellByName(QStringLiteral("URL"), i + 1, urls[size_t(i)].URL);
    }
  for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
    QWidget* w = it.key();
    // The folders' opening shows on the first tab but is reset by the system tab.
    if (tab == otSystem && w->objectName() == u"chkTreeExpand") continue;
    // Likewise this box keeps its freshly loaded value when the RSS tab is reset, although it may
    // stand on another tab.
    if (tab == otRssFun && w->objectName() == u"chkMsAutoKyoka") continue;
    // The hash has no fixed order, yet radio groups come out right: Qt ignores unchecking the
    // checked button of an exclusive group, and checking another one unchecks it.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) b->setChecked(it.value().toBool());
    else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentIndex(it.value().toInt());
    else if (auto* d = qobject_cast<QDateEdit*>(w)) d->setDate(it.value().toDate());
    else if (auto* l = qobject_cast<QLineEdit*>(w)) l->setText(it.value().toString());
  }
}

void TOptionF::btnMSLaunchSClick() {
  if (!BrokerReady(this) || !CheckAndStore()) return;
  // Read after CheckAndStore, so the test uses the settings as just stored.
  const QFileInfo exe(Ms2Exe);
  // The folder is tested before the file, so that a wrong path and a program that is not installed
  // get different messages.
  if (!QDir(exe.absolutePath()).exists()) {
    ErrorMsg(QStringLiteral("「%1」ディレクトリが不正です\n\n恐らく、ユーザ名の間違いでしょう").arg(exe.path()), this);
    return;
  }
  if (!exe.exists()) {
    ErrorMsg(QStringLiteral("「%1」ファイルが不正です\n\n[MarketSpeed2.exe]をインストールしてください").arg(Ms2Exe),
             this);
    return;
  }
  // An unset BrokerLogin counts as a failed login, so the user gets an answer either way.
  const bool ok = BrokerLogin && BrokerLogin();
  ConfirmMsg(ok ? QStringLiteral("楽天マーケットスピードIIの「起動コマンド・パスワード」は正常です")
                : QStringLiteral("楽天マーケットスピードIIの「起動コマンド・パスワード」は異常です"),
             this);
}

void TOptionF::WorkbookTest(int which) {
  if (!BrokerReady(this) || !CheckAndStore()) return;
  // The test runs with the combo's window state and the link accepted; the
  // stored ones come back afterwards.
  const bool kyoka = MsAutoKyoka;
  const int state = MsAutoState;
  if (auto* c = qobject_cast<QComboBox*>(Control(QStringLiteral("cmbMsAutoState")))) MsAutoState = c->currentIndex();
  MsAutoKyoka = true;
  struct TRestore {
    TOptionF& F;
    bool Kyoka;
    int State;
    // Being a destructor, this runs at each return below, the early ones included. Both controls
    // are loaded again to match the restored settings. FindOptionItem's result is used untested,
    // so the two names must stay in the option table.
    ~TRestore() {
      MsAutoKyoka = Kyoka;
      MsAutoState = State;
      F.LoadItem(*FindOptionItem(QStringLiteral("chkMsAutoKyoka")));
      F.LoadItem(*FindOptionItem(QStringLiteral("cmbMsAutoState")));
    }
  } restore{*this, kyoka, state};
  if (which == 0) {
    // The workbook is opened only after the broker login has succeeded.
    if (BrokerLogin && BrokerLogin() && WorkbookOpen) WorkbookOpen();
    return;
  }
  if (which == 1) {
    if (WorkbookClose) WorkbookClose();
    return;
  }
  static const int marks[3] = {2, -2, 9};
  const auto* flag = qobject_cast<QComboBox*>(Control(QStringLiteral("cmbMsAutoUKFlg")));
  const auto* reals = qobject_cast<QComboBox*>(Control(QStringLiteral("cmbMsRssReals")));
  const auto* value = qobject_cast<QSpinBox*>(Control(QStringLiteral("MsAutoValueE")));
  // No selection, index -1, is raised to 0 and gives mark 2.
  const int mark = marks[std::clamp(flag ? flag->currentIndex() : 0, 0, 2)];
  const int row = std::clamp(reals ? reals->currentIndex() : 0, 0, RssRealCount - 1);
  const QString mode = MinuteChartModeName ? MinuteChartModeName() : QString();
  // Without a chart mode the text stays empty instead of being a bare "Test⇒".
  const QString text = mode.isEmpty() ? QString() : QStringLiteral("Test⇒%1").arg(mode);
  // The row chosen in the list indexes FRss directly, and only its RssCd is sent. The price falls
  // back to 25000, the spin box's starting value.
  if (WorkbookMark) WorkbookMark(FRss[size_t(row)].RssCd, mark, Currency(value ? value->value() : 25000), text);
  const QString log = LogFile ? LogFile() : QString();
  if (!log.isEmpty() && QFileInfo::exists(log))
    ConfirmMsg(QStringLiteral("*** 成功しました ***\n\n結果を「%1」へログ出力しました").arg(log), this);
  else
    ConfirmMsg(QStringLiteral("*** 失敗しました ***\n\n実行には「ユーザ承諾」と「エクセル・ファイル起動」が必要です\n"
                              "成功時は、結果を「%1」へログ出力します")
                   .arg(log),
               this);
}
