/*
 * Turns static item tables into the chart's QMenus and finds or marks their items later.
 * BuildChartMenu picks a table by menu id and lets AddItems make one action per row; AddItems
 * calls itself for the submenus, and the radio groups are shared across the whole menu. A click
 * reaches the caller's handler with the action, whose tag tells the handler which item was chosen.
 * The tag is therefore the contract between tables and handlers: a row may be reworded freely, but
 * not renumbered alone.
 */
#include "chartview/ChartMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <map>

namespace {

// clang-format off
const TChartMenuItem CandleItems[] = {
    {0, "標準ローソク足(&N)", cmkRadio, 'A'},
    {1, "バーチャート(&B)", cmkRadio, 'A'},
    {2, "ラインチャート(&L)", cmkRadio, 'A'},
    {3, "アームズ足(&A)", cmkRadio, 'A'},
    {4, "平均足(&H)", cmkRadio, 'A'},
    {5, "-", cmkSeparator, ' '},
    {6, "足組平均足　ローソク下(&0)", cmkCheck, ' '},
    {7, "時系列新値足　〃　　(&1)", cmkCheck, ' '},
    {8, "時系列練行足　〃　　(&2)", cmkCheck, ' '},
    {9, "時系列カギ足 　〃　　(&3)", cmkCheck, ' '},
    {10, "時系列Ｐ＆Ｆ　〃　　(&4)", cmkCheck, ' '},
    {11, "陰陽足　　　　〃　　(&5)", cmkCheck, ' '},
    {12, "重ね陰陽足　　〃　　(&6)", cmkCheck, ' '},
    {13, "可変集合足　　〃　　(&7)", cmkCheck, ' '},
    {14, "-", cmkSeparator, ' '},
    {15, "新値足　チャート左(&S)", cmkCheck, ' '},
    {16, "練行足　　〃　  (&R)", cmkCheck, ' '},
    {17, "カギ足　　 〃　  (&K)", cmkCheck, ' '},
    {18, "Ｐ＆Ｆ　　〃　  (&P)", cmkCheck, ' '},
    {19, "逆ウオッチ　〃　 (&W)", cmkCheck, ' '},
    {20, "親チャート足　〃  (&O)", cmkCheck, ' '},
    {21, "世代連続足　〃 (&G)", cmkCheck, ' '},
};

// Three letters make three independent choices in one menu: one mark among tags 0 to 1, one among
// 3 to 6 and one among 8 to 10.
const TChartMenuItem ScaleItems[] = {
    {0, "標準目盛(縦軸) (&N)", cmkRadio, 'A'},
    {1, "対数目盛(縦軸) (&L)", cmkRadio, 'A'},
    {2, "-", cmkSeparator, ' '},
    {3, "標準目盛(横軸)   (&0)", cmkRadio, 'B'},
    {4, "対数目盛１(横軸) (&1)", cmkRadio, 'B'},
    {5, "対数目盛２(横軸) (&2)", cmkRadio, 'B'},
    {6, "対数目盛３(横軸) (&3)", cmkRadio, 'B'},
    {7, "-", cmkSeparator, ' '},
    {8, "上下余白：標準 (&A)", cmkRadio, 'C'},
    {9, "上下余白：　５ (&B)", cmkRadio, 'C'},
    {10, "上下余白：１０ (&C)", cmkRadio, 'C'},
};

// Both states are radio items of one group, so choosing one takes the mark off the other.
const TChartMenuItem InvertItems[] = {
    {0, "上下正常(&N)", cmkRadio, 'A'},
    {1, "上下反転(&I)", cmkRadio, 'A'},
};

// Check items join no group, so any mix of marks can be on together.
const TChartMenuItem TradeItems[] = {
    {0, "マイ・トレード上部マーク表示(&T)", cmkCheck, ' '},
    {1, "　〃　チャート上へ表示(&C)", cmkCheck, ' '},
    {2, "　〃　下部へ利益計算表示(&R)", cmkCheck, ' '},
    {3, "-", cmkSeparator, ' '},
    {4, "マイ・シミュレーション上部マーク表示(&M)", cmkCheck, ' '},
    {5, "　〃　チャート上へ表示(&U)", cmkCheck, ' '},
    {6, "　〃　下部へ利益計算表示(&D)", cmkCheck, ' '},
    {7, "-", cmkSeparator, ' '},
    {8, "指標シミュレーション(&S)", cmkCheck, ' '},
};

// Tags and the digits in the captions part after the first separator: caption 4 has tag 4, but
// caption 5 has tag 6 and caption 8 has tag 9. Handlers must go by the tag. The last row is the
// only one in these tables that sets Shortcut.
const TChartMenuItem MySimItems[] = {
    {0, "0：同一足クリア(&0)", cmkCommand, ' '},
    {1, "1：買い仕掛(&1)", cmkCommand, ' '},
    {2, "2： 〃 売決済(&2)", cmkCommand, ' '},
    {3, "3：買い指値(&3)", cmkCommand, ' '},
    {4, "4： 〃 取消(&4)", cmkCommand, ' '},
    {5, "-", cmkSeparator, ' '},
    {6, "5：売り仕掛(&5)", cmkCommand, ' '},
    {7, "6： 〃 買決済(&6)", cmkCommand, ' '},
    {8, "7：売り指値(&7)", cmkCommand, ' '},
    {9, "8： 〃 取消(&8)", cmkCommand, ' '},
    {10, "-", cmkSeparator, ' '},
    {11, "*：入力リスト表示(&*)", cmkCommand, ' '},
    {12, "^D：全入力削除", cmkCommand, ' ', Qt::Key_Delete},
};

// The separators take tags 3, 7, 9, 11 and 13, so adding one in the middle renumbers the rows
// after it.
const TChartMenuItem DiverItems[] = {
    {0, "トレンド・ダイバージェンスを表示(&D)", cmkCheck, ' '},
    {1, "　　　　〃　　　　とゾーンを表示(&Z)", cmkCheck, ' '},
    {2, "　　　　〃　を下部指標へ表示(&I)", cmkCheck, ' '},
    {3, "-", cmkSeparator, ' '},
    {4, "２番天底ダイバージェンスを表示(&T)", cmkCheck, ' '},
    {5, "　　〃　　　　　とゾーンを表示(&O)", cmkCheck, ' '},
    {6, "　　〃　　を下部指標へ表示(&K)", cmkCheck, ' '},
    {7, "-", cmkSeparator, ' '},
    {8, "下部指標四季ゾーンを表示(&F)", cmkCheck, ' '},
    {9, "-", cmkSeparator, ' '},
    {10, "日柄表示(&H)", cmkCheck, ' '},
    {11, "-", cmkSeparator, ' '},
    {12, "月齢表示(&M)", cmkCheck, ' '},
    {13, "-", cmkSeparator, ' '},
    {14, "日足ＳＱ日縦横バーを表示(&S)", cmkCheck, ' '},
};

// Here too the caption digits lag behind the tags: caption 2 has tag 3 and caption 4 has tag 6.
const TChartMenuItem OldItems[] = {
    {0, "ドル円換算チャート(&0)", cmkCheck, ' '},
    {1, "調整終値チャート(&1)", cmkCheck, ' '},
    {2, "-", cmkSeparator, ' '},
    {3, "比較チャート(&2)", cmkCheck, ' '},
    {4, "　〃　乖離率(&3)", cmkCheck, ' '},
    {5, "-", cmkSeparator, ' '},
    {6, "旧株価シフト(&4)", cmkCheck, ' '},
    {7, " 〃 下部指標(&5)", cmkCheck, ' '},
};

// The letter A on the handler-marked rows has no effect in AddItems, which puts only cmkRadio rows
// in a group; whoever sets one of these marks must clear the others. Tags 19 and 20 do form a real
// group. Tag 8 opens DrawSubItems.
const TChartMenuItem DrawItems[] = {
    {0, "描画設定画面(&S)", cmkCommand, ' '},
    {1, "-", cmkSeparator, ' '},
    {2, "メモ(&M)", cmkHandRadio, 'A'},
    {3, "直線(&L)", cmkHandRadio, 'A'},
    {4, "下抜き監視(&D)", cmkHandRadio, 'A'},
    {5, "上抜き監視(&U)", cmkHandRadio, 'A'},
    {6, "ペンタゴン(&P)", cmkHandRadio, 'A'},
    {7, "　〃　作成(&4)", cmkCommand, ' '},
    {8, "チャネル・フィボ(&B)", cmkHandRadio, 'A'},
    {9, "ギャン・アングル(&G)", cmkHandRadio, 'A'},
    {10, "　〃　作成(&6)", cmkCommand, ' '},
    {11, "集合足(&A)", cmkHandRadio, 'A'},
    {12, "-", cmkSeparator, ' '},
    {13, "全描画を表示(&V)", cmkCommand, ' '},
    {14, "削除前に確認(&K)", cmkCommand, ' '},
    {15, "-", cmkSeparator, ' '},
    {16, "削   除...描画(&X)", cmkCommand, ' '},
    {17, "全削除...描画(&C)", cmkCommand, ' '},
    {18, "-", cmkSeparator, ' '},
    {19, "チャートＤ＆Ｄ：常に描画モード(&T)", cmkRadio, 'B'},
    {20, "チャートＤ＆Ｄ：画面の左右移動(&I)", cmkRadio, 'B'},
};

// Tags start at 50 to stay clear of the parent's 0 to 20, because FindMenuTag searches parent and
// submenu together and returns the first match. The letter C is unused in the parent for a like
// reason: an equal letter would join both sets in one group.
const TChartMenuItem DrawSubItems[] = {
    {50, "３分割(&3)", cmkRadio, 'C'},
    {51, "　〃　作成(&A)", cmkCommand, ' '},
    {52, "４分割(&4)", cmkRadio, 'C'},
    {53, "　〃　作成(&B)", cmkCommand, ' '},
    {54, "５分割(&5)", cmkRadio, 'C'},
    {55, "　〃　作成(&C)", cmkCommand, ' '},
    {56, "６分割(&6)", cmkRadio, 'C'},
    {57, "　〃　作成(&D)", cmkCommand, ' '},
    {58, "ﾌｨﾎﾞﾅｯﾁ(&8)", cmkRadio, 'C'},
    {59, "　〃　作成(&F)", cmkCommand, ' '},
    {60, "ﾌｨﾎﾞ･ﾁｬﾈﾙ(&9)", cmkRadio, 'C'},
    {61, "　〃　作成(&G)", cmkCommand, ' '},
    {62, "ﾌｨﾎﾞ･ﾌｧﾝ(&0)", cmkRadio, 'C'},
    {63, "　〃　作成(&H)", cmkCommand, ' '},
};

// Groups A, B and C each hold one mark, while tags 14 and 15 toggle on their own.
const TChartMenuItem CrossItems[] = {
    {0, "縦バー(&1)", cmkRadio, 'A'},
    {1, "縦バー＋横線(&2)", cmkRadio, 'A'},
    {2, "縦線＋横線(&3)", cmkRadio, 'A'},
    {3, "表示なし、最終へ固定(&4)", cmkRadio, 'A'},
    {4, "-", cmkSeparator, ' '},
    {5, "チップを表示しない(&C)", cmkRadio, 'B'},
    {6, "チップへ基本マーク表示(&K)", cmkRadio, 'B'},
    {7, "チップへ全マーク表示(&A)", cmkRadio, 'B'},
    {8, "-", cmkSeparator, ' '},
    {9, "マウスが逃ると縦バーを非表示(&X)", cmkRadio, 'C'},
    {10, "　　　〃　　　縦バーを非表示で最終足を表示(&Y)", cmkRadio, 'C'},
    {11, "マウスが逃げても縦バーを常に表示(&D)", cmkRadio, 'C'},
    {12, "マウスが逃げても最終足終値で横線を常に表示(&L)", cmkRadio, 'C'},
    {13, "-", cmkSeparator, ' '},
    {14, "カーソル目盛を表示(&M)", cmkCheck, ' '},
    {15, "横線へ日柄を表示(&H)", cmkCheck, ' '},
};

// Groups follow the letter and not the separators: tags 22 and 24 exclude each other although a
// separator stands between them.
const TChartMenuItem ColorItems[] = {
    {0, "背景色灰系(&S)", cmkRadio, 'A'},
    {1, "　　　青系(&B)", cmkRadio, 'A'},
    {2, "　　　青緑(&M)", cmkRadio, 'A'},
    {3, "　　　緑系(&G)", cmkRadio, 'A'},
    {4, "　　　黄系(&Y)", cmkRadio, 'A'},
    {5, "　　　赤系(&R)", cmkRadio, 'A'},
    {6, "　　　紫系(&E)", cmkRadio, 'A'},
    {7, "　　　白黒(&N)", cmkRadio, 'A'},
    {8, "　　　黒白(&K)", cmkRadio, 'A'},
    {9, "　　ユーザ色(&A)", cmkRadio, 'A'},
    {10, "-", cmkSeparator, ' '},
    {11, "目盛線白線(&W)", cmkRadio, 'B'},
    {12, "　　　銀線(&I)", cmkRadio, 'B'},
    {13, "　　　灰線(&L)", cmkRadio, 'B'},
    {14, "　　ユーザ色(&C)", cmkRadio, 'B'},
    {15, "-", cmkSeparator, ' '},
    {16, "ローソク白黒(&0)", cmkRadio, 'C'},
    {17, "　　黒白用(&1)", cmkRadio, 'C'},
    {18, "　　赤　青(&2)", cmkRadio, 'C'},
    {19, "　　ユーザ色(&3)", cmkRadio, 'C'},
    {20, "　売買ゾーン(&4)", cmkRadio, 'C'},
    {21, "-", cmkSeparator, ' '},
    {22, "ユーザ設定(&U)", cmkRadio, 'D'},
    {23, "-", cmkSeparator, ' '},
    {24, "初期値(&D)", cmkRadio, 'D'},
};

// Tags 15 and 16 are command rows that only open the submenus named in LegendSubMenus, so the
// handler is not called for them. The letters B and C are left to those submenus.
const TChartMenuItem LegendItems[] = {
    {0, "期間足分析表(&K)", cmkCommand, ' '},
    {1, "トレンド分析表(&T)", cmkCommand, ' '},
    {2, "トレンド幅一覧表(&H)", cmkCommand, ' '},
    {3, "親足利益一覧表(&P)", cmkCommand, ' '},
    {4, "親足ＧＡＰ一覧表(&G)", cmkCommand, ' '},
    {5, "指標モード利益一覧表(&M)", cmkCommand, ' '},
    {6, "-", cmkSeparator, ' '},
    {7, "凡例ソートなし(&L)", cmkRadio, 'A'},
    {8, "凡例ソートする(&S)", cmkRadio, 'A'},
    {9, "凡例ソート＋終値位置合わせ(&P)", cmkRadio, 'A'},
    {10, "-", cmkSeparator, ' '},
    {11, "右目盛上へ[現在値]、下部へ[日時]を表示(&D)", cmkCheck, ' '},
    {12, "右目盛上へ[比較終値]を表示(&X)", cmkCheck, ' '},
    {13, "-", cmkSeparator, ' '},
    {14, "単独一頁「日誌」(&N)", cmkCommand, ' '},
    {15, "右側連続「日誌」(&R)", cmkCommand, ' '},
    {16, "下側「メモ」(&B)", cmkCommand, ' '},
};

// The line count is twice the tag's distance from 100: tag 101 gives 2 lines, 105 gives 10 and 115
// gives 30.
const TChartMenuItem LegendDiaryItems[] = {
    {100, "なし、株価のみ(&0)", cmkRadio, 'B'},
    {101, "　２行(&2)", cmkRadio, 'B'},
    {102, "　４行(&4)", cmkRadio, 'B'},
    {103, "　６行(&6)", cmkRadio, 'B'},
    {104, "　８行(&8)", cmkRadio, 'B'},
    {105, "１０行...初期値(&A)", cmkRadio, 'B'},
    {106, "１２行(&B)", cmkRadio, 'B'},
    {107, "１４行(&C)", cmkRadio, 'B'},
    {108, "１６行(&D)", cmkRadio, 'B'},
    {109, "１８行(&E)", cmkRadio, 'B'},
    {110, "２０行(&F)", cmkRadio, 'B'},
    {111, "２２行(&G)", cmkRadio, 'B'},
    {112, "２４行(&H)", cmkRadio, 'B'},
    {113, "２６行(&I)", cmkRadio, 'B'},
    {114, "２８行(&J)", cmkRadio, 'B'},
    {115, "３０行(&K)", cmkRadio, 'B'},
};

// The number of entries is the tag less 200, so tag 202 stands for two.
const TChartMenuItem LegendMemoItems[] = {
    {200, "なし...初期値(&0)", cmkRadio, 'C'},
    {201, "１項目(&1)", cmkRadio, 'C'},
    {202, "２項目...標準(&2)", cmkRadio, 'C'},
    {203, "３項目(&3)", cmkRadio, 'C'},
    {204, "４項目(&4)", cmkRadio, 'C'},
    {205, "５項目(&5)", cmkRadio, 'C'},
};

// Only the first two rows carry a mark; tag 3 is a command and leaves the chosen mode marked.
const TChartMenuItem HeightItems[] = {
    {0, "指標の高さを「自動調整」(&A)", cmkRadio, 'A'},
    {1, "指標の高さを「ユーザ設定」(&U)", cmkRadio, 'A'},
    {2, "-", cmkSeparator, ' '},
    {3, "指標の高さを初期値へ戻す(&C)", cmkCommand, ' '},
};
// clang-format on

const TChartSubMenu DrawSubMenus[] = {{8, DrawSubItems}};
// The numbers are ParentTag values and must match tags in LegendItems; a number without a matching
// row would leave its submenu unbuilt.
const TChartSubMenu LegendSubMenus[] = {{15, LegendDiaryItems}, {16, LegendMemoItems}};

// Indexed by TChartMenuId, so the rows must stand in the order of that enum. A swapped pair would
// still compile and open the wrong menu.
const TChartMenuDef MenuDefs[ChartMenuCount] = {
    {"FBtnCandle", CandleItems, {}},
    {"FBtnScale", ScaleItems, {}},
    {"FBtnInvert", InvertItems, {}},
    {"FBtnTrade", TradeItems, {}},
    {"FPopMySim", MySimItems, {}},
    {"FBtnDiver", DiverItems, {}},
    {"FBtnOld", OldItems, {}},
    {"FBtnDraw", DrawItems, DrawSubMenus},
    {"FBtnCross", CrossItems, {}},
    {"FBtnColor", ColorItems, {}},
    {"FBtnLegend", LegendItems, LegendSubMenus},
    {"FPopHeight", HeightItems, {}},
};

using TGroups = std::map<char, QActionGroup*>;

// Appends the rows to menu in table order. groups is passed by reference through the recursion, so
// a letter met in a submenu finds the group its parent menu made; groupOwner stays the top menu,
// which keeps the groups alive as long as the menu.
void AddItems(QMenu* menu, std::span<const TChartMenuItem> items, std::span<const TChartSubMenu> subs, TGroups& groups,
              QObject* groupOwner, const std::function<void(QAction*)>& onItem) {
  for (const TChartMenuItem& it : items) {
    QAction* a = it.Kind == cmkSeparator ? menu->addSeparator() : menu->addAction(QString::fromUtf8(it.Caption));
    a->setData(it.Tag);
    // The tag is stored twice: data() serves code that holds the action, while the property lets
    // SenderTag read any QObject, controls included.
    a->setProperty("Tag", it.Tag);
    a->setProperty("Kind", int(it.Kind));
    a->setProperty("Letter", QString(QChar(it.Letter)));
    // A separator has its tag by now and needs no shortcut, mark or handler.
    if (it.Kind == cmkSeparator) continue;
    if (it.Shortcut) a->setShortcut(QKeySequence(it.Shortcut));
    switch (it.Kind) {
      case cmkRadio: {
        a->setCheckable(true);
        // A reference to the map's slot, so the first row of a letter creates the group and later
        // rows find it. A QActionGroup is exclusive by default, which gives the radio behaviour.
        QActionGroup*& g = groups[it.Letter];
        if (!g) g = new QActionGroup(groupOwner);
        g->addAction(a);
        break;
      }
      case cmkCheck:
      // Checkable but in no group, so Qt does not unmark the other rows.
      case cmkHandRadio:
        a->setCheckable(true);
        break;
      default:
        break;
    }
    // The nested call gets no submenu list, so submenus go one level deep.
    for (const TChartSubMenu& s : subs)
      if (s.ParentTag == it.Tag) {
        QMenu* sub = new QMenu(menu);
        AddItems(sub, s.Items, {}, groups, groupOwner, onItem);
        a->setMenu(sub);
      }
    // A row that opens a submenu gets no handler; its submenu's rows were connected in the nested
    // call.
    if (a->menu()) continue;
    const bool keepMark = it.Kind == cmkHandRadio;
    // The lambda keeps its own copy of onItem because the reference ends with BuildChartMenu. With
    // menu as context object, the connection ends when that menu is destroyed.
    QObject::connect(a, &QAction::triggered, menu, [a, keepMark, onItem](bool) {
      // A handler-marked item takes back the mark the click gave it.
      if (keepMark) a->setChecked(!a->isChecked());
      if (onItem) onItem(a);
    });
  }
}

}  // namespace

// id must be one of the menus and not ChartMenuCount, as the table is indexed without a check. The
// reference stays valid for the whole run.
const TChartMenuDef& ChartMenuDef(TChartMenuId id) { return MenuDefs[size_t(id)]; }

// The menu belongs to parent; without one the caller must delete it. OnItem may be empty, in which
// case clicks only change marks.
QMenu* BuildChartMenu(TChartMenuId id, QWidget* parent, std::function<void(QAction*)> OnItem) {
  const TChartMenuDef& def = ChartMenuDef(id);
  QMenu* menu = new QMenu(parent);
  menu->setObjectName(QString::fromLatin1(def.Name));
  // Only the lookup by letter is local; the groups themselves are children of the menu and outlive
  // this map.
  TGroups groups;
  AddItems(menu, def.Items, def.SubMenus, groups, menu, OnItem);
  return menu;
}

// Searches depth first, an item before its own submenu. The null test also ends the recursion,
// since a->menu() is null for an item without a submenu.
QAction* FindMenuTag(QMenu* Menu, int Tag) {
  if (!Menu) return nullptr;
  for (QAction* a : Menu->actions()) {
    // An action without data reads as 0, so the property test keeps a foreign action from passing
    // for tag 0.
    if (a->data().toInt() == Tag && a->property("Tag").isValid()) return a;
    if (QAction* found = FindMenuTag(a->menu(), Tag)) return found;
  }
  return nullptr;
}

// A sender without the property yields 0, the same as a real tag 0; only a null sender yields -1.
int SenderTag(QObject* Sender) { return Sender ? Sender->property("Tag").toInt() : -1; }

// setChecked emits toggled but not triggered, so marking an item from code does not run the menu's
// handler.
void CheckMenuTag(QMenu* Menu, int Tag, bool On) {
  if (QAction* a = FindMenuTag(Menu, Tag)) a->setChecked(On);
}
