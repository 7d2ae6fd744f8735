#pragma once
// How the core tells the user something without knowing any window.

#include <string_view>

namespace brindle {

// Message-box style bytes and the button codes they answer with.
enum MessageStyle : int {
  kStyleOk = 0x00,
  kStyleYesNo = 0x04,
  kIconStop = 0x10,
  kIconQuestion = 0x20,
  kIconInformation = 0x40,
};
enum ButtonCode : int { kButtonOk = 1, kButtonYes = 6, kButtonNo = 7 };

struct Feedback {
  virtual ~Feedback() = default;
  // A numbered message with the caption "Brindlewood"; by default shown through ShowBox.
  virtual int ShowCatalogueMessage(int number, int style);
  // A box with its own caption; returns 1 OK, 6 Yes or 7 No.
  virtual int ShowBox(std::string_view caption, std::string_view text, int style) = 0;
  virtual void ShowStage(std::string_view text) = 0;
  virtual void SetProgress(int position) = 0;
  // Shows the progress window as it is (a save names no stage) and lets pending events run;
  // EndProgressWindow hides it again.
  virtual void BeginProgressWindow() {}
  virtual void EndProgressWindow() {}
};

}  // namespace brindle
