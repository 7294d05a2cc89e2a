#pragma once
// The chart page's chart until the chart window takes the page: a shown
// chart (TChartAWidget) filling the page form, showing the stored chart
// code's daily bars the first time the page shows.

class QWidget;

void AttachChartPageView(QWidget* pageForm);
