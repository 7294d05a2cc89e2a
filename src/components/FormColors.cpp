#include "components/FormColors.h"

#include <QMutex>
#include <QObject>
#include <QVariant>

namespace {

// The nine fixed themes: C1, C2, C3 as (red, green, blue). The same table is
// the background preset table of the chart settings.
struct TThemeRow {
  int C[3][3];
};
constexpr TThemeRow kThemes[9] = {
    {{{240, 240, 240}, {224, 224, 224}, {208, 208, 208}}}, {{{240, 240, 255}, {224, 224, 255}, {208, 208, 255}}},
    {{{240, 255, 255}, {208, 255, 255}, {160, 255, 255}}}, {{{240, 255, 240}, {224, 255, 224}, {208, 255, 208}}},
    {{{255, 255, 224}, {255, 255, 192}, {255, 255, 160}}}, {{{255, 240, 240}, {255, 224, 224}, {255, 208, 208}}},
    {{{255, 240, 255}, {255, 224, 255}, {255, 208, 255}}}, {{{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}},
    {{{0, 0, 0}, {238, 238, 238}, {255, 255, 255}}},
};

TThemeColors FixedTheme(int theme) {
  const TThemeRow& r = kThemes[theme];
  return {QColor(r.C[0][0], r.C[0][1], r.C[0][2]), QColor(r.C[1][0], r.C[1][1], r.C[1][2]),
          QColor(r.C[2][0], r.C[2][1], r.C[2][2])};
}

// Written on the main thread at start-up, read by the windows: the mutex only
// keeps a late registration from racing a worker that formats a picture.
QMutex gThemeMutex;
TFormColorThemes gThemes = DefaultFormColorThemes();
TDailyChartBkColors gDailyChartBk;

}  // namespace

int TagOf(const QObject* obj) {
  if (!obj) return 0;
  const QVariant v = obj->property(kTagProperty);
  return v.isValid() ? v.toInt() : 0;
}

void SetTag(QObject* obj, int tag) { obj->setProperty(kTagProperty, tag); }

TFormColorThemes DefaultFormColorThemes() { return {1, 2, 4, 2, 2, 3, 3, 3, 5, 4, 1, 1}; }

void SetFormColorThemes(const TFormColorThemes& themes) {
  QMutexLocker lock(&gThemeMutex);
  gThemes = themes;
}

TFormColorThemes FormColorThemes() {
  QMutexLocker lock(&gThemeMutex);
  return gThemes;
}

void SetDailyChartBkColorsProvider(TDailyChartBkColors provider) {
  QMutexLocker lock(&gThemeMutex);
  gDailyChartBk = std::move(provider);
}

TThemeColors ThemeColors(int theme) {
  if (theme < 0) return FixedTheme(0);
  if (theme < 9) return FixedTheme(theme);
  TDailyChartBkColors provider;
  {
    QMutexLocker lock(&gThemeMutex);
    provider = gDailyChartBk;
  }
  return provider ? provider() : FixedTheme(0);
}
