#pragma once
// The answers' scripts, by the windows they drive; FillQaScripts joins them.

class TQaScripts;

// The main window, the stock list and its columns, groups and the guide
// itself (QA 11000 .. 22800).
void FillMainWindowScripts(TQaScripts& scripts);
// Page commands, navigation, reads and screening, browser, export, options,
// help (QA 21050 steps 1 and 5, 31000, 31100, 41000 .. 41450, 41900, 45000,
// 45100, 51000 .. 51500, 81000 .. 99900).
void FillPageScripts(TQaScripts& scripts);
// The chart page's tools, indicator panels and chart options (QA 41800,
// 42000 .. 49100, 95200 step 3).
void FillChartScripts(TQaScripts& scripts);
// The thumbnail page, the trading record, profit and loss, the masters and
// the backups (QA 11200, 11300, 21050 step 3, 21600, 21650, 31200 .. 32600,
// 61000 .. 71000, 91120 .. 91170, 94100, 99000).
void FillWindowScripts(TQaScripts& scripts);
