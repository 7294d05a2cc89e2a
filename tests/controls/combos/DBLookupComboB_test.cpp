/*
 * Drives a lookup combo over an in-memory account list and checks what follows from its key: the
 * name shown beside it, the list values copied out, the change notice and the bound record field.
 * AccountForm fills the dataset first and then wires the combo to it. Tests that send keys or
 * wheel turns show the window first, because focus is part of what they check. Error boxes are
 * modal, so a TMessageCatcher must be alive before the call that raises one.
 */
#include "controls/combos/DBLookupComboB.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include "InputKit.h"
#include "platform/ClientDataSet.h"
#include "widgetbase/KelvoLib.h"

using namespace inputkit;

namespace {

// Collects the texts of the message boxes shown while it lives, closing each.
class TMessageCatcher {
 public:
  TMessageCatcher() {
    // A modal box holds up the call that shows it while its own event loop runs. The timer fires
    // inside that loop, notes the text and accepts the box, so the call under test can return. The
    // lambda keeps a pointer to this object, so a catcher must stay where it was made.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        Texts << box->text();
        box->accept();
      }
    });
    timer_.start(5);
  }
  QStringList Texts;

 private:
  QTimer timer_;
};

// The dataset is declared before the window, so it is destroyed after the combo that was given its
// address.
struct AccountForm {
  TClientDataSet accounts;
  QWidget window;
  // Creation order sets the tab order, so these two edits are the neighbours that the focus tests
  // expect to reach from the combo.
  QLineEdit* before = new QLineEdit(&window);
  TDBLookupComboBoxB* combo = new TDBLookupComboBoxB(&window);
  QLineEdit* after = new QLineEdit(&window);
  // Sender and dataset of each change notice, in order of arrival.
  std::vector<std::pair<QObject*, TClientDataSet*>> changes;

  AccountForm() {
    accounts.FieldDefs() = {{"Kz", TFieldType::ftString, 4},
                            {"Nam", TFieldType::ftString, 40},
                            {"Yt", TFieldType::ftInteger},
                            {"Tk", TFieldType::ftString, 10},
                            {"Ks", TFieldType::ftString, 10}};
    accounts.CreateDataSet();
    const struct {
      const char *Kz, *Nam;
      int Yt;
      const char *Tk, *Ks;
    } rows[] = {{"01", "特定口座", 1, "T1", "K1"}, {"02", "一般口座", 2, "T2", "K2"}, {"03", "NISA", 3, "T3", "K3"}};
    for (const auto& r : rows) {
      accounts.Append();
      accounts.FieldByName("Kz")->SetAsString(r.Kz);
      accounts.FieldByName("Nam")->SetAsString(QString::fromUtf8(r.Nam));
      accounts.FieldByName("Yt")->SetAsInteger(r.Yt);
      accounts.FieldByName("Tk")->SetAsString(r.Tk);
      accounts.FieldByName("Ks")->SetAsString(r.Ks);
      accounts.Post();
    }
    window.resize(600, 120);
    before->setGeometry(10, 10, 100, 22);
    combo->setObjectName("cmbKz");
    combo->setGeometry(200, 40, 153, 22);
    after->setGeometry(10, 80, 100, 22);
    combo->Label_()->setText(QStringLiteral("口座"));
    combo->Label_()->resize(40, 22);
    // The name beside the combo comes from Nam. ListFld1 to ListFld3 name the fields whose values
    // land in ListVal1 to ListVal3; ListFld4 is left unset.
    combo->DBText()->DataField_ = "Nam";
    combo->ListFld1 = "Yt";
    combo->ListFld2 = "Tk";
    combo->ListFld3 = "Ks";
    combo->SetListSource(&accounts);
    combo->SetKeyField("Kz");
    combo->SetListField("Kz;Nam");
    combo->OnKeyValueChanged = [this](QObject* s, TClientDataSet* ds) { changes.push_back({s, ds}); };
  }
  void Show() { ShowActive(&window); }
  QWidget* Focused() const { return window.focusWidget(); }
};

}  // namespace

TEST(DBLookupComboB, FoundKeyShowsTheNameAndCopiesTheListValues) {
  AccountForm f;
  f.combo->SetKeyValue("02");
  // The shown name has a leading blank that is not in the data.
  EXPECT_EQ(f.combo->DBText()->text(), QStringLiteral(" 一般口座"));
  EXPECT_EQ(f.combo->ValuePanel()->text(), QStringLiteral(" 一般口座"));
  // DisplayText is the first list field alone, while the item text joins both fields of "Kz;Nam"
  // with two blanks.
  EXPECT_EQ(f.combo->DisplayText(), "02");
  EXPECT_EQ(f.combo->itemText(1), QStringLiteral("02  一般口座"));
  // Yt is an integer field, but the copied value is text.
  EXPECT_EQ(f.combo->ListVal1, "2");
  EXPECT_EQ(f.combo->ListVal2, "T2");
  EXPECT_EQ(f.combo->ListVal3, "K2");
  EXPECT_EQ(f.combo->ListVal4, "");
  ASSERT_EQ(f.changes.size(), 1u);
  EXPECT_EQ(f.changes[0].first, f.combo);
  EXPECT_EQ(f.changes[0].second, &f.accounts);

  // A key the list does not hold clears the text and every value.
  f.combo->SetKeyValue("99");
  EXPECT_EQ(f.combo->DBText()->text(), "");
  EXPECT_EQ(f.combo->ValuePanel()->text(), "");
  EXPECT_EQ(f.combo->ListVal1, "");
  EXPECT_EQ(f.combo->ListVal2, "");
  EXPECT_EQ(f.combo->ListVal3, "");
  // The failed lookup sent no notice, so the count is still the one from "02".
  EXPECT_EQ(f.changes.size(), 1u);
}

TEST(DBLookupComboB, MisnamedFieldsAreReportedByName) {
  AccountForm f;
  f.combo->SetKeyValue("01");
  // Drops the notice for "01", so what is counted below comes from the misnamed fields.
  f.changes.clear();
  {
    // The inner block ends this catcher before the next one starts, so each holds just the
    // messages of its own call.
    TMessageCatcher catcher;
    f.combo->DBText()->DataField_ = "Name";
    f.combo->SetKeyValue("03");
    EXPECT_EQ(catcher.Texts, QStringList{"cmbKz DataField_=Name"});
  }
  // A wrong DataField_ holds back the notice and leaves the old name standing, but the list values
  // of "03" were still copied: the "T3" seen further down comes from this call.
  EXPECT_TRUE(f.changes.empty());
  EXPECT_EQ(f.combo->DBText()->text(), QStringLiteral(" 特定口座"));

  f.combo->DBText()->DataField_ = "Nam";
  f.combo->ListFld2 = "Tx";
  {
    TMessageCatcher catcher;
    f.combo->SetKeyValue("02");
    // The message gives the combo's object name, the property and the field name that was not
    // found.
    EXPECT_EQ(catcher.Texts, QStringList{"cmbKz ListFld2=Tx"});
  }
  // A wrong ListFld2 costs only its own value. The values on either side move on to record "02"
  // and the notice still goes out, unlike with a wrong DataField_.
  EXPECT_EQ(f.combo->ListVal1, "2");
  EXPECT_EQ(f.combo->ListVal2, "T3");  // kept from the key before
  EXPECT_EQ(f.combo->ListVal3, "K2");
  EXPECT_EQ(f.changes.size(), 1u);
}

TEST(DBLookupComboB, CompanionsFollowTheCombo) {
  AccountForm f;
  f.Show();
  const QRect c = f.combo->geometry();
  // The label ends where the combo begins: 200 - 40 puts its left edge at 160. It also takes the
  // combo's height.
  EXPECT_EQ(f.combo->Label_()->geometry(), QRect(c.left() - 40, c.top(), 40, c.height()));
  // The name field overlaps the combo's right edge by 3 pixels: 200 + 153 - 3 puts it at 350.
  EXPECT_EQ(f.combo->DBText()->geometry(), QRect(c.left() + c.width() - 3, c.top(), 185, c.height()));
  EXPECT_FALSE(f.combo->ValuePanel()->isVisible());

  f.combo->move(220, 50);
  // QRect::right() is the last pixel inside, so 1 is added to get the edge: the label covers 180
  // to 219.
  EXPECT_EQ(f.combo->Label_()->geometry().right() + 1, 220);
  EXPECT_EQ(f.combo->DBText()->x(), 220 + 153 - 3);

  // The value over the combo's own text area, 15 pixels in.
  f.combo->DBText()->SetBorderStyle(sbsHide);
  f.combo->DBText()->SetLeft(15);
  const int arrow = f.combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f.combo);
  const QRect panel = f.combo->ValuePanel()->geometry();
  // With the border hidden, the value panel takes over from DBText, and the Left of 15 is measured
  // from the combo's own left edge.
  EXPECT_FALSE(f.combo->DBText()->isVisible());
  EXPECT_TRUE(f.combo->ValuePanel()->isVisible());
  EXPECT_EQ(panel.left(), 220 + 15);
  // The panel stops 3 pixels short of the drop button, whose width is the style's scroll bar
  // extent. With an extent of 16 it would end at 354.
  EXPECT_EQ(panel.right() + 1, 220 + 153 - arrow - 3);
  // One pixel inside the frame at top and bottom: the combo is at 50 and 22 high, so the panel is
  // at 51 and 20 high.
  EXPECT_EQ(panel.top(), 51);
  EXPECT_EQ(panel.height(), 20);

  // Names, enabling and hiding pass on.
  EXPECT_EQ(f.combo->Label_()->objectName(), "Label");
  EXPECT_EQ(f.combo->DBText()->objectName(), "DBText");
  f.combo->setEnabled(false);
  EXPECT_FALSE(f.combo->DBText()->isEnabled());
  f.combo->hide();
  EXPECT_FALSE(f.combo->ValuePanel()->isVisible());
}

TEST(DBLookupComboB, LoadedClearsTheTextAndWidensTheList) {
  AccountForm f;
  f.combo->SetKeyValue("01");
  f.combo->Loaded();
  EXPECT_EQ(f.combo->DBText()->text(), "");
  // The list spans the combo and the name field together, less their overlap of 3: 335 pixels.
  EXPECT_EQ(f.combo->DropDownWidth(), 185 + 153 - 3);
}

TEST(DBLookupComboB, IdleDropButtonIsFlat) {
  TKelvoLibF lib;
  AccountForm f;
  f.combo->SetFixedColor(QColor(0x12, 0x34, 0x56));
  f.Show();
  // The idle picture is taken with the focus on another control, so the combo is not painted as
  // focused.
  f.before->setFocus();
  Pump();
  const int sb = f.combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, f.combo);
  auto paint = [&] {
    QImage img(f.combo->size(), QImage::Format_RGB32);
    f.combo->render(&img);
    return img;
  };
  const QImage idle = paint();
  // First column inside the button: with an extent of 16 this is 138.
  const int left = 153 - sb + 1;
  EXPECT_EQ(idle.pixelColor(left, 1), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(idle.pixelColor(153 - 2, 22 - 2), QColor(0x12, 0x34, 0x56));
  // The arrow bitmap sits 3 in and 5 down.
  const QImage arrow = lib.KvArrDn.toImage();
  bool arrowDrawn = false;
  // Only fully opaque arrow pixels count, because transparent ones let the fixed colour through.
  // One differing pixel is enough to show that the bitmap was drawn.
  for (int y = 0; y < arrow.height(); ++y)
    for (int x = 0; x < arrow.width(); ++x)
      if (arrow.pixelColor(x, y).alpha() == 255 && idle.pixelColor(left + 3 + x, 1 + 5 + y) != QColor(0x12, 0x34, 0x56))
        arrowDrawn = true;
  EXPECT_TRUE(arrowDrawn);

  PointerEnters(f.combo);
  // With the pointer over the combo, the same pixel no longer has the flat fixed colour.
  EXPECT_NE(paint().pixelColor(left, 1), QColor(0x12, 0x34, 0x56));
}

TEST(DBLookupComboB, KeysWalkTheFocusOrTheRecords) {
  AccountForm f;
  f.Show();
  f.combo->SetKeyValue("01");
  Focus(f.combo);
  Key(f.combo, Qt::Key_Down);
  // Down and Up without a modifier leave the field and do not touch the key.
  EXPECT_EQ(f.Focused(), f.after);
  EXPECT_EQ(f.combo->KeyValue().toString(), "01");
  Focus(f.combo);
  Key(f.combo, Qt::Key_Up);
  EXPECT_EQ(f.Focused(), f.before);

  Focus(f.combo);
  Key(f.combo, Qt::Key_Right);
  // Right and Left step through the list records instead, from "01" to "02" and back, and the
  // focus stays.
  EXPECT_EQ(f.combo->KeyValue().toString(), "02");
  EXPECT_EQ(f.combo->ListVal2, "T2");
  Key(f.combo, Qt::Key_Left);
  EXPECT_EQ(f.combo->KeyValue().toString(), "01");
  EXPECT_EQ(f.Focused(), f.combo);

  Key(f.combo, Qt::Key_Return);
  EXPECT_EQ(f.Focused(), f.after);
  Focus(f.combo);
  Key(f.combo, Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(f.Focused(), f.before);
}

TEST(DBLookupComboB, CtrlDownOpensAndClosesWithoutTaking) {
  AccountForm f;
  f.Show();
  f.combo->SetKeyValue("01");
  Focus(f.combo);
  Key(f.combo, Qt::Key_Down, Qt::ControlModifier);
  ASSERT_TRUE(f.combo->DroppedDown());
  QAbstractItemView* list = f.combo->view();
  // While the list is open, keys are sent to its view, not to the combo.
  Key(list, Qt::Key_Down);  // the list's own navigation
  EXPECT_EQ(list->currentIndex().row(), 1);
  Key(list, Qt::Key_Down, Qt::ControlModifier);
  Pump();
  // Row 1 was highlighted, but closing this way drops it and the key stays "01".
  EXPECT_FALSE(f.combo->DroppedDown());
  EXPECT_EQ(f.combo->KeyValue().toString(), "01");
  EXPECT_EQ(f.Focused(), f.combo);

  // Enter in the list takes the row and moves on.
  Key(f.combo, Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_TRUE(f.combo->DroppedDown());
  Key(list, Qt::Key_Down);
  Key(list, Qt::Key_Down);
  // Two steps down from row 0 reach row 2, the record "03".
  Key(list, Qt::Key_Return);
  // The popup may close a little later, so the test waits before it reads the key.
  WaitFor([&] { return !f.combo->DroppedDown(); });
  EXPECT_EQ(f.combo->KeyValue().toString(), "03");
  EXPECT_EQ(f.combo->DBText()->text(), " NISA");
  EXPECT_EQ(f.Focused(), f.after);
}

TEST(DBLookupComboB, WheelActsOnlyOverAnOpenListDataset) {
  AccountForm f;
  f.Show();
  f.combo->SetKeyValue("01");
  Focus(f.combo);
  // A delta of 120 is one wheel notch, and a negative one turns towards the user. The event goes
  // straight to the combo.
  auto wheel = [&](int delta) {
    QWheelEvent e(QPointF(5, 5), f.combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.combo, &e);
  };
  // With the list dataset closed, the turn moves neither focus nor key.
  f.accounts.Close();
  wheel(-120);
  EXPECT_EQ(f.Focused(), f.combo);
  EXPECT_EQ(f.combo->KeyValue().toString(), "01");

  // Opens the dataset again; from here a notch moves the focus as Down and Up do.
  f.accounts.CreateDataSet();
  wheel(-120);
  EXPECT_EQ(f.Focused(), f.after);
  Focus(f.combo);
  wheel(120);
  EXPECT_EQ(f.Focused(), f.before);
}

TEST(DBLookupComboB, ChoiceWritesTheRecordField) {
  AccountForm f;
  TClientDataSet trades;
  trades.FieldDefs() = {{"No", TFieldType::ftInteger}, {"Kz", TFieldType::ftString, 4}};
  trades.CreateDataSet();
  trades.Append();
  trades.FieldByName("No")->SetAsInteger(1);
  trades.FieldByName("Kz")->SetAsString("03");
  trades.Post();
  f.combo->SetDataSource(&trades);
  f.combo->SetDataField("Kz");
  // Binding to the field is enough: the combo takes "03" from the current record and looks up its
  // name at once.
  EXPECT_EQ(f.combo->KeyValue().toString(), "03");
  EXPECT_EQ(f.combo->DBText()->text(), " NISA");

  f.Show();
  Focus(f.combo);
  Key(f.combo, Qt::Key_Left);
  // The step to "02" puts the bound record into edit state and leaves posting to the caller.
  EXPECT_EQ(trades.State(), TDataSetState::dsEdit);
  trades.Post();
  EXPECT_EQ(trades.FieldByName("Kz")->AsString(), "02");
}
