/*
 * Searches layer names by linear scan in one shared vector and checks ids against its bounds. An
 * unknown name or rank falls back to the default layer.
 */
#include "engine/ui/SortingLayer.h"

#include <vector>

namespace engine::ui {
namespace {
// Ids are indices; the rank is the index as well, since layers are only ever appended.
std::vector<std::string>& Layers() {
    static std::vector<std::string> layers{"Default"};
    return layers;
}
}  // namespace

int SortingLayer::Add(std::string_view name) {
    auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) return static_cast<int>(i);
    }
    layers.emplace_back(name);
    return static_cast<int>(layers.size()) - 1;
}

int SortingLayer::NameToId(std::string_view name) {
    const auto& layers = Layers();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i] == name) return static_cast<int>(i);
    }
    return 0;
}

std::string_view SortingLayer::IdToName(int id) {
    const auto& layers = Layers();
    // The view refers to the stored string, so use it before the next Add or Reset.
    return id >= 0 && id < static_cast<int>(layers.size()) ? std::string_view(layers[id]) : "";
}

int SortingLayer::Value(int id) {
    return id >= 0 && id < static_cast<int>(Layers().size()) ? id : 0;
}

void SortingLayer::Reset() {
    // Index 0 survives; ids given out earlier count as unknown until layers are added again.
    Layers().resize(1);
}

}  // namespace engine::ui
