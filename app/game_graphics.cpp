/*
 * Switches the editor between two sets of pictures and keeps the menu item and the status panel in
 * step. The menu item's toggled signal leads to SwitchGameGraphics, which changes the picture
 * source, marks the prepared theaters as out of date and redraws what is on screen. ShowChoice
 * then sets both widgets from the source itself, not from what was asked for. InstallGameGraphics
 * needs editor.Map with its View menu and status bar in place.
 */
#include "app/game_graphics.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

#include "app/main_window.h"
#include "app/map_tools.h"
#include "app/map_view_widget.h"
#include "app/startup.h"
#include "app/terrain_palette.h"
#include "mapview/tile_atlas.h"

namespace brindle {
namespace {

// These object names are how ShowChoice finds the widgets again, since no pointer to them is kept.
constexpr const char* kActionName = "GameGraphics";
constexpr const char* kPanelName = "GraphicsSource";

void ShowChoice(Editor& editor) {
  MainWindow& map = *editor.Map;
  if (auto* panel = map.findChild<QLabel*>(kPanelName)) {
    panel->setText(QString::fromStdString(editor.Pictures.Description()));
    // Room for the whole description.
    panel->setMinimumWidth(panel->sizeHint().width());
  }
  if (auto* action = map.findChild<QAction*>(kActionName)) {
    // setChecked would otherwise emit toggled and start another switch from within this one.
    const QSignalBlocker block(action);
    // Always offered: the game folder of the Options page is read again at each switch.
    action->setChecked(editor.Pictures.UsingGame());
  }
}

}  // namespace

bool SwitchGameGraphics(Editor& editor, bool useGame, std::string* reason) {
  if (useGame == editor.Pictures.UsingGame()) return true;
  if (useGame) {
    if (editor.Directories.GameDir.empty()) {
      if (reason) *reason = "no game folder is set in the options";
      return false;
    }
    // A failure leaves before any theater is marked, so the prepared pictures stay in use.
    if (!editor.Pictures.UseGameFolder(editor.Directories.GameDir, editor.Tables, reason)) {
      return false;
    }
  } else {
    editor.Pictures.UseBuiltIn();
  }
  // Every theater is prepared again from the new pictures when it is next shown.
  for (TheaterArt& theater : editor.Art.Theaters) theater.Ready = false;
  if (editor.Map) {
    MainWindow& map = *editor.Map;
    if (map.ScenarioLoaded()) {
      const Theater theater = TheaterOf(editor.Model.MapInfo);
      // The scenario's theater is prepared at once, before the palette and the map draw from it;
      // the others wait until they are needed.
      if (EnsureTheaterArt(editor.Art, theater, editor.Tables, editor.Pictures,
                           editor.Messages())) {
        if (map.Tools != nullptr && map.Tools->Palette != nullptr) {
          map.Tools->Palette->SetTheater(theater, editor.Pictures);
        }
        map.refreshMap();
      }
    }
    map.chooseKind(map.ChooserKind());
    ShowChoice(editor);
  }
  return true;
}

void InstallGameGraphics(Editor& editor) {
  MainWindow& map = *editor.Map;
  auto* action = new QAction("Game Graphics", &map);
  action->setObjectName(kActionName);
  action->setCheckable(true);
  action->setStatusTip("Draw the map with the pictures of the installed game");
  map.ViewMenu->addAction(action);
  auto* panel = new QLabel(map.Status);
  panel->setObjectName(kPanelName);
  map.Status->addPermanentWidget(panel);
  QObject::connect(action, &QAction::toggled, &map, [&editor](bool on) {
    std::string reason;
    if (!SwitchGameGraphics(editor, on, &reason)) {
      editor.Map->Status->showMessage(
          QString::fromStdString("Game graphics cannot be used: " + reason), 8000);
    }
    // Needed after a failure as well: the click has already changed the check mark, and this sets
    // it back.
    ShowChoice(editor);
  });
  // No reason is asked for here, so a game folder without usable graphics shows no message at
  // start and the pictures stay as they were.
  if (!editor.Directories.GameDir.empty()) SwitchGameGraphics(editor, true);
  ShowChoice(editor);
}

}  // namespace brindle
