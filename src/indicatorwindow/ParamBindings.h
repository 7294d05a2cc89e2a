#pragma once
// Which control of the indicator panel edits which field of the parameter
// set: one row per field, with everything the panel needs to build the
// control and to carry the value both ways (kind, type, mask, range, step,
// items, fit lock and the special rule the transfer applies). The pages are
// built from these rows and both transfers walk them, so a field is bound in
// exactly one place.
//
// Fields are named by their keys in the chart settings files; the few fields
// that live in memory only are named here and reached through their member
// (KeylessFieldOffset). No widget is named here: the rows are plain data.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <span>

#include "components/input/DatTypes.h"
#include "datastore/chartsettings/ChartParam.h"
#include "datastore/chartsettings/SimThreshold.h"

// How a control carries its value.
enum class TBindKind : uint8_t {
  Edit,        // typed edit: Integer, Currency or String by DataType
  Combo,       // drop-down list: the 0-based item index
  Check,       // check box over a Boolean
  CheckInt,    // check box over an Integer flag: 1 checked, 0 not
  RadioPair,   // two radio buttons over a Boolean: the first checked is True
  ExpRadio,    // expandable radio list: the item index
  RadioGroup,  // radio group: the item index
};

// The record a field lives in.
enum class TBindRec : uint8_t { Param, SimThs };

// The rules the transfer applies beyond carrying the value.
enum class TBindRule : uint8_t {
  None,
  SenderOnly,    // stored only when its own control started the change
  SharedAve1D2,  // one of the three combos of Ave1D2: all shown, the one that changed is stored
  ShiftPair,     // shows Key while ShiftR is on, AltKey while it is off; stored by the record's mode
  ShiftMode,     // the ShiftR radios: stored after the pair they choose
  ExitPair,      // shows Key while KtRitu is on, AltKey while it is off; stored after KtRitu
  ExitMode,      // the KtRitu radios: stored before the exits they choose
  ShowOnly,      // shown, written by its own click (KtFlg)
  FunGap,        // minute bars only; any other bar kind shows and keeps 0
  ShiftStyle,    // OldKn: a bar kind shown through the style's shift list
  BoxSize,       // Renko, Kagi and P&F box sizes: ranges set by the chart
  ExCdPlace,     // comparison placement: Sender only, and the chart's placement is reset
  PtCanTarget,   // as Sender also resets the chart's last parent bar
  IntPair,       // a radio pair over an Integer: the first button is 0, any other value shows the second
};

// Shared item lists of the combos and radio lists.
enum class TItemList : uint8_t {
  Own,         // the row's own Items
  PriceSrc8,   // 終値 .. ４値
  PriceSrc9,   // the eight and ｷｬﾝﾄﾞﾙ・ﾊﾟﾜｰ
  AvgKind,     // ＳＭＡ, ＥＭＡ, ＲＭＡ
  RsiAvgKind,  // the three with the authors' names
  Display,     // 株価表示, 相対％表示, 絶対％表示
  BarColour,   // 上下色分, 上昇下降
  SignalRule,  // the six contrarian and trend rules
  CrossRule,   // 天底：クロス, 単純：クロス
  SignRule,    // 正負：なし, 正負：判定
  MaMethod,    // the six methods of averages 1..3
  Candle1,     // the one-candle shapes
  Candle2,     // the two-candle shapes
  Candle3,     // the three-candle shapes
};

enum TBindFlag : uint16_t {
  bfNoButton = 1,  // an edit without its up-down (the bounds still hold)
  bfPeriod = 2,    // a period edit: its maximum is set at creation (9999 or 400)
};

struct TParamBinding {
  QString Key;     // the field (with a mode pair: the field shown while the mode is on)
  QString AltKey;  // a mode pair's other field
  QString Control;
  QString Control2;  // a radio pair's second button
  int Page = 0;      // 0: the panel's strips
  TBindKind Kind = TBindKind::Edit;
  TBindRec Rec = TBindRec::Param;
  TDatType DataType = dtInteger;  // edits
  QString Mask;                   // edits: the display mask
  Currency Min, Max, Step = Currency(1);
  TItemList List = TItemList::Own;
  QStringList Items;  // TItemList::Own
  int Tag = 0;        // 10, 20, 50: the fit lock group; -1, -2: period edits
  uint16_t Flags = 0;
  TBindRule Rule = TBindRule::None;
  QString Caption;   // check box, first radio, or the edit's hint
  QString Caption2;  // second radio

  bool IsNumericEdit() const { return Kind == TBindKind::Edit && DataType != dtString; }
  // The combo's or list's items.
  QStringList ItemTexts() const;
};

// The rows of the panel strips and of every parameter page.
std::span<const TParamBinding> ParamBindings();
// The row of a control (either button of a radio pair); nullptr if none.
const TParamBinding* FindBinding(const QString& control);

// Keyless fields bound by name: the member that holds them. -1 for any other
// name. They are found in the record's field table by their place.
int KeylessFieldOffset(const QString& name);

// The field descriptor of a row's key (or its AltKey with Alt); nullptr when
// the name is neither a key of the row's record nor a keyless field.
const TParamField<TChartParam>* ParamFieldOf(const QString& name);
const TParamField<TSimThRec>* SimThFieldOf(const QString& name);

// The items of a shared list.
const QStringList& ItemListTexts(TItemList list);
