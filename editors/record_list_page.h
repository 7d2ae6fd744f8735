#pragma once
// What the trigger and team type pages of Edit Values share: a report list of records that keeps
// its chosen row over a refill, a filter on the records' names, and the New, Edit, Copy and Delete
// buttons that open the page's wizard or delete the chosen record in one step.

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>
#include <string>
#include <vector>

#include "editors/editor_links.h"

namespace brindle {

class RecordListPage : public QWidget {
  Q_OBJECT

 public:
  void filterEdited();

  QLineEdit* FilterEdit;

 protected:
  // Delete asks message deleteMessage first and names its step deleteStep.
  RecordListPage(EditorLinks links, std::vector<int> columnWidths, int deleteMessage,
                 const char* deleteStep, QWidget* parent);

  // The filter field and the list, named and headed as the page names and heads them; the last
  // column counts the references to the record.
  QLineEdit* MakeFilter();
  QTreeWidget* MakeList(const char* name, const QStringList& headers, const char* linksHint);
  // Hooks the list and the buttons to the handlers below; New needs no chosen row.
  void ConnectControls(QPushButton* newB, QPushButton* editB, QPushButton* copyB,
                       QPushButton* deleteB);

  void RefillList();
  void ChosenRowChanged();
  void OpenChosen(int mode);
  void DeleteChosen();

  virtual int RecordCount() const = 0;
  virtual const std::string& RecordName(int index) const = 0;
  // Runs once before the rows of a refill, so that FillRow need not scan the scenario per row.
  virtual void PrepareRows() {}
  virtual void FillRow(QTreeWidgetItem& row, int index) const = 0;
  virtual void ShowChosen() {}
  virtual void OpenWizard(int mode, int index) = 0;
  virtual void CloseWizard() = 0;
  virtual void CheckWizard() = 0;
  virtual void DeleteRecord(EditStep& step, int index) = 0;

  EditorLinks links_;
  int current_ = -1;  // -1: no row selected

 private:
  std::vector<int> widths_;
  QTreeWidget* list_ = nullptr;
  std::vector<QPushButton*> needsRow_;  // Edit, Copy and Delete
  int deleteMessage_;
  const char* deleteStep_;
};

}  // namespace brindle
