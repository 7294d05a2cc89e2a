/*
 * Checks the arithmetic that centres a dialog over a form, and that a TDialogCentring object
 * applies it to system boxes only. Positions are read inside OnNextModal, while the box is still
 * open, because the call that shows it returns only after it closes.
 */
#include "app/program/DialogCentring.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPushButton>
#include <QWidget>

#include "components/Dialogs.h"
#include "components/ModalCloser.h"

// First row: the form's middle is x 100 + 400 = 500 and y 50 + 300 = 350; less half the dialog,
// 100 and 50, that gives (400, 300).
TEST(DialogCentring, CentredOnTheFormsMiddleLines) {
  struct {
    const char* Name;
    QSize Dialog;
    QRect Form;
    QPoint Expected;
  } cases[] = {
      {"smaller dialog", {200, 100}, {100, 50, 800, 600}, {400, 300}},
      {"taller dialog reaches above the form", {200, 700}, {100, 50, 800, 600}, {400, 0}},
      {"wider and taller than a small form", {300, 300}, {100, 100, 100, 100}, {0, 0}},
      {"halves truncate toward zero", {201, 101}, {0, 0, 100, 100}, {-50, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(CentredDialogPos(c.Dialog, c.Form), c.Expected) << c.Name;
}

// A system box opens centred over the active form, which stays where it is;
// the program's own message dialogs place themselves.
TEST(DialogCentring, MovesSystemDialogsOnly) {
  TDialogCentring centring;
  QWidget form;
  form.setGeometry(20, 30, 500, 260);  // away from the screen's centre
  form.show();
  form.activateWindow();
  QApplication::setActiveWindow(&form);
  const QRect formFrame = form.frameGeometry();

  QPoint systemPos, systemExpected, ownPos, ownCentred;
  // Registered before the box is shown, since the modal call blocks until this handler clicks OK.
  OnNextModal([&](QDialog* dlg) {
    systemPos = dlg->pos();
    systemExpected = CentredDialogPos(dlg->frameGeometry().size(), formFrame);
    dlg->findChild<QPushButton*>("OK")->click();
  });
  SysModalMsgBox("system", "caption", MB_OK);
  EXPECT_EQ(systemPos, systemExpected);
  EXPECT_EQ(form.frameGeometry(), formFrame);

  QApplication::setActiveWindow(&form);
  OnNextModal([&](QDialog* dlg) {
    ownPos = dlg->pos();
    ownCentred = CentredDialogPos(dlg->frameGeometry().size(), formFrame);
    dlg->findChild<QPushButton*>("OK")->click();
  });
  ShowMsgDlg("own", mtInformation, {mbOK}, mbOK, &form);
  EXPECT_NE(ownPos, ownCentred);
  EXPECT_FALSE(IsSystemDialog(&form));
}
