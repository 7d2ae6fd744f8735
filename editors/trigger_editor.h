#pragma once
// The trigger list of the "Triggers" page of Edit Values and TForm5, the Trigger Wizard. The
// wizard edits a copy: nothing reaches the model before OK, which hands one step to the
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

namespace brindle {

// The value a parameter row holds: the number field's integer when its text is not empty (0 for
// text that is no integer), else the chosen item's value, -1 when nothing is chosen.
int32_t ParamRowValue(const TParamField& row, ParamKind kind);

// The name check of both wizards: refused when empty or when another record has it. The game
// and the loader find records by name without regard to case, so case does not make it new.
template <class List>
bool NameIsFree(const List& list, int self, std::string_view name);

class TForm5 : public QDialog {  // the Trigger Wizard
  Q_OBJECT

 public:
  explicit TForm5(EditorLinks links, QWidget* parent = nullptr);

  // OpenTriggerWizard: mode 1 a new trigger, 2 trigger `trigger`, 3 a copy of trigger `trigger`.
  void OpenTriggerWizard(int mode, int trigger);
  int Mode() const { return mode_; }
  int CurrentTrigger() const { return current_; }
  // Hides the wizard when the trigger it edits no longer exists (after an undo or a deletion).
  void CheckStillValid();

  // Handlers.
  void Event1CChange() { ShowEventParams(0); }
  void Event2CChange() { ShowEventParams(1); }
  void Action1CChange() { ShowActionParams(0); }
  void Action2CChange() { ShowActionParams(1); }
  void ActionsToActivateCChange();
  void OKBClick();
  void CancelBClick();
  void HelpBClick();

  struct ParamRow {
    QLabel* Caption = nullptr;     // E1Param1 ... A2Param3
    TParamField* Field = nullptr;  // EventPar11C / EventPar11E ...
    ParamKind Kind = ParamKind::None;
    int Number = 1;  // 1 to 3, for the caption of an unused parameter
  };

  QLineEdit* NameE;
  QComboBox* RepeatableC;
  QComboBox* CountryC;
  QComboBox* WhenToActivateC;
  QComboBox* ActionsToActivateC;
  QComboBox* Event1C;
  QComboBox* Event2C;
  QComboBox* Action1C;
  QComboBox* Action2C;
  ParamRow EventPar[2][2];   // [event][parameter]: EventPar11 ... EventPar22
  ParamRow ActionPar[2][3];  // [action][parameter]: ActionPar11 ... ActionPar23
  QPushButton* OKB;
  QPushButton* CancelB;
  QPushButton* HelpB;

 signals:
  // A step went to the history; the list shows it.
  void Stored();

 private:
  void LoadTriggerWizard();
  void ShowEventParams(int event);
  void ShowActionParams(int action);
  void FillRow(ParamRow& row, ParamKind kind, int32_t value);
  TTriggers Collected() const;
  void closeEvent(QCloseEvent* event) override;
  void reject() override { CancelBClick(); }

  EditorLinks links_;
  int mode_ = kWizardEdit;
  int current_ = -1;   // where the trigger is or will be appended
  TTriggers working_;  // the stored values the rows show until OK
};

// The trigger list (TriggerL) with its filter and buttons, for the "Triggers" page.
class TTriggerListPage : public TRecordListPage {
  Q_OBJECT

 public:
  TTriggerListPage(EditorLinks links, TForm5& wizard, QWidget* parent = nullptr);

  void RefreshTriggerList() { RefillList(); }
  // Selects, scrolls to and focuses row index; message 24 when that cannot be done. RevealPage
  // (set by Edit Values) brings the page forward first.
  void ShowTrigger(int index);
  std::function<void()> RevealPage;
  int CurrentTrigger() const { return current_; }

  // Handlers.
  void TriggerLSelectItem() { ChosenRowChanged(); }
  void NewTriggerBClick() { OpenWizard(kWizardNew, -1); }
  void EditTriggerBClick() { OpenChosen(kWizardEdit); }
  void CopyTriggerBClick() { OpenChosen(kWizardCopy); }
  void DeleteTriggerBClick() { DeleteChosen(); }

  QTreeWidget* TriggerL;
  QPushButton* NewTriggerB;
  QPushButton* EditTriggerB;
  QPushButton* CopyTriggerB;
  QPushButton* DeleteTriggerB;

 private:
  int RecordCount() const override { return links_.Model.TriggerList.Count(); }
  const std::string& RecordName(int index) const override {
    return links_.Model.TriggerList.Items(index).Name;
  }
  void FillRow(QTreeWidgetItem& row, int index) const override;
  void OpenWizard(int mode, int index) override { wizard_.OpenTriggerWizard(mode, index); }
  void CloseWizard() override;
  void CheckWizard() override { wizard_.CheckStillValid(); }
  void DeleteRecord(EditStep& step, int index) override;

  TForm5& wizard_;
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
