/*
 * Keeps one list row for each record, in record order, so a row's position doubles as the record's
 * index; selection, filter, wizard and deletion rely on that. A derived page supplies the records
 * and the wizard through the virtual hooks, and makes its filter, list and buttons before
 * connecting them. The selection sets current_, which the buttons and the derived page's details
 * follow. Deleting commits one step and then refills the list.
 */
#include "editors/record_list_page.h"

#include <QSignalBlocker>

#include "editors/editor_controls.h"
#include "editors/reference_choices.h"

namespace brindle {

RecordListPage::RecordListPage(EditorLinks links, std::vector<int> columnWidths, int deleteMessage,
                               const char* deleteStep, QWidget* parent)
    : QWidget(parent),
      links_(std::move(links)),
      widths_(std::move(columnWidths)),
      deleteMessage_(deleteMessage),
      deleteStep_(deleteStep) {}

QLineEdit* RecordListPage::MakeFilter() {
  FilterEdit = new QLineEdit(this);
  FilterEdit->setObjectName("FilterEdit");
  FilterEdit->setPlaceholderText("Filter: part of a name");
  FilterEdit->setClearButtonEnabled(true);
  return FilterEdit;
}

QTreeWidget* RecordListPage::MakeList(const char* name, const QStringList& headers,
                                      const char* linksHint) {
  list_ = new QTreeWidget(this);
  list_->setObjectName(name);
  list_->setRootIsDecorated(false);
  list_->setUniformRowHeights(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHeaderLabels(headers);
  FitColumns(*list_, widths_);
  list_->headerItem()->setToolTip(static_cast<int>(headers.size()) - 1, linksHint);
  return list_;
}

void RecordListPage::ConnectControls(QPushButton* newB, QPushButton* editB, QPushButton* copyB,
                                     QPushButton* deleteB) {
  needsRow_ = {editB, copyB, deleteB};
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &RecordListPage::ChosenRowChanged);
  connect(FilterEdit, &QLineEdit::textChanged, this, &RecordListPage::filterEdited);
  connect(newB, &QPushButton::clicked, this, [this] { OpenWizard(kWizardNew, -1); });
  connect(editB, &QPushButton::clicked, this, [this] { OpenChosen(kWizardEdit); });
  connect(copyB, &QPushButton::clicked, this, [this] { OpenChosen(kWizardCopy); });
  connect(deleteB, &QPushButton::clicked, this, &RecordListPage::DeleteChosen);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenChosen(kWizardEdit); });
}

void RecordListPage::RefillList() {
  const int keep = current_;
  {
    // Blocked so that clearing and reselecting do not run ChosenRowChanged on a half filled list;
    // the call further down does it once.
    QSignalBlocker block(list_);
    list_->clear();
    PrepareRows();
    for (int i = 0; i < RecordCount(); ++i) FillRow(*new QTreeWidgetItem(list_), i);
    current_ = -1;
    // The choice is kept by position: if row 4 was chosen and only 4 records remain, nothing is
    // selected again.
    if (keep >= 0 && keep < RecordCount()) {
      list_->setCurrentItem(list_->topLevelItem(keep));
      current_ = keep;
    }
  }
  FitColumns(*list_, widths_);
  // Runs before the selection is read, since it deselects a kept row that the filter hides.
  filterEdited();
  ChosenRowChanged();
  CheckWizard();
}

void RecordListPage::filterEdited() {
  const std::string filter = Latin1Bytes(FilterEdit->text());
  for (int i = 0; i < list_->topLevelItemCount() && i < RecordCount(); ++i) {
    QTreeWidgetItem* row = list_->topLevelItem(i);
    const bool shown = NameMatchesFilter(RecordName(i), filter);
    row->setHidden(!shown);
    // A hidden row must not stay chosen, or Edit and Delete would act on a record out of view.
    if (!shown && row->isSelected()) row->setSelected(false);
  }
}

void RecordListPage::ChosenRowChanged() {
  QList<QTreeWidgetItem*> chosen = list_->selectedItems();
  // The selection counts, not the list's current item, which can stay on a row after that row is
  // deselected.
  current_ = chosen.isEmpty() ? -1 : list_->indexOfTopLevelItem(chosen.first());
  for (QPushButton* b : needsRow_) b->setEnabled(current_ >= 0);
  ShowChosen();
}

void RecordListPage::OpenChosen(int mode) {
  if (current_ >= 0) OpenWizard(mode, current_);
}

void RecordListPage::DeleteChosen() {
  if (current_ < 0 || current_ >= RecordCount()) return;
  if (links_.Messages.ShowCatalogueMessage(deleteMessage_, kIconQuestion | kStyleYesNo) !=
      kButtonYes) {
    return;
  }
  // The wizard edits by position; a deletion would move its record under it.
  CloseWizard();
  EditStep step(deleteStep_);
  DeleteRecord(step, current_);
  links_.Commit(std::move(step));
  // Reset first, so that the refill does not select the record that moved into the freed position.
  current_ = -1;
  RefillList();
}

}  // namespace brindle
