/*
 * Serves as a modal about box and as a modeless progress window, using the same widgets.
 * ShowAsAbout and ShowAsProgress choose which of them are visible; in progress use the caller
 * follows with ShowStage and SetProgress and finishes with EndProgress. Showing the window starts
 * Timer1 and hiding it stops it, and each tick moves a bright dash along a line that paintEvent
 * draws over the tiled background.
 */
#include "app/progress_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

namespace brindle {
namespace {

constexpr int kClientWidth = 451;
constexpr int kClientHeight = 265;
constexpr int kLineY = 60;
constexpr int kLineStart = 27;
constexpr int kLineEnd = 430;

QLabel* MakeLabel(QWidget* parent, const QString& text, QRect place) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setAttribute(Qt::WA_TranslucentBackground);
  return label;
}

QFont TitleFont(int pixels) {
  QFont font("Times New Roman");
  font.setPixelSize(pixels);
  font.setItalic(true);
  return font;
}

// WindowText is the palette role a QLabel draws its text with.
void Colour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, colour);
  widget->setPalette(palette);
}

const char* kNotices =
    "Brindlewood, an editor for Red Alert scenarios.\n"
    "Written by the Brindlewood developers; all pictures are drawn by the program itself.\n"
    "Reports and suggestions are welcome through the project's issue tracker.\n"
    "This program comes without any warranty. Keep copies of your missions.";

}  // namespace

QImage PlaceholderBackground() {
  QImage picture(62, 39, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      // Shades run from 200 to 222, with blue 10 lower for a warm tint. At x 3, y 2 the sum is 47,
      // the remainder 1 and the shade 201.
      int shade = 200 + ((x * 7 + y * 13) % 23);
      picture.setPixel(x, y, qRgb(shade, shade, shade - 10));
    }
  }
  return picture;
}

TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      background_(PlaceholderBackground()) {
  setWindowTitle("About Brindlewood");
  setFixedSize(kClientWidth, kClientHeight);

  // Created before Label1 and therefore beneath it; the two extra pixels right and down make it
  // show as a shadow.
  Label8 = MakeLabel(this, "Brindlewood", QRect(2, 14, 451, 43));
  Label1 = MakeLabel(this, "Brindlewood", QRect(0, 12, 451, 43));
  for (QLabel* title : {Label8, Label1}) {
    title->setFont(TitleFont(29));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  Colour(Label8, Qt::gray);
  Colour(Label1, Qt::black);
  Label2 = MakeLabel(this, "Edition 2026", QRect(329, 42, 83, 14));
  Label2->setFont(TitleFont(11));

  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(24, 84, 403, 85);
  Memo1->setReadOnly(true);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setPlainText(kNotices);
  QFont memoFont = Memo1->font();
  memoFont.setPixelSize(11);
  Memo1->setFont(memoFont);

  LoadingL = MakeLabel(this, "", QRect(126, 180, 205, 13));
  LoadingL->setAlignment(Qt::AlignCenter);
  Colour(LoadingL, Qt::blue);
  // Hidden explicitly, so showing the window does not bring it up; ShowAsProgress does.
  LoadingL->hide();

  Progress = new QProgressBar(this);
  Progress->setGeometry(90, 198, 271, 13);
  Progress->setRange(0, 100);
  Progress->setTextVisible(false);
  Progress->hide();

  OKB = new QPushButton("OK", this);
  OKB->setGeometry(180, 216, 85, 19);
  connect(OKB, &QPushButton::clicked, this, &TForm3::OKBClick);

  Label3 = MakeLabel(this, "Red Alert is a trademark of its owners.", QRect(56, 248, 334, 13));
  Label3->setAlignment(Qt::AlignHCenter);

  Timer1 = new QTimer(this);
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, &TForm3::Timer1Timer);
}

void TForm3::SetBackground(const QImage& picture) {
  // A null picture has width 0, by which paintEvent would divide, so the present one stays.
  if (!picture.isNull()) background_ = picture;
  update();
}

void TForm3::ShowAsAbout() {
  Progress->hide();
  OKB->show();
  // Blocks until the window is hidden; OKBClick ends it that way.
  exec();
}

void TForm3::ShowAsProgress() {
  Progress->setValue(0);
  Progress->show();
  OKB->hide();
  // show() returns at once, so the caller can go on with its work.
  show();
  LoadingL->show();
}

void TForm3::EndProgress() {
  Progress->setValue(0);
  hide();
  LoadingL->hide();
}

void TForm3::ShowStage(const QString& text) {
  LoadingL->setText(text);
  // The caller's work keeps the event loop from running, so the new text and the Timer1 ticks get
  // their turn here. Other pending events run too: slots may be called before this returns.
  QCoreApplication::processEvents();
}

// The range is 0 to 100; QProgressBar ignores a value outside it.
void TForm3::SetProgress(int position) { Progress->setValue(position); }

void TForm3::OKBClick() { hide(); }

// The first tick goes from 0 to 27, later ones add 8 while the position is below 416. The last
// stop is therefore 419, where the dash ends at 425, still on the line; the next tick returns to
// 27. That makes 50 positions, about 2.5 seconds a sweep at 50 ms.
void TForm3::Timer1Timer() {
  if (animationPosition_ < kLineStart) {
    animationPosition_ = kLineStart;
  } else if (animationPosition_ + 14 < kLineEnd) {
    animationPosition_ += 8;
  } else {
    animationPosition_ = kLineStart;
  }
  animated_ = true;
  // Repaints just the strip around the line, with a margin for the two-pixel pen.
  update(QRect(kLineStart - 2, kLineY - 2, kLineEnd - kLineStart + 4, 4));
}

void TForm3::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Rows overlap by one pixel: the vertical step is one less than the picture's height.
  const int stepX = background_.width();
  const int stepY = background_.height() - 1;
  const QSize whole = frameGeometry().size();
  // The <= adds the tile that is cut off at the edge: a width of 451 with 62-pixel tiles gives
  // columns 0 to 7.
  for (int col = 0; col <= whole.width() / stepX; ++col) {
    for (int row = 0; row <= whole.height() / stepY; ++row) {
      painter.drawImage(col * stepX, row * stepY, background_);
    }
  }
  if (!animated_) return;
  const int p = animationPosition_;
  // Painted from back to front: the dark line, a six-pixel dash on it, and a light core in the
  // middle of the dash.
  painter.setPen(QPen(QColor(0, 0, 128), 2));
  painter.drawLine(kLineStart, kLineY, kLineEnd, kLineY);
  painter.setPen(QPen(QColor(0, 0, 255), 2));
  painter.drawLine(p, kLineY, p + 6, kLineY);
  painter.setPen(QPen(QColor(0, 240, 255), 2));
  painter.drawLine(p + 2, kLineY, p + 4, kLineY);
}

void TForm3::showEvent(QShowEvent* event) {
  // The position is not reset, so a window shown again continues its sweep where it stopped.
  Timer1->start();
  QDialog::showEvent(event);
}

void TForm3::hideEvent(QHideEvent* event) {
  Timer1->stop();
  // OKBClick and EndProgress merely hide the window, so the dialog result is set here.
  setResult(QDialog::Accepted);
  QDialog::hideEvent(event);
}

}  // namespace brindle
