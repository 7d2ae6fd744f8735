/*
 * Checks, without opening a box, how Windows message box styles become Qt icons and buttons, how
 * the pressed button becomes a Windows code, and how byte text becomes a QString.
 */
#include "app/qt_feedback.h"

#include <gtest/gtest.h>

namespace brindle {
namespace {

TEST(QtFeedback, StyleBytesGiveIconsAndButtons) {
  struct Case {
    int style;
    QMessageBox::Icon icon;
    bool yesNo;
  };
  // The high hex digit picks the icon and the low one the buttons: 0x24 is 0x20 (question) plus 4
  // (Yes/No).
  for (const Case& c :
       {Case{0x10, QMessageBox::Critical, false}, Case{0x24, QMessageBox::Question, true},
        Case{0x40, QMessageBox::Information, false}, Case{0x44, QMessageBox::Information, true},
        Case{0x00, QMessageBox::NoIcon, false}}) {
    BoxLook look = LookOfStyle(c.style);
    EXPECT_EQ(look.Icon, c.icon) << c.style;
    EXPECT_EQ(bool(look.Buttons & QMessageBox::Yes), c.yesNo) << c.style;
    EXPECT_EQ(bool(look.Buttons & QMessageBox::Ok), !c.yesNo) << c.style;
  }
}

TEST(QtFeedback, AnswersAreWindowsButtonCodes) {
  EXPECT_EQ(ButtonCodeOf(QMessageBox::Yes, 0x24), 6);
  EXPECT_EQ(ButtonCodeOf(QMessageBox::No, 0x24), 7);
  EXPECT_EQ(ButtonCodeOf(QMessageBox::NoButton, 0x24), 7);  // closed without an answer
  EXPECT_EQ(ButtonCodeOf(QMessageBox::Ok, 0x10), 1);
}

TEST(QtFeedback, TextKeepsEveryByteAndBreaksLines) {
  // The 9 bytes count 0xE9 and the CR as one each. Reading them as Latin-1 gives one character per
  // byte.
  QString shown = DisplayText(std::string_view("caf\xe9\rnext", 9));
  EXPECT_EQ(shown, QString::fromUtf8("café\nnext"));
  EXPECT_EQ(shown.toLatin1().size(), 9);
}

}  // namespace
}  // namespace brindle
