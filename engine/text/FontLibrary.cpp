/*
 * Opens the fonts for text, icons and emoji and finds the face that has a given character. Faces
 * sit in one list and are passed around as indices, -1 meaning none; entries are only appended, so
 * an index stays good, while a reference into the list can die when it grows. FaceFor tries the
 * bold face if asked, then the chain set up by the constructor, then whatever fontconfig proposes.
 * Icon names are first turned into code points, which FaceFor can look up like other characters.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine::text {

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values, which UTF-8 bytes can be as plain char, hence
    // the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool IsPrivateUse(char32_t cp) {
    return cp >= 0xE000 && cp <= 0xF8FF;
}

// Wider than emoji alone: the check mark U+2713 falls in the second range, so FaceFor passes over
// the chain's text fonts for it. U+FE0F is the selector that asks for emoji style.
bool IsEmojiRange(char32_t cp) {
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || (cp >= 0x2600 && cp <= 0x27BF) || cp == 0xFE0F;
}

// Where fontconfig does not know the icon font (a minimal container), the package path.
constexpr const char* kIconFontPath =
    "/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf";
constexpr const char* kIconStyleSheet = "/usr/share/fonts-font-awesome/css/font-awesome.css";

}  // namespace

// The order of chain_ is the search order: Latin comes first, so letters that the CJK font also
// has are taken from Comfortaa. The bold face stays outside the chain. If FreeType does not start,
// no face can open and FaceFor returns -1.
FontLibrary::FontLibrary() {
    if (FT_Init_FreeType(&library_) != 0) {
        Log::Error("FontLibrary: FreeType failed to start; text is not drawn");
        library_ = nullptr;
        return;
    }
    FcInit();
    const int latin = FindFamily("Comfortaa", false, FontRole::Latin);
    boldFace_ = FindFamily("Comfortaa", true, FontRole::LatinBold);
    const int cjk = FindFamily("WenQuanYi Micro Hei", false, FontRole::Cjk);
    int icons = FindFamily("FontAwesome", false, FontRole::Icons);
    if (icons < 0) icons = Open(kIconFontPath, 0, FontRole::Icons, "FontAwesome");
    const int emoji = FindFamily("Noto Color Emoji", false, FontRole::Emoji);
    for (int f : {latin, cjk, icons, emoji}) {
        if (f >= 0) chain_.push_back(f);
    }
    if (latin < 0) Log::Warning("FontLibrary: Comfortaa not found; Latin text uses a system font");
    if (cjk < 0)
        Log::Warning("FontLibrary: WenQuanYi Micro Hei not found; CJK text uses a system font");
}

FontLibrary::~FontLibrary() {
    // Faces go first: FT_Done_FreeType destroys those still open, and closing one after it would
    // free it twice.
    for (auto& f : faces_) FT_Done_Face(f.face);
    if (library_) FT_Done_FreeType(library_);
}

FontLibrary& FontLibrary::Default() {
    static FontLibrary library;
    return library;
}

// A file already open in the same role is reused, so characters falling back to one font share a
// face. In another role it gets its own entry, which lets FindFamily set synthBold on the bold
// entry without changing the regular one.
int FontLibrary::Open(const std::string& path, int index, FontRole role,
                      const std::string& family) {
    if (!library_) return -1;
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].path == path && faces_[i].role == role) return static_cast<int>(i);
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_, path.c_str(), index, &face) != 0) return -1;
    FontFace f;
    f.face = face;
    f.role = role;
    f.family = family;
    f.path = path;
    f.color = FT_HAS_COLOR(face);
    f.scalable = FT_IS_SCALABLE(face);
    // A bitmap font offers fixed sizes only, and one must be selected before glyphs are loaded;
    // this takes the first.
    if (!f.scalable && face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    faces_.push_back(f);
    return static_cast<int>(faces_.size() - 1);
}

// FcFontMatch returns the nearest font even when the family is not installed, so a match counts
// only if one of its family names equals the request, ignoring case. Otherwise the result is -1.
int FontLibrary::FindFamily(const char* family, bool bold, FontRole role) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    int face = -1;
    if (match) {
        FcChar8* file = nullptr;
        FcChar8* got = nullptr;
        int index = 0;
        int weight = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        // A font names its family in several languages, the locale's first (under zh_CN
        // WenQuanYi answers "文泉驿微米黑" before its Latin name): any of them may match.
        bool named = false;
        for (int n = 0; !named && FcPatternGetString(match, FC_FAMILY, n, &got) == FcResultMatch;
             ++n) {
            named = Lower(reinterpret_cast<const char*>(got)) == Lower(family);
        }
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && named) {
            // The file string belongs to match, so Open, which copies it, must run before match is
            // destroyed.
            face = Open(reinterpret_cast<const char*>(file), index, role, family);
            // A bold request (200) may be answered with the family's regular cut (80); the flag
            // records that. A weight that cannot be read stays 0 and is flagged too.
            if (face >= 0 && bold && weight < FC_WEIGHT_BOLD) faces_[face].synthBold = true;
        }
        FcPatternDestroy(match);
    }
    return face;
}

// The answer is cached for each character, -1 included, so a character no font has does not cost a
// new fontconfig search every time.
int FontLibrary::SystemFallback(char32_t cp) {
    auto it = fallbackCache_.find(cp);
    if (it != fallbackCache_.end()) return it->second;
    int face = -1;
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* set = FcCharSetCreate();
    FcCharSetAddChar(set, cp);
    FcPatternAddCharSet(pattern, FC_CHARSET, set);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            const int f = Open(reinterpret_cast<const char*>(file), index, FontRole::Fallback, "");
            // The nearest match may still lack the character, so the face itself is asked; glyph
            // index 0 means missing.
            if (f >= 0 && FT_Get_Char_Index(faces_[f].face, cp) != 0) face = f;
        }
        FcPatternDestroy(match);
    }
    FcCharSetDestroy(set);
    FcPatternDestroy(pattern);
    fallbackCache_[cp] = face;
    return face;
}

// A bold character that the bold face lacks goes on through the regular chain, so bold Chinese
// text can come from the regular CJK face.
int FontLibrary::FaceFor(char32_t cp, bool bold) {
    if (faces_.empty()) return -1;
    if (bold && boldFace_ >= 0 && FT_Get_Char_Index(faces_[boldFace_].face, cp) != 0)
        return boldFace_;
    for (int f : chain_) {
        const FontFace& face = faces_[f];
        // Icons live in the private-use area; emoji ranges go to the colour font even when a
        // text font has a monochrome look-alike.
        if (face.role == FontRole::Icons && !IsPrivateUse(cp)) continue;
        if (IsEmojiRange(cp) && face.role != FontRole::Emoji) continue;
        if (FT_Get_Char_Index(face.face, cp) != 0) return f;
    }
    return SystemFallback(cp);
}

// Returns the first face opened in the role; for Fallback there may be several, and the first need
// not have a wanted character.
int FontLibrary::FaceOfRole(FontRole role) const {
    if (role == FontRole::LatinBold) return boldFace_;
    for (size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].role == role) return static_cast<int>(i);
    }
    return -1;
}

void FontLibrary::LoadIconNames() {
    // Set before the file is opened, so a missing stylesheet is tried and logged once, not at each
    // unknown name.
    iconNamesLoaded_ = true;
    std::ifstream in(kIconStyleSheet);
    if (!in) {
        Log::Warning("FontLibrary: icon stylesheet {} not found; icons are looked up by code only",
                     kIconStyleSheet);
        return;
    }
    // Blocks read ".fa-gear:before,\n.fa-cog:before {\n  content: "\f013";\n}".
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string css = ss.str();
    std::vector<std::string> pending;
    size_t i = 0;
    while (i < css.size()) {
        if (css.compare(i, 4, ".fa-") == 0) {
            const size_t end = css.find(":before", i);
            // A name counts only if ":before" comes ahead of the next comma or brace:
            // ".fa-gear:before," gives "gear", while ".fa-lg {" gives nothing.
            const size_t brace = css.find_first_of("{,", i);
            if (end != std::string::npos && end < brace)
                pending.push_back(css.substr(i + 4, end - i - 4));
            i = (brace == std::string::npos) ? css.size() : brace;
            continue;
        }
        if (css.compare(i, 9, "content: ") == 0 && !pending.empty()) {
            const size_t slash = css.find('\\', i);
            if (slash != std::string::npos) {
                // The four characters after the backslash are read as hexadecimal, "f013" giving
                // 0xf013, and all names waiting for this block receive it, so "gear" and "cog"
                // agree.
                const char32_t cp =
                    static_cast<char32_t>(std::stoul(css.substr(slash + 1, 4), nullptr, 16));
                for (auto& name : pending) iconNames_[name] = cp;
            }
            pending.clear();
        }
        // Names from a block without content are dropped here, or they would take the next block's
        // code.
        if (css[i] == '}') pending.clear();
        ++i;
    }
}

namespace {

// The icons the game names, by the code points of the icon font; these stay put between font
// versions while the stylesheet's names do not (4.7 has "hand-pointer-o", later ones
// "hand-pointer"). The game's own short names ("replay", "shop", "sound") are here too.
struct NamedIcon {
    std::string_view name;
    char32_t code;
};
constexpr NamedIcon kIcons[] = {
    {"ad", 0xf144},           {"calendar-check-o", 0xf274}, {"check", 0xf00c},
    {"close", 0xf00d},        {"cog", 0xf013},              {"file-text-o", 0xf0f6},
    {"forward", 0xf04e},      {"gamepad", 0xf11b},          {"gear", 0xf013},
    {"gift", 0xf06b},         {"hand-pointer", 0xf25a},     {"hand-pointer-o", 0xf25a},
    {"lock", 0xf023},         {"magic", 0xf0d0},            {"mobile", 0xf10b},
    {"more", 0xf141},         {"music", 0xf001},            {"play", 0xf04b},
    {"play-circle", 0xf144},  {"refresh", 0xf021},          {"replay", 0xf021},
    {"shield", 0xf132},       {"shop", 0xf07a},             {"shopping-cart", 0xf07a},
    {"sign-out", 0xf08b},     {"signin", 0xf274},           {"skip", 0xf04e},
    {"sound", 0xf028},        {"star", 0xf005},             {"times", 0xf00d},
    {"vibration", 0xf10b},    {"volume-off", 0xf026},       {"volume-up", 0xf028},
};

}  // namespace

// The built-in table wins: "sound" gives 0xf028 without reading a file. The first name it lacks
// loads the stylesheet, and a name found in neither returns 0.
char32_t FontLibrary::IconCodePoint(std::string_view name) {
    for (const NamedIcon& icon : kIcons) {
        if (icon.name == name) return icon.code;
    }
    if (!iconNamesLoaded_) LoadIconNames();
    auto it = iconNames_.find(std::string(name));
    return it == iconNames_.end() ? 0 : it->second;
}

}  // namespace engine::text
