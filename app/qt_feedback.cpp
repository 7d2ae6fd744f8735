/*
 * Carries out requests for message boxes and progress display with Qt. ShowBox turns a numeric
 * style into a look, waits for the user, and turns the pressed button back into a numeric code, so
 * callers need not know Qt's buttons. The progress calls go on to a window that may be null, and
 * then no window is shown or changed.
 */
#include "app/qt_feedback.h"

#include <QCoreApplication>
#include <QPushButton>

#include "app/progress_window.h"

namespace brindle {

BoxLook LookOfStyle(int style) {
  BoxLook look;
  // Bits 4 to 7 choose the icon and bits 0 to 3 the buttons, so each part is matched alone.
  // Unknown values keep the defaults of BoxLook: no icon, and OK.
  switch (style & 0xF0) {
    case kIconStop:
      look.Icon = QMessageBox::Critical;
      break;
    case kIconQuestion:
      look.Icon = QMessageBox::Question;
      break;
    case kIconInformation:
      look.Icon = QMessageBox::Information;
      break;
    default:
      break;
  }
  if ((style & 0x0F) == kStyleYesNo) look.Buttons = QMessageBox::Yes | QMessageBox::No;
  if ((style & 0x0F) == kStyleYesNoCancel) {
    look.Buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
  }
  return look;
}

int ButtonCodeOf(QMessageBox::StandardButton pressed, int style) {
  if ((style & 0x0F) == kStyleYesNoCancel) {
    if (pressed == QMessageBox::Save) return kButtonYes;
    return pressed == QMessageBox::Discard ? kButtonNo : kButtonCancel;
  }
  if ((style & 0x0F) != kStyleYesNo) return kButtonOk;
  return pressed == QMessageBox::Yes ? kButtonYes : kButtonNo;
}

QString DisplayText(std::string_view text) {
  QString shown = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace('\r', '\n');
  return shown;
}

int QtFeedback::ShowBox(std::string_view caption, std::string_view text, int style) {
  BoxLook look = LookOfStyle(style);
  // These captions are not standard buttons, so the answer comes from comparing clickedButton()
  // with the pointers kept here, not from ButtonCodeOf.
  if ((style & 0x0F) == kStyleOverwriteSaveAsCancel) {
    QMessageBox box(look.Icon, DisplayText(caption), DisplayText(text), QMessageBox::NoButton,
                    owner_);
    QAbstractButton* overwrite = box.addButton("Overwrite", QMessageBox::DestructiveRole);
    QAbstractButton* saveAs = box.addButton("Save As...", QMessageBox::AcceptRole);
    QAbstractButton* cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(qobject_cast<QPushButton*>(saveAs));
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite) return kButtonYes;
    return box.clickedButton() == saveAs ? kButtonNo : kButtonCancel;
  }
  QMessageBox box(look.Icon, DisplayText(caption), DisplayText(text), look.Buttons, owner_);
  // Escape and closing the window count as pressing the button set here.
  if (look.Buttons & QMessageBox::No) box.setEscapeButton(QMessageBox::No);
  if (look.Buttons & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
  box.exec();
  auto pressed = static_cast<QMessageBox::StandardButton>(box.result());
  return ButtonCodeOf(pressed, style);
}

void QtFeedback::ShowStage(std::string_view text) {
  if (progress_) progress_->ShowStage(DisplayText(text));
}

void QtFeedback::SetProgress(int position) {
  if (progress_) progress_->SetProgress(position);
}

void QtFeedback::BeginProgressWindow() {
  if (progress_) progress_->show();
  // Lets the window paint before the caller's work goes on. Other waiting events are handled here
  // too.
  QCoreApplication::processEvents();
}

void QtFeedback::EndProgressWindow() {
  if (progress_) progress_->hide();
}

}  // namespace brindle
