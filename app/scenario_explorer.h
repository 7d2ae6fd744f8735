#pragma once
// ScenarioExplorer, the Scenario Explorer: chooses the scenario to open, with its header values and
// a preview of its whole map drawn from a document of its own (the open scenario is never read).

#include <QDialog>
#include <QImage>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "mapview/theater_art.h"
#include "model/feedback.h"
#include "model/game_catalogue.h"
#include "model/scenario_model.h"
#include "scenario_io/scenario_header.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTreeView;

namespace brindle {

struct ExplorerServices {
  const Catalogue& Tables;
  Feedback& Messages;
  PreparedArt& Art;  // the application's pictures; a theater is prepared when first previewed
  PictureSource& Pictures;
  std::function<void(int topic)> ShowHelp;
  // The desktop's opener for the text editor and the file manager; QDesktopServices when empty.
  std::function<bool(const QUrl&)> OpenUrl;
};

inline constexpr int kExplorerHelpTopic = 7;
inline constexpr const char* kScenarioMask = "*.ini;*.mpr";

class ScenarioExplorer : public QDialog {  // the Scenario Explorer
  Q_OBJECT

 public:
  explicit ScenarioExplorer(ExplorerServices services, QWidget* parent = nullptr);
  ~ScenarioExplorer() override;

  // Before each showing: the drive and the folder of the missions directory.
  void ShowAtDirectory(const std::filesystem::path& directory);
  // The full path of the file chosen by Open.
  const std::string& ScenarioPath() const { return scenarioPath_; }

  // Handlers, public so that tests drive them.
  void driveChanged(int index);
  void folderChanged(const QString& directory);
  void fileChosen(const QString& filePath);  // empty: nothing selected
  void fileNameEntered();
  void filterChanged(int index);
  void previewToggled();
  void openChosen();
  void cancel();
  void deleteChosen();
  void openInEditor();
  void showInFileManager();
  void showHelp();

  // What the window shows.
  bool SelectionValid() const { return valid_; }
  const QString& CurrentDirectory() const { return currentDir_; }
  const QString& SelectedFile() const { return selectedFile_; }
  QString FileMask() const { return fileMask_; }
  const QImage& PreviewPicture() const { return preview_; }
  // The rectangle in cells framed on the preview, from the selected file's header.
  const ScenarioHeader& PreviewHeader() const { return header_; }
  // Files of the current folder the list holds now, by name.
  QStringList ListedFiles() const;

  QComboBox* DriveList = nullptr;
  QTreeView* FolderList = nullptr;
  QListView* FileList = nullptr;
  QLineEdit* FileNameEdit = nullptr;
  QComboBox* FilterCombo = nullptr;
  QPushButton* FileManagerButton = nullptr;
  QPushButton* EditorButton = nullptr;
  QPushButton* DeleteButton = nullptr;
  QPushButton* OpenChosenButton = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* HelpButton = nullptr;
  QFrame* PreviewFrame = nullptr;
  QWidget* PreviewBox = nullptr;  // the preview, 384 by 384
  QCheckBox* PreviewCheck = nullptr;
  QLabel* SizeLabel = nullptr;
  QLabel* NameLabel = nullptr;
  QLabel* TheaterInfoLabel = nullptr;

 private:
  void showEvent(QShowEvent* event) override;
  void BuildControls();
  void BuildFileLists();
  void BuildButtons();
  void BuildPreview();
  void LayOutControls();
  void ConnectControls();
  void ScrollToCurrentFolder();
  void SetFileMask(const QString& mask);
  void SetButtonsEnabled(bool on);
  void ShowHeader(const ScenarioHeader& header);
  void ClearDescription();
  void DrawPreviewOf(const QString& filePath);
  void ClearPreview();
  bool OpenUrl(const QUrl& url);

  ExplorerServices services_;
  QFileSystemModel* dirModel_ = nullptr;
  QFileSystemModel* filesModel_ = nullptr;
  QString currentDir_;
  QString selectedFile_;
  QString fileMask_;
  bool valid_ = false;
  bool followFolder_ = false;  // keep the current folder in sight while the tree fills
  ScenarioHeader header_;
  std::unique_ptr<ScenarioPreview> document_;
  QImage preview_;
  std::string scenarioPath_;
};

}  // namespace brindle
