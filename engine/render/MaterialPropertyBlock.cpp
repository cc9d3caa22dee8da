/*
 * Stores shader property overrides as pairs of id and value, with the ids coming from a
 * process-wide registry of names. The setters pack their value into a Vec4 and go through Set; the
 * getters go through Find and return the caller's fallback when the id is absent. The first INLINE
 * entries sit inside the block and later ones in a vector, with count_ covering both.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

struct Names {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};

Names& Registry() {
    static Names names;
    return names;
}

}  // namespace

// Ids are dense and start at 0, so an id is also the index of its name in names: the first name
// gets 0, the second 1. A known name returns its old id, and merely asking about an unknown one
// registers it.
int MaterialPropertyBlock::PropertyToID(std::string_view name) {
    Names& r = Registry();
    auto it = r.ids.find(std::string(name));
    if (it != r.ids.end()) return it->second;
    const int id = static_cast<int>(r.names.size());
    r.names.emplace_back(name);
    r.ids.emplace(std::string(name), id);
    return id;
}

std::string_view MaterialPropertyBlock::PropertyName(int id) {
    const Names& r = Registry();
    if (id < 0 || id >= static_cast<int>(r.names.size())) return {};
    return r.names[static_cast<size_t>(id)];
}

void MaterialPropertyBlock::Set(int id, const Vec4& v) {
    // The counter is shared by all blocks, so a stamp is not handed out twice; setting an equal
    // value still takes a new one.
    stamp_ = ++lastStamp_;
    if (const Entry* found = Find(id)) {
        const_cast<Entry*>(found)->value = v;
        return;
    }
    if (count_ < INLINE) {
        inline_[count_] = {id, v};
    } else {
        overflow_.push_back({id, v});
    }
    ++count_;
}

const MaterialPropertyBlock::Entry* MaterialPropertyBlock::Find(int id) const {
    // count_ includes the overflow entries, so it is capped here: with 10 entries, 8 are scanned
    // inline and 2 in overflow_.
    const int n = count_ < INLINE ? count_ : INLINE;
    for (int i = 0; i < n; ++i) {
        if (inline_[i].id == id) return &inline_[i];
    }
    for (const auto& e : overflow_) {
        if (e.id == id) return &e;
    }
    return nullptr;
}

bool MaterialPropertyBlock::Has(int id) const {
    return Find(id) != nullptr;
}

float MaterialPropertyBlock::GetFloat(int id, float fallback) const {
    const Entry* e = Find(id);
    return e ? e->value.x : fallback;
}

Color MaterialPropertyBlock::GetColor(int id, const Color& fallback) const {
    const Entry* e = Find(id);
    return e ? Color(e->value.x, e->value.y, e->value.z, e->value.w) : fallback;
}

Vec4 MaterialPropertyBlock::GetVector(int id, const Vec4& fallback) const {
    const Entry* e = Find(id);
    return e ? e->value : fallback;
}

namespace shader_property {
int Albedo() {
    static const int id = MaterialPropertyBlock::PropertyToID("_Albedo");
    return id;
}
int GrayscaleIntensity() {
    static const int id = MaterialPropertyBlock::PropertyToID("_GrayscaleIntensity");
    return id;
}
int Tint() {
    static const int id = MaterialPropertyBlock::PropertyToID("_Tint");
    return id;
}
int SwappableColor() {
    static const int id = MaterialPropertyBlock::PropertyToID("_SwappableColor");
    return id;
}
int BaseColor() {
    static const int id = MaterialPropertyBlock::PropertyToID("_Color");
    return id;
}
int Tiling() {
    static const int id = MaterialPropertyBlock::PropertyToID("_Tiling");
    return id;
}
int BlendCoef() {
    static const int id = MaterialPropertyBlock::PropertyToID("_BlendCoef");
    return id;
}
}  // namespace shader_property

}  // namespace engine
