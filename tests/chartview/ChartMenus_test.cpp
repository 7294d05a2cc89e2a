// The drop-down menus of the chart's buttons and its two popups: every
// item's tag, caption, kind and radio letter, the submenus, and the mark an
// item has when its handler runs.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <map>

#include "chartview/ChartAWidget.h"
#include "common/TestSupport.h"

namespace {

// Each item as "tag|caption|kind": r + letter a radio item, h + letter a
// radio item the handlers mark, c a check item, k a command, - a separator.
// A submenu is listed under "<menu>/<tag of its item>".
// clang-format off
const std::map<QString, QStringList> Expected = {
    {"FBtnCandle",
     {
         "0|標準ローソク足(&N)|rA",
         "1|バーチャート(&B)|rA",
         "2|ラインチャート(&L)|rA",
         "3|アームズ足(&A)|rA",
         "4|平均足(&H)|rA",
         "5|-|-",
         "6|足組平均足　ローソク下(&0)|c",
         "7|時系列新値足　〃　　(&1)|c",
         "8|時系列練行足　〃　　(&2)|c",
         "9|時系列カギ足 　〃　　(&3)|c",
         "10|時系列Ｐ＆Ｆ　〃　　(&4)|c",
         "11|陰陽足　　　　〃　　(&5)|c",
         "12|重ね陰陽足　　〃　　(&6)|c",
         "13|可変集合足　　〃　　(&7)|c",
         "14|-|-",
         "15|新値足　チャート左(&S)|c",
         "16|練行足　　〃　  (&R)|c",
         "17|カギ足　　 〃　  (&K)|c",
         "18|Ｐ＆Ｆ　　〃　  (&P)|c",
         "19|逆ウオッチ　〃　 (&W)|c",
         "20|親チャート足　〃  (&O)|c",
         "21|世代連続足　〃 (&G)|c",
     }},
    {"FBtnScale",
     {
         "0|標準目盛(縦軸) (&N)|rA",
         "1|対数目盛(縦軸) (&L)|rA",
         "2|-|-",
         "3|標準目盛(横軸)   (&0)|rB",
         "4|対数目盛１(横軸) (&1)|rB",
         "5|対数目盛２(横軸) (&2)|rB",
         "6|対数目盛３(横軸) (&3)|rB",
         "7|-|-",
         "8|上下余白：標準 (&A)|rC",
         "9|上下余白：　５ (&B)|rC",
         "10|上下余白：１０ (&C)|rC",
     }},
    {"FBtnInvert",
     {
         "0|上下正常(&N)|rA",
         "1|上下反転(&I)|rA",
     }},
    {"FBtnTrade",
     {
         "0|マイ・トレード上部マーク表示(&T)|c",
         "1|　〃　チャート上へ表示(&C)|c",
         "2|　〃　下部へ利益計算表示(&R)|c",
         "3|-|-",
         "4|マイ・シミュレーション上部マーク表示(&M)|c",
         "5|　〃　チャート上へ表示(&U)|c",
         "6|　〃　下部へ利益計算表示(&D)|c",
         "7|-|-",
         "8|指標シミュレーション(&S)|c",
     }},
    {"FPopMySim",
     {
         "0|0：同一足クリア(&0)|k",
         "1|1：買い仕掛(&1)|k",
         "2|2： 〃 売決済(&2)|k",
         "3|3：買い指値(&3)|k",
         "4|4： 〃 取消(&4)|k",
         "5|-|-",
         "6|5：売り仕掛(&5)|k",
         "7|6： 〃 買決済(&6)|k",
         "8|7：売り指値(&7)|k",
         "9|8： 〃 取消(&8)|k",
         "10|-|-",
         "11|*：入力リスト表示(&*)|k",
         "12|^D：全入力削除|k",
     }},
    {"FBtnDiver",
     {
         "0|トレンド・ダイバージェンスを表示(&D)|c",
         "1|　　　　〃　　　　とゾーンを表示(&Z)|c",
         "2|　　　　〃　を下部指標へ表示(&I)|c",
         "3|-|-",
         "4|２番天底ダイバージェンスを表示(&T)|c",
         "5|　　〃　　　　　とゾーンを表示(&O)|c",
         "6|　　〃　　を下部指標へ表示(&K)|c",
         "7|-|-",
         "8|下部指標四季ゾーンを表示(&F)|c",
         "9|-|-",
         "10|日柄表示(&H)|c",
         "11|-|-",
         "12|月齢表示(&M)|c",
         "13|-|-",
         "14|日足ＳＱ日縦横バーを表示(&S)|c",
     }},
    {"FBtnOld",
     {
         "0|ドル円換算チャート(&0)|c",
         "1|調整終値チャート(&1)|c",
         "2|-|-",
         "3|比較チャート(&2)|c",
         "4|　〃　乖離率(&3)|c",
         "5|-|-",
         "6|旧株価シフト(&4)|c",
         "7| 〃 下部指標(&5)|c",
     }},
    {"FBtnDraw",
     {
         "0|描画設定画面(&S)|k",
         "1|-|-",
         "2|メモ(&M)|hA",
         "3|直線(&L)|hA",
         "4|下抜き監視(&D)|hA",
         "5|上抜き監視(&U)|hA",
         "6|ペンタゴン(&P)|hA",
         "7|　〃　作成(&4)|k",
         "8|チャネル・フィボ(&B)|hA",
         "9|ギャン・アングル(&G)|hA",
         "10|　〃　作成(&6)|k",
         "11|集合足(&A)|hA",
         "12|-|-",
         "13|全描画を表示(&V)|k",
         "14|削除前に確認(&K)|k",
         "15|-|-",
         "16|削   除...描画(&X)|k",
         "17|全削除...描画(&C)|k",
         "18|-|-",
         "19|チャートＤ＆Ｄ：常に描画モード(&T)|rB",
         "20|チャートＤ＆Ｄ：画面の左右移動(&I)|rB",
     }},
    {"FBtnDraw/8",
     {
         "50|３分割(&3)|rC",
         "51|　〃　作成(&A)|k",
         "52|４分割(&4)|rC",
         "53|　〃　作成(&B)|k",
         "54|５分割(&5)|rC",
         "55|　〃　作成(&C)|k",
         "56|６分割(&6)|rC",
         "57|　〃　作成(&D)|k",
         "58|ﾌｨﾎﾞﾅｯﾁ(&8)|rC",
         "59|　〃　作成(&F)|k",
         "60|ﾌｨﾎﾞ･ﾁｬﾈﾙ(&9)|rC",
         "61|　〃　作成(&G)|k",
         "62|ﾌｨﾎﾞ･ﾌｧﾝ(&0)|rC",
         "63|　〃　作成(&H)|k",
     }},
    {"FBtnCross",
     {
         "0|縦バー(&1)|rA",
         "1|縦バー＋横線(&2)|rA",
         "2|縦線＋横線(&3)|rA",
         "3|表示なし、最終へ固定(&4)|rA",
         "4|-|-",
         "5|チップを表示しない(&C)|rB",
         "6|チップへ基本マーク表示(&K)|rB",
         "7|チップへ全マーク表示(&A)|rB",
         "8|-|-",
         "9|マウスが逃ると縦バーを非表示(&X)|rC",
         "10|　　　〃　　　縦バーを非表示で最終足を表示(&Y)|rC",
         "11|マウスが逃げても縦バーを常に表示(&D)|rC",
         "12|マウスが逃げても最終足終値で横線を常に表示(&L)|rC",
         "13|-|-",
         "14|カーソル目盛を表示(&M)|c",
         "15|横線へ日柄を表示(&H)|c",
     }},
    {"FBtnColor",
     {
         "0|背景色灰系(&S)|rA",
         "1|　　　青系(&B)|rA",
         "2|　　　青緑(&M)|rA",
         "3|　　　緑系(&G)|rA",
         "4|　　　黄系(&Y)|rA",
         "5|　　　赤系(&R)|rA",
         "6|　　　紫系(&E)|rA",
         "7|　　　白黒(&N)|rA",
         "8|　　　黒白(&K)|rA",
         "9|　　ユーザ色(&A)|rA",
         "10|-|-",
         "11|目盛線白線(&W)|rB",
         "12|　　　銀線(&I)|rB",
         "13|　　　灰線(&L)|rB",
         "14|　　ユーザ色(&C)|rB",
         "15|-|-",
         "16|ローソク白黒(&0)|rC",
         "17|　　黒白用(&1)|rC",
         "18|　　赤　青(&2)|rC",
         "19|　　ユーザ色(&3)|rC",
         "20|　売買ゾーン(&4)|rC",
         "21|-|-",
         "22|ユーザ設定(&U)|rD",
         "23|-|-",
         "24|初期値(&D)|rD",
     }},
    {"FBtnLegend",
     {
         "0|期間足分析表(&K)|k",
         "1|トレンド分析表(&T)|k",
         "2|トレンド幅一覧表(&H)|k",
         "3|親足利益一覧表(&P)|k",
         "4|親足ＧＡＰ一覧表(&G)|k",
         "5|指標モード利益一覧表(&M)|k",
         "6|-|-",
         "7|凡例ソートなし(&L)|rA",
         "8|凡例ソートする(&S)|rA",
         "9|凡例ソート＋終値位置合わせ(&P)|rA",
         "10|-|-",
         "11|右目盛上へ[現在値]、下部へ[日時]を表示(&D)|c",
         "12|右目盛上へ[比較終値]を表示(&X)|c",
         "13|-|-",
         "14|単独一頁「日誌」(&N)|k",
         "15|右側連続「日誌」(&R)|k",
         "16|下側「メモ」(&B)|k",
     }},
    {"FBtnLegend/15",
     {
         "100|なし、株価のみ(&0)|rB",
         "101|　２行(&2)|rB",
         "102|　４行(&4)|rB",
         "103|　６行(&6)|rB",
         "104|　８行(&8)|rB",
         "105|１０行...初期値(&A)|rB",
         "106|１２行(&B)|rB",
         "107|１４行(&C)|rB",
         "108|１６行(&D)|rB",
         "109|１８行(&E)|rB",
         "110|２０行(&F)|rB",
         "111|２２行(&G)|rB",
         "112|２４行(&H)|rB",
         "113|２６行(&I)|rB",
         "114|２８行(&J)|rB",
         "115|３０行(&K)|rB",
     }},
    {"FBtnLegend/16",
     {
         "200|なし...初期値(&0)|rC",
         "201|１項目(&1)|rC",
         "202|２項目...標準(&2)|rC",
         "203|３項目(&3)|rC",
         "204|４項目(&4)|rC",
         "205|５項目(&5)|rC",
     }},
    {"FPopHeight",
     {
         "0|指標の高さを「自動調整」(&A)|rA",
         "1|指標の高さを「ユーザ設定」(&U)|rA",
         "2|-|-",
         "3|指標の高さを初期値へ戻す(&C)|k",
     }},
};
// clang-format on

QString Code(const QAction* a) {
  // The menu builder leaves the kind and the radio letter on each action as dynamic properties, so
  // they are read back here by name. The enum travels as an int and needs the cast back before the
  // switch.
  switch (TChartMenuKind(a->property("Kind").toInt())) {
    case cmkRadio:
      return "r" + a->property("Letter").toString();
    // Kept apart from cmkRadio because a click leaves this kind's mark alone. The letter still
    // follows, so tag 3 of FBtnDraw comes out as "hA" and tag 19 of the same menu as "rB".
    case cmkHandRadio:
      return "h" + a->property("Letter").toString();
    case cmkCheck:
      return "c";
    case cmkCommand:
      return "k";
    case cmkSeparator:
      return "-";
  }
  // Reached only when the stored number matches none of the kinds above. No row of the expected
  // table contains "?", so such an item fails the comparison instead of passing unnoticed.
  return "?";
}

// Flattens a menu into text rows in display order and descends into submenus, giving each its own
// entry in the map. Item 15 of FBtnLegend, for example, yields a row under "FBtnLegend" and then
// the sixteen rows 100 to 115 under "FBtnLegend/15".
void Collect(const QString& name, const QMenu* menu, std::map<QString, QStringList>& out) {
  // The reference stays valid while the recursion below adds more keys, because inserting into a
  // std::map does not move existing entries. A container that relocates its elements would leave
  // it dangling. An empty menu still gets an entry here, so it counts in the size check.
  QStringList& items = out[name];
  for (const QAction* a : menu->actions()) {
    // A separator is written as "-" whatever text it holds, but it keeps its tag, so the numbering
    // of a menu runs on through its separators.
    const QString caption = a->isSeparator() ? QStringLiteral("-") : a->text();
    // The caption and the code go into one two-argument call, which fills %2 and %3 in a single
    // pass. With chained calls, a percent sign followed by a digit in a caption would be taken for
    // a place marker.
    items << QStringLiteral("%1|%2|%3").arg(a->data().toInt()).arg(caption, Code(a));
    // An item that opens a submenu has already been listed as a row of its own, so its caption and
    // kind are checked as well as the submenu's contents.
    if (a->menu()) Collect(QStringLiteral("%1/%2").arg(name).arg(a->data().toInt()), a->menu(), out);
  }
}

// Records the mark of the chosen item as its handler sees it.
class TMarkWidget : public TChartAWidget {
 public:
  // These overrides replace the chart's own handlers, so a click in these tests does nothing
  // beyond the recording. Any mark that shows up therefore comes from the menu code and not from a
  // handler.
  void BtnCandleClick(QObject* s) override { Record(s); }
  void BtnScaleClick(QObject* s) override { Record(s); }
  void BtnDrawClick(QObject* s) override { Record(s); }
  void PopMySimClick(QObject* s) override { Record(s); }
  void BtnLegendItemClick(QObject* s) override { Record(s); }
  // Writes "tag mark" with the mark as 1 or 0, so a checked item 6 gives "6 1". A sender that is
  // not an action, such as the button itself, is skipped.
  void Record(QObject* s) {
    if (auto* a = qobject_cast<QAction*>(s)) Seen << QStringLiteral("%1 %2").arg(a->data().toInt()).arg(a->isChecked());
  }
  // Grows with each handler call until a test clears it, which lets a test see a missing or a
  // doubled call as well as a wrong mark.
  QStringList Seen;
};

// GoogleTest builds a new fixture for each test, so every test starts with a new widget whose
// menus have not been asked for yet. The creation test depends on that.
class ChartMenusTest : public ::testing::Test {
 protected:
  // The enumerator doubles as the index into the table of menus. The search also reaches into
  // submenus: tag 52 is found through cmDraw although it sits in the submenu of item 8. Tags must
  // therefore be unique across a menu and its submenus.
  QAction* Item(TChartMenuId id, int tag) { return FindMenuTag(Widget.Menus[size_t(id)], tag); }
  TMarkWidget Widget;
};

// Builds the same map from the live menus as the table above holds, then compares the two entry by
// entry.
TEST_F(ChartMenusTest, EveryMenuHoldsItsItemsInOrder) {
  std::map<QString, QStringList> built;
  for (int id = 0; id < ChartMenuCount; ++id) {
    // Converting the table entry to a pointer is what creates the menu, so this loop makes all of
    // them.
    QMenu* m = Widget.Menus[size_t(id)];
    ASSERT_NE(m, nullptr) << id;
    // The object name is the key, so a menu that is renamed no longer finds its rows in the
    // expected table.
    Collect(m->objectName(), m, built);
  }
  // The sizes must agree before the loop, which walks only the expected names: a surplus menu
  // would go unseen there. The count includes the three submenus, "FBtnDraw/8", "FBtnLegend/15"
  // and "FBtnLegend/16".
  ASSERT_EQ(built.size(), Expected.size());
  for (const auto& [name, items] : Expected) EXPECT_EQ(built[name], items) << name.toStdString();
  // The drop-down menus belong to their buttons.
  EXPECT_EQ(Widget.FBtnCandle->DropdownMenu, Widget.Menus[cmCandle]);
  EXPECT_EQ(Widget.FBtnLegend->DropdownMenu, Widget.Menus[cmLegend]);
  // Shortcuts are not part of the collected rows, so this one is checked separately.
  EXPECT_EQ(Item(cmMySim, 12)->shortcut(), QKeySequence(Qt::Key_Delete));
}

// A chart makes each menu the first time it is asked for, once: through
// its button, its popup field or the table of menus alike.
TEST_F(ChartMenusTest, MenusAreMadeWhenFirstAskedFor) {
  // Has to come before anything reads a menu, since reading one creates it. Made() only reports
  // the state, so the loop can visit every entry without building any.
  for (int id = 0; id < ChartMenuCount; ++id) EXPECT_FALSE(Widget.Menus[size_t(id)].Made()) << id;
  // Looks in the widget tree as well, independently of what the table reports.
  EXPECT_EQ(Widget.findChild<QMenu*>(QStringLiteral("FBtnCandle")), nullptr);

  QMenu* candle = Widget.FBtnCandle->DropdownMenu;
  ASSERT_NE(candle, nullptr);
  EXPECT_EQ(candle->objectName(), QStringLiteral("FBtnCandle"));
  EXPECT_TRUE(Widget.Menus[cmCandle].Made());
  EXPECT_EQ(Widget.Menus[cmCandle].data(), candle);
  // Asking for one menu must not build its neighbours.
  EXPECT_FALSE(Widget.Menus[cmScale].Made());

  QMenu* height = Widget.FPopHeight;
  ASSERT_NE(height, nullptr);
  EXPECT_EQ(Widget.Menus[cmHeight].data(), height);
  EXPECT_EQ(Widget.Menus[cmMySim].data(), static_cast<QMenu*>(Widget.FPopMySim));
  // By now each of these menus has been reached by more than one route. A route that built its own
  // copy would leave a second child with the same name.
  for (const char* name : {"FBtnCandle", "FPopHeight", "FPopMySim"})
    EXPECT_EQ(Widget.findChildren<QMenu*>(QLatin1String(name)).size(), 1) << name;
}

TEST_F(ChartMenusTest, HandlersSeeTheMarkTheClickLeft) {
  // The rows run in order on one widget and build on each other. Tag 6 goes on in the third row
  // and off in the fourth, and the second row clicks a radio item that the first has already
  // marked.
  struct {
    const char* Name;
    TChartMenuId Menu;
    int Tag;
    const char* Seen;
  } const cases[] = {
      {"radio item marks itself", cmCandle, 1, "1 1"},
      {"chosen radio item stays marked", cmCandle, 1, "1 1"},
      {"check item toggles on", cmCandle, 6, "6 1"},
      {"check item toggles off", cmCandle, 6, "6 0"},
      {"radio of another letter", cmScale, 4, "4 1"},
      {"handler-marked radio keeps its mark", cmDraw, 3, "3 0"},
      {"submenu radio", cmDraw, 52, "52 1"},
      {"command never marks itself", cmMySim, 1, "1 0"},
      {"legend submenu radio", cmLegend, 105, "105 1"},
  };
  for (const auto& c : cases) {
    Widget.Seen.clear();
    QAction* a = Item(c.Menu, c.Tag);
    ASSERT_NE(a, nullptr) << c.Name;
    // Triggering an action takes the same path as a mouse click: a checkable item changes its mark
    // first and the handler runs afterwards.
    a->trigger();
    // Comparing the whole list also demands exactly one handler call per click. The hand-marked
    // item 3 of the draw menu gives "3 0" because neither the click nor the recording handler
    // marks it.
    EXPECT_EQ(Widget.Seen, QStringList{QString::fromLatin1(c.Seen)}) << c.Name;
  }
  // One radio group per letter: the candle kind left its sibling unmarked,
  // the horizontal scale did not touch the vertical one.
  EXPECT_FALSE(Item(cmCandle, 0)->isChecked());
  // Tags 0 and 1 carry letter A and tags 3 to 6 letter B. Marking 1 must leave 4 marked, and
  // marking 3 afterwards must clear 4 but not 1.
  Item(cmScale, 1)->trigger();
  EXPECT_TRUE(Item(cmScale, 1)->isChecked());
  EXPECT_TRUE(Item(cmScale, 4)->isChecked());
  Item(cmScale, 3)->trigger();
  EXPECT_FALSE(Item(cmScale, 4)->isChecked());
  EXPECT_TRUE(Item(cmScale, 1)->isChecked());
}

}  // namespace
