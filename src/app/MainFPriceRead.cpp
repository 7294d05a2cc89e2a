// The main window's side of the price read: the read actions on the job
// button's menu and the option that shows the read dialog. The code lists
// the reads take come from the stock tree (MainFTree.cpp).

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "app/MainF.h"
#include "datastore/masters/LibDm.h"
#include "datastore/settings/Settings.h"
#include "datastore/settings/SettingsWindows.h"

void TMainF::CheckGetShowForm(bool on) {
  if (actGetShowForm) actGetShowForm->setChecked(on);
}

void TMainF::CreatePriceReadActions() {
  const struct {
    const char* Name;
    const char* Caption;
    int Mode;
  } reads[] = {
      {"actGetWeb", "株価読込市場の「株価読込」(&A)", 0},
      {"actOvGet", "株価読込市場の「指定期間株価再読込」(&D)", 7},
      {"actReGet", "株価読込市場の「全期間株価読込」(&E)", 10},
      {"actReSinyo", "株価読込市場の「１８週信用情報読込」(&F)", 12},
  };
  auto* popGetWeb = new QMenu(this);
  popGetWeb->setObjectName(QStringLiteral("popGetWeb"));
  for (const auto& r : reads) {
    QAction* act = popGetWeb->addAction(QString::fromUtf8(r.Caption));
    act->setObjectName(QLatin1String(r.Name));
    const int mode = r.Mode;
    // Not modal and not waiting: the dialog owns the job from here.
    connect(act, &QAction::triggered, this, [this, mode] { Services_->StartGetWeb(mode, false, false); });
  }
  if (auto* btnGetWeb = findChild<QToolButton*>(QStringLiteral("btnGetWeb"))) {
    btnGetWeb->setMenu(popGetWeb);
    btnGetWeb->setPopupMode(QToolButton::InstantPopup);
  }
  connect(actGetShowForm, &QAction::toggled, this, [](bool on) { GetShowForm = on; });
}
