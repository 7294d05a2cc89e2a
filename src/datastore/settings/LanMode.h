#pragma once
// The part this PC plays on the LAN (settings key RuveloLan, stored as the
// number). The clients read the data folder of the server (SvDatDir); the
// price client keeps its own stock master, trade kinds and chart settings.

enum class TLanMode : int { Standalone = 0, Server = 1, Client = 2, PriceClient = 3 };

// The mode stored as Number; a number that names no mode is standalone.
constexpr TLanMode LanModeFromInt(int number) {
  switch (number) {
    case 1:
      return TLanMode::Server;
    case 2:
      return TLanMode::Client;
    case 3:
      return TLanMode::PriceClient;
    default:
      return TLanMode::Standalone;
  }
}
constexpr int LanModeToInt(TLanMode mode) { return static_cast<int>(mode); }

// Both client modes: the data folder is the server's.
constexpr bool IsLanClient(TLanMode mode) { return mode == TLanMode::Client || mode == TLanMode::PriceClient; }
