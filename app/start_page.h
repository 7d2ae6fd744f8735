#pragma once
// What the map area shows while no scenario is open: New Scenario, Open, the recent scenarios
// with their folders, and what to set when the game's folders are not known yet.

#include <QStringList>
#include <QWidget>
#include <functional>

class QCommandLinkButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace brindle {

class StartPage : public QWidget {
  Q_OBJECT

 public:
  // Covers over, whatever its size.
  explicit StartPage(QWidget* over);

  void SetRecent(const QStringList& paths);
  // Empty: the folders are known and the notice goes.
  void SetNotice(const QString& sentence);

  std::function<void()> NewScenario;
  std::function<void()> OpenScenario;
  std::function<void(const QString& path)> OpenRecent;
  std::function<void()> ShowOptions;

  QPushButton* NewB = nullptr;
  QPushButton* OpenButton = nullptr;
  QLabel* NoticeL = nullptr;
  QPushButton* OptionsB = nullptr;
  QLabel* RecentL = nullptr;  // the heading of the list
  QList<QCommandLinkButton*> RecentB;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* over_;
  QWidget* notice_ = nullptr;
  QVBoxLayout* recentColumn_ = nullptr;
};

}  // namespace brindle
