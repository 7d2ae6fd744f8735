#include "app/scenario_explorer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "mapview/preview_renderer.h"
#include "mapview/screen_fit.h"
#include "mapview/tile_atlas.h"
#include "scenario_io/packed_map.h"

namespace brindle {

// VorschauP: shows the preview picture, or the window's background while there is none.
class TPreviewBox : public QWidget {
 public:
  TPreviewBox(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setFixedSize(kPreviewPixels, kPreviewPixels);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.isNull()) return;
    QPainter(this).drawImage(0, 0, picture_);
  }

 private:
  const QImage& picture_;
};

namespace {

constexpr int kListWidth = 225;

std::filesystem::path ToPath(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QStringList MaskFilters(const QString& mask) {
  QStringList filters;
  for (const QString& part : mask.split(';', Qt::SkipEmptyParts)) {
    if (!part.trimmed().isEmpty()) filters << part.trimmed();
  }
  return filters;
}

QPushButton* Button(const QString& text, const QString& hint, int width, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setMinimumSize(width, 25);
  button->setAutoDefault(false);
  return button;
}

QLabel* HintLabel(const QString& text, const QString& hint, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setToolTip(hint);
  label->setStatusTip(hint);
  label->setMinimumWidth(225);
  return label;
}

}  // namespace

TOpenF::TOpenF(ExplorerServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      services_(std::move(services)),
      document_(std::make_unique<ScenarioPreview>()) {
  setWindowTitle("Scenario Explorer");
  setModal(true);
  BuildControls();
  SetButtonsEnabled(false);
  SetFileMask(kScenarioMask);
}

TOpenF::~TOpenF() = default;

void TOpenF::BuildControls() {
  DriveL = new QComboBox(this);
  DriveL->setMinimumWidth(kListWidth);
  for (const QFileInfo& drive : QDir::drives()) DriveL->addItem(drive.absoluteFilePath());
  if (DriveL->findText(QDir::homePath()) < 0) DriveL->addItem(QDir::homePath());

  dirModel_ = new QFileSystemModel(this);
  dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  DirL = new QTreeView(this);
  DirL->setModel(dirModel_);
  for (int column = 1; column < dirModel_->columnCount(); ++column) DirL->hideColumn(column);
  DirL->header()->hide();
  DirL->setMinimumSize(kListWidth, 169);

  filesModel_ = new QFileSystemModel(this);
  filesModel_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  filesModel_->setNameFilterDisables(false);
  FilesL = new QListView(this);
  FilesL->setModel(filesModel_);
  FilesL->setMinimumSize(kListWidth, 116);
  // Long names show whole: the list scrolls sideways rather than cutting them.
  FilesL->setWordWrap(false);
  FilesL->setTextElideMode(Qt::ElideNone);
  FilesL->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  Edit1 = new QLineEdit(kScenarioMask, this);
  Edit1->setMinimumWidth(kListWidth);
  FilterComboBox1 = new QComboBox(this);
  FilterComboBox1->setMinimumWidth(kListWidth);
  FilterComboBox1->addItem("Red Alert Missions  (*.ini; *.mpr)", QString(kScenarioMask));
  FilterComboBox1->addItem("All Files (*.*)", QString("*.*"));

  ExplorerB = Button("Explorer", "Start Windows 95 Explorer", 73, this);
  EditorB = Button("Editor", "Open the selected file in the Windows Notepad", 73, this);
  LoeschenB = Button("Delete", "Delete the selected File", 81, this);
  OeffnenB = Button("Open", "Open the selected Mission", 73, this);
  AbbrechenB = Button("Cancel", "Close Scenario Explorer", 73, this);
  HelpB = Button("Help", "Show Help", 81, this);

  Bevel1 = new QFrame(this);
  Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Bevel1->setLineWidth(1);
  Bevel1->setFixedSize(kPreviewPixels + 2, kPreviewPixels + 2);
  VorschauP = new TPreviewBox(preview_, Bevel1);
  VorschauP->move(1, 1);

  VorschauC = new QCheckBox("Preview", this);
  VorschauC->setToolTip("Show selected Map in preview window");
  GroesseL = HintLabel("Mapsize:", "Size of the selected Mission in cells", this);
  BezeichnungL = HintLabel("Name:", "Name of the Mission", this);
  LandschaftL = HintLabel("Theater:", "Landscape of the Mission", this);

  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  left->addWidget(DriveL);
  left->addWidget(DirL, 1);
  left->addWidget(FilesL, 2);
  left->addWidget(Edit1);
  left->addWidget(FilterComboBox1);
  auto* buttons = new QGridLayout;
  buttons->setSpacing(3);
  buttons->addWidget(ExplorerB, 0, 0);
  buttons->addWidget(EditorB, 0, 1);
  buttons->addWidget(LoeschenB, 0, 2);
  buttons->addWidget(OeffnenB, 1, 0);
  buttons->addWidget(AbbrechenB, 1, 1);
  buttons->addWidget(HelpB, 1, 2);
  left->addLayout(buttons);

  auto* labels = new QVBoxLayout;
  labels->setSpacing(1);
  labels->addWidget(GroesseL);
  labels->addWidget(BezeichnungL);
  labels->addWidget(LandschaftL);
  labels->addStretch();
  auto* below = new QHBoxLayout;
  below->addSpacing(28);
  below->addWidget(VorschauC, 0, Qt::AlignTop);
  below->addSpacing(40);
  below->addLayout(labels, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(Bevel1);
  right->addLayout(below);

  auto* all = new QHBoxLayout(this);
  all->setContentsMargins(7, 7, 7, 7);
  all->setSpacing(12);
  all->addLayout(left, 1);
  all->addLayout(right);
  setSizeGripEnabled(true);
  resize(SizeOnScreen(sizeHint()));

  connect(DriveL, &QComboBox::activated, this, &TOpenF::DriveLChange);
  // Both lists fill in the background: show the current folder and file once their rows exist.
  // The tree keeps the current folder in sight while it fills and sorts its rows, until the user
  // scrolls or picks a folder.
  auto follow = [this] {
    if (followFolder_) QTimer::singleShot(0, this, [this] { ScrollToCurrentFolder(); });
  };
  connect(dirModel_, &QFileSystemModel::directoryLoaded, this, follow);
  connect(dirModel_, &QFileSystemModel::layoutChanged, this, follow);
  connect(DirL->verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { followFolder_ = false; });
  connect(filesModel_, &QFileSystemModel::directoryLoaded, this,
          [this] { FilesL->scrollTo(FilesL->currentIndex()); });
  connect(DirL->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            const QString path = dirModel_->filePath(current);
            followFolder_ = false;
            if (path != currentDir_) DirLChange(path);
          });
  connect(FilesL->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            FilesLChange(current.isValid() ? filesModel_->filePath(current) : QString());
          });
  connect(FilesL, &QListView::doubleClicked, this, [this] { OeffnenBClick(); });
  connect(Edit1, &QLineEdit::returnPressed, this, &TOpenF::Edit1Return);
  connect(FilterComboBox1, &QComboBox::activated, this, &TOpenF::FilterComboBox1Change);
  connect(VorschauC, &QCheckBox::clicked, this, &TOpenF::VorschauCClick);
  connect(OeffnenB, &QPushButton::clicked, this, &TOpenF::OeffnenBClick);
  connect(AbbrechenB, &QPushButton::clicked, this, &TOpenF::AbbrechenBClick);
  connect(LoeschenB, &QPushButton::clicked, this, &TOpenF::LoeschenBClick);
  connect(EditorB, &QPushButton::clicked, this, &TOpenF::EditorBClick);
  connect(ExplorerB, &QPushButton::clicked, this, &TOpenF::ExplorerBClick);
  connect(HelpB, &QPushButton::clicked, this, &TOpenF::HelpBClick);
}

void TOpenF::ShowAtDirectory(const std::filesystem::path& directory) {
  QString target = QDir::cleanPath(QString::fromStdString(directory.string()));
  // A folder that has gone shows its nearest existing parent.
  while (!QFileInfo(target).isDir() && !QDir(target).isRoot() && !target.isEmpty()) {
    target = QFileInfo(target).absolutePath();
  }
  int drive = 0;
  int longest = -1;
  for (int i = 0; i < DriveL->count(); ++i) {
    const QString root = DriveL->itemText(i);
    const bool inside =
        target.startsWith(root, Qt::CaseInsensitive) &&
        (root.endsWith('/') || target.size() == root.size() || target.at(root.size()) == '/');
    if (inside && root.size() > longest) {
      drive = i;
      longest = static_cast<int>(root.size());
    }
  }
  DriveL->setCurrentIndex(drive);
  dirModel_->setRootPath(DriveL->itemText(drive));
  DirL->setRootIndex(dirModel_->index(DriveL->itemText(drive)));
  const QModelIndex folder = dirModel_->index(target);
  {
    const QSignalBlocker blocker(DirL->selectionModel());
    DirL->setCurrentIndex(folder);
  }
  for (QModelIndex parent = folder.parent(); parent.isValid(); parent = parent.parent()) {
    DirL->expand(parent);
  }
  followFolder_ = true;
  DirL->scrollTo(folder);
  DirLChange(target);
}

void TOpenF::ScrollToCurrentFolder() {
  if (followFolder_) DirL->scrollTo(DirL->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void TOpenF::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ScrollToCurrentFolder();
}

void TOpenF::DriveLChange(int index) {
  if (index < 0 || index >= DriveL->count()) return;
  ShowAtDirectory(ToPath(DriveL->itemText(index)));
}

void TOpenF::DirLChange(const QString& directory) {
  if (directory.isEmpty()) return;
  currentDir_ = directory;
  FilesL->setRootIndex(filesModel_->setRootPath(directory));
  {
    const QSignalBlocker blocker(FilesL->selectionModel());
    FilesL->clearSelection();
    FilesL->setCurrentIndex(QModelIndex());
  }
  FilesLChange(QString());
}

void TOpenF::FilesLChange(const QString& filePath) {
  valid_ = false;
  selectedFile_ = filePath;
  if (!filePath.isEmpty()) Edit1->setText(QFileInfo(filePath).fileName());
  std::optional<ScenarioHeader> header =
      filePath.isEmpty() ? std::nullopt : ReadScenarioHeaderFile(ToPath(filePath));
  if (!header) {
    // Another file's description beside this one would mislead.
    SetButtonsEnabled(false);
    ClearDescription();
    ClearPreview();
    return;
  }
  valid_ = true;
  SetButtonsEnabled(true);
  ShowHeader(*header);
  if (VorschauC->isChecked()) {
    DrawPreviewOf(filePath);
  } else {
    ClearPreview();
  }
}

void TOpenF::Edit1Return() {
  const QString text = Edit1->text().trimmed();
  if (text.isEmpty()) return;
  if (text.contains('*') || text.contains('?')) {
    SetFileMask(text);
    return;
  }
  const QFileInfo typed(QDir(currentDir_), text);
  if (typed.isDir()) {
    ShowAtDirectory(ToPath(typed.absoluteFilePath()));
    return;
  }
  const QString path = typed.absoluteFilePath();
  {
    const QSignalBlocker blocker(FilesL->selectionModel());
    FilesL->setCurrentIndex(filesModel_->index(path));
  }
  FilesL->scrollTo(FilesL->currentIndex());
  FilesLChange(typed.exists() ? path : QString());
}

void TOpenF::FilterComboBox1Change(int index) {
  if (index < 0) return;
  SetFileMask(FilterComboBox1->itemData(index).toString());
  Edit1->setText(fileMask_);
}

void TOpenF::SetFileMask(const QString& mask) {
  fileMask_ = mask;
  filesModel_->setNameFilters(MaskFilters(mask));
  {
    const QSignalBlocker blocker(FilesL->selectionModel());
    FilesL->clearSelection();
    FilesL->setCurrentIndex(QModelIndex());
  }
  if (!selectedFile_.isEmpty()) FilesLChange(QString());
}

void TOpenF::VorschauCClick() {
  if (VorschauC->isChecked() && valid_) {
    DrawPreviewOf(selectedFile_);
  } else {
    ClearPreview();
  }
}

void TOpenF::OeffnenBClick() {
  if (!valid_) return;
  scenarioPath_ = ToPath(selectedFile_).string();
  accept();
}

void TOpenF::AbbrechenBClick() { reject(); }

void TOpenF::LoeschenBClick() {
  if (selectedFile_.isEmpty()) return;
  if (services_.Messages.ShowCatalogueMessage(38, kIconQuestion | kStyleYesNo) == kButtonYes) {
    const QModelIndex index = filesModel_->index(selectedFile_);
    // Removing through the model takes the file off the list at once.
    if (!index.isValid() || !filesModel_->remove(index)) QFile::remove(selectedFile_);
  }
  // Read the selection again: a kept file stays selected, a deleted one leaves nothing.
  const QString kept = QFileInfo::exists(selectedFile_) ? selectedFile_ : QString();
  if (kept.isEmpty()) {
    const QSignalBlocker blocker(FilesL->selectionModel());
    FilesL->clearSelection();
    FilesL->setCurrentIndex(QModelIndex());
  }
  FilesLChange(kept);
}

void TOpenF::EditorBClick() {
  if (!selectedFile_.isEmpty()) OpenUrl(QUrl::fromLocalFile(selectedFile_));
}

void TOpenF::ExplorerBClick() { OpenUrl(QUrl::fromLocalFile(currentDir_)); }

void TOpenF::HelpBClick() {
  if (services_.ShowHelp) services_.ShowHelp(kExplorerHelpTopic);
}

bool TOpenF::OpenUrl(const QUrl& url) {
  return services_.OpenUrl ? services_.OpenUrl(url) : QDesktopServices::openUrl(url);
}

QStringList TOpenF::ListedFiles() const {
  QStringList names;
  const QModelIndex root = FilesL->rootIndex();
  for (int row = 0; row < filesModel_->rowCount(root); ++row) {
    names << filesModel_->fileName(filesModel_->index(row, 0, root));
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

void TOpenF::SetButtonsEnabled(bool on) {
  LoeschenB->setEnabled(on);
  EditorB->setEnabled(on);
  OeffnenB->setEnabled(on);
}

void TOpenF::ShowHeader(const ScenarioHeader& header) {
  header_ = header;
  GroesseL->setText(QString::fromLatin1(MapSizeLabel(header)));
  BezeichnungL->setText(QString::fromLatin1(MissionNameLabel(header)));
  LandschaftL->setText(QString::fromLatin1(TheaterLabel(header)));
}

void TOpenF::ClearDescription() {
  header_ = ScenarioHeader();
  GroesseL->setText("Mapsize:");
  BezeichnungL->setText("Name:");
  LandschaftL->setText("Theater:");
}

void TOpenF::DrawPreviewOf(const QString& filePath) {
  ScenarioPreview& document = *document_;
  for (TMapCell& cell : document.CellGrid) cell = TMapCell{255, 0};
  document.OverlayGrid.fill(-1);
  document.Snow = header_.Snow;
  const std::filesystem::path path = ToPath(filePath);
  std::string text;
  const int read = ReadScenarioText(path, text);
  UnpackMap(services_.Messages, path, read, text, services_.Tables, document.CellGrid,
            document.OverlayGrid);
  EnsureTheaterArt(services_.Art, TheaterOf(document), services_.Tables, services_.Pictures,
                   services_.Messages);
  preview_ = NewPreviewPicture();
  DrawPreview(preview_, document, services_.Art);
  DrawPreviewFrame(preview_, header_.X, header_.Y, header_.RectWidth, header_.RectHeight);
  VorschauP->update();
}

void TOpenF::ClearPreview() {
  preview_ = QImage();
  VorschauP->update();
}

}  // namespace brindle
