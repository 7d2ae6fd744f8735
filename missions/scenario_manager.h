#pragma once
// ScenarioManager: the Scenario Manager. Installs the open mission into the game's folder in place
// of a campaign level (with its instruction lines in "Mission.ini"), removes installed missions,
// edits the six instruction lines with a preview, and keeps the custom briefings, which it
// installs with the game's standard texts as "Tutorial.ini".

#include <QDialog>
#include <filesystem>
#include <functional>
#include <string>

#include "missions/mission_install.h"
#include "model/edit_history.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace brindle {

struct ScenarioManagerLinks {
  Scenario& Model;  // read; changed only through the edit operations
  const Catalogue& Tables;
  Feedback& Messages;
  std::function<std::string()> GameDir{};      // the game's folder as the options name it now
  std::function<void(EditStep&&)> HandStep{};  // an applied step for the history
  std::function<void(int topic)> ShowHelp{};
};

inline constexpr int kScenarioManagerHelpTopic = 8;

class ScenarioManager : public QDialog {  // the "Scenario Manager" window
  Q_OBJECT

 public:
  enum Page { kMissionsPage = 0, kInstructionsPage = 1, kBriefingPage = 2 };

  explicit ScenarioManager(ScenarioManagerLinks links, QWidget* parent = nullptr);

  // The main window's command: fills the lists and the instruction lines, then shows the
  // window modally on the page shown last.
  int ShowManager();
  void Prepare();

  void FillLevelList();
  void FillBriefingList();
  void PreviewInstructions();
  // The LevelTable index of the selected row; -1 while no row is selected.
  int SelectedLevel() const { return selectedLevel_; }
  void levelChosen();
  void sideChosen(int side);
  void confirm();
  void uninstall();
  void uninstallAll();
  void instructionLineChanged(int tag);
  // Instruction lines typed since the last call become one step.
  void CommitInstructions();
  void briefingGroupChosen(int group);
  void briefingChosen();
  void briefingEdited();
  void briefingEntered();
  void addBriefing();
  void deleteChosen();
  void install();
  void uninstallBriefings();

  QTabWidget* Pages = nullptr;
  QLabel* LevelHintLabel = nullptr;
  QTreeWidget* LevelList = nullptr;
  QButtonGroup* SideGroup = nullptr;
  QPushButton* OkButton = nullptr;
  QPushButton* UninstallButton = nullptr;
  QPushButton* UninstallAllButton = nullptr;
  QCheckBox* InstructionsCheck = nullptr;
  QLabel* InstructionsHintLabel = nullptr;
  QLineEdit* InstructionEdits[kBriefingCount] =
      {};  // InstructionEdits[0] to InstructionEdits[5], tags 1 to 6
  QCheckBox* PreviewCheck = nullptr;
  QPlainTextEdit* PreviewText = nullptr;
  QLabel* BriefingsHintLabel = nullptr;
  QListWidget* BriefingList = nullptr;
  QButtonGroup* BriefingGroup = nullptr;
  QPushButton* AddBriefingButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* InstallButton = nullptr;
  QPushButton* UninstallBriefingsButton = nullptr;
  QLineEdit* BriefingEdit = nullptr;
  QPushButton* HelpButton = nullptr;
  QPushButton* CloseButton = nullptr;

 protected:
  void done(int result) override;

 private:
  QWidget* BuildMissionsPage();
  QWidget* BuildInstructionsPage();
  QWidget* BuildBriefingPage();
  int Side() const;
  bool CustomChosen() const;
  std::filesystem::path GameDirPath() const;
  std::vector<std::string> CustomTexts() const;
  void ChangeCustomBriefings(const char* name, const std::vector<std::string>& texts, int select);
  void UpdateLevelButtons();
  void ReportFailure(const std::string& error);

  ScenarioManagerLinks links_;
  int selectedLevel_ = -1;
};

}  // namespace brindle
