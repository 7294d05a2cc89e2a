// The job status on the main window's widgets: the cancel button's looks
// painted into an image, the job buttons, the actions and the status bar.

#include "app/jobs/JobStatusWidgets.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QToolButton>

#include "app/mainwindow/MainF.h"
#include "controls/bars/ProgressBarA.h"
#include "controls/bars/StatusBars.h"
#include "datastore/chartshared/ChartSwitches.h"

namespace {

// The squared distance between two colours. No root is taken because the results are only compared
// with each other; the largest, 3 * 255 * 255 = 195075, fits an int.
int Distance(const QColor& a, const QColor& b) {
  const int r = a.red() - b.red(), g = a.green() - b.green(), bl = a.blue() - b.blue();
  return r * r + g * g + bl * bl;
}

// Whether the caption is drawn in Font on Face: some pixel inside the edge
// is nearer the font colour than the face (text is smoothed, so few pixels
// carry the exact colour).
bool HasCaption(const QImage& image, const QColor& font, const QColor& face) {
  // Leaves out a two pixel border so that the button's edge is not taken for caption text.
  for (int y = 2; y < image.height() - 2; ++y)
    for (int x = 2; x < image.width() - 2; ++x) {
      const QColor p = image.pixelColor(x, y);
      // A tie counts as face. With yellow on red, a pixel of green 128 is 127 from yellow and 128
      // from red and counts as caption, while green 127 does not.
      if (Distance(p, font) < Distance(p, face)) return true;
    }
  return false;
}

}  // namespace

TEST(JobCancelButton, EachLookPaintsItsFaceAndCaptionColours) {
  const QColor theme = TJobStatus::CancelButtonColor(chtDay);
  struct {
    const char* Name;
    TCancelLook Look;
  } const cases[] = {
      {"running: the theme colour darkened, navy caption",
       {"株価読込中 (中断)", theme, QColor(0, 0, 128), "[キャンセル]クリックで中断します"}},
      {"cancelling: red with yellow caption", {"中断処理中", QColor(255, 0, 0), QColor(255, 255, 0), "中断処理中です"}},
      {"read-limit wait: yellow with red caption",
       {"読込制限・解除待ち", QColor(255, 255, 0), QColor(255, 0, 0), "解除待ちです...[クリック]で中断します"}},
  };
  for (const auto& c : cases) {
    // A new button for each case keeps one look from carrying over into the next.
    TJobCancelButton button;
    button.resize(160, 26);
    button.SetLook(c.Look);
    // grab() renders the widget without it being shown on screen.
    const QImage image = button.grab().toImage();
    // Both probe points need the plain face colour, so they must lie clear of the caption and the
    // edge.
    EXPECT_EQ(image.pixelColor(20, 13), c.Look.Color) << c.Name;
    EXPECT_EQ(image.pixelColor(150, 5), c.Look.Color) << c.Name;
    EXPECT_TRUE(HasCaption(image, c.Look.FontColor, c.Look.Color)) << c.Name;
    EXPECT_EQ(button.toolTip(), c.Look.Hint) << c.Name;
  }
}

TEST(JobStatusWidgets, TheMainWindowShowsTheJobAndOffersItsCancel) {
  // The cancel flag is global, so a value left by another test would otherwise show up here.
  JobCancelled = false;
  TMainF form;
  auto* cancel = form.findChild<TJobCancelButton*>("btnThCancel");
  auto* bar = form.findChild<TStatusBarA*>("sttBar");
  auto* progress = form.findChild<TProgressBarA*>("ProgressBar");
  ASSERT_TRUE(cancel && bar && progress);
  const auto jobButtonsEnabled = [&form] {
    QList<bool> on;
    for (const char* name : {"btnGetWeb", "btnGetReal", "btnScr"})
      on << form.findChild<QToolButton*>(name)->isEnabled();
    return on;
  };
  EXPECT_EQ(&MainWindowLink(), static_cast<TMainWindowLink*>(&form));

  ASSERT_TRUE(MainWindowLink().JobStart(5, 40, true));
  // The form itself is never shown, so isVisible() would be false whatever the job does.
  // isHidden() reports only whether the widget itself was hidden.
  EXPECT_TRUE(!cancel->isHidden());
  EXPECT_EQ(cancel->Look().Caption, "スｸﾘｰﾆﾝｸﾞ中 (中断)");
  EXPECT_EQ(jobButtonsEnabled(), (QList<bool>{false, false, false}));
  EXPECT_EQ(bar->Panels()[0].Text, "*** スクリーニング(指標計算)中です ***");
  // Position 2 of 41 is 4.9 %, just under the 5 % from which a remaining time is given, so the
  // panel shows dashes.
  EXPECT_EQ(bar->Panels()[5].Text, "推定 残時間 -:--:--");
  EXPECT_TRUE(!progress->isHidden());
  // The range is one more than the 40 codes passed to JobStart.
  EXPECT_EQ(progress->maximum(), 41);
  EXPECT_EQ(progress->Text(), "5 %");  // position 2 of 41
  // The false asks for the answer alone, without the message to the user.
  EXPECT_TRUE(MainWindowLink().JobBusy("株価読込", false));

  // click() runs the handler before it returns, so the flag, the caption and the actions can be
  // checked at once.
  cancel->click();
  EXPECT_TRUE(JobCancelled);
  EXPECT_EQ(cancel->Look().Caption, "中断処理中");
  EXPECT_TRUE(form.findChild<QAction*>("actGetRealTh0")->isChecked());
  EXPECT_TRUE(form.findChild<QAction*>("actGetRealCh0")->isChecked());

  MainWindowLink().JobEnd();
  EXPECT_FALSE(!cancel->isHidden());
  EXPECT_FALSE(!progress->isHidden());
  EXPECT_EQ(jobButtonsEnabled(), (QList<bool>{true, true, true}));
  EXPECT_EQ(bar->Panels()[0].Text, "");
  EXPECT_FALSE(MainWindowLink().JobBusy("株価読込", false));
  // Put back because the flag outlives the form.
  JobCancelled = false;
}
