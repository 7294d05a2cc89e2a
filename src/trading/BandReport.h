#pragma once
// The band report every printed list runs through: a page header (title,
// left and right header texts), a column header, a detail band per record
// of a dataset (or per answer of a need-data callback), group footers, a
// summary and a page footer ("印刷" with the time, "- n -", the application
// title), laid out on A4 portrait in tenths of a millimetre and painted on
// any paged device (a printer, a preview page, a PDF file).
//
// The preview and the printer live with the windows: they register a
// TReportOutput, which RunReport hands the report to.

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "trading/ReportColumns.h"

class QPagedPaintDevice;
class TClientDataSet;
class TRepF;

// A fixed text in a band.
class TQRLabel : public TQRPrintable {
 public:
  QString Caption = QStringLiteral(" ");
  QFont Font = ReportFont(10);
  Qt::Alignment Alignment = Qt::AlignLeft;
  int UnderlineWidth = 0;  // a line under the text
  std::function<void(QString& caption)> OnPrint;
  void Print(TQRCanvas& canvas, const QRect& r) override;
};

class TQRBand {
 public:
  explicit TQRBand(QString name, int height = 38) : Name(std::move(name)), Height(height) {}
  QString Name;
  int Height;
  bool Enabled = true;
  // A group footer prints after the last record whose GroupField value
  // (or an outer group's) is followed by a different one or by the end.
  QString GroupField;
  std::vector<std::unique_ptr<TQRPrintable>> Items;
  std::function<void(TQRBand& band, bool& print)> BeforePrint;
  std::function<void(TQRBand& band, bool printed)> AfterPrint;

  template <class T>
  T* Add(std::unique_ptr<T> item) {
    T* raw = item.get();
    Items.push_back(std::move(item));
    return raw;
  }
  // The band's column printables.
  std::vector<TKvQRColumns*> ColumnItems() const;
};

// Where RunReport sends a report: the preview window and the printer.
class TReportOutput {
 public:
  virtual ~TReportOutput() = default;
  // Shows the report until the preview closes: 1, or 3 when it was printed
  // from the preview.
  virtual int Preview(TRepF& report) = 0;
  // Prints the report; false when cancelled or failed.
  virtual bool Print(TRepF& report) = 0;
  // The zoom the preview takes once the report is complete (0 actual size,
  // 1 fit width, 2 fit page).
  virtual void SetPrefZoom(int /*zoom*/) {}
};
void SetReportOutput(TReportOutput* output);
TReportOutput* ReportOutput();

class TRepF {
 public:
  TRepF();
  virtual ~TRepF();
  TRepF(const TRepF&) = delete;
  TRepF& operator=(const TRepF&) = delete;

  // Page in tenths of a millimetre (A4 portrait).
  int PageWidth = 2100, PageLength = 2970;
  int LeftMargin = 200, RightMargin = 100, TopMargin = 150, BottomMargin = 100;

  TQRBand qrbPageHeader{QStringLiteral("qrbPageHeader"), 64};
  TQRBand qrbColumnHeader{QStringLiteral("qrbColumnHeader"), 38};
  TQRBand qrbDetail{QStringLiteral("qrbDetail"), 38};
  // Group footers, innermost first.
  std::vector<std::unique_ptr<TQRBand>> GroupFooters;
  TQRBand qrbSummary{QStringLiteral("qrbSummary"), 38};
  TQRBand qrbPageFooter{QStringLiteral("qrbPageFooter"), 24};
  TQRLabel *TitleL, *HedL, *HedR, *FutL, *PageL, *FutR;

  QString ReportTitle;
  TClientDataSet* DataSet = nullptr;
  int Tag = 0;
  // Without a dataset: asked before each detail band with the more-data
  // flag and the running call number; a report without it prints one detail.
  std::function<void(TRepF& report, bool& moreData, int call)> OnNeedData;
  std::function<void(TRepF& report)> OnEndPage;

  // Binds DataSet (or none), sets the title and previews (mode 2) or prints
  // (mode 3). Answers 0 for an empty dataset, 3 when printed, else 1.
  virtual int RunReport(const QString& title, int mode, const QString& reserved, TClientDataSet* dataSet);
  // Paints the whole report on Device; answers the pages printed.
  int Render(QPagedPaintDevice& device);
  // The number of the page being printed (1-based).
  int PageNumber() const { return PageNo; }
  // The next detail band starts on a new page.
  void NewPage() { NewPageWanted = true; }
  void Cancel() { Cancelled = true; }
  bool IsCancelled() const { return Cancelled; }
  bool MoreData() const { return MoreData_; }
  // The drawing width of a page in report pixels.
  int PrintWidth() const;

 protected:
  // Before every run of the bands (a preview and its print run them twice).
  virtual void BeforeReport() {}

 private:
  struct TRun;
  void PrintBand(TRun& run, TQRBand& band, bool fit);
  void StartPage(TRun& run);
  void EndPage(TRun& run);
  int BandHeight(TQRBand& band);

  int PageNo = 0;
  int NeedDataCalls = 0;
  bool MoreData_ = true;
  bool NewPageWanted = false;
  bool Cancelled = false;
};

// Tenths of a millimetre in report pixels (96 per inch).
int RepTenthsToPixels(int tenths);
