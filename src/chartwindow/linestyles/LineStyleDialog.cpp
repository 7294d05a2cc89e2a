/*
 * Edits the pens, bands or user colours held in List and shows each change at once in a painted
 * preview and in the chart. LineDlgOpenOf reads the chart and the sender button, List.Build makes
 * the entries from that, and the constructor then lays out the controls around the preview height.
 * A click on a preview label selects an entry; the handlers of the buttons, squares, sliders and
 * edits change that entry and end in Apply. Apply refreshes the controls, writes the entries back
 * and redraws the chart. Two filling flags keep values set by code from being taken for edits.
 */
#include "chartwindow/linestyles/LineStyleDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QStyleOptionButton>
#include <algorithm>

#include "chart/ChartA.h"
#include "chartwindow/linestyles/LineStyleColors.h"
#include "chartwindow/linestyles/LineStylePreview.h"
#include "components/FormColors.h"
#include "controls/buttons/SpeedButtons.h"
#include "platform/chart/ChartCanvas.h"
#include "widgetbase/FormColors.h"
#include "widgetbase/KelvoLib.h"

// ---- the preview panel: shows the painted preview, selects and hovers
// labels.
class TLinePreviewPanel : public QWidget {
 public:
  // Without mouse tracking, move events would arrive only while a button is held, and labels could
  // not react to hovering.
  explicit TLinePreviewPanel(TChartLineF* form) : QWidget(form), Form_(form) { setMouseTracking(true); }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The picture is painted anew from List on every paint event, so after a change it is enough
    // to call update().
    Form_->RenderPreview();
    QPainter p(this);
    p.drawImage(0, 0, Form_->Preview());
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) Form_->pnlPanelMouseDown(e->position().toPoint());
  }
  void mouseMoveEvent(QMouseEvent* e) override { Form_->pnlPanelMouseMove(e->position().toPoint()); }

 private:
  // The form is also the parent widget and deletes this panel, so the bare pointer does not
  // outlive its target while the panel is in use.
  TChartLineF* Form_;
};

TColorSquare::TColorSquare(QWidget* parent, std::function<void()> onClick)
    : QWidget(parent), OnClick_(std::move(onClick)) {
  setCursor(Qt::PointingHandCursor);
}

void TColorSquare::SetLook(TColor fill, TColor frame, const QString& text, TColor textColor) {
  Fill = fill;
  Frame = frame;
  Text = text;
  TextColor = textColor;
  update();
}

void TColorSquare::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The frame is the whole area filled first, with the inner fill laid over it two pixels in. A
  // frame equal to the fill is therefore invisible, which is how ColorSquareFrame shows an
  // unselected square.
  p.fillRect(rect(), ColorToQColor(Frame));
  p.fillRect(rect().adjusted(2, 2, -2, -2), ColorToQColor(Fill));
  if (!Text.isEmpty()) {
    p.setPen(ColorToQColor(TextColor));
    p.drawText(rect(), Qt::AlignCenter, Text);
  }
}

void TColorSquare::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && OnClick_) OnClick_();
}

namespace {

// A label whose click counts as a click on its colour square.
class TSquareLabel : public QLabel {
 public:
  TSquareLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
      : QLabel(text, parent), OnClick_(std::move(onClick)) {
    setCursor(Qt::PointingHandCursor);
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && OnClick_) OnClick_();
  }

 private:
  std::function<void()> OnClick_;
};

// Decides how DrawSample reads the tag: as an index of pen styles, as a pen width or as a brush
// style.
enum TSampleKind { skLineStyle, skWidth, skBandStyle };

// A button of the line-style, width and band-style groups: the platform's
// button face, the caption at the left and a sample of what it sets.
class TSampleButton : public QPushButton {
 public:
  TSampleButton(const QString& caption, TSampleKind kind, int tag, QWidget* parent)
      : QPushButton(caption, parent), Kind_(kind), Tag_(tag) {
    setCheckable(true);
    // A click leaves the keyboard focus where it was, so it does not by itself end the editing of
    // a hexadecimal field.
    setFocusPolicy(Qt::NoFocus);
    SetTag(this, tag);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The style draws the bare face; the caption follows separately at the left, which leaves the
    // right part free for the sample.
    opt.text.clear();
    style()->drawControl(QStyle::CE_PushButtonBevel, &opt, &p, this);
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : palette().color(QPalette::Disabled, QPalette::Text));
    p.drawText(QRect(6, 0, width() - 6, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    // Disabled buttons show no sample. ShowSelection disables them for user colours, which have no
    // style or width.
    if (!isEnabled()) return;
    DrawSample(p);
  }

 private:
  void DrawSample(QPainter& p) {
    switch (Kind_) {
      case skLineStyle: {
        static const Qt::PenStyle styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
        p.setPen(QPen(Qt::black, 1, styles[std::clamp(Tag_, 0, 5)]));
        p.drawLine(53, height() / 2, width() - 4, height() / 2);
        break;
      }
      case skWidth:
        // The tag is the width itself. Flat caps keep a thick line from reaching past its end
        // points, so samples of all widths are equally long.
        p.setPen(QPen(Qt::black, Tag_, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(40, height() / 2, width() - 4, height() / 2);
        break;
      case skBandStyle: {
        const QRect r(64, 3, width() - 68, height() - 6);
        p.fillRect(r, Qt::white);
        p.fillRect(
            r, TChartCanvas::MakeBrush(TChartBrush{.Color = clBlack, .Style = TBrushStyle(std::clamp(Tag_, 0, 7))}));
        break;
      }
    }
  }

  TSampleKind Kind_;
  int Tag_;
};

constexpr int DialogWidth = 540;
constexpr int BottomHeight = 183;
constexpr int ButtonStripHeight = 26;
constexpr int SampleButtonHeight = 21;

// The caption of the sibling button of Sender whose Tag is Key.
QString SiblingCaptionOf(QWidget* Sender, int Key) {
  QWidget* parent = Sender ? Sender->parentWidget() : nullptr;
  if (!parent) return QString();
  for (QObject* child : parent->children()) {
    // A child with the right tag that is neither kind of button is passed over and the search goes
    // on. Without a match the caption is empty.
    if (TagOf(child) != Key) continue;
    if (auto* sb = qobject_cast<TSpeedButton*>(child)) return sb->Caption();
    if (auto* b = qobject_cast<QAbstractButton*>(child)) return b->text();
  }
  return QString();
}

// The page of price-pane signals that gathers the other lines.
constexpr int SecondPricePageIndex = 116;

bool SenderOnSecondPricePage(QWidget* Sender) {
  QWidget* page = Sender ? Sender->parentWidget() : nullptr;
  // A stacked widget is the direct parent of its pages, so the button must sit directly on the
  // page; one nested deeper gives false.
  auto* pages = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
  return pages && pages->indexOf(page) == SecondPricePageIndex;
}

}  // namespace

TLineDlgOpen LineDlgOpenOf(TLineDlgChart Chart, const QString& Caption, bool IsLine, QWidget* Sender) {
  TLineDlgOpen open;
  // A chart of the chart page takes precedence over a thumbnail; with neither, the daily style is
  // used. The range check after it relies on the order of the enumerators from chtFun to chtMon.
  open.Style = Chart.ChartA ? Chart.ChartA->Style : Chart.Thumb ? Chart.Thumb->ThumbStyle() : chtDay;
  if (open.Style < chtFun || open.Style > chtMon) open.Style = chtDay;
  open.Thumb = Chart.Thumb != nullptr && Chart.ChartA == nullptr;
  open.AllStyle = Caption.compare(AllStyleCaption, Qt::CaseInsensitive) == 0;
  open.IsLine = IsLine;
  open.HasSender = Sender != nullptr;
  open.Key = Sender ? TagOf(Sender) : -4;
  open.OnSecondPricePage = SenderOnSecondPricePage(Sender);
  // The lambda keeps the bare Sender pointer, so it may be called only while that button exists.
  if (Sender) open.SiblingCaption = [Sender](int key) { return SiblingCaptionOf(Sender, key); };
  return open;
}

TChartLineF::TChartLineF(TLineDlgChart Chart, const TLineDlgOpen& Open, const QString& Caption, QWidget* parent)
    : QDialog(parent), Chart_(Chart) {
  setObjectName(QStringLiteral("ChartLineF"));
  setWindowTitle(QStringLiteral("線の設定"));
  // Build must come first: it fills List, which the title, the layout and the selection read
  // below, and it returns the height the preview needs.
  const int previewHeight = List.Build(Open);
  QString caption = Open.AllStyle ? QString() : Caption;
  // A group caption from List wins over the caller's caption, and the "AllStyle" marker itself is
  // never passed on as a name.
  if (!List.GroupCaption.isEmpty()) caption = List.GroupCaption;
  setWindowTitle(LineDlgWindowCaption(caption, List.Layout, List.AllStyle, List.Style));
  BuildControls(previewHeight);
  btnDefAll->setEnabled(List.Count() >= 2);
  FillView3D();
  ShowSelection();
}

TChartLineF::~TChartLineF() = default;

void TChartLineF::BuildControls(int PreviewHeight) {
  // The size is final before the window is shown, which lets ShowChartLineDlg place it beforehand.
  setFixedSize(DialogWidth, ButtonStripHeight + BottomHeight + PreviewHeight);

  pnlPanel = new TLinePreviewPanel(this);
  pnlPanel->setGeometry(0, 0, DialogWidth, PreviewHeight);
  chkView3D = new QCheckBox(QStringLiteral("ローソク足３Ｄ表示"), pnlPanel);
  chkView3D->adjustSize();
  // The box fills its own background, so the Window colour that RenderPreview puts into its
  // palette shows behind the text.
  chkView3D->setAutoFillBackground(true);
  const bool show3D = List.Layout == lplCandles || List.Layout == lplUserColors;
  chkView3D->setVisible(show3D);
  // Between the indicator-name label and the overall background's label of
  // the miniature chart; above the candles' preview bottom for the candles.
  const int chkLeft = List.Layout == lplUserColors ? PreviewColumn(12, DialogWidth - 12, 4, 1) + 8 : 8;
  chkView3D->move(chkLeft, List.Layout == lplCandles ? 117 : 0);
  connect(chkView3D, &QCheckBox::toggled, this, [this] { chkView3DClick(); });

  cstBottom = new QWidget(this);
  cstBottom->setGeometry(0, PreviewHeight, DialogWidth, BottomHeight);
  pgcBottom = new QStackedWidget(cstBottom);
  pgcBottom->setGeometry(2, 2, 236, BottomHeight - 4);

  tbsLine = new QWidget();
  btbLineStyle = new QButtonGroup(this);
  const char* lineStyles[] = {"実線", "破線", "点線", "一点鎖線", "二点鎖線", "描画しない"};
  // Each button's id in the group is the value stored in the entry's Style, so the click handler
  // and MarkButton need no translation.
  for (int t = 0; t <= 5; ++t) {
    auto* b = new TSampleButton(QString::fromUtf8(lineStyles[t]), skLineStyle, t, tbsLine);
    b->setObjectName(QStringLiteral("btnLine%1").arg(t));
    b->setGeometry(2, 2 + t * (SampleButtonHeight + 2), 140, SampleButtonHeight);
    btbLineStyle->addButton(b, t);
  }
  btbWidth = new QButtonGroup(this);
  const char* widths[] = {"線幅１", "線幅２", "線幅３", "線幅４", "線幅５"};
  for (int t = 1; t <= 5; ++t) {
    auto* b = new TSampleButton(QString::fromUtf8(widths[t - 1]), skWidth, t, tbsLine);
    b->setGeometry(146, 2 + (t - 1) * (SampleButtonHeight + 2), 88, SampleButtonHeight);
    btbWidth->addButton(b, t);
  }
  // idClicked is sent for clicks and not for setChecked, so marking a button from RefreshControls
  // does not start another edit.
  connect(btbLineStyle, &QButtonGroup::idClicked, this, [this](int id) { btnLineStyleClick(id); });
  connect(btbWidth, &QButtonGroup::idClicked, this, [this](int id) { btnWidthClick(id); });

  tbsBand = new QWidget();
  btbBandStyle = new QButtonGroup(this);
  // The second value is the brush style, used as tag and group id. It differs from the position in
  // the list because the choice that draws nothing, style 1, is placed last.
  const std::pair<const char*, int> bandStyles[] = {{"全面", 0},       {"横線", 2},      {"縦線", 3},
                                                    {"右斜線", 4},     {"左斜線", 5},    {"縦横クロス", 6},
                                                    {"斜線クロス", 7}, {"描画しない", 1}};
  for (int i = 0; i < 8; ++i) {
    auto* b = new TSampleButton(QString::fromUtf8(bandStyles[i].first), skBandStyle, bandStyles[i].second, tbsBand);
    // Two columns of four: i = 5 gives column 1, row 1, so x = 118 and y = 25.
    b->setGeometry(2 + (i / 4) * 116, 2 + (i % 4) * (SampleButtonHeight + 2), 114, SampleButtonHeight);
    btbBandStyle->addButton(b, bandStyles[i].second);
  }
  connect(btbBandStyle, &QButtonGroup::idClicked, this, [this](int id) { btnBandStyleClick(id); });
  pgcBottom->addWidget(tbsLine);
  pgcBottom->addWidget(tbsBand);

  pnlColor = new QWidget(cstBottom);
  pnlColor->setGeometry(242, 2, DialogWidth - 244, BottomHeight - 4);
  for (int t = 0; t < ColorSquareCount; ++t) {
    auto* sq = new TColorSquare(pnlColor, [this, t] { ColorMouseDown(t); });
    SetTag(sq, t);
    sq->setObjectName(QStringLiteral("Shape%1").arg(t));
    if (t < 16) {
      // Two rows of eight: tag 10 is column 2, row 1, at x = 50 and y = 26. The band colours from
      // tag 16 on stand in one column below, each with a clickable caption.
      sq->setGeometry(2 + (t % 8) * 24, 2 + (t / 8) * 24, 20, 20);
    } else {
      const int row = t - 16;
      sq->setGeometry(2, 52 + row * 20, 16, 16);
      auto* lbl = new TSquareLabel(ColorSquareCaption(t), pnlColor, [this, t] { ColorMouseDown(t); });
      lbl->setGeometry(22, 52 + row * 20, 70, 16);
    }
    shpColors[size_t(t)] = sq;
  }
  shpFreeColor = new TColorSquare(pnlColor, [this] { shpFreeColorMouseDown(); });
  SetTag(shpFreeColor, -1);
  shpFreeColor->setGeometry(200, 2, 92, 44);
  // The index means red, green and blue in that order for the labels, sliders and edits alike;
  // RefreshControls and the handlers depend on it.
  for (int c = 0; c < 3; ++c) {
    const int top = 54 + c * 40;
    Labels[size_t(c)] = new QLabel(pnlColor);
    Labels[size_t(c)]->setGeometry(100, top, 100, 16);
    TrackBars[size_t(c)] = new QSlider(Qt::Horizontal, pnlColor);
    TrackBars[size_t(c)]->setRange(0, ColorTrackMax);
    TrackBars[size_t(c)]->setPageStep(1);
    TrackBars[size_t(c)]->setGeometry(100, top + 16, 150, 20);
    // valueChanged is also sent when code moves the slider, which is why TrackBarChange checks
    // Filling_.
    connect(TrackBars[size_t(c)], &QSlider::valueChanged, this, [this] { TrackBarChange(); });
    Edits[size_t(c)] = new QLineEdit(pnlColor);
    Edits[size_t(c)]->setMaxLength(2);
    Edits[size_t(c)]->setGeometry(256, top + 14, 36, 22);
    QLineEdit* edit = Edits[size_t(c)];
    // textEdited is not sent for setText, so putting the upper-case text back does not call this
    // again. setText moves the cursor to the end, hence the saved position.
    connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
      const QString up = t.toUpper();
      if (up != t) {
        const int pos = edit->cursorPosition();
        edit->setText(up);
        edit->setCursorPosition(pos);
      }
    });
    // This comes on Enter and on loss of focus, so the colour does not change while a number is
    // half typed.
    connect(edit, &QLineEdit::editingFinished, this, [this] { EditRValidate(); });
  }

  pnlButton = new QWidget(this);
  pnlButton->setGeometry(0, PreviewHeight + BottomHeight, DialogWidth, ButtonStripHeight);
  lblHint = new QLabel(pnlButton);
  lblHint->setGeometry(6, 0, 290, ButtonStripHeight);
  btnDefAll = new QPushButton(QStringLiteral("全初期値"), pnlButton);
  btnDefAll->setGeometry(300, 2, 76, ButtonStripHeight - 4);
  btnDef = new QPushButton(QStringLiteral("初期値"), pnlButton);
  btnDef->setGeometry(380, 2, 76, ButtonStripHeight - 4);
  btnClose = new QPushButton(QStringLiteral("閉じる"), pnlButton);
  btnClose->setGeometry(460, 2, 76, ButtonStripHeight - 4);
  btnDefAll->setObjectName(QStringLiteral("btnDefAll"));
  btnDef->setObjectName(QStringLiteral("btnDef"));
  btnClose->setObjectName(QStringLiteral("btnClose"));
  // In a dialog, Enter presses an auto-default button. Without this, Enter in a hexadecimal edit
  // could also close the window or reset the entry.
  for (QPushButton* b : {btnDefAll, btnDef, btnClose}) b->setAutoDefault(false);
  connect(btnDefAll, &QPushButton::clicked, this, [this] { btnDefClick(true); });
  connect(btnDef, &QPushButton::clicked, this, [this] { btnDefClick(false); });
  // Closing keeps every edit: they are live in the tables already.
  connect(btnClose, &QPushButton::clicked, this, [this] { done(List.Changed ? Accepted : Rejected); });
  ApplyFormColors(this, 0);
}

void TChartLineF::FillView3D() {
  // setChecked sends toggled when the state changes. The flag stops chkView3DClick from calling
  // Apply, which would mark the list as changed merely by opening the dialog.
  Filling3D_ = true;
  chkView3D->setChecked(StyleInis[List.Style].View3D);
  Filling3D_ = false;
}

void TChartLineF::ShowSelection() {
  // A user colour consists of a colour alone, so the style and width buttons are disabled while
  // the squares, sliders and edits stay usable.
  const bool user = List.IsUserColor(List.Selected);
  for (QButtonGroup* g : {btbWidth, btbLineStyle, btbBandStyle})
    for (QAbstractButton* b : g->buttons()) b->setEnabled(!user);
  lblHint->setText(user ? QStringLiteral("◎線／◎面を選択し、色のみを設定")
                        : QStringLiteral("◎線／◎面を選択し、種類・幅・色を設定"));
  const TMyPen* cur = List.Current();
  pgcBottom->setCurrentWidget(!cur || cur->IsLine ? tbsLine : tbsBand);
  RefreshControls();
}

void TChartLineF::SelectEntry(int N) {
  if (!List.Select(N)) return;
  ShowSelection();
}

namespace {

// Marks the button of Group whose id is Id (none when no button has it).
void MarkButton(QButtonGroup* Group, int Id) {
  QAbstractButton* b = Group->button(Id);
  if (b) {
    // The group is exclusive, so checking this button unchecks the former one.
    b->setChecked(true);
    return;
  }
  // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
  // the moment it takes to clear them.
  Group->setExclusive(false);
  for (QAbstractButton* x : Group->buttons()) x->setChecked(false);
  Group->setExclusive(true);
}

}  // namespace

void TChartLineF::RefreshControls() {
  List.MirrorHidden();
  const TMyPen* cur = List.Current();
  if (!cur) return;
  const TColor color = cur->Color;
  for (int t = 0; t < ColorSquareCount; ++t)
    shpColors[size_t(t)]->SetLook(ColorSquareColor(t), ColorSquareFrame(t, color));
  const TFreeColorLook free = FreeColorLook(color);
  shpFreeColor->SetLook(free.Fill, free.Frame, QStringLiteral("任意色"), free.Label);

  // Setting a slider sends valueChanged, and TrackBarChange would then build a colour from all
  // three sliders while some still show the former entry. It would also round the colour: a red of
  // 200 sets position 13 and would come back as 195.
  Filling_ = true;
  const std::array<int, 3> comps{ColorRed(color), ColorGreen(color), ColorBlue(color)};
  for (size_t c = 0; c < 3; ++c) {
    Labels[c]->setText(ComponentLabel(int(c), comps[c]));
    Edits[c]->setText(HexComponentText(comps[c]));
    TrackBars[c]->setValue(TrackPosition(comps[c]));
  }
  Filling_ = false;

  // Style holds a pen style for a line and a brush style for a band, so it must be marked in the
  // matching group.
  if (cur->IsLine) {
    MarkButton(btbLineStyle, cur->Style);
    MarkButton(btbWidth, cur->Width);
  } else {
    MarkButton(btbBandStyle, cur->Style);
  }
  if (pnlPanel) pnlPanel->update();
}

void TChartLineF::RenderPreview() {
  const QSize size = pnlPanel ? pnlPanel->size() : QSize();
  // The image is kept between paints and made anew only when the panel's size differs.
  if (Preview_.size() != size) Preview_ = QImage(size, QImage::Format_RGB32);
  const int chkHeight = chkView3D && List.Layout == lplUserColors ? chkView3D->height() : 0;
  PaintLinePreview(Preview_, List, chkHeight);
  // The check box stands on the panel's colour, its text in the labels'.
  if (chkView3D) {
    QPalette pal = chkView3D->palette();
    const TColor back = PreviewBackground(List);
    pal.setColor(QPalette::Window, ColorToQColor(back));
    pal.setColor(QPalette::WindowText, ColorToQColor(PreviewTextColor(back)));
    chkView3D->setPalette(pal);
  }
}

const QImage& TChartLineF::Preview() { return Preview_; }

void TChartLineF::pnlPanelMouseDown(QPoint P) {
  const int hit = PreviewHit(List, P);
  if (hit < 0) return;
  SelectEntry(hit);
  pnlPanel->update();
}

void TChartLineF::pnlPanelMouseMove(QPoint P) {
  const int hit = PreviewHit(List, P);
  // Off the labels the last hovered one stays marked, and moves within the same label cause no
  // repaint.
  if (hit < 0 || hit == List.Hovered) return;
  List.Hovered = hit;
  pnlPanel->update();
}

void TChartLineF::btnLineStyleClick(int Tag) {
  TMyPen* cur = List.Current();
  // The buttons are disabled for user colours, but the handler is public and can be called
  // directly, so it checks again.
  if (!cur || List.IsUserColor(List.Selected)) return;
  cur->Style = Tag;
  Apply();
}

void TChartLineF::btnWidthClick(int Tag) {
  TMyPen* cur = List.Current();
  if (!cur || List.IsUserColor(List.Selected)) return;
  cur->Width = Tag;
  Apply();
}

void TChartLineF::btnBandStyleClick(int Tag) {
  TMyPen* cur = List.Current();
  if (!cur || List.IsUserColor(List.Selected)) return;
  cur->Style = Tag;
  MarkButton(btbBandStyle, Tag);
  Apply();
}

void TChartLineF::ColorMouseDown(int Tag) {
  TMyPen* cur = List.Current();
  // There is no user-colour check here, unlike in the style and width handlers, because the colour
  // is the one thing such an entry can change.
  if (!cur || Tag < 0 || Tag >= ColorSquareCount) return;
  cur->Color = ColorSquareColor(Tag);
  Apply();
}

void TChartLineF::shpFreeColorMouseDown() {
  TMyPen* cur = List.Current();
  if (!cur) return;
  // The choice is made on a copy, so cancelling leaves the entry as it was.
  TColor color = cur->Color;
  bool ok = false;
  if (ChooseColor) {
    ok = ChooseColor(color);
  } else {
    const QColor chosen = QColorDialog::getColor(ColorToQColor(color), this, QStringLiteral("色の設定"));
    ok = chosen.isValid();
    if (ok) color = QColorToColor(chosen);
  }
  if (!ok) return;
  cur->Color = color;
  Apply();
}

void TChartLineF::TrackBarChange() {
  if (Filling_) return;
  TMyPen* cur = List.Current();
  if (!cur) return;
  // All three components are taken from the sliders, so moving one also brings the others to
  // multiples of 15. With green at 200, a move of the red slider makes green 195.
  cur->Color = MakeRgb(TrackComponent(TrackBars[0]->value()), TrackComponent(TrackBars[1]->value()),
                       TrackComponent(TrackBars[2]->value()));
  Apply();
}

void TChartLineF::EditRValidate() {
  if (Filling_) return;
  TMyPen* cur = List.Current();
  if (!cur) return;
  const TColor color =
      MakeRgb(HexComponent(Edits[0]->text()), HexComponent(Edits[1]->text()), HexComponent(Edits[2]->text()));
  // Leaving an edit that names the colour already set (focus moving to the
  // colour dialog or another control) is no edit.
  if (color == cur->Color) {
    // The text is still put into its standard form: "0A" for a component of 10 becomes " A", and
    // unreadable text where the component is already 0 becomes " 0".
    RefreshControls();
    return;
  }
  cur->Color = color;
  Apply();
}

void TChartLineF::chkView3DClick() {
  if (Filling3D_) return;
  Apply();
}

void TChartLineF::btnDefClick(bool All) {
  if (All) {
    List.ResetAll();
    StyleInis[List.Style].View3D = true;
    // Apply takes the 3D state from the check box and writes it to the table, so the box must
    // follow the reset first; otherwise its old state would be written back.
    FillView3D();
  } else {
    // Resetting a single entry leaves the 3D setting alone.
    List.ResetEntry(List.Selected);
  }
  Apply();
}

void TChartLineF::Apply() {
  RefreshControls();
  List.Changed = true;
  const bool view3D = chkView3D->isChecked();
  // The write-back comes before the chart calls below, so that the redraw finds the new values in
  // the tables.
  List.WriteBack(view3D);
  // The candles' group shows the 3D box too; it sets the bar kind's 3D look
  // there as it does with the user colours.
  if (List.Layout == lplCandles || List.Layout == lplUserColors)
    for (TChartStyle st : List.TargetStyles()) StyleInis[st].View3D = view3D;
  if (TChartA* chart = Chart_.ChartA) {
    if (List.Layout == lplUserColors) FollowPresetNumbers(StyleInis[List.Style], List.Selected);
    chart->DoOptionChange();
    chart->RefreshChart(false, false);
  } else if (Chart_.Thumb) {
    Chart_.Thumb->Navigate(0);
  }
}

QPoint TChartLineF::PlaceAt(QSize Window, int ButtonStripHeight, QPoint Cursor, const QRect& Work) {
  int left = Cursor.x() - Window.width() / 2;
  // The cursor ends up over the middle of the button strip at the bottom. For a 540 by 400 window
  // with a strip of 26 and the cursor at (1000, 700), left is 730 and top is 700 - 387 = 313.
  int top = Cursor.y() - (Window.height() - ButtonStripHeight / 2);
  // QRect::right() is the last column inside, hence the + 1. In a work area 1920 wide starting at
  // 0, a left of 1630 for width 540 becomes 1380.
  if (left + Window.width() > Work.right() + 1) left = Work.right() + 1 - Window.width();
  if (top + Window.height() > Work.bottom() + 1) top = Work.bottom() + 1 - Window.height();
  // The left and top limits are applied last, so a window larger than the work area keeps its
  // upper left corner visible.
  left = std::max(left, Work.left());
  top = std::max(top, Work.top());
  return {left, top};
}

bool ShowChartLineDlg(TLineDlgChart Chart, const QString& Caption, bool IsLine, QWidget* Sender) {
  const TLineDlgOpen open = LineDlgOpenOf(Chart, Caption, IsLine, Sender);
  QWidget* parent = Sender ? Sender->window() : QApplication::activeWindow();
  TChartLineF form(Chart, open, Caption, parent);
  const QPoint cursor = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(cursor);
  // The cursor can lie on no screen, in which case the primary one is used; without any screen the
  // window is not moved.
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (screen) {
    // The frame is not known before the window is shown; the client size
    // stands for it.
    form.move(TChartLineF::PlaceAt(form.size(), ButtonStripHeight, cursor, screen->availableGeometry()));
  }
  ExecModal(form);
  // The result is the change flag and not the dialog's result code, so closing by Escape or the
  // window frame after an edit still returns true.
  return form.List.Changed;
}
