// MaterialPropertyBlock: named float / colour / vector values that override a material on
// one renderer ("_Albedo" flash, "_GrayscaleIntensity" grey-out, "_Tint", "_SwappableColor",
// the parking pattern's "_Tiling" and "_BlendCoef").
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"

namespace engine {

class MaterialPropertyBlock {
public:
    // A stable id per property name for the life of the process.
    static int PropertyToID(std::string_view name);
    static std::string_view PropertyName(int id);

    void SetFloat(int id, float value) { Set(id, Vec4(value, 0, 0, 0)); }
    void SetColor(int id, const Color& c) { Set(id, Vec4(c.r, c.g, c.b, c.a)); }
    void SetVector(int id, const Vec4& v) { Set(id, v); }
    void SetFloat(std::string_view name, float v) { SetFloat(PropertyToID(name), v); }
    void SetColor(std::string_view name, const Color& c) { SetColor(PropertyToID(name), c); }
    void SetVector(std::string_view name, const Vec4& v) { SetVector(PropertyToID(name), v); }

    bool Has(int id) const;
    float GetFloat(int id, float fallback = 0) const;
    Color GetColor(int id, const Color& fallback = Color::Clear()) const;
    Vec4 GetVector(int id, const Vec4& fallback = Vec4(0)) const;
    float GetFloat(std::string_view name, float fallback = 0) const {
        return GetFloat(PropertyToID(name), fallback);
    }
    Color GetColor(std::string_view name, const Color& fallback = Color::Clear()) const {
        return GetColor(PropertyToID(name), fallback);
    }
    Vec4 GetVector(std::string_view name, const Vec4& fallback = Vec4(0)) const {
        return GetVector(PropertyToID(name), fallback);
    }

    void Clear() {
        count_ = 0;
        overflow_.clear();
        stamp_ = 0;
    }
    bool IsEmpty() const { return count_ == 0; }
    // Names these values: new on every change, carried by copies, 0 while empty. Two blocks
    // with one stamp hold the same values (what a cache of derived values compares).
    std::uint64_t Stamp() const { return stamp_; }

private:
    struct Entry {
        int id;
        Vec4 value;
    };
    void Set(int id, const Vec4& v);
    const Entry* Find(int id) const;
    // A handful at most: a linear scan beats a map, and the first INLINE live in the block
    // itself, so setting them and copying the block (onto a renderer, every fade frame) never
    // allocates.
    static constexpr int INLINE = 8;
    Entry inline_[INLINE] = {};
    int count_ = 0;                // entries in use: inline_ first, then overflow_
    std::vector<Entry> overflow_;  // past INLINE
    std::uint64_t stamp_ = 0;
    static inline std::uint64_t lastStamp_ = 0;
};

// The property ids the shaders know.
namespace shader_property {
int Albedo();              // "_Albedo": colour added to the lit colour (flash)
int GrayscaleIntensity();  // "_GrayscaleIntensity": 0 colour .. 1 grey
int Tint();                // "_Tint": multiplies the final colour (default white)
int SwappableColor();      // "_SwappableColor": replaces the paint colour of painted parts
int BaseColor();           // "_Color": the base colour of the material
int Tiling();              // "_Tiling": parking pattern repeats (x, y)
int BlendCoef();           // "_BlendCoef": parking pattern 0 striped .. 1 clear
}  // namespace shader_property

}  // namespace engine
