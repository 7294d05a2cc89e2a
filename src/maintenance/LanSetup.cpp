/*
 * Carries out a change of LAN mode in a fixed sequence: save under the old mode, set the globals
 * LanMode and SvDatDir, write the ini, reload if needed. Outside effects go through
 * TLanSetupHooks, whose empty members are skipped.
 */
#include "maintenance/LanSetup.h"

#include "datastore/masters/LoadSave.h"
#include "datastore/services/ServiceLinks.h"
#include "datastore/settings/Settings.h"

TLanSetupHooks TLanSetupHooks::Program() {
  TLanSetupHooks h;
  h.SaveAll = [] { return ::SaveAll(); };
  h.LoadAll = [] { ::LoadAll(); };
  h.WriteIni = [] { CallWriteIni(); };
  h.Status = [](const QString& text) { StatusLink().SetStatusText(text); };
  return h;
}

void ApplyLanMode(TLanMode newMode, const QString& serverFolder, const TLanSetupHooks& hooks) {
  const TLanMode old = LanMode;
  const bool wasClient = old == TLanMode::Client || old == TLanMode::PriceClient;
  auto status = [&hooks](const char* text) {
    if (hooks.Status) hooks.Status(QString::fromUtf8(text));
  };
  if (old == TLanMode::Standalone) {
    status("・・・ 自データ保存中 ・・・");
    if (hooks.SaveAll) hooks.SaveAll();
  } else if (old == TLanMode::Server) {
    status("・・・ サーバー解除中 ・・・");
    if (hooks.SaveAll) hooks.SaveAll();
  }
  LanMode = newMode;
  SvDatDir = serverFolder;
  if (hooks.WriteIni) hooks.WriteIni();
  // Data is reloaded only when the old or the new mode is a client one: Client to Server loads,
  // while Standalone to Server keeps what is already in memory.
  bool load = false;
  if (newMode == TLanMode::Server) {
    status("・・・ サーバー設定中 ・・・");
    load = wasClient;
  } else if (newMode == TLanMode::Client || newMode == TLanMode::PriceClient) {
    status("・・・ クライアント設定中 ・・・");
    load = true;
  } else if (wasClient) {
    status("・・・ スタンドアロン設定中 ・・・");
    load = true;
  }
  if (load && hooks.LoadAll) hooks.LoadAll();
  if (hooks.Status) hooks.Status(QString());
}
