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

TForm6::TForm6(ScenarioManagerLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      links_(std::move(links)) {
  EnsureArtResources();
  setObjectName("TForm6");
  setWindowTitle("Scenario Manager");
  setSizeGripEnabled(true);

  Seiten = new QTabWidget;
  Seiten->setObjectName("Seiten");
  Seiten->addTab(BuildMissionsPage(), "Missions");
  Seiten->addTab(BuildInstructionsPage(), "Instructions");
  Seiten->addTab(BuildBriefingPage(), "Briefing");

  HelpB = Button("HelpB", "Help", "Show Help");
  CloseB = Button("CloseB", "Close", "Close window and accept values");
  CloseB->setMinimumWidth(91);
  connect(HelpB, &QPushButton::clicked, this, [this] {
    if (links_.ShowHelp) links_.ShowHelp(kScenarioManagerHelpTopic);
  });
  connect(CloseB, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(HelpB);
  buttons->addWidget(CloseB);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 10, 10, 6);
  layout->addWidget(Seiten);
  layout->addLayout(buttons);
  // Laid out for any font: at least its first size, larger when its texts need it.
  resize(SizeOnScreen(sizeHint().expandedTo(QSize(kClientWidth, kClientHeight))));
}

QWidget* TForm6::BuildMissionsPage() {
  auto* page = new QWidget;
  Label1 = WrappedText("Label1",
                       "Choose a Level from this list. Your mission will replace the selected "
                       "mission. The original missions will not be deleted!");
  LevelL = new QTreeWidget;
  LevelL->setObjectName("LevelL");
  LevelL->setHeaderLabels({"Level", "Int. Name"});
  LevelL->setRootIsDecorated(false);
  LevelL->setUniformRowHeights(true);
  LevelL->setIconSize(QSize(16, 16));
  LevelL->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LevelL->setSelectionMode(QAbstractItemView::SingleSelection);
  LevelL->header()->setStretchLastSection(false);
  LevelL->setMinimumWidth(211);
  connect(LevelL, &QTreeWidget::itemSelectionChanged, this, &TForm6::LevelLChange);

  QGroupBox* sides = RadioGroup("Levels:", SeiteR, {"Allies", "Soviets", "Ants"}, this);
  connect(SeiteR, &QButtonGroup::idClicked, this, &TForm6::SeiteRClick);
  OKB = Button("OKB", "&Install mission", "Copy current mission to Red Alert");
  DeinstallB = Button("DeinstallB", "&Uninstall", "Uninstall the selected mission");
  AllDeinstallierenB =
      Button("AllDeinstallierenB", "Uninstall &all", "Remove all missions from Red Alert");
  AuftraegeC = new QCheckBox("Save instructions");
  AuftraegeC->setObjectName("AuftraegeC");
  AuftraegeC->setToolTip("Include the instructions with the mission");
  AuftraegeC->setChecked(true);
  for (QWidget* w : std::initializer_list<QWidget*>{sides, OKB, DeinstallB, AllDeinstallierenB}) {
    w->setMinimumWidth(113);
  }
  connect(OKB, &QPushButton::clicked, this, &TForm6::OKBClick);
  connect(DeinstallB, &QPushButton::clicked, this, &TForm6::DeinstallBClick);
  connect(AllDeinstallierenB, &QPushButton::clicked, this, &TForm6::AllDeinstallierenBClick);

  auto* right = new QVBoxLayout;
  right->addWidget(sides);
  right->addSpacing(12);
  right->addWidget(OKB);
  right->addWidget(DeinstallB);
  right->addSpacing(6);
  right->addWidget(AllDeinstallierenB);
  right->addSpacing(6);
  right->addWidget(AuftraegeC);
  right->addStretch();
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(LevelL, 1);
  row->addLayout(right);
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(Label1);
  layout->addLayout(row, 1);
  return page;
}

QWidget* TForm6::BuildInstructionsPage() {
  auto* page = new QWidget;
  Label2 = WrappedText("Label2",
                       "Here you can edit the instructions shown before the mission starts. If "
                       "you type \"@\", Red Alert will jump to the next line. If you type "
                       "\"@@\", Red Alert will include a blank line.");
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Label2);
  layout->addSpacing(4);
  auto* lines = new QVBoxLayout;
  lines->setSpacing(0);
  for (int tag = 1; tag <= kBriefingCount; ++tag) {
    auto* line = new QLineEdit;
    line->setObjectName(QString("Zeile%1").arg(tag));
    line->setMaxLength(static_cast<int>(kInstructionLineMax));
    line->setFont(SmallFont(line->font()));
    connect(line, &QLineEdit::textChanged, this, [this, tag] { ZeileChange(tag); });
    connect(line, &QLineEdit::editingFinished, this, &TForm6::CommitInstructions);
    Zeilen[tag - 1] = line;
    lines->addWidget(line);
  }
  layout->addLayout(lines);
  VorschauC = new QCheckBox("Preview");
  VorschauC->setObjectName("VorschauC");
  VorschauC->setToolTip("Show instructions in preview window");
  VorschauC->setChecked(true);
  layout->addWidget(VorschauC);
  VorschauM = new QPlainTextEdit;
  VorschauM->setObjectName("VorschauM");
  VorschauM->setReadOnly(true);
  VorschauM->setLineWrapMode(QPlainTextEdit::NoWrap);
  VorschauM->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  VorschauM->setFont(SmallFont(VorschauM->font()));
  VorschauM->setStyleSheet("QPlainTextEdit { background: black; color: rgb(0, 255, 255); }");
  layout->addWidget(VorschauM, 1);
  return page;
}

QWidget* TForm6::BuildBriefingPage() {
  auto* page = new QWidget;
  Label3 = WrappedText("Label3",
                       "Add some short instructions to make the objective clear. The Briefings "
                       "can be displayed via Triggeraction \"Show Briefing\".");
  BriefL = new QListWidget;
  BriefL->setObjectName("BriefL");
  connect(BriefL, &QListWidget::itemClicked, this, &TForm6::BriefLClick);
  connect(BriefL, &QListWidget::currentRowChanged, this, &TForm6::BriefLClick);
  QGroupBox* groups = RadioGroup("Briefings", BriefG, {"Original", "Custom"}, this);
  connect(BriefG, &QButtonGroup::idClicked, this, &TForm6::BriefGClick);
  ZufuegenB = Button("ZufuegenB", "Add", "Add Briefing to list");
  LoeschenB = Button("LoeschenB", "Delete", "Delete selected Briefing");
  InstallierenB = Button("InstallierenB", "Install", "Copy Briefings to Red Alert");
  DeinstallierenB = Button("DeinstallierenB", "Remove", "Remove Briefings from Red Alert");
  connect(ZufuegenB, &QPushButton::clicked, this, &TForm6::ZufuegenBClick);
  connect(LoeschenB, &QPushButton::clicked, this, &TForm6::LoeschenBClick);
  connect(InstallierenB, &QPushButton::clicked, this, &TForm6::InstallierenBClick);
  connect(DeinstallierenB, &QPushButton::clicked, this, &TForm6::DeinstallierenBClick);
  BriefE = new QLineEdit;
  BriefE->setObjectName("BriefE");
  BriefE->setMaxLength(static_cast<int>(kBriefingTextMax));
  connect(BriefE, &QLineEdit::textChanged, this, &TForm6::BriefEChange);
  connect(BriefE, &QLineEdit::returnPressed, this, &TForm6::BriefEKeyEnter);

  auto* right = new QVBoxLayout;
  right->addWidget(groups);
  right->addSpacing(12);
  right->addWidget(ZufuegenB);
  right->addWidget(LoeschenB);
  right->addSpacing(18);
  right->addWidget(InstallierenB);
  right->addWidget(DeinstallierenB);
  right->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(BriefL, 1);
  row->addLayout(right);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(Label3);
  layout->addLayout(row, 1);
  layout->addWidget(BriefE);
  return page;
}

int TForm6::Side() const { return std::max(0, SeiteR->checkedId()); }
bool TForm6::CustomChosen() const { return BriefG->checkedId() == 1; }

fs::path TForm6::GameDirPath() const {
  return links_.GameDir ? fs::path(links_.GameDir()) : fs::path();
}

int TForm6::ShowManager() {
  Prepare();
  return exec();
}

void TForm6::Prepare() {
  FillLevelList();
  FillBriefingList();
  for (int tag = 1; tag <= kBriefingCount; ++tag) {
    Zeilen[tag - 1]->setText(Latin1(links_.Model.Briefings[tag]));
  }
  // Also when no line changed: the preview belongs to this scenario's lines.
  if (VorschauC->isChecked()) PreviewInstructions();
}

void TForm6::done(int result) {
  CommitInstructions();
  QDialog::done(result);
}

void TForm6::FillLevelList() {
  const int keep = selectedLevel_;
  const QSignalBlocker blocker(LevelL);
  LevelL->clear();
  const fs::path gameDir = GameDirPath();
  const bool usable = GameDirUsable(gameDir);
  const QIcon installed(":/art/LEVEL_INSTALLED.png");
  const QIcon notInstalled(":/art/LEVEL_NOTINSTALLED.png");
  QTreeWidgetItem* reselect = nullptr;
  for (int index : LevelsOfSide(links_.Tables, Side())) {
    const LevelEntry& level = links_.Tables.LevelTable[static_cast<size_t>(index)];
    auto* row = new QTreeWidgetItem(LevelL, {Latin1(level.Title), Latin1(level.File)});
    const bool present = usable && FileExistsNoCase(gameDir, LevelFileName(level));
    row->setIcon(0, present ? installed : notInstalled);
    row->setToolTip(0, present ? "Installed" : "Not installed");
    if (index == keep) reselect = row;
  }
  // Wide enough for the names they hold, however large the font.
  for (int column : {0, 1}) {
    LevelL->resizeColumnToContents(column);
    LevelL->setColumnWidth(column, std::max(column == 0 ? 100 : 90, LevelL->columnWidth(column)));
  }
  if (reselect) {
    LevelL->setCurrentItem(reselect);
    LevelL->scrollToItem(reselect);
  }
  selectedLevel_ = reselect ? keep : -1;
  UpdateLevelButtons();
}

void TForm6::LevelLChange() {
  QList<QTreeWidgetItem*> chosen = LevelL->selectedItems();
  selectedLevel_ = chosen.isEmpty()
                       ? -1
                       : brindle::SelectedLevel(links_.Tables, Side(),
                                                LevelL->indexOfTopLevelItem(chosen.front()));
  UpdateLevelButtons();
}

void TForm6::UpdateLevelButtons() {
  // Without a chosen level there is nothing to install onto or remove.
  OKB->setEnabled(selectedLevel_ >= 0);
  DeinstallB->setEnabled(selectedLevel_ >= 0);
}

void TForm6::SeiteRClick(int side) {
  if (SeiteR->checkedId() != side && SeiteR->button(side)) SeiteR->button(side)->setChecked(true);
  FillLevelList();
}

void TForm6::ReportFailure(const std::string& error) {
  links_.Messages.ShowBox(kProgramTitle, error, kIconStop | kStyleOk);
}

void TForm6::OKBClick() {
  if (selectedLevel_ < 0) return;
  CommitInstructions();
  const LevelEntry& level = links_.Tables.LevelTable[static_cast<size_t>(selectedLevel_)];
  std::string error;
  std::optional<std::string> text =
      ScenarioText(links_.Model, links_.Tables, links_.Model.LoadedText, &error);
  const InstructionLines lines = InstructionsOf(links_.Model);
  const bool installed = text && InstallMission(GameDirPath(), level, *text,
                                                AuftraegeC->isChecked() ? &lines : nullptr, &error);
  if (!installed) links_.Messages.ShowCatalogueMessage(16, kIconStop | kStyleOk);
  FillLevelList();
}

void TForm6::DeinstallBClick() {
  if (selectedLevel_ < 0) return;
  std::string error;
  const LevelEntry& level = links_.Tables.LevelTable[static_cast<size_t>(selectedLevel_)];
  if (!UninstallLevel(GameDirPath(), level, &error)) ReportFailure(error);
  FillLevelList();
}

void TForm6::AllDeinstallierenBClick() {
  if (links_.Messages.ShowCatalogueMessage(22, kIconInformation | kStyleYesNo) != kButtonYes) {
    return;
  }
  std::string error;
  if (!UninstallAllLevels(GameDirPath(), links_.Tables, &error)) ReportFailure(error);
  FillLevelList();
}

void TForm6::ZeileChange(int tag) {
  (void)tag;  // every line feeds the one preview
  if (VorschauC->isChecked()) PreviewInstructions();
}

void TForm6::PreviewInstructions() {
  InstructionLines lines;
  for (int i = 0; i < kBriefingCount; ++i) lines[static_cast<size_t>(i)] = Bytes(Zeilen[i]->text());
  QStringList shown;
  for (const std::string& line : PreviewLines(lines)) shown << Latin1(line);
  VorschauM->setPlainText(shown.join('\n'));
}

void TForm6::CommitInstructions() {
  EditStep step("Instructions");
  for (int tag = 1; tag <= kBriefingCount; ++tag) {
    std::string text = Bytes(Zeilen[tag - 1]->text());
    if (text != links_.Model.Briefings[tag]) SetBriefing(links_.Model, step, tag, std::move(text));
  }
  if (!step.Empty() && links_.HandStep) links_.HandStep(std::move(step));
}

std::vector<std::string> TForm6::CustomTexts() const {
  const Scenario& s = links_.Model;
  const int count = std::clamp(s.CustomBriefingCount, 0, kCustomBriefingMax);
  return {s.CustomBriefings.begin() + 1, s.CustomBriefings.begin() + 1 + count};
}

void TForm6::FillBriefingList() {
  const QSignalBlocker blocker(BriefL);
  BriefL->clear();
  const bool custom = CustomChosen();
  if (custom) {
    std::vector<std::string> texts = CustomTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
      BriefL->addItem(Latin1(BriefingRowText(static_cast<int>(i + 1), texts[i])));
    }
  } else {
    for (int n = 1; n <= kTutorialTextCount; ++n) {
      BriefL->addItem(Latin1(BriefingRowText(n, links_.Tables.TutorialTexts[size_t(n - 1)])));
    }
  }
  LoeschenB->setEnabled(custom);
  BriefEChange();
}

void TForm6::BriefGClick(int group) {
  if (BriefG->checkedId() != group && BriefG->button(group))
    BriefG->button(group)->setChecked(true);
  FillBriefingList();
}

void TForm6::BriefLClick() {
  const int row = BriefL->currentRow();
  const std::vector<std::string> texts = CustomTexts();
  if (CustomChosen() && row >= 0 && static_cast<size_t>(row) < texts.size()) {
    BriefE->setText(Latin1(texts[static_cast<size_t>(row)]));
  } else {
    BriefE->clear();
  }
}

void TForm6::BriefEChange() { ZufuegenB->setEnabled(CustomChosen() && !BriefE->text().isEmpty()); }

void TForm6::ChangeCustomBriefings(const char* name, const std::vector<std::string>& texts,
                                   int select) {
  EditStep step(name);
  SetCustomBriefings(links_.Model, step, texts);
  if (links_.HandStep) links_.HandStep(std::move(step));
  const QString typed = BriefE->text();
  FillBriefingList();
  if (select >= 0 && select < BriefL->count()) {
    const QSignalBlocker blocker(BriefL);
    BriefL->setCurrentRow(select);
  }
  BriefE->setText(typed);
}

void TForm6::BriefEKeyEnter() {
  const int row = BriefL->currentRow();
  std::vector<std::string> texts = CustomTexts();
  if (!CustomChosen() || row < 0 || static_cast<size_t>(row) >= texts.size()) return;
  // An empty briefing would show nothing in the game; adding refuses it too.
  if (BriefE->text().isEmpty()) {
    links_.Messages.ShowCatalogueMessage(2, kIconInformation | kStyleOk);
    return;
  }
  texts[static_cast<size_t>(row)] = Bytes(BriefE->text());
  ChangeCustomBriefings("Change briefing", texts, row);
}

void TForm6::ZufuegenBClick() {
  std::vector<std::string> texts = CustomTexts();
  if (BriefE->text().isEmpty()) {
    links_.Messages.ShowCatalogueMessage(2, kIconInformation | kStyleOk);
  } else if (texts.size() >= static_cast<size_t>(kCustomBriefingMax)) {
    links_.Messages.ShowCatalogueMessage(1, kIconInformation | kStyleOk);
  } else {
    texts.push_back(Bytes(BriefE->text()));
    ChangeCustomBriefings("Add briefing", texts, static_cast<int>(texts.size()) - 1);
  }
}

void TForm6::LoeschenBClick() {
  const int row = BriefL->currentRow();
  std::vector<std::string> texts = CustomTexts();
  if (!CustomChosen() || row < 0 || static_cast<size_t>(row) >= texts.size()) {
    links_.Messages.ShowCatalogueMessage(21, kIconInformation | kStyleOk);
    return;
  }
  if (links_.Messages.ShowCatalogueMessage(20, kIconInformation | kStyleYesNo) != kButtonYes) {
    return;
  }
  texts.erase(texts.begin() + row);
  ChangeCustomBriefings("Delete briefing", texts, -1);
  BriefE->clear();
}

void TForm6::InstallierenBClick() {
  std::string error;
  if (!InstallBriefings(GameDirPath(), links_.Tables, links_.Model, &error)) {
    ReportFailure(error);
    return;
  }
  links_.Messages.ShowCatalogueMessage(42, kIconInformation | kStyleOk);
}

void TForm6::DeinstallierenBClick() {
  std::string error;
  if (!RemoveBriefings(GameDirPath(), &error)) ReportFailure(error);
}

}  // namespace brindle
