/*
 * Searches for stocks whose price read failed or fell behind and applies one action to the ticked
 * ones. The first show picks a source and a threshold; btnDoClick then runs each code of that
 * source through ErrGetKBCandidate and lists the hits, ticked. Each list item keeps its full text
 * line, from which Lines and TickedCodes are rebuilt. btnDustClick passes the ticked codes to
 * ApplyErrGetKB and saves the master. For grouping, TErrorGetKb_F first writes the chosen group
 * into the list window. Escape and the search loop share the JobCancelled flag.
 */
#include "maintenanceui/ErrGetKBF.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "components/Dialogs.h"
#include "components/GrpCodes.h"
#include "components/numbers/NumberFormat.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/buttons/GrpButton.h"
#include "controls/edits/KvMaskEdit.h"
#include "datastore/chartshared/ChartSwitches.h"
#include "datastore/market/MarketClock.h"
#include "datastore/masters/LibDm.h"
#include "datastore/masters/LoadSave.h"
#include "datastore/services/JobDispatch.h"
#include "datastore/services/ServiceLinks.h"
#include "datastoreui/ModalForms.h"
#include "maintenance/ErrGetKB.h"
#include "maintenanceui/GrpGridFit.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

namespace {

// The caption holds Japanese text and is decoded as UTF-8, while the object name is plain Latin-1.
QPushButton* ErrGetButton(QWidget* parent, const char* text, const char* name) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QLatin1String(name));
  return b;
}

// The order is fixed: the index is the radio button's index and also the value of Source.
constexpr const char* kSources[3] = {"直前の株価読込エラー銘柄", "「株価読込市場」エラー銘柄", "「サムネイル」エラー銘柄"};

}  // namespace

TErrGetKBF::TErrGetKBF(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("ErrGetKBF"));
  setWindowTitle(QStringLiteral("株価読込エラー銘柄の検索(ごみ箱移動)"));
  auto* root = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("「株価読込」で失敗した銘柄を表示します\n"
                                         "[ごみ箱へ移動]   チェックした銘柄を、ごみ箱へ移動します\n"
                                         "[銘柄マスタ 削除]チェックした銘柄を、銘柄マスタから削除します\n"
                                         "[グループ付け]   グループ番号を付けます.表示して検証出来ます"),
                          this);
  root->addWidget(text);

  auto* top = new QHBoxLayout;
  auto* pnlErrGet = new QGroupBox(this);
  pnlErrGet->setObjectName(QStringLiteral("pnlErrGet"));
  auto* radios = new QVBoxLayout(pnlErrGet);
  for (int i = 0; i < 3; ++i) {
    rdoErrGet[i] = new QRadioButton(QString::fromUtf8(kSources[i]), pnlErrGet);
    rdoErrGet[i]->setObjectName(QStringLiteral("rdoErrGet%1").arg(i));
    // The clicked signal does not come from setChecked, so showEvent, which checks a button
    // itself, has to set Source on its own.
    connect(rdoErrGet[i], &QRadioButton::clicked, this, [this] { RdoErrGetClick(); });
    // Only the first source has a note beside it, so it gets its own row. The buttons still
    // exclude one another because they share the group box as parent, whatever layout holds them.
    if (i == 0) {
      auto* row = new QHBoxLayout;
      row->addWidget(rdoErrGet[0]);
      NoErrL = new QLabel(QStringLiteral("該当する銘柄なし"), pnlErrGet);
      NoErrL->setObjectName(QStringLiteral("NoErrL"));
      row->addWidget(NoErrL);
      row->addStretch(1);
      radios->addLayout(row);
    } else {
      radios->addWidget(rdoErrGet[i]);
    }
  }
  top->addWidget(pnlErrGet, 1);
  auto* right = new QVBoxLayout;
  auto* gapRow = new QHBoxLayout;
  gapRow->addWidget(new QLabel(QStringLiteral("抜け日数"), this));
  CheckCntE = new TKvMaskEdit(this);
  CheckCntE->setObjectName(QStringLiteral("CheckCntE"));
  CheckCntE->SetDataType(dtInteger);
  CheckCntE->setToolTip(QStringLiteral("○日以上抜けた銘柄へチェックする"));
  CheckCntE->setFixedWidth(60);
  gapRow->addWidget(CheckCntE);
  gapRow->addWidget(new QLabel(QStringLiteral("以上"), this));
  right->addLayout(gapRow);
  btnDo = ErrGetButton(this, "検索", "btnDo");
  right->addWidget(btnDo);
  right->addStretch(1);
  top->addLayout(right);
  root->addLayout(top);

  chkErrCd = new QTreeWidget(this);
  chkErrCd->setObjectName(QStringLiteral("chkErrCd"));
  chkErrCd->setRootIsDecorated(false);
  chkErrCd->setHeaderLabels({QStringLiteral("コード"), QStringLiteral("銘　柄"), QStringLiteral("株価最終日"),
                             QStringLiteral("抜け日数")});
  chkErrCd->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  root->addWidget(chkErrCd, 1);
  MyProgress = new TProgressBarA(this);
  MyProgress->setObjectName(QStringLiteral("MyProgress"));
  root->addWidget(MyProgress);

  auto* bottom = new QHBoxLayout;
  btnDust = ErrGetButton(this, "「ごみ箱」移動", "btnDust");
  btnDelete = ErrGetButton(this, "銘柄マスタ 削除", "btnDelete");
  btnGroup = ErrGetButton(this, "グループ付け", "btnGroup");
  btnCopy = ErrGetButton(this, "コピー", "btnCopy");
  btnClose = ErrGetButton(this, "閉じる", "btnClose");
  for (QPushButton* b : {btnDust, btnDelete, btnGroup, btnCopy}) bottom->addWidget(b);
  bottom->addStretch(1);
  bottom->addWidget(btnClose);
  root->addLayout(bottom);

  // Only 1 to 100 is accepted. With Threshold at 10, typing 150 keeps the user in the field and
  // puts 10 back, while typing 25 makes Threshold 25. Threshold therefore holds the last accepted
  // value, which the search uses.
  CheckCntE->OnValidate = [this](TKvMaskEdit&, bool& canNext, QString&) {
    const int v = CheckCntE->Value().toInt();
    if (v < 1 || v > 100) {
      canNext = false;
      CheckCntE->SetValue(Threshold);
      return;
    }
    Threshold = v;
  };
  connect(btnDo, &QPushButton::clicked, this, [this] { btnDoClick(); });
  connect(btnDust, &QPushButton::clicked, this, [this] { btnDustClick(TAction::Dust); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { btnDustClick(TAction::Delete); });
  connect(btnGroup, &QPushButton::clicked, this, [this] { btnDustClick(TAction::Group); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
  // The button calls reject itself; Escape does not lead there, since keyPressEvent keeps that key
  // for cancelling.
  connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
  // The dialog writes GrpChar and GrpNo into the owner before it accepts, so when this returns
  // true both fields hold the new choice.
  ChooseGroup = [](TErrGetKBF& owner) {
    TErrorGetKb_F dialog(owner);
    return ExecModal(dialog) == QDialog::Accepted;
  };
  // The actions stay off until a search has listed something.
  EnableActions(false);
  ApplyFormColors(this, 0);
  resize(620, 520);
}

void TErrGetKBF::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // A window can receive more than one show event, for instance after being minimised. The setup
  // runs once, so a later event does not reset the user's source and threshold.
  if (Activated_) return;
  Activated_ = true;
  const bool failed = !ErrGetKBList.isEmpty();
  rdoErrGet[0]->setEnabled(failed);
  NoErrL->setEnabled(!failed);
  // With no failures from the last read the first source is disabled, so the selection has to
  // start at the second.
  Source = failed ? 0 : 1;
  rdoErrGet[Source]->setChecked(true);
  // The gap threshold can be edited only for the two market lists, not for the list of failed
  // reads.
  CheckCntE->setEnabled(Source != 0);
  Threshold = 10;
  CheckCntE->SetValue(Threshold);
  MyProgress->hide();
}

void TErrGetKBF::keyPressEvent(QKeyEvent* e) {
  // Escape stops a running search; it does not close the window.
  if (e->key() == Qt::Key_Escape) {
    // The search loop tests this flag after processing events, which is how the key gets here
    // while the search is running. Returning without the base class matters, since QDialog closes
    // on Escape.
    JobCancelled = true;
    return;
  }
  QDialog::keyPressEvent(e);
}

// Source is derived from the buttons' state, so one handler serves all three.
void TErrGetKBF::RdoErrGetClick() {
  for (int i = 0; i < 3; ++i)
    if (rdoErrGet[i]->isChecked()) Source = i;
  CheckCntE->setEnabled(Source != 0);
}

void TErrGetKBF::EnableActions(bool on) {
  for (QPushButton* b : {btnDust, btnDelete, btnGroup, btnCopy}) b->setEnabled(on);
}

// Splits a line into the four columns: the code, one separator character, then fields parted by
// commas. For "1234,A,B,C" with the code 1234, the text from position 5 is "A,B,C" and fills
// columns 1 to 3. Missing fields leave their column blank, and fields beyond the third are not
// shown.
void TErrGetKBF::AddLine(const QString& text) {
  auto* item = new QTreeWidgetItem(chkErrCd);
  // The unsplit line is the record that the copy and the actions read; the column texts are for
  // display only.
  item->setData(0, Qt::UserRole, text);
  const QString cd = ErrGetKBLineCode(text);
  const QStringList rest = text.mid(cd.size() + 1).split(QLatin1Char(','));
  item->setText(0, cd);
  for (int i = 0; i < 3 && i < rest.size(); ++i) item->setText(i + 1, rest[i]);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  // Each hit starts ticked, so the user unticks what should be left alone.
  item->setCheckState(0, Qt::Checked);
}

void TErrGetKBF::btnDoClick() {
  // An Escape pressed before this search would otherwise still be set and stop it at the first
  // code.
  JobCancelled = false;
  TWaitCursor wait;
  EnableActions(false);
  // The loop processes events, so a click on this button could start a second search inside the
  // running one. It is enabled again after the loop.
  btnDo->setEnabled(false);
  // The expected date is fetched once, so all codes of a run are measured against the same day.
  const int expected = JobsLink().LastTradeDate(JapanNow());
  TClientDataSet* master = LibDmF ? LibDmF->cdsCd_ : nullptr;
  bool cancelled = false;
  // Tests one code and returns false when the walk has to stop. Events are handled before the flag
  // is read, so an Escape takes effect before the next code is examined. A code that is no
  // candidate adds no line but still moves the progress bar.
  auto test = [&](const QString& cd, bool known, const QString& nam, int dt) {
    QApplication::processEvents();
    if (JobCancelled) {
      cancelled = true;
      return false;
    }
    if (auto line = ErrGetKBCandidate(cd, known, nam, dt, expected, Threshold, master)) AddLine(line->Text());
    MyProgress->StepItText();
    return true;
  };
  if (Source == 0) {
    chkErrCd->clear();
    // This sorts the shared failure list itself; the duplicates are removed from a copy, so the
    // shared list keeps them.
    ErrGetKBList.sort();
    // A read notes a code at each failed attempt (a stale archive code, then
    // its failed web read): every stock is listed once.
    QStringList codes = ErrGetKBList;
    codes.removeDuplicates();
    // The length is taken after the duplicates are gone, so it matches the number of steps.
    MyProgress->Setup(static_cast<int>(codes.size()), 0, 1, 0, true);
    // A failed read left nothing but its code, so the name is blank, the date 0 and known false.
    // The market lists below supply the name and the date as well.
    for (const QString& cd : codes)
      if (!test(cd, false, QString(), 0)) break;
  } else {
    // The choice numbers differ from the source numbers: source 1 asks for list 0 and source 2 for
    // list 3.
    const TCdNams list = StockChoiceLink().CdNams(Source == 1 ? 0 : 3);
    if (!list.empty()) {
      chkErrCd->clear();
      MyProgress->Setup(static_cast<int>(list.size()), 0, 1, 0, true);
      for (const TCdNam& c : list)
        if (!test(c.Code, true, c.Nam, c.Value)) break;
    }
  }
  // Lines found before a cancel stay and can be acted on. The cancel message takes precedence, so
  // a stopped search never claims that there are no bad stocks.
  const bool any = chkErrCd->topLevelItemCount() > 0;
  EnableActions(any);
  btnDo->setEnabled(true);
  if (cancelled)
    ConfirmMsg(QStringLiteral("*** キャンセルしました ***"), this);
  else if (!any)
    ConfirmMsg(QStringLiteral("株価異常の銘柄はありません"), this);
}

// Returns every line in list order, ticked or not.
QStringList TErrGetKBF::Lines() const {
  QStringList out;
  for (int i = 0; i < chkErrCd->topLevelItemCount(); ++i)
    out << chkErrCd->topLevelItem(i)->data(0, Qt::UserRole).toString();
  return out;
}

// Takes the code from the stored line with the same function that AddLine used, so both agree on
// where the code ends.
QStringList TErrGetKBF::TickedCodes() const {
  QStringList out;
  for (int i = 0; i < chkErrCd->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = chkErrCd->topLevelItem(i);
    if (item->checkState(0) == Qt::Checked) out << ErrGetKBLineCode(item->data(0, Qt::UserRole).toString());
  }
  return out;
}

void TErrGetKBF::btnDustClick(TAction action) {
  QString question;
  switch (action) {
    case TAction::Dust:
      question = QStringLiteral("チェックのある「株価読込エラー銘柄」を、[ごみ箱]へ移動します\n\n"
                                "個別には復活出来ますが、まとめて復活出来ません\n\nよろしいですか？");
      break;
    case TAction::Delete:
      question = QStringLiteral("チェックのある「株価読込エラー銘柄」を、[銘柄マスタから完全削除]します\n\n"
                                "復活出来ません。　よろしいですか？");
      break;
    case TAction::Group:
      // The group is chosen before the question is built, because the question names it.
      // Cancelling the choice returns here, ahead of the accept at the end, so the window stays
      // open.
      if (!ChooseGroup || !ChooseGroup(*this)) return;
      question = QStringLiteral("チェックのある「株価読込エラー銘柄」を、グループ[ %1 ]へ追加します\n\n"
                                "個別銘柄の要不要はグループを表示して確認して下さい\n\nよろしいですか？")
                     .arg(StockChoiceLink().GrpHint(GrpNo));
      break;
  }
  // The default answer is No, so a stray Enter changes nothing.
  if (AskYesNoDefNo(question, this) && LibDmF) {
    int count = 0;
    {
      // The inner block ends the wait cursor before the result message appears.
      TWaitCursor wait;
      TClientDataSet& master = *LibDmF->cdsCd_;
      const TErrGetKBAction a = action == TAction::Dust     ? TErrGetKBAction::Dust
                                : action == TAction::Delete ? TErrGetKBAction::Delete
                                                            : TErrGetKBAction::Group;
      count = ApplyErrGetKB(master, TickedCodes(), a, GrpChar);
      // The master is written only when something changed; a count of 0 skips the save but is
      // still reported.
      if (count > 0) SaveCdsCd(false, false, true, true, false);
    }
    switch (action) {
      case TAction::Dust:
        ShowMsg(QStringLiteral("[ %1 ]銘柄、ごみ箱へ移動しました").arg(FormatFloat(QStringLiteral(",0"), count)),
                mtInformation, {mbOK});
        break;
      case TAction::Delete:
        ShowMsg(QStringLiteral("[ %1 ]銘柄、銘柄マスタから削除しました").arg(FormatFloat(QStringLiteral(",0"), count)),
                mtInformation, {mbOK});
        break;
      case TAction::Group:
        // The second number is the length of the whole list, not of the ticked part: 5 stocks
        // added from a list of 8 read 5 / 8.
        ShowMsg(QStringLiteral("[ %1 / %2 ]銘柄、グループ[ %3 ]へ追加しました")
                    .arg(count)
                    .arg(chkErrCd->topLevelItemCount())
                    .arg(StockChoiceLink().GrpHint(GrpNo)),
                mtInformation, {mbOK});
        break;
    }
  }
  accept();
}

// The copy takes the whole list, regardless of the ticks.
void TErrGetKBF::btnCopyClick() { QApplication::clipboard()->setText(ErrGetKBCopyText(Lines())); }

// The dialog keeps a reference to the list window and writes its choice there, so it must not
// outlive that window.
TErrorGetKb_F::TErrorGetKb_F(TErrGetKBF& owner) : QDialog(&owner), Owner_(owner) {
  setObjectName(QStringLiteral("ErrorGetKb_F"));
  setWindowTitle(QStringLiteral("エラー登録"));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  auto* root = new QVBoxLayout(this);
  root->addWidget(new QLabel(QStringLiteral("登録するグループ"), this));
  GrpButton = new TGrpButton(this);
  GrpButton->setObjectName(QStringLiteral("GrpButton"));
  // The same expansion mode is used below to turn the group character into its number; the two
  // have to match for GrpChar and GrpNo to mean one group.
  GrpButton->SetExpandEx(expEx80);
  FitGrpGrid(*GrpButton);  // every group, [Z] too
  root->addWidget(GrpButton);
  root->addWidget(new QLabel(QStringLiteral("異常銘柄は[Z]がお勧めです"), this));
  HintL = new QLabel(this);
  HintL->setObjectName(QStringLiteral("HintL"));
  root->addWidget(HintL);
  // The hint goes both to the button control and to the label under it.
  GrpButton->OnChangeHint = [this](TGrpButton&, int index, QString& hint) {
    hint = StockChoiceLink().GrpHint(index);
    HintL->setText(hint);
  };
  GrpButton->OnChange = [this](TGrpButton& sender, const QString&) {
    const QString checked = sender.GetChecked();
    // A change can also leave no group switched on; that is no choice, so the dialog stays open.
    if (checked.isEmpty()) return;
    // Only the first character counts when several groups are on. Both fields are set before
    // accept, because the caller reads them as soon as the dialog returns.
    Owner_.GrpChar = checked.left(1);
    Owner_.GrpNo = GrpCharToNo(Owner_.GrpChar, expEx80);
    accept();
  };
  ApplyFormColors(this, 0);
}

// Only the modal result is returned; the changes to the master have been made inside the window by
// then.
int ShowErrGetKB() {
  TErrGetKBF* form = nullptr;
  return ShowModalNoCS(form);
}
