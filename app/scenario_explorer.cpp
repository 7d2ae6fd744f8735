/*
 * Lets the user browse folders for a scenario, read its header, preview its map, and open, edit or
 * delete it. A choice flows one way: ShowAtDirectory sets the drive and the tree and calls
 * folderChanged, which resets the file list and calls fileChosen. That method decides whether the
 * file has a readable header and brings the buttons, labels and preview into line. Where the code
 * moves a selection itself, it blocks the selection signals and calls the handler directly if one
 * is needed. The dialog ends with openChosen, which keeps the path, or with cancel.
 */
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

#include "app/user_settings.h"
#include "mapview/preview_renderer.h"
#include "mapview/screen_fit.h"
#include "mapview/tile_atlas.h"
#include "model/message_catalogue.h"
#include "model/text_rules.h"
#include "scenario_io/packed_map.h"

namespace brindle {

// PreviewBox: shows the preview picture, or the window's background while there is none.
class PreviewCanvas : public QWidget {
 public:
  PreviewCanvas(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setFixedSize(kPreviewPixels, kPreviewPixels);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.isNull()) return;
    QPainter(this).drawImage(0, 0, picture_);
  }

 private:
  // A reference to the explorer's picture, not a copy: the explorer replaces the picture and calls
  // update(), and the next paint shows the new one. The picture has to stay alive as long as this
  // widget can paint.
  const QImage& picture_;
};

namespace {

constexpr int kListWidth = 225;
constexpr const char* kPreviewKey = "Explorer/Preview";

// Keeps names with letters outside ASCII intact: Windows paths are made of wide characters, while
// elsewhere they are bytes in the encoding that QFile uses for file names.
std::filesystem::path ToPath(const QString& path) {
#ifdef Q_OS_WIN
  return std::filesystem::path(path.toStdWString());
#else
  return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Splits a mask at its semicolons: "*.ini; *.mpr" gives "*.ini" and "*.mpr". The trimming matters,
// because a pattern with a leading space would match only names that start with one. Empty parts
// are dropped.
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
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the file name
  // field would then also press one of them.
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

// The window flags ask for a title bar without a close button. No folder is shown yet; that takes
// a call of ShowAtDirectory.
ScenarioExplorer::ScenarioExplorer(ExplorerServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      services_(std::move(services)),
      document_(std::make_unique<ScenarioPreview>()) {
  setWindowTitle("Scenario Explorer");
  setModal(true);
  // The controls must exist before the next two calls, which reach into them. The buttons start
  // disabled because no file is chosen.
  BuildControls();
  SetButtonsEnabled(false);
  SetFileMask(kScenarioMask);
}

// Defined here, where ScenarioPreview is a complete type, as deleting it through the unique_ptr
// requires.
ScenarioExplorer::~ScenarioExplorer() = default;

// The layout needs the widgets from the three steps before it. The connections come last, so that
// filling the controls sets off no handler.
void ScenarioExplorer::BuildControls() {
  BuildFileLists();
  BuildButtons();
  BuildPreview();
  LayOutControls();
  ConnectControls();
}

// The drive, folder and file lists, the file name and the filter.
void ScenarioExplorer::BuildFileLists() {
  DriveList = new QComboBox(this);
  DriveList->setMinimumWidth(kListWidth);
  for (const QFileInfo& drive : QDir::drives()) DriveList->addItem(drive.absoluteFilePath());
  // The home folder joins the drives as a starting point of its own. ShowAtDirectory prefers the
  // longest entry that contains the folder, so it wins over a plain root for folders below it.
  if (DriveList->findText(QDir::homePath()) < 0) DriveList->addItem(QDir::homePath());

  dirModel_ = new QFileSystemModel(this);
  dirModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  FolderList = new QTreeView(this);
  FolderList->setModel(dirModel_);
  // Column 0 holds the name; the others would only take width from it.
  for (int column = 1; column < dirModel_->columnCount(); ++column) FolderList->hideColumn(column);
  FolderList->header()->hide();
  FolderList->setMinimumSize(kListWidth, 169);

  filesModel_ = new QFileSystemModel(this);
  filesModel_->setFilter(QDir::Files | QDir::NoDotAndDotDot);
  // Files that do not match the mask are hidden. By default the model would list them greyed out.
  filesModel_->setNameFilterDisables(false);
  FileList = new QListView(this);
  FileList->setModel(filesModel_);
  FileList->setMinimumSize(kListWidth, 116);
  // Long names show whole: the list scrolls sideways rather than cutting them.
  FileList->setWordWrap(false);
  FileList->setTextElideMode(Qt::ElideNone);
  FileList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);

  FileNameEdit = new QLineEdit(kScenarioMask, this);
  FileNameEdit->setMinimumWidth(kListWidth);
  FilterCombo = new QComboBox(this);
  FilterCombo->setMinimumWidth(kListWidth);
  // The mask travels as the item's data, where filterChanged reads it; the caption is only for the
  // user.
  FilterCombo->addItem("Red Alert Missions  (*.ini; *.mpr)", QString(kScenarioMask));
  FilterCombo->addItem("All Files (*.*)", QString("*.*"));
}

void ScenarioExplorer::BuildButtons() {
  FileManagerButton = Button("Explorer", "Start Windows 95 Explorer", 73, this);
  EditorButton = Button("Editor", "Open the selected file in the Windows Notepad", 73, this);
  DeleteButton = Button("Delete", "Delete the selected File", 81, this);
  OpenChosenButton = Button("Open", "Open the selected Mission", 73, this);
  CancelButton = Button("Cancel", "Close Scenario Explorer", 73, this);
  HelpButton = Button("Help", "Show Help", 81, this);
}

// The preview picture and what the header tells of the chosen file.
void ScenarioExplorer::BuildPreview() {
  PreviewFrame = new QFrame(this);
  PreviewFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  PreviewFrame->setLineWidth(1);
  // Two pixels larger than the canvas, one on each side for the frame's line, which is why the
  // canvas sits at (1, 1).
  PreviewFrame->setFixedSize(kPreviewPixels + 2, kPreviewPixels + 2);
  PreviewBox = new PreviewCanvas(preview_, PreviewFrame);
  PreviewBox->move(1, 1);

  PreviewCheck = new QCheckBox("Preview", this);
  PreviewCheck->setToolTip("Show selected Map in preview window");
  // The user's last choice.
  PreviewCheck->setChecked(UserSettings().value(kPreviewKey, false).toBool());
  SizeLabel = HintLabel("Mapsize:", "Size of the selected Mission in cells", this);
  NameLabel = HintLabel("Name:", "Name of the Mission", this);
  TheaterInfoLabel = HintLabel("Theater:", "Landscape of the Mission", this);
}

// The lists and buttons on the left, the preview and its labels on the right.
void ScenarioExplorer::LayOutControls() {
  auto* left = new QVBoxLayout;
  left->setSpacing(6);
  left->addWidget(DriveList);
  // The stretch factors give the file list the larger share of the height as the window grows.
  left->addWidget(FolderList, 1);
  left->addWidget(FileList, 2);
  left->addWidget(FileNameEdit);
  left->addWidget(FilterCombo);
  auto* buttons = new QGridLayout;
  buttons->setSpacing(3);
  buttons->addWidget(FileManagerButton, 0, 0);
  buttons->addWidget(EditorButton, 0, 1);
  buttons->addWidget(DeleteButton, 0, 2);
  buttons->addWidget(OpenChosenButton, 1, 0);
  buttons->addWidget(CancelButton, 1, 1);
  buttons->addWidget(HelpButton, 1, 2);
  left->addLayout(buttons);

  auto* labels = new QVBoxLayout;
  labels->setSpacing(1);
  labels->addWidget(SizeLabel);
  labels->addWidget(NameLabel);
  labels->addWidget(TheaterInfoLabel);
  labels->addStretch();
  auto* below = new QHBoxLayout;
  below->addSpacing(28);
  below->addWidget(PreviewCheck, 0, Qt::AlignTop);
  below->addSpacing(40);
  below->addLayout(labels, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(PreviewFrame);
  right->addLayout(below);

  auto* all = new QHBoxLayout(this);
  all->setContentsMargins(7, 7, 7, 7);
  all->setSpacing(12);
  all->addLayout(left, 1);
  all->addLayout(right);
  setSizeGripEnabled(true);
  resize(SizeOnScreen(sizeHint()));
}

void ScenarioExplorer::ConnectControls() {
  // The activated signal comes only from the user's choice, so the setCurrentIndex in
  // ShowAtDirectory does not come back here through driveChanged.
  connect(DriveList, &QComboBox::activated, this, &ScenarioExplorer::driveChanged);
  // Both lists fill in the background: show the current folder and file once their rows exist.
  // The tree keeps the current folder in sight while it fills and sorts its rows, until the user
  // scrolls or picks a folder.
  auto follow = [this] {
    // The scroll waits for the next turn of the event loop, when the model has finished the change
    // it is reporting. ScrollToCurrentFolder tests followFolder_ again, because the user may have
    // scrolled in between.
    if (followFolder_) QTimer::singleShot(0, this, [this] { ScrollToCurrentFolder(); });
  };
  connect(dirModel_, &QFileSystemModel::directoryLoaded, this, follow);
  connect(dirModel_, &QFileSystemModel::layoutChanged, this, follow);
  // This signal reports the user's handling of the scroll bar, not a scrollTo from the code, so
  // the explorer's own scrolling does not end the following.
  connect(FolderList->verticalScrollBar(), &QScrollBar::actionTriggered, this,
          [this] { followFolder_ = false; });
  connect(filesModel_, &QFileSystemModel::directoryLoaded, this,
          [this] { FileList->scrollTo(FileList->currentIndex()); });
  connect(FolderList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            const QString path = dirModel_->filePath(current);
            followFolder_ = false;
            // Coming back to the folder already shown must not drop the chosen file, which
            // folderChanged would do.
            if (path != currentDir_) folderChanged(path);
          });
  connect(FileList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            // With no current row the path is empty, and fileChosen then clears the description
            // and the preview.
            fileChosen(current.isValid() ? filesModel_->filePath(current) : QString());
          });
  // Enter and a double-click open the chosen file.
  connect(FileList, &QListView::activated, this, [this] { openChosen(); });
  connect(FileNameEdit, &QLineEdit::returnPressed, this, &ScenarioExplorer::fileNameEntered);
  connect(FilterCombo, &QComboBox::activated, this, &ScenarioExplorer::filterChanged);
  connect(PreviewCheck, &QCheckBox::clicked, this, &ScenarioExplorer::previewToggled);
  connect(OpenChosenButton, &QPushButton::clicked, this, &ScenarioExplorer::openChosen);
  connect(CancelButton, &QPushButton::clicked, this, &ScenarioExplorer::cancel);
  connect(DeleteButton, &QPushButton::clicked, this, &ScenarioExplorer::deleteChosen);
  connect(EditorButton, &QPushButton::clicked, this, &ScenarioExplorer::openInEditor);
  connect(FileManagerButton, &QPushButton::clicked, this, &ScenarioExplorer::showInFileManager);
  connect(HelpButton, &QPushButton::clicked, this, &ScenarioExplorer::showHelp);
}

// Shows a folder in the drive list, the tree and the file list together. The start of the
// program's browsing, a new drive and a typed folder can share this path, because it sets each of
// the three anew.
void ScenarioExplorer::ShowAtDirectory(const std::filesystem::path& directory) {
  QString target = QDir::cleanPath(QString::fromStdString(directory.string()));
  // A folder that has gone shows its nearest existing parent.
  while (!QFileInfo(target).isDir() && !QDir(target).isRoot() && !target.isEmpty()) {
    target = QFileInfo(target).absolutePath();
  }
  int drive = 0;
  int longest = -1;
  for (int i = 0; i < DriveList->count(); ++i) {
    const QString root = DriveList->itemText(i);
    // The root must end at a slash or at the end of the path, so "/data/map" does not count as
    // containing "/data/maps". Of the entries that fit, the longest wins: with "/" and "/data"
    // listed, "/data/maps" selects "/data". If none fits, the first entry is used.
    const bool inside =
        target.startsWith(root, Qt::CaseInsensitive) &&
        (root.endsWith('/') || target.size() == root.size() || target.at(root.size()) == '/');
    if (inside && root.size() > longest) {
      drive = i;
      longest = static_cast<int>(root.size());
    }
  }
  DriveList->setCurrentIndex(drive);
  dirModel_->setRootPath(DriveList->itemText(drive));
  FolderList->setRootIndex(dirModel_->index(DriveList->itemText(drive)));
  const QModelIndex folder = dirModel_->index(target);
  {
    // Without the blocker, currentChanged would switch off followFolder_ and call folderChanged,
    // which is called directly at the end.
    const QSignalBlocker blocker(FolderList->selectionModel());
    FolderList->setCurrentIndex(folder);
  }
  // Opens the ancestors of the folder, since a row inside a closed branch cannot be seen.
  for (QModelIndex parent = folder.parent(); parent.isValid(); parent = parent.parent()) {
    FolderList->expand(parent);
  }
  // Following starts again even if the user scrolled earlier. The scroll below may come before the
  // rows are loaded; the model's signals then repeat it.
  followFolder_ = true;
  FolderList->scrollTo(folder);
  folderChanged(target);
}

void ScenarioExplorer::ScrollToCurrentFolder() {
  if (followFolder_)
    FolderList->scrollTo(FolderList->currentIndex(), QAbstractItemView::PositionAtCenter);
}

void ScenarioExplorer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A scroll made before the dialog was shown worked with a tree that did not yet have its final
  // size, so it is repeated here.
  ScrollToCurrentFolder();
}

void ScenarioExplorer::driveChanged(int index) {
  if (index < 0 || index >= DriveList->count()) return;
  // Choosing a drive takes the same way as any other folder, so the root of the tree changes along
  // with the file list.
  ShowAtDirectory(ToPath(DriveList->itemText(index)));
}

void ScenarioExplorer::folderChanged(const QString& directory) {
  // An invalid row of the tree has an empty path; the folder shown then stays.
  if (directory.isEmpty()) return;
  currentDir_ = directory;
  // setRootPath returns the index of the new folder, and the list needs it as its root to show
  // that folder's files. The rows arrive later, in the background.
  FileList->setRootIndex(filesModel_->setRootPath(directory));
  {
    const QSignalBlocker blocker(FileList->selectionModel());
    FileList->clearSelection();
    FileList->setCurrentIndex(QModelIndex());
  }
  // The signal was blocked above, so the file chosen in the old folder is dropped here.
  fileChosen(QString());
}

// Sets the state that the other actions rely on. selectedFile_ takes the path even when no header
// can be read, while valid_ becomes true only with a header. An empty path means that nothing is
// chosen.
void ScenarioExplorer::fileChosen(const QString& filePath) {
  valid_ = false;
  selectedFile_ = filePath;
  // With no file the field keeps its text, so a mask or a name the user typed is not wiped.
  if (!filePath.isEmpty()) FileNameEdit->setText(QFileInfo(filePath).fileName());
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
  // Must come before DrawPreviewOf, which takes the theater and the map rectangle from the header_
  // stored here.
  ShowHeader(*header);
  if (PreviewCheck->isChecked()) {
    DrawPreviewOf(filePath);
  } else {
    ClearPreview();
  }
}

// Enter in the name field can mean three things: a text with * or ? becomes the new mask, a folder
// is opened, and anything else is taken as a file name. Typing ".." in /data/maps therefore shows
// /data.
void ScenarioExplorer::fileNameEntered() {
  const QString text = FileNameEdit->text().trimmed();
  if (text.isEmpty()) return;
  if (text.contains('*') || text.contains('?')) {
    SetFileMask(text);
    return;
  }
  // A relative name is looked up in the folder shown; an absolute path stands on its own.
  const QFileInfo typed(QDir(currentDir_), text);
  if (typed.isDir()) {
    ShowAtDirectory(ToPath(typed.absoluteFilePath()));
    return;
  }
  const QString path = typed.absoluteFilePath();
  {
    const QSignalBlocker blocker(FileList->selectionModel());
    FileList->setCurrentIndex(filesModel_->index(path));
  }
  FileList->scrollTo(FileList->currentIndex());
  // A name that does not exist counts as no choice, which disables the buttons that need a file.
  // The call is direct because the selection signal was blocked.
  fileChosen(typed.exists() ? path : QString());
}

void ScenarioExplorer::filterChanged(int index) {
  if (index < 0) return;
  SetFileMask(FilterCombo->itemData(index).toString());
  // SetFileMask has stored the mask by now, and dropping the choice there leaves this field alone,
  // so it shows the new mask.
  FileNameEdit->setText(fileMask_);
}

void ScenarioExplorer::SetFileMask(const QString& mask) {
  fileMask_ = mask;
  filesModel_->setNameFilters(MaskFilters(mask));
  {
    // The new mask may hide the chosen file, so the selection is given up rather than left on a
    // row that is gone.
    const QSignalBlocker blocker(FileList->selectionModel());
    FileList->clearSelection();
    FileList->setCurrentIndex(QModelIndex());
  }
  // Nothing needs clearing if no file was chosen, as during the constructor's call.
  if (!selectedFile_.isEmpty()) fileChosen(QString());
}

void ScenarioExplorer::previewToggled() {
  // Stored at once, with or without a chosen file, so that the next explorer starts with the same
  // setting.
  UserSettings().setValue(kPreviewKey, PreviewCheck->isChecked());
  if (PreviewCheck->isChecked() && valid_) {
    DrawPreviewOf(selectedFile_);
  } else {
    ClearPreview();
  }
}

void ScenarioExplorer::openChosen() {
  // Enter and a double-click in the list arrive here even while the Open button is disabled, so
  // the test is needed as well.
  if (!valid_) return;
  scenarioPath_ = ToPath(selectedFile_).string();
  accept();
}

void ScenarioExplorer::cancel() { reject(); }

void ScenarioExplorer::deleteChosen() {
  if (selectedFile_.isEmpty()) return;
  // Any answer but Yes keeps the file; the code below then only reads it again.
  if (services_.Messages.ShowCatalogueMessage(38, kIconQuestion | kStyleYesNo) == kButtonYes) {
    const QModelIndex index = filesModel_->index(selectedFile_);
    // Removing through the model takes the file off the list at once.
    if (!index.isValid() || !filesModel_->remove(index)) QFile::remove(selectedFile_);
  }
  // Read the selection again: a kept file stays selected, a deleted one leaves nothing.
  const QString kept = QFileInfo::exists(selectedFile_) ? selectedFile_ : QString();
  if (kept.isEmpty()) {
    const QSignalBlocker blocker(FileList->selectionModel());
    FileList->clearSelection();
    FileList->setCurrentIndex(QModelIndex());
  }
  fileChosen(kept);
}

void ScenarioExplorer::openInEditor() {
  if (selectedFile_.isEmpty()) return;
  // Only a failure to start a program is reported. The explorer does not wait for the editor, so
  // later changes to the file show once it is chosen again.
  if (!OpenUrl(QUrl::fromLocalFile(selectedFile_))) {
    services_.Messages.ShowBox(
        kProgramTitle,
        "No program to edit text files could be started for " +
            QDir::toNativeSeparators(selectedFile_).toStdString() +
            ".\rInstall a text editor and make it your desktop's choice for such files.",
        kIconStop | kStyleOk);
  }
}

void ScenarioExplorer::showInFileManager() {
  if (!OpenUrl(QUrl::fromLocalFile(currentDir_))) {
    services_.Messages.ShowBox(kProgramTitle,
                               "No file manager could be started to show " +
                                   QDir::toNativeSeparators(currentDir_).toStdString() +
                                   ".\rInstall one and make it your desktop's choice for folders.",
                               kIconStop | kStyleOk);
  }
}

void ScenarioExplorer::showHelp() {
  // The help callback is optional; without one the button does nothing.
  if (services_.ShowHelp) services_.ShowHelp(kExplorerHelpTopic);
}

bool ScenarioExplorer::OpenUrl(const QUrl& url) {
  // A callback from the caller replaces the desktop's own handling, and its result decides whether
  // the error messages above appear.
  return services_.OpenUrl ? services_.OpenUrl(url) : QDesktopServices::openUrl(url);
}

// Returns the rows loaded so far, since the model fills in the background. The names are sorted
// here without regard to case, so the result does not depend on the order of the model.
QStringList ScenarioExplorer::ListedFiles() const {
  QStringList names;
  const QModelIndex root = FileList->rootIndex();
  for (int row = 0; row < filesModel_->rowCount(root); ++row) {
    names << filesModel_->fileName(filesModel_->index(row, 0, root));
  }
  names.sort(Qt::CaseInsensitive);
  return names;
}

// Only the actions that need a file are switched. The file manager, Cancel and Help stay usable
// without one.
void ScenarioExplorer::SetButtonsEnabled(bool on) {
  DeleteButton->setEnabled(on);
  EditorButton->setEnabled(on);
  OpenChosenButton->setEnabled(on);
}

void ScenarioExplorer::ShowHeader(const ScenarioHeader& header) {
  // Kept for DrawPreviewOf, which has no header parameter and reads this copy.
  header_ = header;
  SizeLabel->setText(QString::fromLatin1(MapSizeLabel(header)));
  NameLabel->setText(QString::fromLatin1(MissionNameLabel(header)));
  TheaterInfoLabel->setText(QString::fromLatin1(TheaterLabel(header)));
}

void ScenarioExplorer::ClearDescription() {
  // Reset along with the labels, so that no rectangle or theater of an earlier file remains.
  header_ = ScenarioHeader();
  SizeLabel->setText("Mapsize:");
  NameLabel->setText("Name:");
  TheaterInfoLabel->setText("Theater:");
}

void ScenarioExplorer::DrawPreviewOf(const QString& filePath) {
  ScenarioPreview& document = *document_;
  // One document serves each preview in turn. Both grids are reset first, or cells that the new
  // file does not fill would show the map drawn before.
  for (MapCell& cell : document.CellGrid) cell = MapCell{255, 0};
  document.OverlayGrid.fill(-1);
  // These flags are set before TheaterOf is asked about the document below.
  document.Snow = header_.Snow;
  document.Interior = EqualsNoCase(header_.Theater, "Interior");
  const std::filesystem::path path = ToPath(filePath);
  std::string text;
  // The result of reading is not tested here but handed on to UnpackMap, so a failed read and a
  // failed unpacking are reported through the same call of ShowUnpackResult.
  const int read = ReadScenarioText(path, text);
  PackedMapBytes asRead;
  const int unpacked =
      UnpackMap(read, text, services_.Tables, document.CellGrid, document.OverlayGrid, &asRead);
  ShowUnpackResult(services_.Messages, path, unpacked);
  document.MapPackBytes = std::move(asRead.Map);
  // The art for this theater is requested before DrawPreview uses it.
  EnsureTheaterArt(services_.Art, TheaterOf(document), services_.Tables, services_.Pictures,
                   services_.Messages);
  // Assigning to preview_ is enough to reach the canvas, which holds a reference to it. The frame
  // is drawn after the map so that it lies on top.
  preview_ = NewPreviewPicture();
  DrawPreview(preview_, document, services_.Art);
  DrawPreviewFrame(preview_, header_.X, header_.Y, header_.RectWidth, header_.RectHeight);
  PreviewBox->update();
}

void ScenarioExplorer::ClearPreview() {
  // A null picture makes the canvas paint nothing, which leaves the window's background in sight.
  preview_ = QImage();
  PreviewBox->update();
}

}  // namespace brindle
