// FontLibrary: the game's fonts found through fontconfig and opened with FreeType: Comfortaa
// for Latin text (regular and bold), WenQuanYi Micro Hei for CJK, Font Awesome for icons,
// Noto Color Emoji for emoji, then any system font that has the character.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine::text {

enum class FontRole { Latin, LatinBold, Cjk, Icons, Emoji, Fallback };

struct FontFace {
    FT_FaceRec_* face = nullptr;
    FontRole role = FontRole::Fallback;
    std::string family;
    std::string path;
    bool color = false;      // colour bitmaps (CBDT), drawn untinted
    bool scalable = true;    // false: fixed bitmap strikes, scaled when drawn
    bool synthBold = false;  // no bold file: embolden outlines
};

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The shared library, opened on first use.
    static FontLibrary& Default();

    // Index of the face that draws cp (bold asks for the bold Latin face first), following the
    // chain Latin -> CJK -> icons -> emoji -> system fallback; -1 when nothing has it.
    int FaceFor(char32_t cp, bool bold);
    const FontFace& Face(int index) const { return faces_[static_cast<size_t>(index)]; }
    int FaceCount() const { return static_cast<int>(faces_.size()); }
    // The face for a role, or -1 when its font is not installed.
    int FaceOfRole(FontRole role) const;
    bool HasAnyFace() const { return !faces_.empty(); }

    // Icon code point by Font Awesome name ("gear", "star", "shopping-cart"), read from the
    // font package's stylesheet; 0 when unknown.
    char32_t IconCodePoint(std::string_view name);

private:
    int Open(const std::string& path, int index, FontRole role, const std::string& family);
    int FindFamily(const char* family, bool bold, FontRole role);
    int SystemFallback(char32_t cp);
    void LoadIconNames();

    FT_LibraryRec_* library_ = nullptr;
    std::vector<FontFace> faces_;
    std::vector<int> chain_;  // face indices in lookup order (bold face handled apart)
    int boldFace_ = -1;
    std::unordered_map<char32_t, int> fallbackCache_;
    std::unordered_map<std::string, char32_t> iconNames_;
    bool iconNamesLoaded_ = false;
};

}  // namespace engine::text
