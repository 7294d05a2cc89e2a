#pragma once
// The print preview ("印刷ﾌﾟﾚﾋﾞｭｰ") every report shows in: the pages of the
// report with fit width, fit page and actual size, zoom in and out in steps
// of 10 % (10 .. 300), paging, "印刷実行", "ﾌﾟﾘﾝﾀ設定" and "ｷｬﾝｾﾙ". One window,
// made once and reused, which is also the reports' printer (TReportOutput).

#include <QDialog>
#include <memory>

#include "trading/BandReport.h"

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QProgressBar;
class QPushButton;
class QToolButton;

class TQR2PrevF : public QDialog, public TReportOutput {
  Q_OBJECT

 public:
  explicit TQR2PrevF(QWidget* parent = nullptr);
  ~TQR2PrevF() override;

  // ---- TReportOutput
  int Preview(TRepF& report) override;
  bool Print(TRepF& report) override;
  void SetPrefZoom(int zoom) override { PrefZoom = zoom; }

  // Binds the report, shows the window and waits until it closes.
  void ShowPreview(TRepF& report);
  // The scale buttons (0 actual size, 1 fit width, 2 fit page, 3 zoom in,
  // 4 zoom out) and the move buttons.
  void SetZoomMode(int mode);
  void GoFirst();
  void GoPrior();
  void GoNext();
  void GoLast();
  void PrintNow();
  void Setup();
  void CancelRun();

  int Zoom() const { return ZoomPercent; }
  int Page() const { return CurPage; }
  QString StateText() const;

  // The printer of the preview and of the reports (a test points it at a PDF).
  QPrinter& Printer() { return *Printer_; }
  // Printer setup (tests replace it): false when cancelled.
  std::function<bool(QPrinter& printer)> SetupDialog;

  int PageCnt = 0;
  int ZoomMode = 1;
  int PrefZoom = 1;
  int PrevResult = 0;
  TRepF* PrevRep = nullptr;

  QToolButton *btnFitToBoth, *btnFitToWidth, *btnFitNone;
  QToolButton *btnFirst, *btnPrior, *btnNext, *btnBottom, *btnZoomP, *btnZoomM;
  QLabel* pnlState;
  QProgressBar* ProgBar;
  QPushButton *btnPrint, *btnCancel, *btnSetup;
  QPrintPreviewWidget* QRPrev;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void PagesReady();
  void Refresh();
  bool PrintTo(QPrinter& printer, TRepF& report);
  std::unique_ptr<QPrinter> Printer_;
  int ZoomPercent = 100;
  int CurPage = 1;
  bool Dragging = false;
  QPoint DragPos;
};

// The preview window of the program (made on first use) and its registration
// as the reports' output.
TQR2PrevF* QR2PrevF();
void InstallReportPreview();
