#pragma once
// What the trigger and team type wizards do alike: they edit a working copy of one record, and
// OK turns it into one step that appends the record or replaces the one it was taken from.

#include <QBoxLayout>
#include <QDialog>
#include <QGridLayout>
#include <QPushButton>
#include <QScrollArea>
#include <optional>
#include <string_view>
#include <utility>

#include "editors/editor_controls.h"
#include "editors/editor_links.h"
#include "mapview/screen_fit.h"
#include "model/edit_history.h"
#include "model/text_rules.h"

namespace brindle {

template <class List>
bool NameIsFree(const List& list, int self, std::string_view name);

// The first record other than self whose name equals name without regard to case; -1 for none.
template <class List>
int OtherWithName(const List& list, int self, std::string_view name) {
  for (int i = 0; i < list.Count(); ++i) {
    if (i != self && EqualsNoCase(list.Items(i).Name, name)) return i;
  }
  return -1;
}

// Record `index` of `list` into `working` and its position into `current`; a new record (from
// `fresh`) or a copy (named "Copy", with no text of its own) is to be appended. False when
// there is no record `index` to edit or copy.
template <class List, class Record>
bool TakeWorkingCopy(const List& list, int mode, int index, Record fresh, Record& working,
                     int& current) {
  if (mode == kWizardNew) {
    working = std::move(fresh);
    current = list.Count();
    return true;
  }
  if (index < 0 || index >= list.Count()) return false;
  working = list.Items(index);
  current = index;
  if (mode == kWizardCopy) {
    working.Name = "Copy";
    working.FileText = {};
    current = list.Count();
  }
  return true;
}

// Shows its contents whole where the screen has room, and scrolls them where it has not.
class WholeScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
  }
  QSize minimumSizeHint() const override { return QSize(160, 120); }
};

struct WizardButtons {
  QPushButton* Ok;
  QPushButton* Cancel;
  QPushButton* Help;
};

// A wizard's groups above its OK (the default), Cancel and Help buttons, which keep to the
// right; the caller connects them. The groups scroll on a screen too small for them.
inline WizardButtons LayOutWizard(QDialog& wizard, QGridLayout* groups, const char* okHint,
                                  const char* helpHint) {
  const WizardButtons b{MakeButton(&wizard, "OKB", "OK", okHint),
                        MakeButton(&wizard, "CancelB", "Cancel", "Cancel operation"),
                        MakeButton(&wizard, "HelpB", "Help", helpHint)};
  b.Ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(b.Ok);
  buttons->addWidget(b.Cancel);
  buttons->addWidget(b.Help);
  auto* body = new QWidget;
  body->setLayout(groups);
  auto* scroll = new WholeScrollArea(&wizard);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  auto* outer = new QVBoxLayout(&wizard);
  outer->addWidget(scroll, 1);
  outer->addLayout(buttons);
  return b;
}

// Help shows the wizard's topic.
inline void ShowWizardHelp(const EditorLinks& links, int topic) {
  if (links.ShowHelp) links.ShowHelp(topic);
}

// An edit of a record that is gone (deleted from its list meanwhile) ends: the wizard hides.
template <class List>
void HideIfRecordGone(QDialog& wizard, const List& list, int mode, int current) {
  if (wizard.isVisible() && mode == kWizardEdit && current >= list.Count()) wizard.hide();
}

// A modeless wizard in front, ready for typing.
inline void BringForward(QDialog& wizard) {
  // The first time, a size the screen has room for; later the size the user gave it.
  if (!wizard.testAttribute(Qt::WA_Resized)) wizard.resize(SizeOnScreen(wizard.sizeHint()));
  wizard.show();
  wizard.raise();
  wizard.activateWindow();
}

// The scenario's list a wizard edits and the operations its OK uses.
template <class List, class Record>
struct RecordEdits {
  List Scenario::*Records;
  bool (*Same)(const Record&, const Record&);
  int (*Insert)(Scenario&, EditStep&, int, Record);
  void (*Replace)(Scenario&, EditStep&, int, Record);
  const char* StepNames[4];  // by mode; 0 unused
};

// OK's step: refused with message 4 (nothing) when the name is empty or another record's, or
// when the record being edited is gone; else named after the mode, empty when an edit changed
// nothing.
template <class List, class Record>
std::optional<EditStep> WizardStep(const EditorLinks& links, const RecordEdits<List, Record>& edits,
                                   int mode, int current, Record record) {
  Scenario& s = links.Model;
  const List& list = s.*edits.Records;
  const bool appends = mode != kWizardEdit;
  if ((!appends && current >= list.Count()) || record.Name.empty()) {
    links.Messages.ShowCatalogueMessage(4, kIconInformation | kStyleOk);
    return std::nullopt;
  }
  // A record keeps its own name, even where another's differs from it only in case (files
  // hold such pairs); a new or changed name must be free.
  const bool ownName = !appends && record.Name == list.Items(current).Name;
  if (!ownName && !NameIsFree(list, appends ? -1 : current, record.Name)) {
    const int other = OtherWithName(list, appends ? -1 : current, record.Name);
    const std::string& otherName = list.Items(other).Name;
    if (otherName == record.Name) {
      links.Messages.ShowCatalogueMessage(4, kIconInformation | kStyleOk);
    } else {
      links.Messages.ShowBox("Name in use",
                             "The name " + record.Name + " differs from " + otherName +
                                 " only in case.\rThe game takes both for " + otherName +
                                 ": choose another name.",
                             kIconInformation | kStyleOk);
    }
    return std::nullopt;
  }
  EditStep step(edits.StepNames[mode]);
  if (appends) {
    edits.Insert(s, step, list.Count(), std::move(record));
  } else if (!edits.Same(record, list.Items(current))) {
    edits.Replace(s, step, current, std::move(record));
  }
  return step;
}

// OK: the step of WizardStep goes to the history (unless an edit changed nothing) and the wizard
// hides; false, with the wizard left open, when the step was refused.
template <class List, class Record>
bool ConfirmWizard(QDialog& wizard, const EditorLinks& links,
                   const RecordEdits<List, Record>& edits, int mode, int current, Record record) {
  std::optional<EditStep> step = WizardStep(links, edits, mode, current, std::move(record));
  if (!step) return false;
  wizard.hide();
  if (!step->Empty()) links.Commit(std::move(*step));
  return true;
}

}  // namespace brindle
