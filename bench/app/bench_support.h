#pragma once
// What the window benchmarks share: boxes answered without a window. bench_main.cpp starts Qt
// on the offscreen platform before the benchmarks run.

#include <QCoreApplication>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup.h"
#include "model/feedback.h"

namespace brindle::bench {

class QuietFeedback : public Feedback {
 public:
  int ShowBox(std::string_view, std::string_view, int style) override {
    return (style & 0x0F) == kStyleYesNo ? kButtonNo : kButtonOk;
  }
  void ShowStage(std::string_view) override {}
  void SetProgress(int) override {}
};

struct EditorSession;

// Every session alive; EndSessions closes their editors while the application still exists
// (the sessions themselves are statics, which outlive main's QApplication).
inline std::vector<EditorSession*>& LiveSessions() {
  static std::vector<EditorSession*> sessions;
  return sessions;
}
void EndSessions();

// The editor started in a program folder of its own holding the shipped init.dat; App is null
// when start-up failed. The folder goes with the session.
struct EditorSession {
  std::filesystem::path Dir;
  QuietFeedback Boxes;
  std::unique_ptr<Editor> App;

  explicit EditorSession(const std::string& name) {
    Dir = std::filesystem::temp_directory_path() /
          ("brindle-" + name + "-bench-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::create_directories(Dir);
    std::filesystem::copy_file(std::filesystem::path(BRINDLE_SOURCE_DIR) / "resources" / "init.dat",
                               Dir / "init.dat", std::filesystem::copy_options::overwrite_existing);
    App = std::make_unique<Editor>(&Boxes);
    StartupInputs inputs;
    inputs.ProgramDir = Dir;
    inputs.UserConfigDir = Dir / "config";
    inputs.CanAsk = false;  // nobody answers the directory options
    if (App->Start(inputs) != 0) App.reset();
    LiveSessions().push_back(this);
  }
  ~EditorSession() {
    End();
    std::erase(LiveSessions(), this);
  }
  // The windows go before the application object does; the folder with them.
  void End() {
    App.reset();
    std::error_code ec;
    std::filesystem::remove_all(Dir, ec);
  }
  EditorSession(const EditorSession&) = delete;
  EditorSession& operator=(const EditorSession&) = delete;
};

inline void EndSessions() {
  for (EditorSession* session : LiveSessions()) session->End();
}

}  // namespace brindle::bench
