/*
 * Shows a report as pages in a modal preview window and prints it, either straight away or from
 * that window. ShowPreview borrows the report, queues the page generation and blocks in exec; the
 * preview widget then asks for its pages through paintRequested, which calls the report's Render.
 * PagesReady unlocks the controls once the page count is known. Printing from the window and
 * direct printing both go through PrintTo on the window's one printer, so a printer chosen in the
 * setup dialog stays in force for later reports. InstallReportPreview registers the single shared
 * window as the report output.
 */
#include "tradingui/QR2PrevF.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "platform/ClientDataSet.h"
#include "widgetbase/KelvoLib.h"

namespace {

// Turns null by itself when the window is deleted, so QR2PrevF can tell that it has to create a
// new one.
QPointer<TQR2PrevF> PrevWindow;

// Tools start disabled: the zoom tools wait for PagesReady, the page tools for Refresh to see a
// page count above zero.
QToolButton* PrevTool(QWidget* parent, const char* name, const QString& text, bool checkable = false) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QLatin1String(name));
  b->setText(text);
  b->setCheckable(checkable);
  b->setEnabled(false);
  return b;
}

}  // namespace

TQR2PrevF::TQR2PrevF(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint),
      Printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
  setObjectName(QStringLiteral("QR2PrevF"));
  setWindowTitle(QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ"));
  // With full page and zero margins, the report's coordinates start at the paper's edge, not at
  // the printable area.
  Printer_->setFullPage(true);
  Printer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));

  auto* bar = new QHBoxLayout;
  btnFitToBoth = PrevTool(this, "btnFitToBoth", QStringLiteral("全体"), true);
  btnFitToWidth = PrevTool(this, "btnFitToWidth", QStringLiteral("幅"), true);
  btnFitNone = PrevTool(this, "btnFitNone", QStringLiteral("100%"), true);
  btnFirst = PrevTool(this, "btnFirst", QStringLiteral("|◀"));
  btnPrior = PrevTool(this, "btnPrior", QStringLiteral("◀"));
  btnNext = PrevTool(this, "btnNext", QStringLiteral("▶"));
  btnBottom = PrevTool(this, "btnBottom", QStringLiteral("▶|"));
  btnZoomP = PrevTool(this, "btnZoomP", QStringLiteral("拡大"));
  btnZoomM = PrevTool(this, "btnZoomM", QStringLiteral("縮小"));
  pnlState = new QLabel(QStringLiteral("999 / 999"), this);
  pnlState->setObjectName(QStringLiteral("pnlState"));
  pnlState->setMinimumWidth(90);
  pnlState->setAlignment(Qt::AlignCenter);
  pnlState->setFrameShape(QFrame::Panel);
  pnlState->setFrameShadow(QFrame::Sunken);
  ProgBar = new QProgressBar(this);
  ProgBar->setObjectName(QStringLiteral("ProgBar"));
  ProgBar->setVisible(false);
  btnPrint = new QPushButton(QStringLiteral("印刷実行"), this);
  btnPrint->setObjectName(QStringLiteral("btnPrint"));
  btnPrint->setDefault(true);
  btnCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnSetup = new QPushButton(QStringLiteral("ﾌﾟﾘﾝﾀ設定"), this);
  btnSetup->setObjectName(QStringLiteral("btnSetup"));
  for (QWidget* w : std::initializer_list<QWidget*>{btnFitToBoth, btnFitToWidth, btnFitNone, btnFirst, btnPrior,
                                                    pnlState, btnNext, btnBottom, btnZoomP, btnZoomM})
    bar->addWidget(w);
  bar->addWidget(ProgBar, 1);
  bar->addStretch(1);
  for (QWidget* w : std::initializer_list<QWidget*>{btnPrint, btnSetup, btnCancel}) bar->addWidget(w);

  // The preview widget only borrows the printer; Printer_ keeps the ownership, and PrintTo later
  // uses the same object.
  QRPrev = new QPrintPreviewWidget(Printer_.get(), this);
  QRPrev->setObjectName(QStringLiteral("QRPrev"));
  QRPrev->setCursor(Qt::PointingHandCursor);
  if (auto* view = QRPrev->findChild<QGraphicsView*>()) {
    view->setDragMode(QGraphicsView::ScrollHandDrag);
    // Mouse events of a scroll area arrive at its viewport, so the double click handled in
    // eventFilter has to be caught there.
    view->viewport()->installEventFilter(this);
  }
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(2, 2, 2, 2);
  box->addLayout(bar);
  box->addWidget(QRPrev, 1);

  // PrevRep is null before the first preview and after closing; a paint request at such a time
  // draws nothing.
  connect(QRPrev, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
    if (PrevRep) PrevRep->Render(*printer);
  });
  connect(QRPrev, &QPrintPreviewWidget::previewChanged, this, [this] {
    // The lower bound of 1 keeps the page number valid while the widget has no pages.
    CurPage = std::max(1, QRPrev->currentPage());
    Refresh();
  });
  connect(btnFitToWidth, &QToolButton::clicked, this, [this] { SetZoomMode(1); });
  connect(btnFitToBoth, &QToolButton::clicked, this, [this] { SetZoomMode(2); });
  connect(btnFitNone, &QToolButton::clicked, this, [this] { SetZoomMode(0); });
  connect(btnZoomP, &QToolButton::clicked, this, [this] { SetZoomMode(3); });
  connect(btnZoomM, &QToolButton::clicked, this, [this] { SetZoomMode(4); });
  connect(btnFirst, &QToolButton::clicked, this, &TQR2PrevF::GoFirst);
  connect(btnPrior, &QToolButton::clicked, this, &TQR2PrevF::GoPrior);
  connect(btnNext, &QToolButton::clicked, this, &TQR2PrevF::GoNext);
  connect(btnBottom, &QToolButton::clicked, this, &TQR2PrevF::GoLast);
  connect(btnPrint, &QPushButton::clicked, this, &TQR2PrevF::PrintNow);
  connect(btnSetup, &QPushButton::clicked, this, &TQR2PrevF::Setup);
  connect(btnCancel, &QPushButton::clicked, this, &TQR2PrevF::CancelRun);
  SetupDialog = [this](QPrinter& printer) {
    QPrintDialog dialog(&printer, this);
    return ExecModal(dialog) == QDialog::Accepted;
  };
}

TQR2PrevF::~TQR2PrevF() {
  // Withdraws the window only if it is still the registered output, so a different output set in
  // the meantime stays in place.
  if (ReportOutput() == this) SetReportOutput(nullptr);
}

QString TQR2PrevF::StateText() const { return QString::asprintf("%d / %d", CurPage, PageCnt); }

// ShowPreview returns only when the dialog has ended, so PrevResult is final here: 3 after a
// successful print, otherwise 1.
int TQR2PrevF::Preview(TRepF& report) {
  ShowPreview(report);
  return PrevResult;
}

bool TQR2PrevF::Print(TRepF& report) { return PrintTo(*Printer_, report); }

// The report is held by pointer, not copied, and must stay alive until the dialog is closed.
void TQR2PrevF::ShowPreview(TRepF& report) {
  PrevRep = &report;
  setWindowTitle(report.ReportTitle);
  PrevResult = 1;
  ZoomMode = 1;
  CurPage = 1;
  PageCnt = 0;
  Refresh();
  // Sets only the button states to match ZoomMode 1; the actual fit waits for PagesReady, when
  // there are pages to scale.
  btnFitToWidth->setChecked(true);
  btnFitToBoth->setChecked(false);
  btnFitNone->setChecked(false);
  for (QWidget* w :
       std::initializer_list<QWidget*>{btnFitToBoth, btnFitToWidth, btnFitNone, btnZoomP, btnZoomM, btnSetup, btnPrint})
    w->setEnabled(false);
  ProgBar->setValue(report.DataSet ? 1 : ProgBar->maximum());
  // Maximised; the screen's whole work area also where no window manager
  // maximises it.
  if (QScreen* sc = QGuiApplication::primaryScreen()) setGeometry(sc->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
  // The pages are made once the window is up, so it shows "1 / 0" until
  // the first page is ready.
  QTimer::singleShot(0, this, [this] {
    // The window may have been closed before this queued call runs, and closeEvent clears PrevRep.
    if (!PrevRep) return;
    ProgBar->setVisible(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QRPrev->updatePreview();
    QApplication::restoreOverrideCursor();
    ProgBar->setVisible(false);
    PagesReady();
  });
  exec();
}

// Ends the loading phase. With no pages the zoom, setup and print buttons stay disabled, leaving
// cancel as the way out.
void TQR2PrevF::PagesReady() {
  PageCnt = QRPrev->pageCount();
  QRPrev->fitToWidth();
  Refresh();
  const bool any = PageCnt > 0;
  for (QWidget* w :
       std::initializer_list<QWidget*>{btnFitToBoth, btnFitToWidth, btnFitNone, btnZoomP, btnZoomM, btnSetup, btnPrint})
    w->setEnabled(any);
  if (any) btnPrint->setFocus();
  if (ZoomMode != PrefZoom) SetZoomMode(PrefZoom);
}

// Must be called after each change of CurPage or PageCnt. On page 1 of 3 only the forward buttons
// are enabled; on page 1 of 1 none are.
void TQR2PrevF::Refresh() {
  pnlState->setText(StateText());
  const bool any = PageCnt > 0;
  btnFirst->setEnabled(any && CurPage != 1);
  btnPrior->setEnabled(any && CurPage != 1);
  btnNext->setEnabled(any && CurPage != PageCnt);
  btnBottom->setEnabled(any && CurPage != PageCnt);
}

// Modes: 0 actual size, 1 fit width, 2 fit page, 3 one step larger, 4 one step smaller. The check
// marks are set explicitly because a click on an already checked button would otherwise uncheck
// it; after a zoom step none is checked.
void TQR2PrevF::SetZoomMode(int mode) {
  ZoomMode = mode;
  btnFitToWidth->setChecked(mode == 1);
  btnFitToBoth->setChecked(mode == 2);
  btnFitNone->setChecked(mode == 0);
  switch (mode) {
    case 0:
      ZoomPercent = 100;
      QRPrev->setZoomFactor(1.0);
      break;
    case 1:
      QRPrev->fitToWidth();
      // Takes over the fitted scale so that the next step continues from it: a factor of 0.87
      // gives 87, and zooming in then gives 97.
      ZoomPercent = static_cast<int>(std::lround(QRPrev->zoomFactor() * 100));
      break;
    case 2:
      QRPrev->fitInView();
      ZoomPercent = static_cast<int>(std::lround(QRPrev->zoomFactor() * 100));
      break;
    case 3:
      // Steps by 10 points up to 300, so 295 becomes 300; mode 4 stops at 10 in the same way.
      ZoomPercent = std::min(300, ZoomPercent + 10);
      QRPrev->setZoomFactor(ZoomPercent / 100.0);
      break;
    case 4:
      ZoomPercent = std::max(10, ZoomPercent - 10);
      QRPrev->setZoomFactor(ZoomPercent / 100.0);
      break;
    default:
      break;
  }
}

void TQR2PrevF::GoFirst() {
  if (PageCnt <= 0) return;
  CurPage = 1;
  QRPrev->setCurrentPage(CurPage);
  Refresh();
}

void TQR2PrevF::GoPrior() {
  if (PageCnt <= 0) return;
  // On the first page the number stays at 1 and the same page is set again.
  if (CurPage > 1) --CurPage;
  QRPrev->setCurrentPage(CurPage);
  Refresh();
}

void TQR2PrevF::GoNext() {
  if (PageCnt <= 0) return;
  if (CurPage < PageCnt) ++CurPage;
  QRPrev->setCurrentPage(CurPage);
  Refresh();
}

void TQR2PrevF::GoLast() {
  if (PageCnt <= 0) return;
  CurPage = PageCnt;
  QRPrev->setCurrentPage(CurPage);
  Refresh();
}

// False when the destination dialog is refused or absent, or when Render returns zero or less. A
// PDF printer needs a file name, any other a printer name.
bool TQR2PrevF::PrintTo(QPrinter& printer, TRepF& report) {
  // Without a printer to print on, the user chooses one (or a PDF file).
  const bool nowhere = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName().isEmpty()
                                                                     : printer.printerName().isEmpty();
  if (nowhere && !(SetupDialog && SetupDialog(printer))) return false;
  printer.setDocName(report.ReportTitle);
  return report.Render(printer) > 0;
}

void TQR2PrevF::PrintNow() {
  if (!PrevRep) return;
  PrevResult = 3;
  // Puts the data set back on its first record, as the report is rendered again from the start for
  // the printer.
  if (PrevRep->DataSet) PrevRep->DataSet->First();
  // A refused or failed print falls back to 1, the same result as closing without printing. The
  // window closes in either case.
  if (!PrintTo(*Printer_, *PrevRep)) PrevResult = 1;
  close();
}

void TQR2PrevF::Setup() {
  if (!PrevRep || !SetupDialog || !SetupDialog(*Printer_)) return;
  // Accepting the setup prints at once for a report with Tag 0; for other reports it only changes
  // the printer.
  if (PrevRep->Tag == 0) PrintNow();
}

void TQR2PrevF::CancelRun() {
  // Has to come before close, because closeEvent drops the pointer to the report.
  if (PrevRep) PrevRep->Cancel();
  close();
}

// Lets go of the borrowed report, which its caller may destroy afterwards. PrevResult is left
// alone because Preview still reads it.
void TQR2PrevF::closeEvent(QCloseEvent* e) {
  CurPage = 1;
  PrevRep = nullptr;
  QDialog::closeEvent(e);
}

bool TQR2PrevF::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonDblClick) {
    // fit width -> fit page -> actual size -> fit width; a zoom goes back to fit width.
    static const int next[5] = {1, 2, 0, 1, 1};
    // The clamp keeps the index inside the five entries whatever ZoomMode holds.
    SetZoomMode(next[std::clamp(ZoomMode, 0, 4)]);
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

TQR2PrevF* QR2PrevF() {
  if (!PrevWindow) PrevWindow = new TQR2PrevF;
  return PrevWindow;
}

void InstallReportPreview() {
  TQR2PrevF* w = QR2PrevF();
  // The output is a plain pointer to the shared window; the window's destructor unregisters it
  // when the application quits.
  SetReportOutput(w);
  // Deleted at once: a deferred delete would no longer run once the event
  // loop has ended.
  QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete PrevWindow.data(); });
}
