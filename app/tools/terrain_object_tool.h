#pragma once
// Placing trees and the other terrain objects of the terrain object list: each click puts the
// chosen one down with its top-left at the cell, where its footprint is free.

#include "app/tools/map_tool.h"

namespace brindle {

class SelectTool;

class TerrainObjectTool : public MapTool {
 public:
  TerrainObjectTool(const ToolContext& context, SelectTool& select)
      : MapTool(context), select_(select) {}
  QString Name() const override { return "Terrain Objects"; }
  QKeySequence Shortcut() const override { return QKeySequence("T"); }

  // A type of the catalogue's terrain table; false for none.
  bool Choose(int type);
  int Chosen() const { return type_; }

  void Move(const ToolEvent& e) override;
  void Deactivate() override;
  void Leave() override;
  void Release(const ToolEvent& e) override;

 private:
  void PlaceAt(int cell);

  SelectTool& select_;  // a placed object is selected, as a clicked one would be
  int type_ = 0;
};

}  // namespace brindle
