// SortingLayer: named sorting layers for canvases. Layers draw in the order they were
// added; "Default" (id 0) always exists and comes first.
#pragma once

#include <string>
#include <string_view>

namespace engine::ui {

class SortingLayer {
public:
    // Adds a layer above all existing ones and returns its id; an existing name returns its id.
    static int Add(std::string_view name);
    // 0 (Default) for unknown names.
    static int NameToId(std::string_view name);
    // "" for unknown ids.
    static std::string_view IdToName(int id);
    // The drawing rank of a layer (0 for unknown ids).
    static int Value(int id);
    // Back to Default only (tests).
    static void Reset();
};

}  // namespace engine::ui
