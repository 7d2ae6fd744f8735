#pragma once
// The windows' side of Feedback: message boxes and the progress window.

#include <QMessageBox>

#include "model/feedback.h"

class QWidget;

namespace brindle {

class ProgressWindow;

// The Windows style and answer of a question with a third way out: Yes saves, No discards,
// Cancel goes back.
inline constexpr int kStyleYesNoCancel = 0x03;
inline constexpr int kButtonCancel = 2;
// Overwrite (answers Yes), Save As (answers No) or Cancel.
inline constexpr int kStyleOverwriteSaveAsCancel = 0x05;

struct BoxLook {
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons Buttons = QMessageBox::Ok;
};
BoxLook LookOfStyle(int style);
// The Windows button code for the button pressed; closing a question counts as No.
int ButtonCodeOf(QMessageBox::StandardButton pressed, int style);
// Scenario text is bytes; "\r" is the messages' line break.
QString DisplayText(std::string_view text);

class QtFeedback : public Feedback {
 public:
  QtFeedback(QWidget* owner, ProgressWindow* progress) : owner_(owner), progress_(progress) {}

  void SetOwner(QWidget* owner) { owner_ = owner; }
  void SetProgressWindow(ProgressWindow* progress) { progress_ = progress; }
  int ShowBox(std::string_view caption, std::string_view text, int style) override;
  void ShowStage(std::string_view text) override;
  void SetProgress(int position) override;
  void BeginProgressWindow() override;
  void EndProgressWindow() override;

 private:
  QWidget* owner_;
  ProgressWindow* progress_;
};

}  // namespace brindle
