// The replay: the chart shown bar by bar from its displayed end towards the
// newest bar. It runs as a timer-driven state machine: each bar stays for
// ten waits of AnimeSpeed x 100 x AnimeTime milliseconds, during which the
// other handlers run as usual; a pause, the end of the bars, closing the
// replay strip, hiding the chart or another code stops it.

#include <QInputDialog>

#include "chartview/ChartAWidget.h"
#include "controls/buttons/RadioKv.h"
#include "datastore/chartsettings/ChartSettingsStore.h"

namespace {

constexpr int WaitsPerBar = 10;

}  // namespace

void TChartAWidget::BtnAnimeClick(QObject* Sender) {
  TChartA& c = ChartA();
  bool start = false;
  if (Sender == FBtnAnime) {
    c.Animating = !c.Animating;
    if (c.Animating) {
      c.AnimeRunning = true;
      FBtnAnimeStop->setEnabled(false);
      FBtnAnimeRun->setEnabled(false);
      FAnimeSpeed->SetItemIndex(AnimeSpeed);
      start = true;
    }
  } else if (Sender == FBtnAnimeStop) {
    c.AnimeRunning = false;
  } else if (Sender == FBtnAnimeRun) {
    c.AnimeRunning = true;
    start = true;
  } else if (Sender == FAnimeSpeed) {
    AnimeSpeed = FAnimeSpeed->ItemIndex();
    c.AnimeRunning = true;
    start = true;
  } else if (Sender == FBtnAnimeTime) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(this, QStringLiteral("基準間隔　設定"), QStringLiteral("基準間隔の秒数？"),
                              QLineEdit::Normal, QString::number(AnimeTime), &ok);
    bool isInt = false;
    const int v = text.trimmed().toInt(&isInt);
    if (ok && isInt && v >= 1 && v <= 100)
      AnimeTime = v;
    else if (ok)
      Beep();
  }
  if (c.Animating) {
    FAnimeBase->show();
    FBtnAnime->setIcon(Pictures.BmpAnime1);
    if (!c.AnimeRunning)
      FReplayTimer->stop();
    else if (start)
      ReplayStart();
  } else {
    c.AnimeRunning = false;
    FReplayTimer->stop();
    FBtnAnime->setIcon(Pictures.BmpAnime0);
    FAnimeBase->hide();
  }
}

void TChartAWidget::ReplayStart() {
  ReplayBase_ = ChartA().EIndex;
  ReplayCount_ = 0;
  ReplayTick_ = WaitsPerBar;
  FReplayTimer->stop();
  ReplayStep();
}

void TChartAWidget::ReplayStep() {
  TChartA& c = ChartA();
  if (!c.Animating || !c.AnimeRunning) return;
  if (ReplayTick_ >= WaitsPerBar) {
    FAnimeBase->update();
    c.AnimeEIdx = ReplayBase_ + ++ReplayCount_;
    if (c.AnimeEIdx > c.FCdsHigh) {
      c.AnimeRunning = false;
      Beep();
      return;
    }
    c.ShowKabuka(-1, c.AnimeEIdx, false);
    if (!c.Animating || !c.AnimeRunning) return;
    ReplayTick_ = 0;
  }
  setFocus(Qt::OtherFocusReason);
  ++ReplayTick_;
  FReplayTimer->start(std::max(0, AnimeSpeed) * 100 * std::max(1, AnimeTime));
}

void TChartAWidget::StopReplay() {
  if (ChartA().Animating) BtnAnimeClick(FBtnAnime);
}
