#pragma once
// EditValuesDialog, the Edit Values window: basic values, team types, triggers, countries and the
// map rectangle with its descriptive texts. Every change goes through the core's edit operations,
// one step per user action, handed to the application's history.

#include <QDialog>
#include <QPlainTextEdit>
#include <cstdint>

#include "editors/param_widgets.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/map_rectangle.h"
#include "model/scenario_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace brindle {

// A description field: no line breaks and a limit of characters, as the file keeps one line.
class DescriptionEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 255;
  explicit DescriptionEdit(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  void KeepToLimit();
};

// The game's word for no music ([Basic] Theme).
inline constexpr const char* kNoTheme = "No theme";
// The file text a Basic choice's item stands for, where it is not the table's.
inline constexpr int kBasicFileTextRole = Qt::UserRole + 7;

class EditValuesDialog : public QDialog {  // the Edit Values window
  Q_OBJECT

 public:
  enum Page { kBasicPage, kTeamTypesPage, kTriggersPage, kCountriesPage, kMapPage };
  static constexpr int kHelpTopic = 9;
  static constexpr int kMapLimit = brindle::kMapLimit;

  EditValuesDialog(Scenario& scenario, const Catalogue& catalogue, Feedback& feedback,
                   StepSink steps, QWidget* parent = nullptr);

  // Chooses the page 0..4; any other number leaves the page as it is.
  void SelectPage(int page);

  // The pages of the team type and trigger lists (TeamListPage, TriggerListPage) take the
  // places of the empty ones; the window owns them then.
  void InstallTeamTypesPage(QWidget* page);
  void InstallTriggersPage(QWidget* page);

  // After a load, an undo or a redo: this window's lists and fields from the model (the team
  // type and trigger pages refresh themselves).
  void RefreshFromModel();
  void RefreshBasicList();
  void RefreshCountryList();
  void LoadMapPage();     // the rectangle and the theater, as on every showing
  void LoadLegalTexts();  // the three texts

  // Page "Basic".
  void basicChosen();
  void basicItemChosen(int position);  // the user chose an item
  void basicEntered();                 // Enter in the field

  // Page "Countries".
  void countryChosen();
  void addAlly();
  void deleteChosen();
  void applyValues();

  // Page "Map and Copyrights".
  void mapRectangleChanged(QSpinBox* changed);
  void confirm();
  void closeValues();

  int CurrentBasic = 1;    // 1-based
  int CurrentCountry = 0;  // index into Countries

  QTabWidget* Pages;

  QTreeWidget* BasicList;
  ParamField* BasicField;  // holds BasicCombo and BasicEdit in one place
  QComboBox* BasicCombo;
  QLineEdit* BasicEdit;
  QLabel* BasicHintLabel;
  QLabel* CounterstrikeNoteLabel;

  QTreeWidget* CountryList;
  QSpinBox* CreditsSpin;
  QSpinBox* MaxInfantrySpin;
  QSpinBox* MaxUnitSpin;
  QSpinBox* MaxStructureSpin;
  QSpinBox* MaxVesselSpin;
  QComboBox* TechLevelCombo;
  QComboBox* IqCombo;
  QCheckBox* PlayerControlCheck;
  QCheckBox* BaseCheck;
  QComboBox* AllyCombo;
  QListWidget* AllyList;
  QPushButton* AddAllyButton;
  QPushButton* DeleteButton;
  QPushButton* ApplyButton;

  QSpinBox* MapXSpin;
  QSpinBox* MapYSpin;
  QSpinBox* MapWidthSpin;
  QSpinBox* MapHeightSpin;
  QRadioButton* Green;
  QRadioButton* Snow;
  QPushButton* OkButton;
  QLineEdit* CopyrightEdit;
  QLineEdit* VersionEdit;
  DescriptionEdit* DescriptionText;
  QPushButton* CloseButton;

 signals:
  // The map rectangle or theater was stored: the whole map is to be drawn again.
  void mapRedrawRequested();
  void helpRequested(int topic);

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* BuildBasicPage();
  void InstallPage(int index, QWidget* page);
  QWidget* BuildCountriesPage();
  // After the Basic choice is filled: "No theme" among the music, and a value the list lacks as
  // an item of its own.
  void ShowWrittenBasic(ParamKind kind, const std::string& value, int32_t position);
  // The number a country's line holds as written when the loader took it as another (a value
  // outside its range); else the model's.
  int32_t WrittenCountryNumber(int country, std::string_view key, int32_t model) const;
  QWidget* BuildMapPage();
  void StoreBasicValue(std::string value);
  void StoreAllies(const char* action);
  void Hand(EditStep&& step);

  Scenario& s_;
  const Catalogue& c_;
  Feedback& feedback_;
  // What the Countries page's number fields showed when the country was chosen.
  int32_t shownCountry_[7] = {};
  StepSink steps_;
  bool applyingRectangleRule_ = false;
};

// Allies as the country's list shows them and as the file stores them. A name the country table
// does not hold is shown and kept as written.
std::vector<std::string> AlliesShown(const Catalogue& catalogue, const std::string& allies);
std::string AlliesStored(const Catalogue& catalogue, const std::vector<std::string>& shown);

}  // namespace brindle
