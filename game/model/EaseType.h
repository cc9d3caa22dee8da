// EaseType: the 31 easing curve numbers that data assets name; the tween engine evaluates them.
#pragma once

#include <optional>
#include <string_view>

enum class EaseType : int {
    Linear = 0,
    QuadIn,
    QuadOut,
    QuadOutIn,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    SineIn,
    SineOut,
    SineInOut,
    CircIn,
    CircOut,
    CircInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    ElasticIn,
    ElasticOut,
    ElastinInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

constexpr int EASE_TYPE_COUNT = 31;

// The curve's name ("QuadOut"), or an empty view for a number outside 0..30.
std::string_view EaseTypeName(int value);
// The number of a curve name; nullopt for an unknown name.
std::optional<int> EaseTypeFromName(std::string_view name);
