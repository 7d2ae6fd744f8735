/*
 * Builds a page that lies over another widget and offers buttons for a new scenario, an existing
 * one, the options and each recent file. The page opens nothing itself: a click calls the matching
 * std::function member, and does nothing while that member is empty. An event filter on the
 * covered widget keeps the page at its size. SetRecent and SetNotice may be called again at any
 * time, and each call replaces what the previous one showed.
 */
#include "app/start_page.h"

#include <QCommandLinkButton>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace brindle {

StartPage::StartPage(QWidget* over) : QWidget(over), over_(over) {
  setObjectName("StartPage");
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
  auto* outer = new QHBoxLayout(this);
  auto* column = new QVBoxLayout;
  outer->addStretch(1);
  // The stretches 1, 4 and 1 give the column about two thirds of the width: of 1200 pixels,
  // roughly 800, with 200 left on either side.
  outer->addLayout(column, 4);
  outer->addStretch(1);

  auto* title = new QLabel(
      "<h1>Brindlewood</h1>"
      "<p>Scenarios for Red Alert: the map, its objects, triggers and teams.</p>",
      this);
  title->setWordWrap(true);
  column->addSpacing(24);
  column->addWidget(title);

  notice_ = new QWidget(this);
  auto* noticeRow = new QHBoxLayout(notice_);
  noticeRow->setContentsMargins(0, 6, 0, 6);
  auto* noticeIcon = new QLabel(notice_);
  noticeIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
  NoticeL = new QLabel(notice_);
  NoticeL->setObjectName("NoticeL");
  NoticeL->setWordWrap(true);
  OptionsB = new QPushButton("Options...", notice_);
  OptionsB->setObjectName("OptionsB");
  noticeRow->addWidget(noticeIcon, 0, Qt::AlignTop);
  noticeRow->addWidget(NoticeL, 1);
  noticeRow->addWidget(OptionsB, 0, Qt::AlignVCenter);
  column->addWidget(notice_);
  // The notice takes no room until SetNotice gets a sentence.
  notice_->hide();

  auto* buttons = new QHBoxLayout;
  NewB = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), "New Scenario...", this);
  NewB->setObjectName("NewB");
  NewB->setToolTip("Make a new mission from clear ground (Ctrl+N)");
  OpenButton =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), "Open Scenario...", this);
  OpenButton->setObjectName("OpenButton");
  OpenButton->setToolTip("Choose a mission in the Scenario Explorer (Ctrl+O)");
  for (QPushButton* b : {NewB, OpenButton}) {
    b->setIconSize(QSize(24, 24));
    b->setMinimumHeight(40);
    buttons->addWidget(b);
  }
  buttons->addStretch(1);
  column->addLayout(buttons);

  RecentL = new QLabel("<h3>Recent scenarios</h3>", this);
  column->addSpacing(12);
  column->addWidget(RecentL);
  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* list = new QWidget(scroll);
  recentColumn_ = new QVBoxLayout(list);
  recentColumn_->setContentsMargins(0, 0, 0, 0);
  // This stretch stays last, since SetRecent inserts its buttons before it, and so a short list
  // keeps to the top.
  recentColumn_->addStretch(1);
  scroll->setWidget(list);
  column->addWidget(scroll, 1);

  connect(NewB, &QPushButton::clicked, this, [this] {
    if (NewScenario) NewScenario();
  });
  connect(OpenButton, &QPushButton::clicked, this, [this] {
    if (OpenScenario) OpenScenario();
  });
  connect(OptionsB, &QPushButton::clicked, this, [this] {
    if (ShowOptions) ShowOptions();
  });
  over_->installEventFilter(this);
  // The filter sees only later resizes, so the present size is taken here.
  setGeometry(over_->rect());
  raise();
}

bool StartPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == over_ && event->type() == QEvent::Resize) setGeometry(over_->rect());
  // The resize is observed, not consumed: the covered widget still handles it.
  return QWidget::eventFilter(watched, event);
}

void StartPage::SetRecent(const QStringList& paths) {
  // A click on one of these buttons may lead back here, so deletion waits for the event loop
  // rather than destroying a button inside its own signal.
  for (QCommandLinkButton* b : RecentB) b->deleteLater();
  RecentB.clear();
  RecentL->setText(paths.isEmpty() ? "<h3>Recent scenarios</h3><p>None yet.</p>"
                                   : "<h3>Recent scenarios</h3>");
  int at = 0;
  for (const QString& path : paths) {
    const QFileInfo info(path);
    // The folder tells two files of one name apart.
    auto* b = new QCommandLinkButton(info.fileName(), QDir::toNativeSeparators(info.absolutePath()),
                                     this);
    b->setObjectName("RecentB");
    b->setToolTip(QDir::toNativeSeparators(path));
    // A file that is gone keeps its place in the list but cannot be clicked. Existence is checked
    // only here, so a file removed later stays enabled until the next call.
    b->setEnabled(info.exists());
    if (!info.exists()) b->setDescription(b->description() + "  (not found)");
    // The path is captured by value, because the caller's list need not outlive this call.
    connect(b, &QCommandLinkButton::clicked, this, [this, path] {
      if (OpenRecent) OpenRecent(path);
    });
    // Counting from 0 keeps the order of paths, and puts new buttons above old ones still awaiting
    // deletion.
    recentColumn_->insertWidget(at++, b);
    RecentB.append(b);
  }
}

void StartPage::SetNotice(const QString& sentence) {
  NoticeL->setText(sentence);
  notice_->setVisible(!sentence.isEmpty());
}

}  // namespace brindle
