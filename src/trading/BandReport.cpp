/*
 * Lays out a report as bands stacked down A4 portrait pages and paints them on a paged device.
 * RunReport binds the data and hands the report to the registered output; Render does the painting
 * and resets its page and call counters, so it can run repeatedly for one report. Each record or
 * callback answer goes through PrintBand, which closes a full page with EndPage and opens the next
 * with StartPage. Afterwards MoreData_, Cancelled and the dataset's position tell RunReport
 * whether the run was complete.
 */
#include "trading/BandReport.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <cmath>

#include "components/ErrorReport.h"
#include "components/numbers/Dates.h"
#include "platform/ClientDataSet.h"

namespace {
// Not owned here. While it is null, RunReport paints nothing and answers 1 for a report that has
// data.
TReportOutput* BandRepOutput = nullptr;
}  // namespace

void SetReportOutput(TReportOutput* output) { BandRepOutput = output; }
TReportOutput* ReportOutput() { return BandRepOutput; }

// 254 tenths of a millimetre are one inch, so the page width of 2100 gives 793.7, rounded to 794.
int RepTenthsToPixels(int tenths) { return static_cast<int>(std::lround(tenths * 96.0 / 254.0)); }

// OnPrint changes a copy, so Caption keeps its text for the next page.
void TQRLabel::Print(TQRCanvas& canvas, const QRect& r) {
  QString text = Caption;
  if (OnPrint) OnPrint(text);
  canvas.Text(r, static_cast<int>(Alignment | Qt::AlignVCenter), text, Font);
  if (UnderlineWidth > 0) {
    const QRect used = canvas.Measure(r, static_cast<int>(Alignment | Qt::AlignVCenter), text, Font);
    canvas.Line(QPoint(used.left(), used.bottom() + 2), QPoint(used.right(), used.bottom() + 2),
                QPen(Qt::black, UnderlineWidth));
  }
}

std::vector<TKvQRColumns*> TQRBand::ColumnItems() const {
  std::vector<TKvQRColumns*> out;
  for (const auto& item : Items)
    if (auto* c = dynamic_cast<TKvQRColumns*>(item.get())) out.push_back(c);
  return out;
}

TRepF::TRepF() {
  // With the default margins this is 1800 tenths, or 680 pixels. The labels keep the bounds
  // computed here even if the margins are changed later.
  const int w = PrintWidth();
  auto label = [](TQRBand& band, QRect bounds, Qt::Alignment align, QFont font) {
    auto l = std::make_unique<TQRLabel>();
    l->Bounds = bounds;
    l->Alignment = align;
    l->Font = std::move(font);
    return band.Add(std::move(l));
  };
  TitleL = label(qrbPageHeader, QRect(0, 4, w, 30), Qt::AlignHCenter, ReportFont(14, true, true));
  TitleL->UnderlineWidth = 2;
  HedL = label(qrbPageHeader, QRect(0, 40, w / 2, 20), Qt::AlignLeft, ReportFont(10));
  HedR = label(qrbPageHeader, QRect(w / 2, 40, w - w / 2, 20), Qt::AlignRight, ReportFont(10));
  FutL = label(qrbPageFooter, QRect(0, 4, w / 3, 18), Qt::AlignLeft, ReportFont(9));
  PageL = label(qrbPageFooter, QRect(w / 3, 4, w / 3, 18), Qt::AlignHCenter, ReportFont(9));
  FutR = label(qrbPageFooter, QRect(w - w / 3, 4, w / 3, 18), Qt::AlignRight, ReportFont(9));
  FutL->OnPrint = [](QString& s) { s = FormatDateTime(QStringLiteral("\"印刷\"  yy/mm/dd hh:nn:ss"), Now()); };
  PageL->OnPrint = [this](QString& s) { s = QString::asprintf("- %d -", PageNo); };
  FutR->OnPrint = [](QString& s) { s = AppTitle(); };
  qrbSummary.Enabled = false;
}

TRepF::~TRepF() = default;

int TRepF::PrintWidth() const { return RepTenthsToPixels(PageWidth - LeftMargin - RightMargin); }

int TRepF::RunReport(const QString& title, int mode, const QString& /*reserved*/, TClientDataSet* dataSet) {
  if (dataSet) {
    DataSet = dataSet;
    for (TKvQRColumns* c : qrbDetail.ColumnItems())
      if (c->ParentDataSet) c->SetReportDataSet(dataSet);
    // An empty dataset answers 0 before the title and run flags are touched, but its columns are
    // already bound.
    if (!dataSet->Active() || dataSet->IsEmpty()) return 0;
  }
  ReportTitle = title;
  TitleL->Caption = " " + title + " ";
  const int recNo = dataSet ? dataSet->RecNo() : 0;
  MoreData_ = true;
  Cancelled = false;
  int result = 1;
  TReportOutput* out = ReportOutput();
  if (mode == 2)
    result = out ? out->Preview(*this) : 1;
  else
    result = out && out->Print(*this) ? 3 : 1;
  if (Cancelled) result = 1;
  if (dataSet) {
    // Tested before the cursor is put back, because a position short of the end means the run did
    // not get through all records.
    if (!dataSet->Eof()) result = 1;
    if (recNo > 0 && recNo <= dataSet->RecordCount()) dataSet->SetRecNo(recNo);
  } else if (MoreData_) {
    result = 1;
  }
  return result;
}

struct TRepF::TRun {
  QPagedPaintDevice* Device = nullptr;
  std::unique_ptr<TQRCanvas> Canvas;
  int Top = 0, Bottom = 0, Left = 0;
  int Y = 0;
};

// The height is measured for the current record, so rows of one band can differ. If several
// enabled columns fill the band, the last one decides.
int TRepF::BandHeight(TQRBand& band) {
  int h = band.Height;
  // A row printable filling the band sets its height to the row's.
  for (TKvQRColumns* c : band.ColumnItems())
    if (c->AlignClient && c->Enabled) {
      TQRMeasureCanvas measure;
      h = c->DrawColumns(QRect(0, 0, PrintWidth(), c->DesignHeight()), measure, 1);
    }
  return h;
}

void TRepF::PrintBand(TRun& run, TQRBand& band, bool fit) {
  bool print = band.Enabled;
  // BeforePrint can overrule Enabled either way, and runs before the height is measured and before
  // a page break.
  if (band.BeforePrint) band.BeforePrint(band, print);
  if (!print) {
    if (band.AfterPrint) band.AfterPrint(band, false);
    return;
  }
  const int h = BandHeight(band);
  // By default the bottom is 1085 and the footer 24, so bands must end by 1061. Details of 38
  // start at 159 below both headers: 23 fit, and the next would reach 1071 and moves to a new
  // page. Headers and footers pass fit as false, since a break would call them again.
  if (fit && run.Y + h > run.Bottom - qrbPageFooter.Height && run.Y > run.Top) {
    EndPage(run);
    StartPage(run);
  }
  for (const auto& item : band.Items) {
    if (!item->Enabled) continue;
    QRect r = item->Bounds.translated(run.Left, run.Y);
    if (item->AlignClient) r = QRect(run.Left, run.Y, PrintWidth(), h);
    item->Print(*run.Canvas, r);
  }
  run.Y += h;
  if (band.AfterPrint) band.AfterPrint(band, true);
}

void TRepF::StartPage(TRun& run) {
  // The painter already stands on the first page; only later ones need newPage.
  if (PageNo > 0) run.Device->newPage();
  ++PageNo;
  run.Y = run.Top;
  PrintBand(run, qrbPageHeader, false);
  PrintBand(run, qrbColumnHeader, false);
}

void TRepF::EndPage(TRun& run) {
  // The footer sits at a fixed height, however far the bands above it reached.
  run.Y = run.Bottom - qrbPageFooter.Height;
  PrintBand(run, qrbPageFooter, false);
  if (OnEndPage) OnEndPage(*this);
}

int TRepF::Render(QPagedPaintDevice& device) {
  const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
  if (device.pageLayout().pageSize().id() != QPageSize::A4 ||
      device.pageLayout().orientation() != QPageLayout::Portrait)
    device.setPageLayout(a4);
  QPainter painter(&device);
  if (!painter.isActive()) return 0;
  // Report pixels are 96 per inch, measured from the paper's corner.
  const QRectF paint = device.pageLayout().paintRect(QPageLayout::Millimeter);
  painter.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
  // The painter's origin is the corner of the printable area, so the unprintable margin is
  // subtracted. A 5 mm margin shifts the drawing by about 18.9 pixels.
  painter.translate(-paint.left() * 96.0 / 25.4, -paint.top() * 96.0 / 25.4);
  painter.setRenderHint(QPainter::Antialiasing, false);

  TRun run;
  run.Device = &device;
  run.Canvas = std::make_unique<TQRPainterCanvas>(&painter);
  run.Top = RepTenthsToPixels(TopMargin);
  run.Bottom = RepTenthsToPixels(PageLength - BottomMargin);
  run.Left = RepTenthsToPixels(LeftMargin);
  PageNo = 0;
  NeedDataCalls = 0;
  NewPageWanted = false;
  MoreData_ = true;
  for (TQRBand* b : {&qrbPageHeader, &qrbColumnHeader, &qrbDetail, &qrbSummary, &qrbPageFooter})
    for (TKvQRColumns* c : b->ColumnItems()) c->ResetSameText();
  for (auto& g : GroupFooters)
    for (TKvQRColumns* c : g->ColumnItems()) c->ResetSameText();
  BeforeReport();

  if (DataSet) DataSet->First();
  StartPage(run);
  // The wish is cleared first and served only when another record follows, so a wish made on the
  // last record adds no blank page.
  auto newPageIfWanted = [&] {
    if (!NewPageWanted) return;
    NewPageWanted = false;
    EndPage(run);
    StartPage(run);
  };
  if (DataSet) {
    while (!DataSet->Eof() && !Cancelled) {
      newPageIfWanted();
      PrintBand(run, qrbDetail, true);
      // Which groups end here: a changed outer group ends the inner ones.
      const int recNo = DataSet->RecNo();
      std::vector<QString> now;
      for (auto& g : GroupFooters) now.push_back(DataSet->FieldByName(g->GroupField)->AsString());
      DataSet->Next();
      const bool end = DataSet->Eof();
      std::vector<bool> changed(GroupFooters.size(), end);
      if (!end)
        for (size_t i = 0; i < GroupFooters.size(); ++i)
          changed[i] = DataSet->FieldByName(GroupFooters[i]->GroupField)->AsString() != now[i];
      // Runs from the outermost group inwards. If the outer value goes from A to B while the inner
      // stays x, the flags turn from {false, true} to {true, true}.
      for (size_t i = GroupFooters.size(); i-- > 1;)
        if (changed[i]) changed[i - 1] = true;
      // Steps back from the look-ahead so that the footers read the last record of the ending
      // group, not the first of the next.
      DataSet->SetRecNo(recNo);
      for (size_t i = 0; i < GroupFooters.size(); ++i)
        if (changed[i]) PrintBand(run, *GroupFooters[i], true);
      DataSet->Next();
    }
    MoreData_ = false;
  } else if (OnNeedData) {
    while (!Cancelled) {
      bool more = MoreData_;
      // The callback answers for the detail about to print: clearing the flag ends the loop
      // without one, so three details take four calls.
      OnNeedData(*this, more, ++NeedDataCalls);
      MoreData_ = more;
      if (!MoreData_) break;
      PrintBand(run, qrbDetail, true);
    }
  } else {
    PrintBand(run, qrbDetail, true);
    MoreData_ = false;
  }
  NewPageWanted = false;
  // A cancelled run skips the summary but still closes its current page with a footer.
  if (!Cancelled) PrintBand(run, qrbSummary, true);
  EndPage(run);
  return PageNo;
}
