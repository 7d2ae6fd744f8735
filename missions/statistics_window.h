#pragma once
// StatisticsWindow: the statistics, mission check and options window. Its pages show the mission's
// key values, the power of every country, the directories and display options (saved into the
// options file), and the mission check's findings, each of which leads to what it names.

#include <QDialog>
#include <QIcon>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "missions/options_file.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "scenario_io/mission_check.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace brindle {

class ColourChooser;

// What the window reads and whom it tells; the application owns all of it.
struct StatisticsLinks {
  const Scenario& Model;
  const Catalogue& Tables;
  Feedback& Messages;
  std::filesystem::path OptionsFile;       // where Save writes DIR and OPTIONS
  std::function<bool()> ScenarioLoaded{};  // none: a scenario is taken as open
  std::function<ProgramOptions()> CurrentOptions{};
  std::function<void(const ProgramOptions&)> TakeOptions{};  // after a successful Save
  // Where a double-clicked finding leads.
  std::function<void(int cell)> GoToCell{};
  std::function<void(int trigger)> OpenTrigger{};
  std::function<void(int team)> OpenTeam{};
};

inline constexpr const char* kWaypoint98Unset = "NOT SET! (Waypoint 98=-1)";

// What the Options page says of the trigger types: the file read at start and what it added.
QString TriggerTypesText(const Catalogue& catalogue);

class StatisticsWindow : public QDialog {  // the "Statistics and Options" window
  Q_OBJECT

 public:
  enum Page { kGeneralPage = 0, kEnergyPage = 1, kOptionsPage = 2, kErrorsPage = 3 };

  explicit StatisticsWindow(StatisticsLinks links, QWidget* parent = nullptr);

  // Fills every page and shows the window modally at page, else at the page shown last.
  int ShowStatistics(std::optional<Page> page = std::nullopt);
  // Start-up: with a directory option missing the window opens at the Options page.
  void AfterReadingDirectories(bool complete);
  void FillPages();
  // The pages that show the scenario (not the options, which may hold what the user typed),
  // after the scenario changed while the window shows.
  void RefreshFromModel();
  // Fills the Errors page with the findings of the mission check.
  void CheckMission();
  void saveOptions();
  void errorActivated(QTreeWidgetItem* item);
  void browseGameFolder();
  void browseMissionFolder();
  void browseRulesEditor();

  const std::vector<MissionFinding>& Findings() const { return findings_; }
  const QIcon& MissingIcon() const { return missingIcon_; }
  const QIcon& BrokenLinkIcon() const { return brokenLinkIcon_; }

  QTabWidget* Pages = nullptr;
  QLabel* PlayerLabel = nullptr;
  QLabel* StartCreditsLabel = nullptr;
  QLabel* BaseOwnerLabel = nullptr;
  QLabel* BaseCountLabel = nullptr;
  QLabel* StartPointLabel = nullptr;
  QTreeWidget* PowerList = nullptr;
  QLabel* TriggerTypesLabel = nullptr;  // the user's trigger types file, when one was read
  QLineEdit* GameFolderEdit = nullptr;
  QLineEdit* RulesEditorEdit = nullptr;
  QLineEdit* MissionFolderEdit = nullptr;
  QToolButton* GameFolderButton = nullptr;
  QToolButton* RulesEditorButton = nullptr;
  QToolButton* MissionFolderButton = nullptr;
  QCheckBox* MapOnMinimapCheck = nullptr;
  QCheckBox* UnitsOnMinimapCheck = nullptr;
  ColourChooser* WaypointColourCombo = nullptr;
  ColourChooser* CellTriggerColourCombo = nullptr;
  QPushButton* SaveOptionsButton = nullptr;
  QTreeWidget* ErrorList = nullptr;
  QLabel* CheckKindLabel = nullptr;  // which rules the check took: campaign or multiplayer
  QPushButton* CloseButton = nullptr;

 private:
  QWidget* BuildGeneralPage();
  QWidget* BuildEnergyPage();
  QWidget* BuildOptionsPage();
  QWidget* BuildErrorsPage();
  void FillGeneral();
  void FillEnergy();
  void FillOptions();
  bool Loaded() const;

  StatisticsLinks links_;
  std::vector<MissionFinding> findings_;
  QIcon missingIcon_;
  QIcon brokenLinkIcon_;
};

}  // namespace brindle
