#pragma once
// The choice between the program's own pictures and those of the user's installed game: a
// checkable item of the View menu and a status bar panel saying which set is shown.

#include <string>

namespace brindle {

class Editor;

// Adds the menu item and the panel, and draws with the game's pictures when the game folder
// holds them.
void InstallGameGraphics(Editor& editor);

// Draws with the game's pictures (from the game folder) or the built-in ones from now on: the
// prepared pictures, the map, the terrain palette and the unit chooser follow. False, with the
// reason, when the game folder holds no game graphics; nothing changes then.
bool SwitchGameGraphics(Editor& editor, bool useGame, std::string* reason = nullptr);

}  // namespace brindle
