// Qt's own dialogs in Japanese once the translations are installed: the
// texts of the file, print and print-preview dialogs and of the standard
// buttons come out translated, and removing the translator brings English
// back (the case leaves the application as it found it).

#include "platform/QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>

namespace {

bool HasKana(const QString& s) {
  for (QChar c : s)
    if ((c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF))
      return true;
  return false;
}

TEST(QtTranslations, QtDialogsSpeakJapanese) {
  QTranslator* translator = InstallQtTranslations();
  ASSERT_NE(translator, nullptr) << "Qt's Japanese translations are missing (scripts/setup.sh installs them)";

  struct TCase {
    const char* Name;
    const char* Context;
    const char* Source;
  };
  const TCase cases[] = {
      {"file dialog's folder box", "QFileDialog", "Look in:"},
      {"file dialog's file name", "QFileDialog", "File &name:"},
      {"print dialog's title", "QPrintDialog", "Print"},
      {"preview's page set-up", "QPrintPreviewDialog", "Page setup"},
      {"preview's print action", "QPrintPreviewDialog", "Print"},
      {"standard cancel button", "QPlatformTheme", "Cancel"},
  };
  for (const TCase& c : cases) {
    const QString text = QCoreApplication::translate(c.Context, c.Source);
    EXPECT_TRUE(HasKana(text)) << c.Name << ": " << text.toStdString();
  }

  // A real dialog's button as the user sees it.
  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
  QFileDialog files(nullptr, QStringLiteral("開く"));
  files.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_TRUE(HasKana(files.labelText(QFileDialog::LookIn))) << files.labelText(QFileDialog::LookIn).toStdString();

  QCoreApplication::removeTranslator(translator);
  delete translator;
  EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

}  // namespace
