#pragma once
// The trigger list of the "Triggers" page of Edit Values and TriggerWizardDialog, the Trigger
// Wizard. The wizard edits a copy: nothing reaches the model before OK, which hands one step to the
// history; Cancel leaves the model and the history as they were.

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QWidget>
#include <functional>

#include "editors/editor_links.h"
#include "editors/param_widgets.h"
#include "editors/record_list_page.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "model/text_rules.h"

class QGroupBox;

namespace brindle {

// The value a parameter row holds: the number field's integer when its text is not empty (0 for
// text that is no integer), else the chosen item's value, -1 when nothing is chosen.
int32_t ParamRowValue(const ParamField& row, ParamKind kind);

// The name check of both wizards: refused when empty or when another record has it. The game
// and the loader find records by name without regard to case, so case does not make it new.
template <class List>
bool NameIsFree(const List& list, int self, std::string_view name);

class TriggerWizardDialog : public QDialog {  // the Trigger Wizard
  Q_OBJECT

 public:
  explicit TriggerWizardDialog(EditorLinks links, QWidget* parent = nullptr);

  // OpenTriggerWizard: mode 1 a new trigger, 2 trigger `trigger`, 3 a copy of trigger `trigger`.
  void OpenTriggerWizard(int mode, int trigger);
  int Mode() const { return mode_; }
  int CurrentTrigger() const { return current_; }
  // Hides the wizard when the trigger it edits no longer exists (after an undo or a deletion).
  void CheckStillValid();

  // Handlers.
  void firstEventChosen() { ShowEventParams(0); }
  void secondEventChosen() { ShowEventParams(1); }
  void firstActionChosen() { ShowActionParams(0); }
  void secondActionChosen() { ShowActionParams(1); }
  void actionsToActivateChosen();
  void confirm();
  void cancel();
  void showHelp();

  struct ParamRow {
    QLabel* Caption = nullptr;    // E1Param1 ... A2Param3
    ParamField* Field = nullptr;  // a choice list or a number field ...
    ParamKind Kind = ParamKind::None;
    ParamKind LoadedKind = ParamKind::None;
    KeptField Kept;  // what the row showed for the stored value when the wizard opened
    int Number = 1;  // 1 to 3, for the caption of an unused parameter
  };

  QLineEdit* NameEdit;
  QComboBox* RepeatableCombo;
  QComboBox* CountryCombo;
  QComboBox* WhenToActivateCombo;
  QComboBox* ActionsToActivateCombo;
  QComboBox* FirstEventCombo;
  QComboBox* SecondEventCombo;
  QComboBox* FirstActionCombo;
  QComboBox* SecondActionCombo;
  ParamRow EventParams[2][2];   // [event][parameter]: two parameters of each event
  ParamRow ActionParams[2][3];  // [action][parameter]: three parameters of each action
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;

 signals:
  // A step went to the history; the list shows it.
  void Stored();

 private:
  QGroupBox* BuildGeneralGroup();
  QGroupBox* BuildActivationGroup();
  QGroupBox* BuildParamGroup(const QString& title, QComboBox*& typeChoice, const char* typeName,
                             ParamRow* rows, int count, const char* captionPrefix,
                             const char* fieldPrefix);
  void ConnectControls();
  void LoadTriggerWizard();
  void ShowEventParams(int event);
  void ShowActionParams(int action);
  void FillRow(ParamRow& row, ParamKind kind, int32_t value);
  Trigger Collected() const;
  // A row's value: the stored one while the row shows what it showed when the wizard opened.
  int32_t RowValue(const ParamRow& row) const;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { cancel(); }

  EditorLinks links_;
  int mode_ = kWizardEdit;
  int current_ = -1;  // where the trigger is or will be appended
  Trigger working_;   // the stored values the rows show until OK
  // The choices as filled from working_: unchanged, they give back the stored values exactly.
  KeptField keptHouse_, keptRepeat_, keptActivation_, keptActions_;
  KeptField keptTypes_[4];  // Event1, Event2, Action1, Action2
};

// The trigger list (TriggerListView) with its filter and buttons, for the "Triggers" page.
class TriggerListPage : public RecordListPage {
  Q_OBJECT

 public:
  TriggerListPage(EditorLinks links, TriggerWizardDialog& wizard, QWidget* parent = nullptr);

  void RefreshTriggerList() { RefillList(); }
  // Selects, scrolls to and focuses row index; message 24 when that cannot be done. RevealPage
  // (set by Edit Values) brings the page forward first.
  void ShowTrigger(int index);
  std::function<void()> RevealPage;
  int CurrentTrigger() const { return current_; }

  // Handlers.
  void triggerChosen() { ChosenRowChanged(); }
  void newTrigger() { OpenWizard(kWizardNew, -1); }
  void editTrigger() { OpenChosen(kWizardEdit); }
  void copyTrigger() { OpenChosen(kWizardCopy); }
  void deleteTrigger() { DeleteChosen(); }

  QTreeWidget* TriggerListView;
  QPushButton* NewTriggerButton;
  QPushButton* EditTriggerButton;
  QPushButton* CopyTriggerButton;
  QPushButton* DeleteTriggerButton;

 private:
  int RecordCount() const override { return links_.Model.TriggerList.Count(); }
  const std::string& RecordName(int index) const override {
    return links_.Model.TriggerList.Items(index).Name;
  }
  void PrepareRows() override;
  void FillRow(QTreeWidgetItem& row, int index) const override;
  void OpenWizard(int mode, int index) override { wizard_.OpenTriggerWizard(mode, index); }
  void CloseWizard() override;
  void CheckWizard() override { wizard_.CheckStillValid(); }
  void DeleteRecord(EditStep& step, int index) override;

  TriggerWizardDialog& wizard_;
  std::vector<int> linkCounts_;  // the Links column of every row, counted in one pass
};

template <class List>
bool NameIsFree(const List& list, int self, std::string_view name) {
  if (name.empty()) return false;
  for (int i = 0; i < list.Count(); ++i) {
    if (i != self && EqualsNoCase(list.Items(i).Name, name)) return false;
  }
  return true;
}

}  // namespace brindle
