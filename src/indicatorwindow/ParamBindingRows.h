#pragma once
// The shorthands the binding rows are written with, so that each row reads
// like a line of the parameter map: Int(key, control, page, min, max) and so
// on, with the lock group, period flag and rule chained after it. Used only
// by the units that list the rows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

#include "indicatorwindow/ParamBindings.h"

namespace ParamRows {

// Shorthands that read like the rows of the parameter map.
struct TRow {
  TParamBinding R;
  TRow& Th() {
    R.Rec = TBindRec::SimThs;
    return *this;
  }
  TRow& Period() {
    R.Flags |= bfPeriod;
    R.Tag = R.Max == Currency(400) ? -2 : -1;
    return *this;
  }
  TRow& NoBtn() {
    R.Flags |= bfNoButton;
    return *this;
  }
  TRow& Lock(int tag) {
    R.Tag = tag;
    return *this;
  }
  TRow& Rule(TBindRule rule) {
    R.Rule = rule;
    return *this;
  }
  TRow& Cap(const char* caption) {
    R.Caption = QString::fromUtf8(caption);
    return *this;
  }
  TRow& Alt(const QByteArray& key) {
    R.AltKey = QString::fromLatin1(key);
    return *this;
  }
};

inline TRow Base(const QByteArray& key, const QByteArray& ctl, int page, TBindKind kind) {
  TRow r;
  r.R.Key = QString::fromLatin1(key);
  r.R.Control = QString::fromLatin1(ctl);
  r.R.Page = page;
  r.R.Kind = kind;
  return r;
}

inline TRow Int(const QByteArray& key, const QByteArray& ctl, int page, int min, int max, int step = 1) {
  TRow r = Base(key, ctl, page, TBindKind::Edit);
  r.R.DataType = dtInteger;
  r.R.Min = Currency(min);
  r.R.Max = Currency(max);
  r.R.Step = Currency(step);
  return r;
}

inline TRow Cur(const QByteArray& key, const QByteArray& ctl, int page, double min, double max, double step,
                const char* mask) {
  TRow r = Base(key, ctl, page, TBindKind::Edit);
  r.R.DataType = dtCurrency;
  r.R.Min = Currency(min);
  r.R.Max = Currency(max);
  r.R.Step = Currency(step);
  r.R.Mask = QString::fromLatin1(mask);
  return r;
}

// The thresholds of the averages and bands: Currency -100..100 by 0.1.
inline TRow Th1(const QByteArray& key, const QByteArray& ctl, int page, double min, double max, int lock) {
  return Cur(key, ctl, page, min, max, 0.1, "0.0").Th().Lock(lock);
}

inline TRow Txt(const QByteArray& key, const QByteArray& ctl, int page) {
  TRow r = Base(key, ctl, page, TBindKind::Edit);
  r.R.DataType = dtString;
  r.R.Flags |= bfNoButton;
  return r;
}

inline QStringList Texts(std::initializer_list<const char*> items) {
  QStringList l;
  for (const char* s : items) l << QString::fromUtf8(s);
  return l;
}

inline TRow Cmb(const QByteArray& key, const QByteArray& ctl, int page, TItemList list) {
  TRow r = Base(key, ctl, page, TBindKind::Combo);
  r.R.List = list;
  return r;
}

inline TRow Cmb(const QByteArray& key, const QByteArray& ctl, int page, std::initializer_list<const char*> items) {
  TRow r = Base(key, ctl, page, TBindKind::Combo);
  r.R.Items = Texts(items);
  return r;
}

inline TRow Exp(const QByteArray& key, const QByteArray& ctl, int page, TItemList list) {
  TRow r = Base(key, ctl, page, TBindKind::ExpRadio);
  r.R.List = list;
  return r;
}

inline TRow Exp(const QByteArray& key, const QByteArray& ctl, int page, std::initializer_list<const char*> items) {
  TRow r = Base(key, ctl, page, TBindKind::ExpRadio);
  r.R.Items = Texts(items);
  return r;
}

inline TRow Rdg(const QByteArray& key, const QByteArray& ctl, int page, std::initializer_list<const char*> items) {
  TRow r = Base(key, ctl, page, TBindKind::RadioGroup);
  r.R.Items = Texts(items);
  return r;
}

inline TRow Chk(const QByteArray& key, const QByteArray& ctl, int page, const char* caption) {
  return Base(key, ctl, page, TBindKind::Check).Cap(caption);
}

inline TRow ChkI(const QByteArray& key, const QByteArray& ctl, int page, const char* caption) {
  return Base(key, ctl, page, TBindKind::CheckInt).Cap(caption);
}

inline TRow Pair(const QByteArray& key, const QByteArray& ctl1, const QByteArray& ctl2, int page, const char* cap1,
                 const char* cap2) {
  TRow r = Base(key, ctl1, page, TBindKind::RadioPair).Cap(cap1);
  r.R.Control2 = QString::fromLatin1(ctl2);
  r.R.Caption2 = QString::fromUtf8(cap2);
  return r;
}

inline QByteArray Name(const char* pattern, int i) { return QString::fromLatin1(pattern).arg(i).toLatin1(); }

// The rows of the lower-pane indicators and the candle patterns.
void AddLowerPaneRows(std::vector<TParamBinding>& v);
// The rows of the chart kinds, exits, comparison charts and drawing tools.
void AddChartKindRows(std::vector<TParamBinding>& v);

}  // namespace ParamRows
