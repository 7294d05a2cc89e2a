#pragma once
// The chart page's chart until the chart window takes the page: a shown
// chart (TChartAWidget) filling the page form, showing the daily bars of the
// stored chart code while the page shows.

class QWidget;

void AttachChartPageView(QWidget* pageForm);
