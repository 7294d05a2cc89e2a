/*
 * Checks focus moves between the controls of a form, a sentence-mode call that answers zero, and
 * the removal of posted events. The focus tests build a form with a label and a disabled edit
 * between the first two usable edits, make the move and read focusWidget() of the form. That
 * remembers the focused child even when the window is not the active one.
 */
#include "widgetbase/FocusMoves.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace {

struct TForm {
  QWidget Form;
  QLineEdit *A, *B, *C;
  QLineEdit* Disabled;
  QLabel* Label;
  TForm() {
    auto* lay = new QVBoxLayout(&Form);
    A = new QLineEdit(&Form);
    Label = new QLabel(QStringLiteral("no focus"), &Form);
    Disabled = new QLineEdit(&Form);
    Disabled->setEnabled(false);
    B = new QLineEdit(&Form);
    C = new QLineEdit(&Form);
    // Qt's tab order follows the creation order above, not the layout; both are A, Label,
    // Disabled, B, C.
    for (QWidget* w : std::initializer_list<QWidget*>{A, Label, Disabled, B, C}) lay->addWidget(w);
    Form.show();
    A->setFocus();
  }
};

TEST(FocusNextCtl, ModesMoveAlongTheTabOrder) {
  TForm f;
  ASSERT_EQ(f.Form.focusWidget(), f.A);
  FocusNextCtlShift(f.A, 0, false);
  EXPECT_EQ(f.Form.focusWidget(), f.A);
  FocusNextCtlShift(f.A, 1, false);  // skips the label and the disabled edit
  EXPECT_EQ(f.Form.focusWidget(), f.B);
  FocusNextCtlShift(f.B, 3, false);
  EXPECT_EQ(f.Form.focusWidget(), f.C);
  FocusNextCtlShift(f.C, 3, true);  // Shift held: backwards
  EXPECT_EQ(f.Form.focusWidget(), f.B);
  // Mode 2 goes backwards without Shift, here past the disabled edit and the label.
  FocusNextCtlShift(f.B, 2, false);
  EXPECT_EQ(f.Form.focusWidget(), f.A);
  FocusNextCtlShift(f.A, 2, false);  // wraps round
  EXPECT_EQ(f.Form.focusWidget(), f.C);
}

TEST(FocusNextCtl, LoneControlKeepsFocus) {
  QWidget form;
  auto* only = new QLineEdit(&form);
  form.show();
  only->setFocus();
  FocusNextCtl(only, 1);
  EXPECT_EQ(form.focusWidget(), only);
}

TEST(SetImeSentenceMode, AnswersZero) { EXPECT_EQ(SetImeSentenceMode(0), 0); }

class TCounter : public QObject {
 public:
  int Seen = 0;
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) ++Seen;
    return QObject::event(e);
  }
};

TEST(DiscardMessage, RemovesWaitingEventsOfTheKind) {
  TCounter c;
  QCoreApplication::postEvent(&c, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&c, new QEvent(QEvent::User));
  // postEvent only queues, so both events still wait here; if they survived, Seen would become 2.
  DiscardMessage(&c, QEvent::User);
  QCoreApplication::sendPostedEvents(&c);
  EXPECT_EQ(c.Seen, 0);
  QCoreApplication::postEvent(&c, new QEvent(QEvent::User));
  // Discarding a neighbouring type must leave the waiting User event in the queue.
  DiscardMessage(&c, QEvent::Type(QEvent::User + 1));
  QCoreApplication::sendPostedEvents(&c);
  EXPECT_EQ(c.Seen, 1);
}

}  // namespace
