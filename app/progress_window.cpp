/*
 * Shows one fixed-size dialog in two roles: an About box that blocks in exec() until it is hidden,
 * and a modeless progress display that the caller drives. For progress the order is
 * ShowAsProgress, then ShowStage and SetProgress as the work advances, then EndProgress. Showing
 * the window starts a timer and hiding it stops it; each tick moves a short bright segment along a
 * line, which paintEvent draws over a tiled background picture.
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
  // Pixels rather than points, so the text keeps its proportion to the fixed label rectangles.
  font.setPixelSize(pixels);
  font.setItalic(true);
  return font;
}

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

// Computes a small speckled tile, so no image file is needed. Shades run from 200 to 222, with
// blue 10 lower: pixel (3, 1) gives 34 % 23 = 11, so its colour is (211, 211, 201).
QImage PlaceholderBackground() {
  QImage picture(62, 39, QImage::Format_RGB32);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      int shade = 200 + ((x * 7 + y * 13) % 23);
      picture.setPixel(x, y, qRgb(shade, shade, shade - 10));
    }
  }
  return picture;
}

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      background_(PlaceholderBackground()) {
  setWindowTitle("About Brindlewood");
  setFixedSize(kClientWidth, kClientHeight);

  // Sibling widgets stack in the order they are made, so the shadow, two pixels right and down,
  // lies beneath the title.
  TitleShadowLabel = MakeLabel(this, "Brindlewood", QRect(2, 14, 451, 43));
  TitleLabel = MakeLabel(this, "Brindlewood", QRect(0, 12, 451, 43));
  for (QLabel* title : {TitleShadowLabel, TitleLabel}) {
    title->setFont(TitleFont(29));
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  }
  Colour(TitleShadowLabel, Qt::gray);
  Colour(TitleLabel, Qt::black);
  EditionLabel = MakeLabel(this, "Edition 2026", QRect(329, 42, 83, 14));
  EditionLabel->setFont(TitleFont(11));

  CreditsText = new QPlainTextEdit(this);
  CreditsText->setGeometry(24, 84, 403, 85);
  CreditsText->setReadOnly(true);
  CreditsText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  CreditsText->setPlainText(kNotices);
  QFont memoFont = CreditsText->font();
  memoFont.setPixelSize(11);
  CreditsText->setFont(memoFont);

  LoadingLabel = MakeLabel(this, "", QRect(126, 180, 205, 13));
  LoadingLabel->setAlignment(Qt::AlignCenter);
  Colour(LoadingLabel, Qt::blue);
  LoadingLabel->hide();

  Progress = new QProgressBar(this);
  Progress->setGeometry(90, 198, 271, 13);
  Progress->setRange(0, 100);
  Progress->setTextVisible(false);
  Progress->hide();

  OkButton = new QPushButton("OK", this);
  OkButton->setGeometry(180, 216, 85, 19);
  connect(OkButton, &QPushButton::clicked, this, &ProgressWindow::confirm);

  NoticeLabel = MakeLabel(this, "Red Alert is a trademark of its owners.", QRect(56, 248, 334, 13));
  NoticeLabel->setAlignment(Qt::AlignHCenter);

  AnimationTimer = new QTimer(this);
  AnimationTimer->setInterval(50);
  connect(AnimationTimer, &QTimer::timeout, this, &ProgressWindow::animate);
}

void ProgressWindow::SetBackground(const QImage& picture) {
  // A null picture leaves the present one in place, since paintEvent divides by the picture's
  // width.
  if (!picture.isNull()) background_ = picture;
  update();
}

void ProgressWindow::ShowAsAbout() {
  Progress->hide();
  OkButton->show();
  exec();
}

void ProgressWindow::ShowAsProgress() {
  Progress->setValue(0);
  Progress->show();
  OkButton->hide();
  show();
  LoadingLabel->show();
}

void ProgressWindow::EndProgress() {
  Progress->setValue(0);
  hide();
  LoadingLabel->hide();
}

void ProgressWindow::ShowStage(const QString& text) {
  LoadingLabel->setText(text);
  // Lets the window repaint and its timer tick while the caller's work keeps the event loop from
  // running. Other queued events are handled here too, so a caller must allow for re-entry.
  QCoreApplication::processEvents();
}

// QProgressBar ignores a position outside its range of 0 to 100.
void ProgressWindow::SetProgress(int position) { Progress->setValue(position); }

// Hiding is enough to end exec(); hideEvent sets the result.
void ProgressWindow::confirm() { hide(); }

// Steps the segment by 8 while its end stays short of kLineEnd; the 14 is that step plus the
// segment's length of 6. From 411 it moves to 419, where 419 + 14 = 433 passes 430, so the next
// tick starts again at 27.
void ProgressWindow::animate() {
  if (animationPosition_ < kLineStart) {
    animationPosition_ = kLineStart;
  } else if (animationPosition_ + 14 < kLineEnd) {
    animationPosition_ += 8;
  } else {
    animationPosition_ = kLineStart;
  }
  animated_ = true;
  // Only the strip of the line is repainted; the margin of 2 takes in the pen's width.
  update(QRect(kLineStart - 2, kLineY - 2, kLineEnd - kLineStart + 4, 4));
}

void ProgressWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Rows overlap by one pixel: the vertical step is one less than the picture's height.
  const int stepX = background_.width();
  const int stepY = background_.height() - 1;
  const QSize whole = frameGeometry().size();
  // The <= adds the tile that covers the remainder: for a width of 451 and a 62-pixel tile, 451 /
  // 62 is 7, and columns 0 to 7 cover 496 pixels.
  for (int col = 0; col <= whole.width() / stepX; ++col) {
    for (int row = 0; row <= whole.height() / stepY; ++row) {
      painter.drawImage(col * stepX, row * stepY, background_);
    }
  }
  // No line is drawn until the first tick has set a position.
  if (!animated_) return;
  const int p = animationPosition_;
  painter.setPen(QPen(QColor(0, 0, 128), 2));
  painter.drawLine(kLineStart, kLineY, kLineEnd, kLineY);
  painter.setPen(QPen(QColor(0, 0, 255), 2));
  painter.drawLine(p, kLineY, p + 6, kLineY);
  painter.setPen(QPen(QColor(0, 240, 255), 2));
  painter.drawLine(p + 2, kLineY, p + 4, kLineY);
}

void ProgressWindow::showEvent(QShowEvent* event) {
  AnimationTimer->start();
  QDialog::showEvent(event);
}

void ProgressWindow::hideEvent(QHideEvent* event) {
  AnimationTimer->stop();
  setResult(QDialog::Accepted);
  QDialog::hideEvent(event);
}

}  // namespace brindle
