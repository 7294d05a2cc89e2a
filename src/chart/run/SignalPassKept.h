#pragma once
// What the signal computation's passes that read neither the chosen signals
// nor anything a signal step writes found on a chart's bars, kept with what
// they read besides the bars. A search runs hundreds of signal computations
// on the same indicator values: a later pass that would read the same takes
// what is kept instead of walking the bars again (the passes live in
// src/signals). The chart forgets it wherever its prices or indicator blocks
// are written other than by the signal computation: a load, a reset of the
// blocks (every full run starts with one), a kept run put back
// (TChartA::ForgetSignalPasses).

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/Currency.h"

struct TData;

// The parabolic pass: its fields of every bar from From on stay as it wrote
// them (the signal computation's clearing leaves them alone); only its
// reversal flags, which the clearing wipes, are written again.
struct TParabolicKept {
  bool Valid = false;
  const TData* Bars = nullptr;
  size_t Count = 0;
  int From = 0, LastIdx = 0, EIndex = 0;
  bool ParaD = false;
  Currency Para1k, Para2k, Para1u, Para2u;
  // The flagged bars in bar order: the bar and whether its flag is the buy.
  std::vector<std::pair<int, bool>> Reversals;
};

// The inverse watch codes of the bars From..To (the clearing wipes them),
// from the indicator values of the bars FirstShown..Last.
struct TInverseWatchKept {
  bool Valid = false;
  const TData* Bars = nullptr;
  size_t Count = 0;
  int FirstShown = 0, Last = 0, From = 0, To = 0;
  int PLow = 0, PHigh = 0;
  std::vector<int> Codes;
};

// A regression channel (A or B): the windows' spans, the signal levels
// as the pass found and left them, and the channel's fields of each bar it
// wrote (the clearing wipes them), as it left them: the levels, then the
// rate, sigma, deviation and width.
struct TChannelKept {
  bool Valid = false;
  const TData* Bars = nullptr;
  size_t Count = 0;
  int Period = 0, Repeat = 0, Shift = 0, SIndex = 0, LastIdx = 0;
  bool Fitting = false;
  Currency BuyIn, SellIn, BuyOut, SellOut;
  std::vector<std::pair<int, int>> Windows;
  struct TBar {
    int Bar = 0;
    std::array<Currency, 11> Fields{};
  };
  std::vector<TBar> Written;
};

// The trend channel: from the turning points, the windows' spans and the
// channel lines of each bar it wrote, as it left them.
struct TTrendChannelKept {
  bool Valid = false;
  const TData* Bars = nullptr;
  size_t Count = 0;
  int SIndex = 0;
  std::vector<int> Points;
  std::vector<std::pair<int, int>> Windows;
  struct TBar {
    int Bar = 0;
    std::array<Currency, 5> Lines{};
  };
  std::vector<TBar> Written;
};

struct TSignalPassKept {
  TParabolicKept Parabolic;
  TInverseWatchKept InverseWatch;
  std::array<TChannelKept, 2> Channels;  // A, B
  TTrendChannelKept TrendChannel;
  void Forget() {
    Parabolic.Valid = false;
    InverseWatch.Valid = false;
    Channels[0].Valid = Channels[1].Valid = false;
    TrendChannel.Valid = false;
  }
};
