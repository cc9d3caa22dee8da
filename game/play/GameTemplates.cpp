/*
 * Turns template paths such as "env/<skin>" into builder functions registered with
 * engine::Resources. RegisterAll walks the store's products and passes their paths to Register,
 * which splits a path, checks its parts against the known styles or skins and hands over a lambda
 * that calls the matching Build method. Those lambdas own copies of their strings, because the
 * path arrives as a view. A path that fails a check is logged and left unregistered, and the
 * others carry on.
 */
#include "game/play/GameTemplates.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/render/ModelLibrary.h"
#include "engine/render/ParticlePresets.h"
#include "engine/render/procedural/CarModels.h"
#include "engine/render/procedural/EnvironmentStyle.h"
#include "engine/render/procedural/ObstacleModels.h"
#include "game/model/LevelDatabase.h"
#include "game/play/EnvironmentController.h"
#include "game/play/EnvironmentTemplates.h"
#include "game/play/MovableController.h"
#include "game/play/ObstacleController.h"
#include "game/play/PeopleController.h"
#include "game/play/TrafficTemplates.h"
#include "game/store/CarParticleProduct.h"
#include "game/store/CarSkinProduct.h"
#include "game/store/EnvironmentSkinProduct.h"
#include "game/store/PeopleSkinProduct.h"
#include "game/store/StoreDatabase.h"

namespace {

using engine::GameObject;
using engine::ModelLibrary;

// The parts are views into s, so its text must outlive them. There is always at least one part,
// even for an empty string, which is why Register may read p[0] unchecked. Empty parts are kept:
// "car//2x3" gives "car", "" and "2x3".
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    for (size_t start = 0;;) {
        const size_t slash = s.find('/', start);
        // For the last part slash is npos, and the huge count that results is cut by substr to the
        // end of the text.
        parts.push_back(s.substr(start, slash - start));
        if (slash == std::string_view::npos) return parts;
        start = slash + 1;
    }
}

bool Contains(const std::vector<std::string>& list, std::string_view s) {
    for (const auto& e : list) {
        if (e == s) return true;
    }
    return false;
}

// The whole text must be a number: "3" passes, while "3a" and "" fail. A minus sign is accepted,
// so the caller checks the range.
bool ParseIndex(std::string_view s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

GameObject* Renderer(std::string name, const std::string& mesh, std::string_view material,
                     GameObject* parent) {
    return ModelLibrary::CreateRenderer(std::move(name), mesh,
                                        ModelLibrary::Get().GetMaterial(material), parent);
}

}  // namespace

GameObject* GameTemplates::BuildCar(const std::string& name, const std::string& mesh) {
    return TrafficTemplates::BuildCar(name, mesh);
}

GameObject* GameTemplates::BuildObstacle(const std::string& name, const std::string& mesh) {
    return TrafficTemplates::BuildObstacle(name, mesh);
}

GameObject* GameTemplates::BuildPedestrian() {
    return TrafficTemplates::BuildPedestrian();
}

GameObject* GameTemplates::BuildEnvironment(const std::string& name, const std::string& skin) {
    return EnvironmentTemplates::BuildEnvironment(name, skin);
}

// The style must be one ParticlePresets knows; Register checks that before it captures it.
GameObject* GameTemplates::BuildParticle(const std::string& name, const std::string& style) {
    GameObject* root = GameObject::Create(name);
    engine::ParticleSettings trail = engine::ParticlePresets::Exhaust(style);
    // The trail rides a car that drives out at up to its top speed.
    trail.emitterSpeed = TrafficTemplates::CAR_MAX_SPEED;
    engine::ParticlePresets::Create("Trail", trail, root);
    return root;
}

GameObject* GameTemplates::BuildArrow() {
    GameObject* root = GameObject::Create("Arrow");
    Renderer("Sprite", "prop/arrow", "unlit", root);
    return root;
}

bool GameTemplates::Register(std::string_view path, const LevelDatabase& levels) {
    const std::string key(path);
    // A path shared by several products is registered once, the first registration stays, and the
    // repeat counts as success.
    if (engine::Resources::HasTemplate(key)) return true;
    const auto p = Split(path);
    // Returns false so that a failed check can log and leave in one statement.
    auto fail = [&](std::string_view why) {
        engine::Log::Error("GameTemplates: template path \"{}\" {}; no template registered", path,
                           why);
        return false;
    };
    if (p[0] == "car") {
        // The part count comes first, so p[1] and p[2] are read only when they exist.
        if (p.size() != 3 || !Contains(engine::procedural::CarModels::Styles(), p[1])) {
            return fail("is not car/<style>/<w>x<l> with a known style");
        }
        // The full path doubles as the mesh name. The size part is never parsed, so this lookup is
        // what turns away a size without a model.
        if (!ModelLibrary::Get().Has(key)) return fail("names no car model");
        const std::string name = fmt::format("Car_{}_{}", p[1], p[2]);
        engine::Resources::RegisterTemplate(key, [name, key] { return BuildCar(name, key); });
        return true;
    }
    if (p[0] == "obstacle") {
        int index = -1;
        // The order matters: count, skin, number, then range. The index must lie from 0 to KINDS -
        // 1 before it goes to the level database.
        if (p.size() != 3 || !Contains(engine::procedural::EnvironmentStyle::Names(), p[1]) ||
            !ParseIndex(p[2], index) || index < 0 ||
            index >= engine::procedural::ObstacleModels::KINDS) {
            return fail("is not obstacle/<skin>/<0-8> with a known skin");
        }
        // Fitted to the footprint of the catalogue's kind at that index.
        const Obstacle* kind = levels.GetObstacle(index);
        // An index without a catalogue entry falls back to a 1x1 footprint, and the object's name
        // then uses the number from the path.
        const glm::ivec2 size = kind ? kind->size : glm::ivec2(1, 1);
        // A kind of size 2x3 at index 4 gives "obstacle/<skin>/4/2x3". The footprint is fixed
        // here, so a later call with another database does not change a path already registered.
        const std::string mesh = fmt::format("{}/{}x{}", key, size.x, size.y);
        const std::string name =
            fmt::format("Obstacle_{}_{}", p[1], kind ? kind->name : std::string(p[2]));
        engine::Resources::RegisterTemplate(key,
                                            [name, mesh] { return BuildObstacle(name, mesh); });
        return true;
    }
    if (p[0] == "env") {
        if (p.size() != 2 || !Contains(engine::procedural::EnvironmentStyle::Names(), p[1])) {
            return fail("is not env/<skin> with a known skin");
        }
        // Copied out of the view, because the lambda may run after the caller's path is gone.
        const std::string skin(p[1]);
        engine::Resources::RegisterTemplate(
            key, [skin] { return BuildEnvironment("Environment_" + skin, skin); });
        return true;
    }
    if (p[0] == "people") {
        // Compares the whole key, so extra parts are refused as well as other names.
        if (key != "people/pedestrian") return fail("is not people/pedestrian");
        engine::Resources::RegisterTemplate(key, [] { return BuildPedestrian(); });
        return true;
    }
    if (p[0] == "particle") {
        if (p.size() != 2 || !Contains(engine::ParticlePresets::ExhaustStyles(), p[1])) {
            return fail("is not particle/<style> with a known exhaust style");
        }
        const std::string style(p[1]);
        engine::Resources::RegisterTemplate(
            key, [style] { return BuildParticle("CarParticle_" + style, style); });
        return true;
    }
    if (key == ARROW) {
        engine::Resources::RegisterTemplate(key, [] { return BuildArrow(); });
        return true;
    }
    // An empty path ends here too, as its single part matches no family.
    return fail("has no known family (car, obstacle, env, people, particle, level/arrow)");
}

// The casts sort products by type; one that matches none, or a null entry, is passed over
// silently. Results of Register are ignored, so one bad path does not stop the rest.
void GameTemplates::RegisterAll(const LevelDatabase& levels, const Brenvale::StoreDatabase& store) {
    for (const auto& product : store.products) {
        if (auto* car = dynamic_cast<const Brenvale::CarSkinProduct*>(product.get())) {
            for (const auto& path : car->movableObjects) Register(path, levels);
        } else if (auto* env =
                       dynamic_cast<const Brenvale::EnvironmentSkinProduct*>(product.get())) {
            Register(env->environment, levels);
            for (const auto& model : env->obstacleModels)
                Register(model.ObstacleTemplate(), levels);
        } else if (auto* people = dynamic_cast<const Brenvale::PeopleSkinProduct*>(product.get())) {
            Register(people->people, levels);
        } else if (auto* particle =
                       dynamic_cast<const Brenvale::CarParticleProduct*>(product.get())) {
            Register(particle->particle, levels);
        }
    }
    // The arrow belongs to no store product, so the loop above never reaches it.
    Register(ARROW, levels);
}
