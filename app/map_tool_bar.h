#pragma once
// The looks of the map tools' actions on the tool bar: the art generator's icon for each tool
// (1x and 2x) and the tool's key in its tooltip. The tool manager owns the actions and keeps
// exactly one checked; this only dresses them.

class QAction;

namespace brindle {

// Gives the action of a tool (named by its text: "Select", "Paint", ...) its icon and a tooltip
// "Name (Key)"; an action of an unknown name keeps its looks but still gets the key.
void DecorateToolAction(QAction& action);

}  // namespace brindle
