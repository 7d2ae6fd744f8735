/*
 * Builds a four-tab dialog once, in its constructor, and refills its widgets from the scenario,
 * the catalogue and the options callback each time ShowStatistics opens it. The Build methods
 * create the widgets, so they must run before a Fill method writes to them. The mission check
 * keeps its findings in findings_ and lists them as rows; a double-click turns a row back into an
 * index into that vector, closes the dialog and calls the matching link. Options also flow back:
 * the fields are written to the options file and, once that has worked, handed to TakeOptions.
 */
#include "missions/statistics_window.h"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

#include "art/art_resources.h"
#include "mapview/screen_fit.h"
#include "missions/colour_chooser.h"
#include "missions/finding_rows.h"
#include "missions/latin1_text.h"
#include "model/message_catalogue.h"
#include "scenario_io/scenario_loader.h"

namespace brindle {
namespace fs = std::filesystem;

namespace {

// Lower bounds for the first size, applied to each dimension by itself: a size hint of 560 x 400
// becomes 560 x 431 before SizeOnScreen gets it.
constexpr int kClientWidth = 520;
constexpr int kClientHeight = 431;

// The rules editor's field also takes a file dropped on it.
class FileDropEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    // Any URL is let in here, because whether it names a local file is checked only at the drop.
    if (e->mimeData()->hasUrls()) {
      e->acceptProposedAction();
    } else {
      QLineEdit::dragEnterEvent(e);
    }
  }
  void dropEvent(QDropEvent* e) override {
    const QList<QUrl> urls = e->mimeData()->urls();
    // Text and web addresses get the ordinary line edit treatment. Of several dropped files only
    // the first is looked at.
    if (urls.isEmpty() || !urls.front().isLocalFile()) return QLineEdit::dropEvent(e);
    setText(urls.front().toLocalFile());
    e->acceptProposedAction();
  }
};

// The label has no parent yet; the layout it is added to hands it to the page, which then deletes
// it.
QLabel* WrappedText(const char* text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  return label;
}

// Lets the user pick a folder for `field`, starting from the one it names; Cancel keeps it.
void BrowseFolder(QWidget* parent, const char* caption, QLineEdit* field) {
  QString dir = QFileDialog::getExistingDirectory(parent, caption, field->text());
  if (!dir.isEmpty()) field->setText(dir);
}

// A page of a short explanation above a report list.
QWidget* ExplainedListPage(const char* text, QTreeWidget* list) {
  // The layout is installed on the page at once, so the label and the list become the page's
  // children as they are added.
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(WrappedText(text));
  layout->addWidget(list);
  return page;
}

QTreeWidget* ReportList(const char* name, const QStringList& columns) {
  auto* list = new QTreeWidget;
  list->setObjectName(name);
  list->setColumnCount(static_cast<int>(columns.size()));
  list->setHeaderLabels(columns);
  // The lists are flat by default, so no space is kept for expanders; the Errors page turns this
  // back on for its groups.
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without this the last column would be stretched to the edge and the widths set by the Fill
  // methods would not hold for it.
  list->header()->setStretchLastSection(false);
  return list;
}

QToolButton* BrowseButton(const char* name, const char* hint) {
  auto* button = new QToolButton;
  button->setObjectName(name);
  button->setText("...");
  button->setToolTip(hint);
  return button;
}

QIcon ArtIcon(const char* path) {
  // Has to come before the pixmap, which is read from a Qt resource path and would be null if the
  // resources were not registered.
  EnsureArtResources();
  return QIcon(QPixmap(path));
}

}  // namespace

StatisticsWindow::StatisticsWindow(StatisticsLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      links_(std::move(links)),
      missingIcon_(ArtIcon(":/art/STATUS_MISSING.png")),
      brokenLinkIcon_(ArtIcon(":/art/STATUS_BROKENLINK.png")) {
  setObjectName("StatisticsWindow");
  setWindowTitle("Statistics and Options");
  setSizeGripEnabled(true);

  Pages = new QTabWidget;
  Pages->setObjectName("Pages");
  // The tabs must be added in the order of the Page enum, since ShowStatistics uses its values as
  // tab indexes: kErrorsPage is 3, the fourth tab.
  Pages->addTab(BuildGeneralPage(), "General");
  Pages->addTab(BuildEnergyPage(), "Energy");
  Pages->addTab(BuildOptionsPage(), "Options");
  Pages->addTab(BuildErrorsPage(), "Errors");

  CloseButton = new QPushButton("Close");
  CloseButton->setObjectName("CloseButton");
  CloseButton->setToolTip("Close the window");
  connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CloseButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 8, 6, 8);
  layout->addWidget(Pages);
  layout->addLayout(buttons);
  // Laid out for any font: at least its first size, larger when its texts need it.
  resize(SizeOnScreen(sizeHint().expandedTo(QSize(kClientWidth, kClientHeight))));
}

QWidget* StatisticsWindow::BuildGeneralPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(
      WrappedText("Here you can see the most important values about the current "
                  "mission. Change them in the Basic and Country window"));
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  grid->setVerticalSpacing(10);
  // Takes the member pointer by reference, so the label made here is the one FillGeneral later
  // writes to.
  auto row = [&](const char* caption, QLabel*& value, const char* name) {
    value = new QLabel;
    value->setObjectName(name);
    // A grid layout counts at least one row even when empty, so the first caption lands in row 1,
    // the next in row 2, and row 0 stays empty.
    int r = grid->rowCount();
    grid->addWidget(new QLabel(caption), r, 0);
    grid->addWidget(value, r, 1);
  };
  row("Player:", PlayerLabel, "SpielerL");
  row("Credits:", StartCreditsLabel, "StartGeldL");
  row("BASE Structures owner:", BaseOwnerLabel, "BaseEigentuemerL");
  row("Nr. of BASE Structures:", BaseCountLabel, "BaseAnzahlL");
  row("Starting point (Wayp. 98):", StartPointLabel, "StartPunktL");
  QFont bold = PlayerLabel->font();
  bold.setBold(true);
  PlayerLabel->setFont(bold);
  layout->addSpacing(8);
  layout->addLayout(grid);
  layout->addStretch();
  return page;
}

QWidget* StatisticsWindow::BuildEnergyPage() {
  PowerList = ReportList("PowerL", {"Country", "Usage", "Production"});
  return ExplainedListPage(
      "Here you see the production and usage of power by all "
      "countries. Some Structures need power to be activated.",
      PowerList);
}

// Tells three cases apart: no file name known, a name known but nothing read, and a file read. A
// file extra.ini that brought 3 events and 2 actions gives "extra.ini (3 events, 2 actions
// added)".
QString TriggerTypesText(const Catalogue& c) {
  if (!c.ExtraTypesRead) {
    if (c.ExtraTypesFile.empty()) return QStringLiteral("the shipped ones only");
    return QStringLiteral("the shipped ones only; a file %1 would add more")
        .arg(QString::fromStdString(c.ExtraTypesFile));
  }
  // The name is joined on after the counts are filled in, so a percent sign in it cannot be taken
  // for a placeholder.
  return QString::fromStdString(c.ExtraTypesFile) +
         QStringLiteral(" (%1 events, %2 actions added)").arg(c.ExtraEvents).arg(c.ExtraActions);
}

QWidget* StatisticsWindow::BuildOptionsPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(
      WrappedText("Here you can change important directories, where programs are "
                  "stored in. You change these values if you click on the "
                  "\"Save\" button."));
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  auto field = [&](const char* caption, QLineEdit* edit, const char* name, const char* hint,
                   QToolButton* button) {
    edit->setObjectName(name);
    edit->setToolTip(hint);
    int r = grid->rowCount();
    grid->addWidget(new QLabel(caption), r, 0);
    grid->addWidget(edit, r, 1);
    grid->addWidget(button, r, 2);
  };
  GameFolderEdit = new QLineEdit;
  GameFolderButton = BrowseButton("RAVerzB", "Browse Red Alert Directory");
  field("Red Alert:", GameFolderEdit, "RAVerzE", "Browse Red Alert Directory", GameFolderButton);
  RulesEditorEdit = new FileDropEdit;
  RulesEditorEdit->setAcceptDrops(true);
  RulesEditorButton = BrowseButton("RulesEditorB", "Browse Rules.ini Editor Directory");
  field("Rules Editor:", RulesEditorEdit, "RulesEditorE", "Browse Rules.ini Editor Directory",
        RulesEditorButton);
  MissionFolderEdit = new QLineEdit;
  MissionFolderButton = BrowseButton("MapVerzB", "Path to your missions and maps");
  field("Missions/Maps:", MissionFolderEdit, "MapVerzE", "Path to your missions and maps",
        MissionFolderButton);
  connect(GameFolderButton, &QToolButton::clicked, this, &StatisticsWindow::browseGameFolder);
  connect(RulesEditorButton, &QToolButton::clicked, this, &StatisticsWindow::browseRulesEditor);
  connect(MissionFolderButton, &QToolButton::clicked, this, &StatisticsWindow::browseMissionFolder);

  MapOnMinimapCheck = new QCheckBox("Show Map on Minimap");
  MapOnMinimapCheck->setObjectName("MapOnMinimapCheck");
  MapOnMinimapCheck->setToolTip("Display the terrain on the minimap?");
  UnitsOnMinimapCheck = new QCheckBox("Show Units on Minimap");
  UnitsOnMinimapCheck->setObjectName("UnitsOnMinimapCheck");
  UnitsOnMinimapCheck->setToolTip("Display the units on the minimap?");
  // The three fields fill rows 1 to 3, so r is 4: an empty gap row 8 pixels high. The rows below
  // are placed relative to it, from row 5 for the first check box to row 9 for the trigger types.
  int r = grid->rowCount();
  grid->setRowMinimumHeight(r, 8);
  grid->addWidget(new QLabel("More Options:"), r + 1, 0);
  grid->addWidget(MapOnMinimapCheck, r + 1, 1, 1, 2);
  grid->addWidget(UnitsOnMinimapCheck, r + 2, 1, 1, 2);

  WaypointColourCombo = new ColourChooser;
  WaypointColourCombo->setObjectName("WaypointColourCombo");
  CellTriggerColourCombo = new ColourChooser;
  CellTriggerColourCombo->setObjectName("CellTriggerColourCombo");
  grid->addWidget(new QLabel("Waypoint's color:"), r + 3, 0);
  grid->addWidget(WaypointColourCombo, r + 3, 1, 1, 2);
  grid->addWidget(new QLabel("CellTrigger's color:"), r + 4, 0);
  grid->addWidget(CellTriggerColourCombo, r + 4, 1, 1, 2);
  // Set once, here: FillOptions leaves this label alone, so it shows the catalogue as it was when
  // the window was built.
  TriggerTypesLabel = new QLabel(TriggerTypesText(links_.Tables));
  TriggerTypesLabel->setObjectName("TriggerTypesLabel");
  TriggerTypesLabel->setWordWrap(true);
  TriggerTypesLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(new QLabel("Trigger types:"), r + 5, 0);
  grid->addWidget(TriggerTypesLabel, r + 5, 1, 1, 2);
  layout->addSpacing(6);
  layout->addLayout(grid);
  layout->addStretch();

  SaveOptionsButton = new QPushButton("Save");
  SaveOptionsButton->setObjectName("SaveOptionsButton");
  SaveOptionsButton->setToolTip("Save all values");
  connect(SaveOptionsButton, &QPushButton::clicked, this, &StatisticsWindow::saveOptions);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SaveOptionsButton);
  layout->addLayout(buttons);
  return page;
}

QWidget* StatisticsWindow::BuildErrorsPage() {
  ErrorList = ReportList("FehlerL", {"Status", "Description", "Goes to"});
  ErrorList->setRootIsDecorated(true);
  // A finding of a group keeps its icon whole in the narrow status column.
  ErrorList->setIndentation(12);
  ErrorList->setIconSize(QSize(16, 16));
  ErrorList->setToolTip("Double-click a row to go to what it names");
  // The signal also carries the column, which the lambda leaves out, so a double-click leads to
  // the same place in every column.
  connect(ErrorList, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { errorActivated(item); });
  QWidget* page = ExplainedListPage(
      "Here you find the problems the mission check has found, identical ones in one row. "
      "Double-click a row to go to what it names.",
      ErrorList);
  CheckKindLabel = new QLabel;
  CheckKindLabel->setObjectName("CheckKindLabel");
  // The page's layout is the vertical one made by ExplainedListPage, so the label goes below the
  // list.
  page->layout()->addWidget(CheckKindLabel);
  return page;
}

// The test for an empty function comes first because calling one would throw.
bool StatisticsWindow::Loaded() const { return !links_.ScenarioLoaded || links_.ScenarioLoaded(); }

int StatisticsWindow::ShowStatistics(std::optional<Page> page) {
  // Runs before exec, which blocks until the window closes. It refills the Options page too, so
  // text typed there earlier but not saved is replaced by the current options.
  FillPages();
  if (page) Pages->setCurrentIndex(*page);
  return exec();
}

void StatisticsWindow::AfterReadingDirectories(bool complete) {
  if (!complete) ShowStatistics(kOptionsPage);
}

void StatisticsWindow::FillPages() {
  FillGeneral();
  FillEnergy();
  CheckMission();
  FillOptions();
}

void StatisticsWindow::RefreshFromModel() {
  FillGeneral();
  FillEnergy();
  CheckMission();
}

void StatisticsWindow::FillGeneral() {
  const Scenario& s = links_.Model;
  const Catalogue& c = links_.Tables;
  // A negative index covers both a mission without a player country and no open mission; the else
  // branch tells the two apart in its text. PlayerCountry is not asked when nothing is open.
  const int player = Loaded() ? PlayerCountry(s, c) : -1;
  if (player >= 0) {
    // One index serves both HouseTable and Countries, so the two must keep the same order of
    // countries.
    const size_t p = static_cast<size_t>(player);
    PlayerLabel->setText(Latin1(c.HouseTable[p].Display));
    // Credits are held in hundreds: a value of 50 is shown as "5000$". The value is widened before
    // the multiplication so that a large one does not overflow an int.
    StartCreditsLabel->setText(
        QString::number(static_cast<long long>(s.Countries[p].Credits) * 100) + "$");
  } else {
    PlayerLabel->setText(Loaded() ? "(no country)" : "(no mission open)");
    StartCreditsLabel->setText("-");
  }
  // Returns before the base owner, the units and the waypoints are read, so nothing of a model
  // that is not open reaches the page.
  if (!Loaded()) {
    BaseOwnerLabel->setText("-");
    BaseCountLabel->setText("-");
    StartPointLabel->setText("-");
    return;
  }
  // The owner is checked against the table before it is used as an index; one past the end shows
  // as having no country.
  BaseOwnerLabel->setText(s.BaseOwner < c.HouseTable.size()
                              ? Latin1(c.HouseTable[s.BaseOwner].Display)
                              : QString("(no country)"));
  int bases = 0;
  for (int i = 0; i < s.UnitList.Count(); ++i) bases += s.UnitList.Items(i).IsBase ? 1 : 0;
  BaseCountLabel->setText(QString::number(bases));
  // -1 marks a waypoint that is not set; any other value is shown as the plain number stored.
  StartPointLabel->setText(s.Waypoints[98] == -1 ? QString(kWaypoint98Unset)
                                                 : QString::number(s.Waypoints[98]));
}

void StatisticsWindow::FillEnergy() {
  // The page is filled again on each opening and refresh, so the old rows must go first or they
  // would pile up.
  PowerList->clear();
  const std::vector<PowerBalance> balances =
      Loaded() ? PowerBalances(links_.Model, links_.Tables) : std::vector<PowerBalance>();
  for (size_t i = 0; i < links_.Tables.HouseTable.size(); ++i) {
    // Each country gets a row even with no mission open or with fewer balances than countries;
    // those without one show a default PowerBalance.
    const PowerBalance b = i < balances.size() ? balances[i] : PowerBalance{};
    // Constructing the item with the list as its parent appends it and gives the list ownership.
    auto* row =
        new QTreeWidgetItem(PowerList, {Latin1(links_.Tables.HouseTable[i].Display),
                                        QString::number(b.Usage), QString::number(b.Production)});
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  PowerList->setColumnWidth(0, 100);
  PowerList->setColumnWidth(1, 70);
  PowerList->setColumnWidth(2, 70);
}

void StatisticsWindow::CheckMission() {
  // Cleared before the test, so that with no mission open both the list and the label end up empty
  // instead of keeping the last mission's results.
  findings_.clear();
  CheckKindLabel->clear();
  if (Loaded()) {
    // The namespace is needed: inside the class the plain name finds this member function, which
    // takes no arguments and hides the free one.
    findings_ = brindle::CheckMission(links_.Model, links_.Tables, links_.Model.LoadedText);
    CheckKindLabel->setText(MissionKindOf(links_.Model) == MissionKind::Multiplayer
                                ? "Checked as a multiplayer map: [Basic] names no Player"
                                : "Checked as a single-player mission");
  }
  // The rows must be refilled whenever findings_ is replaced, because errorActivated uses the
  // index behind a row to look up the current vector.
  FillFindingRows(*ErrorList, findings_, links_.Model, {missingIcon_, brokenLinkIcon_});
  // Newly made tree items start collapsed, which would hide the findings inside a group.
  ErrorList->expandAll();
  ErrorList->setColumnWidth(0, 50);
  // A description longer than the column (a cell number at its end) widens it rather than
  // losing its end; the list scrolls sideways.
  ErrorList->resizeColumnToContents(1);
  // Fitting to the contents may also make the column narrow, so 230 is the floor: contents of 180
  // give 230, contents of 410 stay at 410.
  ErrorList->setColumnWidth(1, std::max(230, ErrorList->columnWidth(1)));
  ErrorList->resizeColumnToContents(2);
}

void StatisticsWindow::FillOptions() {
  // Without a callback the page shows the defaults of ProgramOptions.
  const ProgramOptions o = links_.CurrentOptions ? links_.CurrentOptions() : ProgramOptions();
  GameFolderEdit->setText(QString::fromStdString(o.GameDir));
  MissionFolderEdit->setText(QString::fromStdString(o.MissionDir));
  RulesEditorEdit->setText(QString::fromStdString(o.RulesEditorPath));
  MapOnMinimapCheck->setChecked(o.Display.OptionBackground);
  UnitsOnMinimapCheck->setChecked(o.Display.OptionUnits);
  WaypointColourCombo->SetColour(o.Display.WaypointColour);
  CellTriggerColourCombo->SetColour(o.Display.CellTriggerColour);
}

void StatisticsWindow::saveOptions() {
  // With an error code is_directory reports a missing or unreadable path as false instead of
  // throwing.
  std::error_code ec;
  // A folder that is not found brings up a message but does not end the save; both folders are
  // checked and the values are then written as typed.
  if (!fs::is_directory(GameFolderEdit->text().toStdString(), ec)) {
    links_.Messages.ShowCatalogueMessage(31, kIconQuestion | kStyleOk);
  }
  if (!fs::is_directory(MissionFolderEdit->text().toStdString(), ec)) {
    links_.Messages.ShowCatalogueMessage(32, kIconQuestion | kStyleOk);
  }
  ProgramOptions typed;
  typed.GameDir = GameFolderEdit->text().toStdString();
  typed.MissionDir = MissionFolderEdit->text().toStdString();
  typed.RulesEditorPath = RulesEditorEdit->text().toStdString();
  typed.Display.OptionBackground = MapOnMinimapCheck->isChecked();
  typed.Display.OptionUnits = UnitsOnMinimapCheck->isChecked();
  typed.Display.WaypointColour = WaypointColourCombo->Colour();
  typed.Display.CellTriggerColour = CellTriggerColourCombo->Colour();
  std::string error;
  if (!WriteOptions(links_.OptionsFile, typed, &error)) {
    // Memory keeps the options the file still holds.
    links_.Messages.ShowBox(kProgramTitle, "The options could not be saved:\r" + error,
                            kIconStop | kStyleOk);
    return;
  }
  // The file gets the game folder as typed, while the running program gets it as returned by
  // DirectoryWithSeparator.
  ProgramOptions taken = typed;
  taken.GameDir = DirectoryWithSeparator(typed.GameDir);
  if (links_.TakeOptions) links_.TakeOptions(taken);
  links_.Messages.ShowCatalogueMessage(40, kIconInformation | kStyleOk);
}

void StatisticsWindow::errorActivated(QTreeWidgetItem* item) {
  const int row = FindingIndexOf(item);
  // Items that stand for no finding, and indexes outside the current findings, are ignored.
  if (row < 0 || static_cast<size_t>(row) >= findings_.size()) return;
  // A copy, because the code led to may change the scenario and cause a refresh that empties
  // findings_ while this function is still running.
  const MissionFinding f = findings_[static_cast<size_t>(row)];
  std::function<void()> lead;
  // The first target with both a valid index and a link wins. A finding with cell 1200 and trigger
  // 4 goes to the cell, but opens the trigger when GoToCell is not set.
  if (f.Cell >= 0 && links_.GoToCell) {
    // Capturing by reference works because lead is called before this function returns, while f
    // still exists.
    lead = [&] { links_.GoToCell(f.Cell); };
  } else if (f.TriggerIndex >= 0 && links_.OpenTrigger) {
    lead = [&] { links_.OpenTrigger(f.TriggerIndex); };
  } else if (f.TeamIndex >= 0 && links_.OpenTeam) {
    lead = [&] { links_.OpenTeam(f.TeamIndex); };
  }
  // A finding that leads nowhere leaves the window open.
  if (!lead) return;
  // Out of the way of the map or the editor it leads to; F9 reopens it at this page.
  accept();
  // The exec call in ShowStatistics returns only after this handler does, so whatever opens here
  // runs before ShowStatistics' caller goes on.
  lead();
}

// Like the other browse methods it changes only the text of the field; nothing is stored until
// saveOptions runs.
void StatisticsWindow::browseGameFolder() { BrowseFolder(this, "Red Alert", GameFolderEdit); }

void StatisticsWindow::browseMissionFolder() {
  BrowseFolder(this, "Missions/Maps", MissionFolderEdit);
}

void StatisticsWindow::browseRulesEditor() {
  QFileDialog dialog(this, "Find the Rules Editor");
  // "*" as well: programs elsewhere need no dot in their names.
  dialog.setNameFilters({"All Files (*.* *)", "Programs (*.exe)"});
  // Has to follow setNameFilters, as it picks one of the filters set there by its exact text.
  dialog.selectNameFilter("Programs (*.exe)");
  dialog.setDefaultSuffix("exe");
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Starts in the folder of the program now named: C:/tools/editor.exe opens C:/tools.
  const QFileInfo current(RulesEditorEdit->text());
  dialog.setDirectory(current.absolutePath());
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    RulesEditorEdit->setText(dialog.selectedFiles().front());
  }
}

}  // namespace brindle
