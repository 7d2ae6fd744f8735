// Every window and dialog fits an 800 by 600 screen, at the normal font and at one half as
// large again: laid out, resizable, and no text cut by its widget's edge.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include "app/editor_fixture.h"
#include "app/help_window.h"
#include "app/map_tools.h"
#include "app/new_scenario_dialog.h"
#include "app/progress_window.h"
#include "app/properties_dialog.h"
#include "app/scenario_explorer.h"
#include "editors/edit_values_dialog.h"
#include "editors/team_editor.h"
#include "editors/trigger_editor.h"
#include "missions/scenario_manager.h"
#include "missions/statistics_window.h"

namespace brindle::test {
namespace {

const QSize kSmallScreen(800, 600);

std::string NameOf(const QWidget* w) {
  std::string name = w->metaObject()->className();
  if (!w->objectName().isEmpty()) name += " " + w->objectName().toStdString();
  if (auto* label = qobject_cast<const QLabel*>(w))
    name += " \"" + label->text().toStdString() + "\"";
  if (auto* b = qobject_cast<const QAbstractButton*>(w))
    name += " \"" + b->text().toStdString() + "\"";
  return name;
}

// Widgets of the shown window whose text does not fit or that reach out of the window.
std::vector<std::string> Clipped(QWidget& window) {
  std::vector<std::string> found;
  const QRect inside = window.rect();
  for (QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != &window) continue;
    // Scrolled contents may lie outside what shows; the scroll bars reach them.
    bool scrolled = false;
    for (QWidget* p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
      if (p->objectName() == "qt_scrollarea_viewport") scrolled = true;
    }
    if (scrolled) continue;
    const QRect at(w->mapTo(&window, QPoint(0, 0)), w->size());
    // Qt parks the main window's unused dock tab bars far outside: nobody sees them.
    if (!inside.intersects(at)) continue;
    if (!inside.contains(at)) {
      found.push_back(NameOf(w) + " outside the window at " + std::to_string(at.x()) + "," +
                      std::to_string(at.y()) + " " + std::to_string(at.width()) + "x" +
                      std::to_string(at.height()));
      continue;
    }
    const auto* label = qobject_cast<const QLabel*>(w);
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    const bool text =
        (label && !label->wordWrap() && !label->text().isEmpty() && label->pixmap().isNull()) ||
        (button && !button->text().isEmpty());
    if (text && (w->width() + 1 < w->sizeHint().width() ||
                 w->height() + 1 < w->minimumSizeHint().height())) {
      found.push_back(NameOf(w) + " cut: " + std::to_string(w->width()) + "x" +
                      std::to_string(w->height()) + " for " +
                      std::to_string(w->sizeHint().width()) + "x" +
                      std::to_string(w->minimumSizeHint().height()));
    }
  }
  return found;
}

// Shows window at the size it asks for, no larger than the small screen, on every tab page.
void ExpectFits(QWidget& window, const std::string& what) {
  SCOPED_TRACE(what);
  EXPECT_LE(window.minimumSizeHint().width(), kSmallScreen.width());
  EXPECT_LE(window.minimumSizeHint().height(), kSmallScreen.height());
  EXPECT_LE(window.minimumWidth(), kSmallScreen.width());
  EXPECT_LE(window.minimumHeight(), kSmallScreen.height());
  EXPECT_NE(window.minimumSize(), window.maximumSize()) << "not resizable";
  window.resize(window.sizeHint().boundedTo(kSmallScreen).expandedTo(window.minimumSize()));
  window.show();
  QApplication::processEvents();
  QList<QTabWidget*> tabs = window.findChildren<QTabWidget*>();
  auto check = [&](const std::string& page) {
    QApplication::processEvents();
    for (const std::string& problem : Clipped(window)) ADD_FAILURE() << page << ": " << problem;
  };
  check("first page");
  for (QTabWidget* t : tabs) {
    for (int i = 0; i < t->count(); ++i) {
      t->setCurrentIndex(i);
      check(t->tabText(i).toStdString());
    }
    t->setCurrentIndex(0);
  }
  window.hide();
}

class DialogFit : public EditorTest, public ::testing::WithParamInterface<double> {
 protected:
  void SetUp() override {
    normal_ = QApplication::font();
    QFont scaled = normal_;
    scaled.setPointSizeF(normal_.pointSizeF() * GetParam());
    QApplication::setFont(scaled);
    EditorTest::SetUp();
  }
  void TearDown() override {
    EditorTest::TearDown();
    QApplication::setFont(normal_);
  }
  QFont normal_;
};

TEST_P(DialogFit, EveryWindowFitsTheSmallScreen) {
  MainWindow& m = Map();
  // The file with every kind of record fills every list.
  const auto file = LargeCorpusFile();
  if (!file.empty()) {
    ASSERT_TRUE(Open(file));
  }
  ExpectFits(*m.Statistics(), "Statistics and Options");
  ExpectFits(*m.Manager(), "Scenario Manager");
  ExpectFits(*m.Values(), "Edit Values");
  ExpectFits(*m.TeamWizard(), "team type wizard");
  ExpectFits(*m.TriggerWizard(), "trigger wizard");
  ExpectFits(*m.Properties(), "object properties");
  ExpectFits(*m.Explorer(), "Scenario Explorer");
  ExpectFits(*m.Help(), "help");
  NewScenarioDialog fresh(&m);
  ExpectFits(fresh, "New Scenario");
  // The main window itself: its tool rows and the status bar.
  EXPECT_LE(m.minimumSizeHint().width(), kSmallScreen.width());
  m.showNormal();
  // Every dock shown: their column still leaves the window no taller than the screen.
  for (QDockWidget* d : m.Docks()) d->show();
  m.resize(kSmallScreen);
  QApplication::processEvents();
  EXPECT_LE(m.width(), kSmallScreen.width());
  EXPECT_LE(m.height(), kSmallScreen.height());
  EXPECT_LE(m.minimumSizeHint().height(), kSmallScreen.height());
  for (const std::string& problem : Clipped(m)) ADD_FAILURE() << "main window: " << problem;
}

TEST_F(EditorTest, TheWizardsStayAboveEditValues) {
  const auto file = SmallCorpusFile();
  if (file.empty()) GTEST_SKIP() << "corpus folder absent";
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  m.Values()->show();
  m.TriggerWizard()->OpenTriggerWizard(kWizardNew, -1);
  m.TeamWizard()->OpenTeamWizard(kWizardNew, -1);
  QApplication::processEvents();
  // Owned by Edit Values' window: a click on Edit Values leaves them in front of it.
  for (QWidget* wizard :
       {static_cast<QWidget*>(m.TriggerWizard()), static_cast<QWidget*>(m.TeamWizard())}) {
    ASSERT_NE(wizard->windowHandle(), nullptr);
    EXPECT_EQ(wizard->windowHandle()->transientParent(), m.Values()->windowHandle());
    EXPECT_FALSE(wizard->windowFlags() & Qt::WindowStaysOnTopHint);
  }
  m.TriggerWizard()->cancel();
  m.TeamWizard()->cancel();
  m.Values()->hide();
}

TEST_F(EditorTest, EnterPressesOkInTheWizards) {
  const auto file = SmallCorpusFile();
  if (file.empty()) GTEST_SKIP() << "corpus folder absent";
  ASSERT_TRUE(Open(file));
  MainWindow& m = Map();
  m.Values()->show();
  const int triggers = editor->Model.TriggerList.Count();
  m.TriggerWizard()->OpenTriggerWizard(kWizardNew, -1);
  m.TriggerWizard()->NameEdit->setText("entr");
  QTest::keyClick(m.TriggerWizard()->NameEdit, Qt::Key_Return);
  EXPECT_FALSE(m.TriggerWizard()->isVisible());
  EXPECT_EQ(editor->Model.TriggerList.Count(), triggers + 1);
  const int teams = editor->Model.TeamList.Count();
  m.TeamWizard()->OpenTeamWizard(kWizardNew, -1);
  m.TeamWizard()->NameEdit->setText("entr");
  QTest::keyClick(m.TeamWizard()->NameEdit, Qt::Key_Return);
  EXPECT_FALSE(m.TeamWizard()->isVisible());
  EXPECT_EQ(editor->Model.TeamList.Count(), teams + 1);
  m.Values()->hide();
}

INSTANTIATE_TEST_SUITE_P(FontScales, DialogFit, ::testing::Values(1.0, 1.5));

}  // namespace
}  // namespace brindle::test
