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

constexpr int kClientWidth = 520;
constexpr int kClientHeight = 431;

// The rules editor's field also takes a file dropped on it.
class FileDropEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (e->mimeData()->hasUrls()) {
      e->acceptProposedAction();
    } else {
      QLineEdit::dragEnterEvent(e);
    }
  }
  void dropEvent(QDropEvent* e) override {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) return QLineEdit::dropEvent(e);
    setText(urls.front().toLocalFile());
    e->acceptProposedAction();
  }
};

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
  list->setRootIsDecorated(false);
  list->setUniformRowHeights(true);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
  EnsureArtResources();
  return QIcon(QPixmap(path));
}

}  // namespace

TStats::TStats(StatisticsLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      links_(std::move(links)),
      missingIcon_(ArtIcon(":/art/STATUS_MISSING.png")),
      brokenLinkIcon_(ArtIcon(":/art/STATUS_BROKENLINK.png")) {
  setObjectName("TStats");
  setWindowTitle("Statistics and Options");
  setSizeGripEnabled(true);

  Seiten = new QTabWidget;
  Seiten->setObjectName("Seiten");
  Seiten->addTab(BuildGeneralPage(), "General");
  Seiten->addTab(BuildEnergyPage(), "Energy");
  Seiten->addTab(BuildOptionsPage(), "Options");
  Seiten->addTab(BuildErrorsPage(), "Errors");

  SchliessenB = new QPushButton("Close");
  SchliessenB->setObjectName("SchliessenB");
  SchliessenB->setToolTip("Close the window");
  connect(SchliessenB, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SchliessenB);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 8, 6, 8);
  layout->addWidget(Seiten);
  layout->addLayout(buttons);
  // Laid out for any font: at least its first size, larger when its texts need it.
  resize(SizeOnScreen(sizeHint().expandedTo(QSize(kClientWidth, kClientHeight))));
}

QWidget* TStats::BuildGeneralPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(
      WrappedText("Here you can see the most important values about the current "
                  "mission. Change them in the Basic and Country window"));
  auto* grid = new QGridLayout;
  grid->setColumnStretch(1, 1);
  grid->setVerticalSpacing(10);
  auto row = [&](const char* caption, QLabel*& value, const char* name) {
    value = new QLabel;
    value->setObjectName(name);
    int r = grid->rowCount();
    grid->addWidget(new QLabel(caption), r, 0);
    grid->addWidget(value, r, 1);
  };
  row("Player:", SpielerL, "SpielerL");
  row("Credits:", StartGeldL, "StartGeldL");
  row("BASE Structures owner:", BaseEigentuemerL, "BaseEigentuemerL");
  row("Nr. of BASE Structures:", BaseAnzahlL, "BaseAnzahlL");
  row("Starting point (Wayp. 98):", StartPunktL, "StartPunktL");
  QFont bold = SpielerL->font();
  bold.setBold(true);
  SpielerL->setFont(bold);
  layout->addSpacing(8);
  layout->addLayout(grid);
  layout->addStretch();
  return page;
}

QWidget* TStats::BuildEnergyPage() {
  PowerL = ReportList("PowerL", {"Country", "Usage", "Production"});
  return ExplainedListPage(
      "Here you see the production and usage of power by all "
      "countries. Some Structures need power to be activated.",
      PowerL);
}

QWidget* TStats::BuildOptionsPage() {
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
  RAVerzE = new QLineEdit;
  RAVerzB = BrowseButton("RAVerzB", "Browse Red Alert Directory");
  field("Red Alert:", RAVerzE, "RAVerzE", "Browse Red Alert Directory", RAVerzB);
  RulesEditorE = new FileDropEdit;
  RulesEditorE->setAcceptDrops(true);
  RulesEditorB = BrowseButton("RulesEditorB", "Browse Rules.ini Editor Directory");
  field("Rules Editor:", RulesEditorE, "RulesEditorE", "Browse Rules.ini Editor Directory",
        RulesEditorB);
  MapVerzE = new QLineEdit;
  MapVerzB = BrowseButton("MapVerzB", "Path to your missions and maps");
  field("Missions/Maps:", MapVerzE, "MapVerzE", "Path to your missions and maps", MapVerzB);
  connect(RAVerzB, &QToolButton::clicked, this, &TStats::RAVerzEBrowse);
  connect(RulesEditorB, &QToolButton::clicked, this, &TStats::RulesEditorEBrowse);
  connect(MapVerzB, &QToolButton::clicked, this, &TStats::MapVerzEBrowse);

  KarteInUebersichtC = new QCheckBox("Show Map on Minimap");
  KarteInUebersichtC->setObjectName("KarteInUebersichtC");
  KarteInUebersichtC->setToolTip("Display the terrain on the minimap?");
  EinheitAufUebersichtC = new QCheckBox("Show Units on Minimap");
  EinheitAufUebersichtC->setObjectName("EinheitAufUebersichtC");
  EinheitAufUebersichtC->setToolTip("Display the units on the minimap?");
  int r = grid->rowCount();
  grid->setRowMinimumHeight(r, 8);
  grid->addWidget(new QLabel("More Options:"), r + 1, 0);
  grid->addWidget(KarteInUebersichtC, r + 1, 1, 1, 2);
  grid->addWidget(EinheitAufUebersichtC, r + 2, 1, 1, 2);

  WaypointColorC = new TColourChooser;
  WaypointColorC->setObjectName("WaypointColorC");
  CellTriggerColorC = new TColourChooser;
  CellTriggerColorC->setObjectName("CellTriggerColorC");
  grid->addWidget(new QLabel("Waypoint's color:"), r + 3, 0);
  grid->addWidget(WaypointColorC, r + 3, 1, 1, 2);
  grid->addWidget(new QLabel("CellTrigger's color:"), r + 4, 0);
  grid->addWidget(CellTriggerColorC, r + 4, 1, 1, 2);
  layout->addSpacing(6);
  layout->addLayout(grid);
  layout->addStretch();

  SpeichernB = new QPushButton("Save");
  SpeichernB->setObjectName("SpeichernB");
  SpeichernB->setToolTip("Save all values");
  connect(SpeichernB, &QPushButton::clicked, this, &TStats::SpeichernBClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(SpeichernB);
  layout->addLayout(buttons);
  return page;
}

QWidget* TStats::BuildErrorsPage() {
  FehlerL = ReportList("FehlerL", {"Status", "Description", "Goes to"});
  FehlerL->setRootIsDecorated(true);
  FehlerL->setIconSize(QSize(16, 16));
  FehlerL->setToolTip("Double-click a row to go to what it names");
  connect(FehlerL, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { FehlerLDblClick(item); });
  return ExplainedListPage(
      "Here you find the problems the mission check has found, identical ones in one row. "
      "Double-click a row to go to what it names.",
      FehlerL);
}

bool TStats::Loaded() const { return !links_.ScenarioLoaded || links_.ScenarioLoaded(); }

int TStats::ShowStatistics(std::optional<Page> page) {
  FillPages();
  if (page) Seiten->setCurrentIndex(*page);
  return exec();
}

void TStats::AfterReadingDirectories(bool complete) {
  if (!complete) ShowStatistics(kOptionsPage);
}

void TStats::FillPages() {
  FillGeneral();
  FillEnergy();
  CheckMission();
  FillOptions();
}

void TStats::FillGeneral() {
  const Scenario& s = links_.Model;
  const Catalogue& c = links_.Tables;
  const int player = Loaded() ? PlayerCountry(s, c) : -1;
  if (player >= 0) {
    const size_t p = static_cast<size_t>(player);
    SpielerL->setText(Latin1(c.HouseTable[p].Display));
    StartGeldL->setText(QString::number(static_cast<long long>(s.Countries[p].Credits) * 100) +
                        "$");
  } else {
    SpielerL->setText(Loaded() ? "(no country)" : "(no mission open)");
    StartGeldL->setText("-");
  }
  if (!Loaded()) {
    BaseEigentuemerL->setText("-");
    BaseAnzahlL->setText("-");
    StartPunktL->setText("-");
    return;
  }
  BaseEigentuemerL->setText(s.BaseOwner < c.HouseTable.size()
                                ? Latin1(c.HouseTable[s.BaseOwner].Display)
                                : QString("(no country)"));
  int bases = 0;
  for (int i = 0; i < s.UnitList.Count(); ++i) bases += s.UnitList.Items(i).IsBase ? 1 : 0;
  BaseAnzahlL->setText(QString::number(bases));
  StartPunktL->setText(s.Waypoints[98] == -1 ? QString(kWaypoint98Unset)
                                             : QString::number(s.Waypoints[98]));
}

void TStats::FillEnergy() {
  PowerL->clear();
  const std::vector<PowerBalance> balances =
      Loaded() ? PowerBalances(links_.Model, links_.Tables) : std::vector<PowerBalance>();
  for (size_t i = 0; i < links_.Tables.HouseTable.size(); ++i) {
    const PowerBalance b = i < balances.size() ? balances[i] : PowerBalance{};
    auto* row =
        new QTreeWidgetItem(PowerL, {Latin1(links_.Tables.HouseTable[i].Display),
                                     QString::number(b.Usage), QString::number(b.Production)});
    row->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
  }
  PowerL->setColumnWidth(0, 100);
  PowerL->setColumnWidth(1, 70);
  PowerL->setColumnWidth(2, 70);
}

void TStats::CheckMission() {
  findings_.clear();
  if (Loaded())
    findings_ = brindle::CheckMission(links_.Model, links_.Tables, links_.Model.LoadedText);
  FillFindingRows(*FehlerL, findings_, links_.Model, {missingIcon_, brokenLinkIcon_});
  FehlerL->expandAll();
  FehlerL->setColumnWidth(0, 50);
  // A description longer than the column (a cell number at its end) widens it rather than
  // losing its end; the list scrolls sideways.
  FehlerL->resizeColumnToContents(1);
  FehlerL->setColumnWidth(1, std::max(230, FehlerL->columnWidth(1)));
  FehlerL->resizeColumnToContents(2);
}

void TStats::FillOptions() {
  const ProgramOptions o = links_.CurrentOptions ? links_.CurrentOptions() : ProgramOptions();
  RAVerzE->setText(QString::fromStdString(o.GameDir));
  MapVerzE->setText(QString::fromStdString(o.MissionDir));
  RulesEditorE->setText(QString::fromStdString(o.RulesEditorPath));
  KarteInUebersichtC->setChecked(o.Display.OptionBackground);
  EinheitAufUebersichtC->setChecked(o.Display.OptionUnits);
  WaypointColorC->SetColour(o.Display.WaypointColour);
  CellTriggerColorC->SetColour(o.Display.CellTriggerColour);
}

void TStats::SpeichernBClick() {
  std::error_code ec;
  if (!fs::is_directory(RAVerzE->text().toStdString(), ec)) {
    links_.Messages.ShowCatalogueMessage(31, kIconQuestion | kStyleOk);
  }
  if (!fs::is_directory(MapVerzE->text().toStdString(), ec)) {
    links_.Messages.ShowCatalogueMessage(32, kIconQuestion | kStyleOk);
  }
  ProgramOptions typed;
  typed.GameDir = RAVerzE->text().toStdString();
  typed.MissionDir = MapVerzE->text().toStdString();
  typed.RulesEditorPath = RulesEditorE->text().toStdString();
  typed.Display.OptionBackground = KarteInUebersichtC->isChecked();
  typed.Display.OptionUnits = EinheitAufUebersichtC->isChecked();
  typed.Display.WaypointColour = WaypointColorC->Colour();
  typed.Display.CellTriggerColour = CellTriggerColorC->Colour();
  std::string error;
  if (!WriteOptions(links_.OptionsFile, typed, &error)) {
    // Memory keeps the options the file still holds.
    links_.Messages.ShowBox(kProgramTitle, "The options could not be saved:\r" + error,
                            kIconStop | kStyleOk);
    return;
  }
  ProgramOptions taken = typed;
  taken.GameDir = DirectoryWithSeparator(typed.GameDir);
  if (links_.TakeOptions) links_.TakeOptions(taken);
  links_.Messages.ShowCatalogueMessage(40, kIconInformation | kStyleOk);
}

void TStats::FehlerLDblClick(QTreeWidgetItem* item) {
  const int row = FindingIndexOf(item);
  if (row < 0 || static_cast<size_t>(row) >= findings_.size()) return;
  const MissionFinding f = findings_[static_cast<size_t>(row)];
  std::function<void()> lead;
  if (f.Cell >= 0 && links_.GoToCell) {
    lead = [&] { links_.GoToCell(f.Cell); };
  } else if (f.TriggerIndex >= 0 && links_.OpenTrigger) {
    lead = [&] { links_.OpenTrigger(f.TriggerIndex); };
  } else if (f.TeamIndex >= 0 && links_.OpenTeam) {
    lead = [&] { links_.OpenTeam(f.TeamIndex); };
  }
  if (!lead) return;
  // Out of the way of the map or the editor it leads to; F9 reopens it at this page.
  accept();
  lead();
}

void TStats::RAVerzEBrowse() { BrowseFolder(this, "Red Alert", RAVerzE); }

void TStats::MapVerzEBrowse() { BrowseFolder(this, "Missions/Maps", MapVerzE); }

void TStats::RulesEditorEBrowse() {
  QFileDialog dialog(this, "Find the Rules Editor");
  // "*" as well: programs elsewhere need no dot in their names.
  dialog.setNameFilters({"All Files (*.* *)", "Programs (*.exe)"});
  dialog.selectNameFilter("Programs (*.exe)");
  dialog.setDefaultSuffix("exe");
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QFileInfo current(RulesEditorE->text());
  dialog.setDirectory(current.absolutePath());
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    RulesEditorE->setText(dialog.selectedFiles().front());
  }
}

}  // namespace brindle
