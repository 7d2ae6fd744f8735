#pragma once
// The team type list of the "TeamTypes" page of Edit Values and TeamTypeWizard, the TeamType
// Wizard. The wizard edits a copy (its trigger check box included): OK hands one step to the
// history, Cancel leaves the model and the history as they were.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWidget>

#include "editors/param_widgets.h"
#include "editors/trigger_editor.h"

class QGroupBox;

namespace brindle {

// The unit line "3>Light Tank" and the action line "Attack Waypoint...>5" of the lists.
std::string TeamUnitLine(int32_t number, std::string_view display);
// How a team's unit the catalogue lacks is shown: "Unknown unit 2VRL".
inline constexpr const char* kUnknownUnit = "Unknown unit ";
std::string TeamActionLine(const Catalogue& c, const Scenario& s, int32_t type, int32_t value);

// ShowTeamDetails: the unit and action lines of team type `team` in the two lists.
void ShowTeamDetails(QListWidget& units, QListWidget& actions, const Catalogue& c,
                     const Scenario& s, const TeamType& team);

// Reads the lists' lines into the team type: a line that is not two fields around ">" keeps its
// slot's former values; the counts become the numbers of lines.
void ReadTeamLines(TeamType& team, const Catalogue& c, const QListWidget& units,
                   const QListWidget& actions);

class TeamTypeWizard : public QDialog {  // the TeamType Wizard
  Q_OBJECT

 public:
  explicit TeamTypeWizard(EditorLinks links, QWidget* parent = nullptr);

  // OpenTeamWizard: mode 1 a new team type, 2 team type `team`, 3 a copy of it.
  void OpenTeamWizard(int mode, int team);
  int Mode() const { return mode_; }
  int CurrentTeam() const { return current_; }
  // What the trigger check box has made of the team type's trigger so far.
  int32_t WorkingTrigger() const { return working_.Trigger; }
  void CheckStillValid();

  // Handlers.
  void triggerToggled();
  void addTeamUnit();
  void deleteTeamUnit();
  void teamActionChosen();
  void addTeamAction();
  void deleteTeamAction();
  void confirm();
  void cancel();
  void showHelp();

  QLineEdit* NameEdit;
  QComboBox* CountryCombo;
  QComboBox* WaypointCombo;
  QCheckBox* TriggerCheck;
  QComboBox* TriggerCombo;
  QCheckBox* ReplaceCheck;
  QCheckBox* DuplicateCheck;
  QCheckBox* AutocreateCheck;
  QCheckBox* RegardlessCheck;
  QCheckBox* EvasiveCheck;
  QSpinBox* InstancesSpin;  // how many may exist at once
  QSpinBox* PrioritySpin;   // the team type's priority
  QComboBox* UnitsCombo;
  QSpinBox* UnitCountSpin;  // how many of the chosen unit
  QListWidget* UnitsList;
  QPushButton* AddUnitButton;
  QPushButton* DeleteUnitButton;
  QComboBox* ActionsCombo;
  ParamField* ActionParamField;  // ActionParamCombo and ActionParamEdit in one place
  QListWidget* ActionsList;
  QPushButton* AddActionButton;
  QPushButton* DeleteActionButton;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 signals:
  void Stored();

 private:
  QGroupBox* BuildGeneralGroup();
  QGroupBox* BuildPositionGroup();
  QGroupBox* BuildProductionGroup();
  QGroupBox* BuildUnitsGroup();
  QGroupBox* BuildActionsGroup();
  void ConnectControls();
  void LoadTeamWizard();
  void FillTriggerChoice();
  TeamType Collected() const;
  int32_t ChosenWaypoint() const;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { cancel(); }

  EditorLinks links_;
  int mode_ = kWizardEdit;
  int current_ = -1;
  TeamType working_;
  // The controls as filled from working_: unchanged, they give back the stored values exactly.
  KeptField keptHouse_, keptWaypoint_, keptTrigger_, keptCopies_, keptPriority_;
  QStringList loadedUnits_, loadedActions_;
};

// The team type list (TeamListView) with its filter, the chosen team's units and actions and the
// buttons, for the "TeamTypes" page.
class TeamListPage : public RecordListPage {
  Q_OBJECT

 public:
  TeamListPage(EditorLinks links, TeamTypeWizard& wizard, QWidget* parent = nullptr);

  void RefreshTeamList() { RefillList(); }
  int CurrentTeam() const { return current_; }

  void teamChosen() { ChosenRowChanged(); }
  void newTeam() { OpenWizard(kWizardNew, -1); }
  void editTeam() { OpenChosen(kWizardEdit); }
  void copyTeam() { OpenChosen(kWizardCopy); }
  void deleteTeam() { DeleteChosen(); }

  QTreeWidget* TeamListView;
  QListWidget* TeamUnitsList;    // "Units:"
  QListWidget* TeamActionsList;  // "Actions:"
  QPushButton* NewTeamButton;
  QPushButton* EditTeamButton;
  QPushButton* CopyTeamButton;
  QPushButton* DeleteTeamButton;

 private:
  int RecordCount() const override { return links_.Model.TeamList.Count(); }
  const std::string& RecordName(int index) const override {
    return links_.Model.TeamList.Items(index).Name;
  }
  void PrepareRows() override;
  void FillRow(QTreeWidgetItem& row, int index) const override;
  void ShowChosen() override;
  void OpenWizard(int mode, int index) override { wizard_.OpenTeamWizard(mode, index); }
  void CloseWizard() override;
  void CheckWizard() override { wizard_.CheckStillValid(); }
  void DeleteRecord(EditStep& step, int index) override;

  TeamTypeWizard& wizard_;
  std::vector<int> linkCounts_;  // the Links column of every row, counted in one pass
};

}  // namespace brindle
