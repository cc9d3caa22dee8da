/*
 * Gathers sprite names from the content folder's JSON files and logs those that do not resolve.
 * ContentNames walks each parsed file with Collect, and LogMissing passes the results to Resolves.
 */
#include "game/screens/SpriteCheck.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRegistry.h"
#include "game/store/StoreController.h"

namespace {

// The whole string must match: "ui/panel" passes, while "ui/panel.png" and "ui/a/b" do not.
bool LooksLikeSprite(const std::string& s) {
    static const std::regex name(R"(^(ui|icon|fa|emoji|product|signin)/[A-Za-z0-9_-]+$)");
    return std::regex_match(s, name);
}

// Walks values recursively; object keys are not examined. The seen set spans all files, so a name
// used in several is listed with the first file read.
void Collect(const nlohmann::json& j, const std::string& file, std::set<std::string>& seen,
             std::vector<SpriteCheck::Use>& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (LooksLikeSprite(s) && seen.insert(s).second) out.push_back({s, file});
        return;
    }
    if (j.is_object() && j.contains("spriteAtlas") && j["spriteAtlas"].is_array()) {
        for (const auto& atlas : j["spriteAtlas"]) {
            if (!atlas.is_object() || !atlas.contains("name") || !atlas["name"].is_string() ||
                !atlas.contains("sprites") || !atlas["sprites"].is_array())
                continue;
            for (const auto& sprite : atlas["sprites"]) {
                if (!sprite.is_string()) continue;
                // Atlas entries store the two halves apart: atlas "signin" with sprite "bg"
                // becomes "signin/bg". These names skip the pattern test.
                const std::string n =
                    atlas["name"].get<std::string>() + "/" + sprite.get<std::string>();
                if (seen.insert(n).second) out.push_back({n, file});
            }
        }
    }
    if (j.is_array() || j.is_object()) {
        for (const auto& item : j) Collect(item, file, seen, out);
    }
}

}  // namespace

std::vector<SpriteCheck::Use> SpriteCheck::ContentNames() {
    namespace fs = std::filesystem;
    std::vector<Use> out;
    std::set<std::string> seen;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields an empty list instead of an
    // exception. Subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(engine::Resources::ContentRoot(), ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // Files that do not parse are reported by the loaders that own them.
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded()) continue;
        Collect(j, entry.path().filename().string(), seen, out);
    }
    return out;
}

bool SpriteCheck::Resolves(const std::string& name) {
    if (name.rfind("product/", 0) == 0) {
        // The id stays -1 when no number can be read, so "product/abc" looks up -1 and
        // "product/12" looks up 12.
        int id = -1;
        const std::string rest = name.substr(8);
        std::from_chars(rest.data(), rest.data() + rest.size(), id);
        return Brenvale::StoreController::GetProduct(id) != nullptr;
    }
    return engine::SpriteRegistry::Default().Resolves(name);
}

int SpriteCheck::LogMissing() {
    int missing = 0;
    for (const Use& use : ContentNames()) {
        if (Resolves(use.name)) continue;
        ++missing;
        engine::Log::Error("SpriteCheck: {} names the sprite \"{}\", which draws no picture",
                           use.file, use.name);
    }
    return missing;
}
