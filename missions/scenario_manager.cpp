/*
 * Builds the three-page window and carries its commands between the widgets, the open scenario and
 * the game's folder. The constructor only creates and connects the widgets; Prepare then loads
 * them from the scenario, so it has to run before the window is shown, as ShowManager does.
 * Changes to the scenario are collected in an EditStep, applied at once and handed to the history
 * through HandStep. Installing and removing go through the functions of mission_install.h, after
 * which the level list is read from disk again. The level commands share selectedLevel_, a
 * LevelTable index that FillLevelList and levelChosen keep in step with the selected row.
 */
#include "missions/scenario_manager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "art/art_resources.h"
#include "mapview/screen_fit.h"
#include "missions/latin1_text.h"
#include "model/message_catalogue.h"
#include "model/scenario_edits.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle {
namespace fs = std::filesystem;

namespace {

constexpr int kClientWidth = 372;
constexpr int kClientHeight = 403;

// The button is made without a parent; the layout it is later added to gives it one.
QPushButton* Button(const char* name, const char* text, const char* hint) {
  auto* button = new QPushButton(text);
  button->setObjectName(name);
  button->setToolTip(hint);
  // Enter in the briefing field replaces a briefing; it must not press a button as well.
  button->setAutoDefault(false);
  return button;
}

QLabel* WrappedText(const char* name, const char* text) {
  auto* label = new QLabel(text);
  label->setObjectName(name);
  label->setWordWrap(true);
  return label;
}

// Button ids are the positions in items, from 0 up, and Side, CustomChosen and the slots for
// idClicked rely on that order. The items must not be empty, since button 0 is checked at the end.
// The QButtonGroup is no widget and belongs to owner, while the radio buttons belong to the box.
QGroupBox* RadioGroup(const char* title, QButtonGroup*& group, const QStringList& items,
                      QObject* owner) {
  auto* box = new QGroupBox(title);
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(6, 2, 6, 4);
  layout->setSpacing(0);
  group = new QButtonGroup(owner);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i]);
    group->addButton(radio, i);
    layout->addWidget(radio);
  }
  group->button(0)->setChecked(true);
  return box;
}

// The game's instruction screen: small light text on black.
QFont SmallFont(const QFont& base) {
  QFont font = base;
  font.setPixelSize(11);
  return font;
}

}  // namespace

ScenarioManager::ScenarioManager(ScenarioManagerLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      links_(std::move(links)) {
  EnsureArtResources();
  setObjectName("ScenarioManager");
  setWindowTitle("Scenario Manager");
  setSizeGripEnabled(true);

  Pages = new QTabWidget;
  Pages->setObjectName("Pages");
  Pages->addTab(BuildMissionsPage(), "Missions");
  Pages->addTab(BuildInstructionsPage(), "Instructions");
  Pages->addTab(BuildBriefingPage(), "Briefing");

  HelpButton = Button("HelpB", "Help", "Show Help");
  CloseButton = Button("CloseB", "Close", "Close window and accept values");
  CloseButton->setMinimumWidth(91);
  // The link is optional, and calling an empty std::function would throw.
  connect(HelpButton, &QPushButton::clicked, this, [this] {
    if (links_.ShowHelp) links_.ShowHelp(kScenarioManagerHelpTopic);
  });
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(HelpButton);
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 10, 10, 6);
  layout->addWidget(Pages);
  layout->addLayout(buttons);
  // Laid out for any font: at least its first size, larger when its texts need it.
  resize(SizeOnScreen(sizeHint().expandedTo(QSize(kClientWidth, kClientHeight))));
}

QWidget* ScenarioManager::BuildMissionsPage() {
  auto* page = new QWidget;
  LevelHintLabel =
      WrappedText("Label1",
                  "Choose a Level from this list. Your mission will replace the selected "
                  "mission. The original missions will not be deleted!");
  LevelList = new QTreeWidget;
  LevelList->setObjectName("LevelList");
  LevelList->setHeaderLabels({"Level", "Int. Name"});
  LevelList->setRootIsDecorated(false);
  LevelList->setUniformRowHeights(true);
  LevelList->setIconSize(QSize(16, 16));
  LevelList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LevelList->setSelectionMode(QAbstractItemView::SingleSelection);
  // A stretched last column would override the width FillLevelList gives it.
  LevelList->header()->setStretchLastSection(false);
  LevelList->setMinimumWidth(211);
  connect(LevelList, &QTreeWidget::itemSelectionChanged, this, &ScenarioManager::levelChosen);

  QGroupBox* sides = RadioGroup("Levels:", SideGroup, {"Allies", "Soviets", "Ants"}, this);
  connect(SideGroup, &QButtonGroup::idClicked, this, &ScenarioManager::sideChosen);
  OkButton = Button("OKB", "&Install mission", "Copy current mission to Red Alert");
  UninstallButton = Button("DeinstallB", "&Uninstall", "Uninstall the selected mission");
  UninstallAllButton =
      Button("AllDeinstallierenB", "Uninstall &all", "Remove all missions from Red Alert");
  InstructionsCheck = new QCheckBox("Save instructions");
  InstructionsCheck->setObjectName("InstructionsCheck");
  InstructionsCheck->setToolTip("Include the instructions with the mission");
  InstructionsCheck->setChecked(true);
  // The list type is spelled out because the elements are of different widget classes, from which
  // a plain braced list could not deduce one.
  for (QWidget* w :
       std::initializer_list<QWidget*>{sides, OkButton, UninstallButton, UninstallAllButton}) {
    w->setMinimumWidth(113);
  }
  connect(OkButton, &QPushButton::clicked, this, &ScenarioManager::confirm);
  connect(UninstallButton, &QPushButton::clicked, this, &ScenarioManager::uninstall);
  connect(UninstallAllButton, &QPushButton::clicked, this, &ScenarioManager::uninstallAll);

  auto* right = new QVBoxLayout;
  right->addWidget(sides);
  right->addSpacing(12);
  right->addWidget(OkButton);
  right->addWidget(UninstallButton);
  right->addSpacing(6);
  right->addWidget(UninstallAllButton);
  right->addSpacing(6);
  right->addWidget(InstructionsCheck);
  right->addStretch();
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(LevelList, 1);
  row->addLayout(right);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(LevelHintLabel);
  layout->addLayout(row, 1);
  return page;
}

QWidget* ScenarioManager::BuildInstructionsPage() {
  auto* page = new QWidget;
  InstructionsHintLabel =
      WrappedText("Label2",
                  "Here you can edit the instructions shown before the mission starts. If "
                  "you type \"@\", Red Alert will jump to the next line. If you type "
                  "\"@@\", Red Alert will include a blank line.");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(InstructionsHintLabel);
  layout->addSpacing(4);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(0);
  // Tags count from 1 like the scenario's Briefings, the array of fields from 0, so tag 1 is
  // InstructionEdits[0]. No text may be set on a field here: textChanged leads to
  // instructionLineChanged, which reads PreviewCheck and so needs it to exist already.
  for (int tag = 1; tag <= kBriefingCount; ++tag) {
    auto* line = new QLineEdit;
    line->setObjectName(QString("Zeile%1").arg(tag));
    line->setMaxLength(static_cast<int>(kInstructionLineMax));
    line->setFont(SmallFont(line->font()));
    connect(line, &QLineEdit::textChanged, this, [this, tag] { instructionLineChanged(tag); });
    // Sent on Enter and when the field loses focus, so normally each edited field becomes a step
    // of its own.
    connect(line, &QLineEdit::editingFinished, this, &ScenarioManager::CommitInstructions);
    InstructionEdits[tag - 1] = line;
    lines->addWidget(line);
  }
  layout->addLayout(lines);
  PreviewCheck = new QCheckBox("Preview");
  PreviewCheck->setObjectName("PreviewCheck");
  PreviewCheck->setToolTip("Show instructions in preview window");
  PreviewCheck->setChecked(true);
  layout->addWidget(PreviewCheck);
  PreviewText = new QPlainTextEdit;
  PreviewText->setObjectName("PreviewText");
  PreviewText->setReadOnly(true);
  PreviewText->setLineWrapMode(QPlainTextEdit::NoWrap);
  PreviewText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  PreviewText->setFont(SmallFont(PreviewText->font()));
  PreviewText->setStyleSheet("QPlainTextEdit { background: black; color: rgb(0, 255, 255); }");
  layout->addWidget(PreviewText, 1);
  return page;
}

QWidget* ScenarioManager::BuildBriefingPage() {
  auto* page = new QWidget;
  BriefingsHintLabel =
      WrappedText("Label3",
                  "Add some short instructions to make the objective clear. The Briefings "
                  "can be displayed via Triggeraction \"Show Briefing\".");
  BriefingList = new QListWidget;
  BriefingList->setObjectName("BriefingList");
  // Both signals are needed: a click on the row that is already current does not change the row,
  // yet it should bring that briefing's text back into the field. When a click does change the
  // row, the slot runs twice with the same result.
  connect(BriefingList, &QListWidget::itemClicked, this, &ScenarioManager::briefingChosen);
  connect(BriefingList, &QListWidget::currentRowChanged, this, &ScenarioManager::briefingChosen);
  QGroupBox* groups = RadioGroup("Briefings", BriefingGroup, {"Original", "Custom"}, this);
  connect(BriefingGroup, &QButtonGroup::idClicked, this, &ScenarioManager::briefingGroupChosen);
  AddBriefingButton = Button("ZufuegenB", "Add", "Add Briefing to list");
  DeleteButton = Button("LoeschenB", "Delete", "Delete selected Briefing");
  InstallButton = Button("InstallierenB", "Install", "Copy Briefings to Red Alert");
  UninstallBriefingsButton = Button("DeinstallierenB", "Remove", "Remove Briefings from Red Alert");
  connect(AddBriefingButton, &QPushButton::clicked, this, &ScenarioManager::addBriefing);
  connect(DeleteButton, &QPushButton::clicked, this, &ScenarioManager::deleteChosen);
  connect(InstallButton, &QPushButton::clicked, this, &ScenarioManager::install);
  connect(UninstallBriefingsButton, &QPushButton::clicked, this,
          &ScenarioManager::uninstallBriefings);
  BriefingEdit = new QLineEdit;
  BriefingEdit->setObjectName("BriefingEdit");
  BriefingEdit->setMaxLength(static_cast<int>(kBriefingTextMax));
  connect(BriefingEdit, &QLineEdit::textChanged, this, &ScenarioManager::briefingEdited);
  connect(BriefingEdit, &QLineEdit::returnPressed, this, &ScenarioManager::briefingEntered);

  auto* right = new QVBoxLayout;
  right->addWidget(groups);
  right->addSpacing(12);
  right->addWidget(AddBriefingButton);
  right->addWidget(DeleteButton);
  right->addSpacing(18);
  right->addWidget(InstallButton);
  right->addWidget(UninstallBriefingsButton);
  right->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(BriefingList, 1);
  row->addLayout(right);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(BriefingsHintLabel);
  layout->addLayout(row, 1);
  layout->addWidget(BriefingEdit);
  return page;
}

// checkedId is -1 when no button is checked, which then counts as side 0. The ids match the values
// of LevelSide.
int ScenarioManager::Side() const { return std::max(0, SideGroup->checkedId()); }
bool ScenarioManager::CustomChosen() const { return BriefingGroup->checkedId() == 1; }

// The link is asked on each call and nothing is kept, so a folder changed in the options counts
// from the next command on. Without the link the path is empty.
fs::path ScenarioManager::GameDirPath() const {
  return links_.GameDir ? fs::path(links_.GameDir()) : fs::path();
}

int ScenarioManager::ShowManager() {
  Prepare();
  return exec();
}

// Can run again on the same window: the level selection is kept where its level is still listed,
// while the instruction fields are overwritten from the scenario.
void ScenarioManager::Prepare() {
  FillLevelList();
  FillBriefingList();
  for (int tag = 1; tag <= kBriefingCount; ++tag) {
    // A line the file holds longer than a typed line may be is shown whole: the field would
    // cut it, and closing the window would then store the cut line.
    const QString line = Latin1(links_.Model.Briefings[tag]);
    // The limit has to be set before the text, or setText would cut it. A stored line of 90
    // characters gives max(74, 90) = 90; one of 30 gives 74, which also takes back a larger limit
    // left by an earlier scenario.
    InstructionEdits[tag - 1]->setMaxLength(
        std::max(static_cast<int>(kInstructionLineMax), static_cast<int>(line.size())));
    InstructionEdits[tag - 1]->setText(line);
  }
  // Also when no line changed: the preview belongs to this scenario's lines.
  if (PreviewCheck->isChecked()) PreviewInstructions();
}

// Accepting and rejecting both end here, so instruction lines typed last are stored whether the
// window is closed by its button, by Escape or from the title bar.
void ScenarioManager::done(int result) {
  CommitInstructions();
  QDialog::done(result);
}

// Rebuilds the rows for the checked side and looks up each level's file in the game's folder. The
// selection is remembered as a LevelTable index, not as a row: with an Allied level selected, a
// switch to the Soviets finds no row with that index and the selection becomes -1.
void ScenarioManager::FillLevelList() {
  const int keep = selectedLevel_;
  // Without the blocker, clearing the list could call levelChosen and lose the selection that is
  // to be restored. As it also silences setCurrentItem below, selectedLevel_ and the buttons are
  // updated by hand at the end.
  const QSignalBlocker blocker(LevelList);
  LevelList->clear();
  const fs::path gameDir = GameDirPath();
  // Tested once for the whole list; in an unusable folder no file is looked up and each level
  // shows as not installed.
  const bool usable = GameDirUsable(gameDir);
  const QIcon installed(":/art/LEVEL_INSTALLED.png");
  const QIcon notInstalled(":/art/LEVEL_NOTINSTALLED.png");
  QTreeWidgetItem* reselect = nullptr;
  for (int index : LevelsOfSide(links_.Tables, Side())) {
    const LevelEntry& level = links_.Tables.LevelTable[static_cast<size_t>(index)];
    // The constructor appends the row to the list, which owns it. Rows must stay in the order of
    // LevelsOfSide, because levelChosen turns a row number back into a level by that order.
    auto* row = new QTreeWidgetItem(LevelList, {Latin1(level.Title), Latin1(level.File)});
    const bool present = usable && FileExistsNoCase(gameDir, LevelFileName(level));
    row->setIcon(0, present ? installed : notInstalled);
    row->setToolTip(0, present ? "Installed" : "Not installed");
    if (index == keep) reselect = row;
  }
  // Wide enough for the names they hold, however large the font.
  for (int column : {0, 1}) {
    LevelList->resizeColumnToContents(column);
    LevelList->setColumnWidth(column,
                              std::max(column == 0 ? 100 : 90, LevelList->columnWidth(column)));
  }
  if (reselect) {
    LevelList->setCurrentItem(reselect);
    LevelList->scrollToItem(reselect);
  }
  selectedLevel_ = reselect ? keep : -1;
  UpdateLevelButtons();
}

void ScenarioManager::levelChosen() {
  QList<QTreeWidgetItem*> chosen = LevelList->selectedItems();
  // The namespace is needed: the member SelectedLevel hides the free function of the same name,
  // which maps side and row to the LevelTable index.
  selectedLevel_ = chosen.isEmpty()
                       ? -1
                       : brindle::SelectedLevel(links_.Tables, Side(),
                                                LevelList->indexOfTopLevelItem(chosen.front()));
  UpdateLevelButtons();
}

void ScenarioManager::UpdateLevelButtons() {
  // Without a chosen level there is nothing to install onto or remove.
  OkButton->setEnabled(selectedLevel_ >= 0);
  UninstallButton->setEnabled(selectedLevel_ >= 0);
}

// After a click the button is already checked; the test serves calls from code. setChecked does
// not send idClicked, so the list is filled once. For a number without a button the checked side
// stays and its list is simply filled again.
void ScenarioManager::sideChosen(int side) {
  if (SideGroup->checkedId() != side && SideGroup->button(side))
    SideGroup->button(side)->setChecked(true);
  FillLevelList();
}

void ScenarioManager::ReportFailure(const std::string& error) {
  links_.Messages.ShowBox(kProgramTitle, error, kIconStop | kStyleOk);
}

// Installs the open scenario over the selected level. The fields are committed first, because both
// the scenario text and the instruction lines are taken from the model, not from the widgets.
void ScenarioManager::confirm() {
  if (selectedLevel_ < 0) return;
  CommitInstructions();
  const LevelEntry& level = links_.Tables.LevelTable[static_cast<size_t>(selectedLevel_)];
  std::string error;
  std::optional<std::string> text =
      ScenarioText(links_.Model, links_.Tables, links_.Model.LoadedText, &error);
  const InstructionLines lines = InstructionsOf(links_.Model);
  // Without a scenario text the && stops before InstallMission, so nothing in the game's folder is
  // touched. A null pointer for the lines leaves "Mission.ini" out of the installation. One
  // message serves both kinds of failure.
  const bool installed =
      text && InstallMission(GameDirPath(), level, *text,
                             InstructionsCheck->isChecked() ? &lines : nullptr, &error);
  if (!installed) links_.Messages.ShowCatalogueMessage(16, kIconStop | kStyleOk);
  // Runs after a failure too, since the icons show what is on disk and not what the call returned.
  FillLevelList();
}

void ScenarioManager::uninstall() {
  // The button is disabled in this state, but the method is public and -1 must not become an
  // index.
  if (selectedLevel_ < 0) return;
  std::string error;
  const LevelEntry& level = links_.Tables.LevelTable[static_cast<size_t>(selectedLevel_)];
  if (!UninstallLevel(GameDirPath(), level, &error)) ReportFailure(error);
  FillLevelList();
}

// Covers the levels of all sides, not just the listed one, hence the question first. Any answer
// but Yes leaves everything as it is.
void ScenarioManager::uninstallAll() {
  if (links_.Messages.ShowCatalogueMessage(22, kIconQuestion | kStyleYesNo) != kButtonYes) {
    return;
  }
  std::string error;
  if (!UninstallAllLevels(GameDirPath(), links_.Tables, &error)) ReportFailure(error);
  FillLevelList();
}

void ScenarioManager::instructionLineChanged(int tag) {
  (void)tag;  // every line feeds the one preview
  if (PreviewCheck->isChecked()) PreviewInstructions();
}

// Reads the fields rather than the model, so text shows while it is being typed and before it is
// committed. A field holding "Go north@Hold" gives the two rows "Go north" and "Hold".
void ScenarioManager::PreviewInstructions() {
  InstructionLines lines;
  for (int i = 0; i < kBriefingCount; ++i)
    lines[static_cast<size_t>(i)] = Bytes(InstructionEdits[i]->text());
  QStringList shown;
  for (const std::string& line : PreviewLines(lines)) shown << Latin1(line);
  PreviewText->setPlainText(shown.join('\n'));
}

void ScenarioManager::CommitInstructions() {
  EditStep step("Instructions");
  for (int tag = 1; tag <= kBriefingCount; ++tag) {
    std::string text = Bytes(InstructionEdits[tag - 1]->text());
    if (text != links_.Model.Briefings[tag]) SetBriefing(links_.Model, step, tag, std::move(text));
  }
  if (!step.Empty() && links_.HandStep) links_.HandStep(std::move(step));
}

// A copy of the briefings in use. The scenario keeps them from index 1, so a count of 3 copies
// elements 1 to 3 to positions 0 to 2, which are also the row numbers of the custom list. The
// clamp keeps the range inside the storage: a negative count gives an empty list, one that is too
// large gives kCustomBriefingMax texts.
std::vector<std::string> ScenarioManager::CustomTexts() const {
  const Scenario& s = links_.Model;
  const int count = std::clamp(s.CustomBriefingCount, 0, kCustomBriefingMax);
  return {s.CustomBriefings.begin() + 1, s.CustomBriefings.begin() + 1 + count};
}

void ScenarioManager::FillBriefingList() {
  // Clearing the list would otherwise call briefingChosen, which empties the text field.
  const QSignalBlocker blocker(BriefingList);
  BriefingList->clear();
  const bool custom = CustomChosen();
  if (custom) {
    std::vector<std::string> texts = CustomTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
      // Custom rows are numbered from 1, although "Tutorial.ini" stores them after the standard
      // texts: row "(1)" goes under key 66.
      BriefingList->addItem(Latin1(BriefingRowText(static_cast<int>(i + 1), texts[i])));
    }
  } else {
    for (int n = 1; n <= kTutorialTextCount; ++n) {
      BriefingList->addItem(Latin1(BriefingRowText(n, links_.Tables.TutorialTexts[size_t(n - 1)])));
    }
  }
  DeleteButton->setEnabled(custom);
  // Called directly because the field's text has not changed, while the Add button also depends on
  // the group chosen.
  briefingEdited();
}

void ScenarioManager::briefingGroupChosen(int group) {
  if (BriefingGroup->checkedId() != group && BriefingGroup->button(group))
    BriefingGroup->button(group)->setChecked(true);
  FillBriefingList();
}

// Puts the chosen custom briefing into the field for editing. Standard texts cannot be edited, so
// choosing one empties the field, as does having no current row.
void ScenarioManager::briefingChosen() {
  const int row = BriefingList->currentRow();
  const std::vector<std::string> texts = CustomTexts();
  if (CustomChosen() && row >= 0 && static_cast<size_t>(row) < texts.size()) {
    BriefingEdit->setText(Latin1(texts[static_cast<size_t>(row)]));
  } else {
    BriefingEdit->clear();
  }
}

void ScenarioManager::briefingEdited() {
  AddBriefingButton->setEnabled(CustomChosen() && !BriefingEdit->text().isEmpty());
}

// The one way custom briefings are changed here: the whole list is replaced as a named step, then
// the rows are rebuilt from the model. The argument select is the row to make current afterwards;
// -1 leaves none chosen.
void ScenarioManager::ChangeCustomBriefings(const char* name, const std::vector<std::string>& texts,
                                            int select) {
  EditStep step(name);
  SetCustomBriefings(links_.Model, step, texts);
  if (links_.HandStep) links_.HandStep(std::move(step));
  const QString typed = BriefingEdit->text();
  FillBriefingList();
  if (select >= 0 && select < BriefingList->count()) {
    // Selecting the row must not call briefingChosen, as the field is to keep what the user typed.
    const QSignalBlocker blocker(BriefingList);
    BriefingList->setCurrentRow(select);
  }
  BriefingEdit->setText(typed);
}

// Enter replaces the selected custom briefing and never adds one; without such a row it does
// nothing. The test for a negative row has to come before the cast to size_t, which would turn -1
// into a huge number.
void ScenarioManager::briefingEntered() {
  const int row = BriefingList->currentRow();
  std::vector<std::string> texts = CustomTexts();
  if (!CustomChosen() || row < 0 || static_cast<size_t>(row) >= texts.size()) return;
  // An empty briefing would show nothing in the game; adding refuses it too.
  if (BriefingEdit->text().isEmpty()) {
    links_.Messages.ShowCatalogueMessage(2, kIconInformation | kStyleOk);
    return;
  }
  texts[static_cast<size_t>(row)] = Bytes(BriefingEdit->text());
  ChangeCustomBriefings("Change briefing", texts, row);
}

// Appends the typed text and selects its row: with three briefings present the list grows to four
// and row 3 is chosen. An empty text and a full list are refused, each with its own message, and
// change nothing.
void ScenarioManager::addBriefing() {
  std::vector<std::string> texts = CustomTexts();
  if (BriefingEdit->text().isEmpty()) {
    links_.Messages.ShowCatalogueMessage(2, kIconInformation | kStyleOk);
  } else if (texts.size() >= static_cast<size_t>(kCustomBriefingMax)) {
    links_.Messages.ShowCatalogueMessage(1, kIconInformation | kStyleOk);
  } else {
    texts.push_back(Bytes(BriefingEdit->text()));
    ChangeCustomBriefings("Add briefing", texts, static_cast<int>(texts.size()) - 1);
  }
}

void ScenarioManager::deleteChosen() {
  const int row = BriefingList->currentRow();
  std::vector<std::string> texts = CustomTexts();
  // Checked before the question is asked, so the user is not made to confirm a deletion with
  // nothing chosen.
  if (!CustomChosen() || row < 0 || static_cast<size_t>(row) >= texts.size()) {
    links_.Messages.ShowCatalogueMessage(21, kIconInformation | kStyleOk);
    return;
  }
  if (links_.Messages.ShowCatalogueMessage(20, kIconQuestion | kStyleYesNo) != kButtonYes) {
    return;
  }
  // The later briefings move up by one. After deleting the second of four, the former third is
  // number 2 and goes under key 67 instead of 68 at the next installation.
  texts.erase(texts.begin() + row);
  ChangeCustomBriefings("Delete briefing", texts, -1);
  // ChangeCustomBriefings has kept the field's text, which would still show the deleted briefing.
  BriefingEdit->clear();
}

// Writes the briefings held by the scenario; text still in the field that was neither added nor
// entered is not included. Success gets a message because nothing on this page shows whether the
// briefings are installed.
void ScenarioManager::install() {
  std::string error;
  if (!InstallBriefings(GameDirPath(), links_.Tables, links_.Model, &error)) {
    ReportFailure(error);
    return;
  }
  links_.Messages.ShowCatalogueMessage(42, kIconInformation | kStyleOk);
}

// Works on the game's folder alone; the custom briefings stay in the scenario and can be installed
// again.
void ScenarioManager::uninstallBriefings() {
  std::string error;
  if (!RemoveBriefings(GameDirPath(), &error)) ReportFailure(error);
}

}  // namespace brindle
