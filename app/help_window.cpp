/*
 * Shows help pages compiled in as Qt resources in a small browser window. A topic number becomes a
 * qrc address in HelpTopicUrl, and the text browser loads it, follows links and keeps the history
 * behind Back and Forward. HelpPageText reads the same pages without a window. The resources must
 * be registered before a page is read, so both the window's constructor and HelpPageText see to
 * that first.
 */
#include "app/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

// Q_INIT_RESOURCE must be used outside any namespace; the pages live in a static library.
static void InitHelpResources() { Q_INIT_RESOURCE(brindle_help); }

namespace brindle {
namespace {

void EnsureHelpResources() {
  // A static local is initialised once, so later calls cost next to nothing and registration is
  // not repeated.
  static const bool done = (InitHelpResources(), true);
  (void)done;
}

}  // namespace

bool HasHelpTopic(int topic) {
  return std::find(kHelpTopics.begin(), kHelpTopics.end(), topic) != kHelpTopics.end();
}

QUrl HelpTopicUrl(int topic) {
  if (!HasHelpTopic(topic)) topic = kHelpContents;
  return QUrl(QString("qrc:/help/topic%1.html").arg(topic));
}

QString HelpPageText(const QUrl& page) {
  EnsureHelpResources();
  // The resource path is the address without its scheme: qrc:/help/topic7.html is opened as
  // :/help/topic7.html.
  QFile file(":" + page.path());
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

// Qt::Window gives it a frame of its own even with a parent, which still deletes it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  EnsureHelpResources();
  setWindowTitle("Brindlewood Help");
  Browser = new QTextBrowser(this);
  Browser->setOpenLinks(true);
  Browser->setOpenExternalLinks(true);
  ContentsButton = new QPushButton("Contents", this);
  BackButton = new QPushButton("Back", this);
  ForwardButton = new QPushButton("Forward", this);
  // There is no history yet; the browser's availability signals, connected below, switch both
  // buttons from here on.
  BackButton->setEnabled(false);
  ForwardButton->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ContentsButton);
  buttons->addWidget(BackButton);
  buttons->addWidget(ForwardButton);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(Browser);
  resize(640, 560);

  connect(ContentsButton, &QPushButton::clicked, this, [this] { ShowHelpTopic(kHelpContents); });
  connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
  connect(ForwardButton, &QPushButton::clicked, Browser, &QTextBrowser::forward);
  connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QPushButton::setEnabled);
  // The title is read when the source has changed, so it follows links and history as well as
  // ShowHelpTopic.
  connect(Browser, &QTextBrowser::sourceChanged, this,
          [this] { setWindowTitle("Brindlewood Help - " + Browser->documentTitle()); });
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes the help, as it closes a dialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  // Other keys, and Escape with a modifier, keep their usual handling.
  QWidget::keyPressEvent(event);
}

void HelpWindow::ShowHelpTopic(int topic) {
  Browser->setSource(HelpTopicUrl(topic));
  show();
  // show() does nothing for a window that is already open, perhaps behind others, so it is raised
  // and activated too.
  raise();
  activateWindow();
}

}  // namespace brindle
