#pragma once
// Raises a flag for a scope and lowers it on every way out of it, an
// exception included; Release lowers it early.

class TFlagGuard {
 public:
  explicit TFlagGuard(bool& flag) : Flag_(&flag) { flag = true; }
  ~TFlagGuard() { Release(); }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;
  void Release() {
    if (Flag_) *Flag_ = false;
    Flag_ = nullptr;
  }

 private:
  bool* Flag_;
};
