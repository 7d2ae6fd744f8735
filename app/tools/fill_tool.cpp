/*
 * A StrokeTool fixed to filling; Choose calls FinishStroke before it changes the ground.
 */
#include "app/tools/fill_tool.h"

namespace brindle {

FillTool::FillTool(const ToolContext& context) : StrokeTool(context) {
  tool_.What = PaintTool::Kind::Fill;
}

void FillTool::Choose(Ground ground) {
  FinishStroke();
  tool_.What = PaintTool::Kind::Fill;
  tool_.Brush = ground;
}

}  // namespace brindle
