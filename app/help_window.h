#pragma once
// The help pages: one page per topic number, shown in a window of their own with links between
// them.

#include <QString>
#include <QUrl>
#include <QWidget>
#include <array>

class QTextBrowser;
class QPushButton;

namespace brindle {

// 1 main window and contents, 7 Scenario Explorer, 8 Scenario Manager, 9 Edit Values,
// 10 waypoints window, 12 TeamType Wizard, 13 Trigger Wizard, 15 toolbar, 16 questions,
// 20 making maps, 21 files, docks and undo, 23 keys.
inline constexpr std::array<int, 12> kHelpTopics{1, 7, 8, 9, 10, 12, 13, 15, 16, 20, 21, 23};
inline constexpr int kHelpKeys = 23;
inline constexpr int kHelpContents = 1;

// The page of a topic; the contents page for a number without a page of its own.
QUrl HelpTopicUrl(int topic);
bool HasHelpTopic(int topic);
// The page's HTML, empty when the resource is missing.
QString HelpPageText(const QUrl& page);

class HelpWindow : public QWidget {  // the help viewer
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // Shows the topic's page and brings the window to the front.
  void ShowHelpTopic(int topic);

  QTextBrowser* Browser = nullptr;
  QPushButton* ContentsButton = nullptr;
  QPushButton* BackButton = nullptr;
  QPushButton* ForwardButton = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace brindle
