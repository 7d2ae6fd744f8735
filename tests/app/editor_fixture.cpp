/*
 * Builds a running editor inside a temporary folder and gives tests the means to open, save and
 * compare scenarios with it. SetUp writes an init.dat whose paths lead into that folder, then
 * starts the editor on it. The corpus pickers choose real files, CopyToMissions makes a writable
 * copy of one, and Open loads it through the main window. SaveBytes and MakeNewScenario replace
 * the window's callbacks for a path or settings, so the test supplies the answers.
 */
#include "app/editor_fixture.h"

#include <QApplication>
#include <QDialog>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <sstream>

#include "scenario_io/packed_map.h"
#include "scenario_io/scenario_loader.h"
#include "scenario_io/scenario_writer.h"

namespace brindle::test {

std::string InitDatWithDirectories(const std::filesystem::path& dir) {
  std::istringstream in(ReadFileBytes(ShippedInitDat()));
  std::string out;
  std::string line;
  while (std::getline(in, line)) {
    // Dropping the CR here and adding CRLF below gives the same result for either line ending in
    // the shipped file.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("RA=", 0) == 0) {
      line = "RA=" + (dir / "game").string() + "/";
    } else if (line.rfind("Rules=", 0) == 0) {
      // One line becomes two; the loop adds the final line ending.
      line = "Rules=" + (dir / "game" / "rules-editor.exe").string() +
             "\r\nMap=" + (dir / "missions").string() + "/";
    }
    out += line + "\r\n";
  }
  return out;
}

std::filesystem::path LargeCorpusFile() {
  std::filesystem::path largest;
  std::uintmax_t size = 0;
  for (const auto& file : CorpusFiles()) {
    // An empty file is never chosen, and on equal sizes the first one stays.
    if (std::filesystem::file_size(file) > size) {
      size = std::filesystem::file_size(file);
      largest = file;
    }
  }
  return largest;
}

// The smallest real file whose packed map decodes: any corpus folder has one to offer.
std::filesystem::path SmallCorpusFile() {
  std::filesystem::path smallest;
  std::uintmax_t size = 0;
  auto cells = std::make_unique<CellGridArray>();
  auto overlays = std::make_unique<OverlayGridArray>();
  for (const auto& file : CorpusFiles()) {
    const std::uintmax_t fileSize = std::filesystem::file_size(file);
    // Checked before decoding, so a file that could not win is not decoded.
    if (!smallest.empty() && fileSize >= size) continue;
    if (DecodePackedText(ReadFileBytes(file), ShippedCatalogue(), *cells, *overlays) != kPackedOk) {
      continue;
    }
    smallest = file;
    size = fileSize;
  }
  return smallest;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::string RoundTripBytes(const std::filesystem::path& file) {
  ScriptedFeedback quiet;
  auto scenario = std::make_unique<Scenario>();
  ClearScenario(*scenario);
  // A file that cannot be read and a scenario that cannot be written both give an empty string.
  if (!LoadScenario(*scenario, ShippedCatalogue(), file, quiet).FileRead) return {};
  std::string error;
  return ScenarioText(*scenario, ShippedCatalogue(), scenario->LoadedText, &error).value_or("");
}

void InspectNextModal(std::function<void(QWidget* modal)> inspect) {
  auto* poll = new QTimer;
  // Shared because the count must outlive this function, which returns before the first tick.
  auto ticks = std::make_shared<int>(0);
  QObject::connect(poll, &QTimer::timeout, [poll, ticks, inspect = std::move(inspect)] {
    QWidget* modal = QApplication::activeModalWidget();
    // Only ticks without a modal window count: 1000 of them at 5 ms give up after about 5 seconds.
    if (!modal && ++*ticks < 1000) return;
    // Stopped before inspect runs, as inspect may process events and a further tick would enter it
    // again. Deletion is deferred because the timer is still emitting its signal.
    poll->stop();
    poll->deleteLater();
    if (!modal) return;
    inspect(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  });
  poll->start(5);
}

void EditorTest::SetUp() {
  programDir = dir / "prog";
  missionDir = dir / "missions";
  std::filesystem::create_directories(programDir);
  std::filesystem::create_directories(missionDir);
  std::filesystem::create_directories(dir / "game");
  WriteFileBytes(programDir / "init.dat", InitDatWithDirectories(dir.Path()));
  // Tests run side by side in processes of their own: each keeps its settings in its own folder.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                     QString::fromStdString((dir / "settings").string()));
  editor = std::make_unique<Editor>(&feedback);
  StartupInputs inputs;
  inputs.ProgramDir = programDir;
  inputs.UserConfigDir = dir / "config";
  ASSERT_EQ(editor->Start(inputs), 0);
}

// Destroys the editor while the feedback object and the folder it uses still exist.
void EditorTest::TearDown() { editor.reset(); }

std::filesystem::path EditorTest::CopyToMissions(const std::filesystem::path& source,
                                                 const std::string& name) {
  const std::filesystem::path target =
      missionDir / (name.empty() ? source.filename().string() : name);
  std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
  // The corpus may be read-only; the copy is the test's to change.
  std::filesystem::permissions(target, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  return target;
}

bool EditorTest::Open(const std::filesystem::path& path) {
  if (path.empty()) return false;
  return Map().OpenFile(path);
}

std::string EditorTest::SaveBytes(const std::string& name) {
  const std::filesystem::path out = dir / name;
  // The callback stays set after the call, so a later Save As writes to the same file unless a
  // test replaces it.
  Map().AskSavePath = [out] { return QString::fromStdString(out.string()); };
  Map().saveScenarioAs();
  return ReadFileBytes(out);
}

void EditorTest::ShowMap() {
  Map().resize(1200, 900);
  Map().show();
  QCoreApplication::processEvents();
}

void EditorTest::MakeNewScenario(const NewScenarioSettings& settings) {
  // Captures a copy, since the callback stays installed after the caller's settings are gone.
  Map().Tools->AskNewScenario = [settings] { return settings; };
  Map().Tools->newScenario();
}

}  // namespace brindle::test
