/*
 * Launches one program several times as hidden processes and keeps a state record per launch that
 * callers poll, kill or turn into text. Start appends to States_ and Processes_ together, and
 * Refresh relies on one index meaning the same child in both. Ended closes a record: Start sets it
 * on a failed launch, Refresh once the process is gone and KillAll after its wait, and from then
 * on the record is no longer polled or killed.
 */
#include "screening/ScreeningChildren.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <utility>

TScrChildren::TScrChildren(QString program) : Program_(std::move(program)) {}

TScrChildren::~TScrChildren() { KillAll(); }

bool TScrChildren::Start(int part, int codes) {
  TScrChildState state;
  state.Part = part;
  state.Codes = codes;
  auto p = std::make_unique<QProcess>();
  p->setProgram(Program_);
  p->setArguments({QStringLiteral("Scr"), QString::number(part)});
  // No window and no display: the child runs on the offscreen platform.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  p->setProcessEnvironment(env);
  p->setStandardInputFile(QProcess::nullDevice());
  p->setStandardOutputFile(QProcess::nullDevice());
  p->setStandardErrorFile(QProcess::nullDevice());
  p->start();
  // Blocks up to 10 seconds for the launch. A failure still gets a record, so State(part) finds it
  // for the report.
  state.Started = p->waitForStarted(10000);
  if (!state.Started) state.Ended = true;
  States_.push_back(state);
  Processes_.push_back(std::move(p));
  return state.Started;
}

void TScrChildren::Refresh(size_t i) {
  TScrChildState& s = States_[i];
  QProcess& p = *Processes_[i];
  if (!s.Started || s.Ended) return;
  // A zero timeout looks for an exit without blocking the caller.
  p.waitForFinished(0);
  if (p.state() != QProcess::NotRunning) return;
  s.Ended = true;
  s.NormalExit = p.exitStatus() == QProcess::NormalExit;
  s.ExitCode = p.exitCode();
}

bool TScrChildren::AnyRunning() {
  bool any = false;
  for (size_t i = 0; i < States_.size(); ++i) {
    Refresh(i);
    // Refresh stands outside the condition, so records after the first running child are brought
    // up to date too.
    any = any || (States_[i].Started && !States_[i].Ended);
  }
  return any;
}

void TScrChildren::KillAll() {
  for (size_t i = 0; i < States_.size(); ++i) {
    // A child that ended by itself just before is noticed here and keeps its own exit code instead
    // of being marked Killed.
    Refresh(i);
    TScrChildState& s = States_[i];
    if (!s.Started || s.Ended) continue;
    QProcess& p = *Processes_[i];
    s.Killed = true;
    p.kill();
    p.waitForFinished(3000);
    Refresh(i);
    // Holds even when the process outlasts the 3 seconds, so it is not waited for again.
    s.Ended = true;
  }
}

const TScrChildState* TScrChildren::State(int part) const {
  for (const TScrChildState& s : States_)
    if (s.Part == part) return &s;
  return nullptr;
}

TScrChildState* TScrChildren::State(int part) { return const_cast<TScrChildState*>(std::as_const(*this).State(part)); }

QString FailedChildReport(const TScrChildState& s) {
  QString how;
  // The first match wins: a killed child also lacks a normal exit, so Killed is tested before the
  // crash.
  if (!s.Started)
    how = QStringLiteral("not started");
  else if (s.Killed)
    how = QStringLiteral("killed");
  else if (!s.NormalExit)
    how = QStringLiteral("crashed");
  else if (s.ExitCode == 0)
    how = QStringLiteral("no results");
  else
    how = QStringLiteral("exit status %1").arg(s.ExitCode);
  return QStringLiteral("Scr %1: %2, codes: %3").arg(s.Part).arg(how).arg(s.Codes);
}

QString FailedChildrenText(const std::vector<TScrChildState>& states) {
  QStringList parts;
  for (const TScrChildState& s : states) {
    if (s.Succeeded()) continue;
    QString how;
    if (!s.Started)
      how = QStringLiteral("起動できませんでした");
    else if (s.Killed)
      how = QStringLiteral("中止されました");
    else if (!s.NormalExit)
      how = QStringLiteral("異常終了しました");
    else if (s.ExitCode == 0)
      how = QStringLiteral("結果を残しませんでした");
    else
      how = QStringLiteral("異常終了しました (終了コード %1)").arg(s.ExitCode);
    // Part 2 with exit code 3 and 30 codes gives "子プロセス 2 が異常終了しました (終了コード 3) 30 銘柄".
    parts.append(QStringLiteral("子プロセス %1 が%2 %3 銘柄").arg(s.Part).arg(how).arg(s.Codes));
  }
  if (parts.isEmpty()) return {};
  return QStringLiteral("スクリーニング未完了：") + parts.join(QStringLiteral("、"));
}
