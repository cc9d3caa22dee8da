/*
 * Turns slash-separated names into shared meshes and materials, and assembles game objects from
 * them. A mesh request goes through Find, which answers from the cache or lets Make split the
 * name, check its parts and call the matching procedural builder. GetMaterial caches in the same
 * way, but falls back to "lit" where Find returns null. The static Create functions draw on the
 * single instance from Get, and the detail setting lives in MeshBuilder, so changing it has to
 * empty the mesh cache.
 */
#include "engine/render/ModelLibrary.h"

#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PedestrianPose.h"
#include "engine/render/procedural/CarModels.h"
#include "engine/render/procedural/EnvironmentModels.h"
#include "engine/render/procedural/EnvironmentStyle.h"
#include "engine/render/procedural/MeshBuilder.h"
#include "engine/render/procedural/ObstacleModels.h"
#include "engine/render/procedural/PedestrianModels.h"
#include "engine/render/procedural/PropModels.h"

namespace engine {

using namespace procedural;

namespace {

// Empty parts are kept: "a//b" gives "a", "", "b", and an empty string gives one empty part. The
// pieces are views into s, so they are valid only as long as its characters are.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= s.size()) {
        const size_t slash = s.find('/', start);
        if (slash == std::string_view::npos) {
            parts.push_back(s.substr(start));
            break;
        }
        parts.push_back(s.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Succeeds only if the number uses up the whole string, so "12" passes while "12a" and "" fail. A
// minus sign is accepted, which is why callers check the lower bound themselves.
bool ParseInt(std::string_view s, int& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Accepts "<w>x<l>" with both sides from 1 to 8. "2x3" gives (2, 3); "1x2x3" fails because "2x3"
// is left for the second number. out may already be partly written when this returns false.
bool ParseFootprint(std::string_view s, Vec2i& out) {
    const size_t x = s.find('x');
    return x != std::string_view::npos && ParseInt(s.substr(0, x), out.x) &&
           ParseInt(s.substr(x + 1), out.y) && out.x > 0 && out.y > 0 && out.x <= 8 && out.y <= 8;
}

bool Known(const std::vector<std::string>& list, std::string_view s) {
    for (const auto& e : list) {
        if (e == s) return true;
    }
    return false;
}

}  // namespace

ModelLibrary& ModelLibrary::Get() {
    static ModelLibrary library;
    return library;
}

MeshPtr ModelLibrary::Make(std::string_view name) {
    const auto p = Split(name);
    if (p.empty()) return nullptr;
    Vec2i fp;
    int n = 0;
    if (p[0] == "car" && p.size() == 3 && Known(CarModels::Styles(), p[1]) &&
        ParseFootprint(p[2], fp)) {
        return CarModels::Build(p[1], fp);
    }
    // Once style and kind are valid, the request is settled in this block. For
    // "obstacle/city/7/arm" the fourth part is tried as a footprint first, fails for want of a
    // number, and is then matched as the gate's arm, provided 7 is GATE_KIND.
    if (p[0] == "obstacle" && p.size() >= 3 && Known(EnvironmentStyle::Names(), p[1]) &&
        ParseInt(p[2], n) && n >= 0 && n < ObstacleModels::KINDS) {
        if (p.size() == 3) return ObstacleModels::Build(p[1], n);
        if (p.size() == 4 && ParseFootprint(p[3], fp)) return ObstacleModels::Build(p[1], n, fp);
        if (n == ObstacleModels::GATE_KIND && p[3] == "arm") {
            if (p.size() == 4) return ObstacleModels::BuildGateArm(p[1]);
            if (p.size() == 5 && ParseFootprint(p[4], fp))
                return ObstacleModels::BuildGateArm(p[1], fp);
        }
        return nullptr;
    }
    if (p[0] == "deco" && p.size() == 3 && Known(EnvironmentStyle::Names(), p[1])) {
        return ObstacleModels::BuildDecoration(p[1], p[2]);
    }
    if (p[0] == "env" && p.size() == 3 && Known(EnvironmentStyle::Names(), p[1])) {
        return EnvironmentModels::Build(p[1], p[2]);
    }
    // Prop names may contain slashes themselves, so everything after "prop/" is passed on whole:
    // "prop/traffic_light/lamp" asks for "traffic_light/lamp". Having two parts guarantees the
    // slash at index 4, so substr(5) stays in range.
    if (p[0] == "prop" && p.size() >= 2) return PropModels::Build(name.substr(5));
    if (p[0] == "people" && p.size() == 3 && ParseInt(p[1], n) && n >= 0 &&
        n < PedestrianModels::SKINS && (p[2] == "body" || p[2] == "arm" || p[2] == "leg")) {
        return PedestrianModels::Build(n, p[2]);
    }
    return nullptr;
}

MeshPtr ModelLibrary::Find(std::string_view name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second;
    MeshPtr mesh = Make(name);
    // Failures are not cached, so a wrong name is tried and logged again on each request.
    if (!mesh) {
        Log::Error("ModelLibrary: no model named \"{}\"", name);
        return nullptr;
    }
    meshes_.emplace(std::string(name), mesh);
    return mesh;
}

bool ModelLibrary::Has(std::string_view name) {
    // For a name not yet cached this builds the whole mesh and throws it away, so it can cost as
    // much as Find without sparing the later build.
    return meshes_.count(name) > 0 || Make(name) != nullptr;
}

// Replaces a mesh already cached under that name; holders of the old one keep it through their
// shared pointer. Recording the name is what lets it survive SetLowDetail, since Make might not be
// able to rebuild it.
void ModelLibrary::Register(const std::string& name, MeshPtr mesh) {
    registered_.insert(name);
    meshes_[name] = std::move(mesh);
}

void ModelLibrary::SetLowDetail(bool on) {
    // Without this check, repeating the current setting would throw away every built mesh for
    // nothing.
    if (on == procedural::MeshBuilder::LowDetail()) return;
    procedural::MeshBuilder::SetLowDetail(on);
    std::erase_if(meshes_, [&](const auto& e) { return !registered_.count(e.first); });
}

bool ModelLibrary::LowDetail() const {
    return procedural::MeshBuilder::LowDetail();
}

// Goes through Find so that each mesh lands in the cache under the same name that later requests
// use. Obstacles and gate arms are built here without a footprint part; fitted sizes are still
// built on first request.
void ModelLibrary::BuildAll() {
    for (const auto& style : CarModels::Styles()) {
        for (const auto& f : CarModels::Footprints()) {
            Find("car/" + style + "/" + std::to_string(f.x) + "x" + std::to_string(f.y));
        }
    }
    for (const auto& skin : EnvironmentStyle::Names()) {
        for (int k = 0; k < ObstacleModels::KINDS; ++k)
            Find("obstacle/" + skin + "/" + std::to_string(k));
        Find("obstacle/" + skin + "/" + std::to_string(ObstacleModels::GATE_KIND) + "/arm");
        for (const auto& deco : ObstacleModels::DecorationNames())
            Find("deco/" + skin + "/" + deco);
        for (const auto& piece : EnvironmentModels::PieceNames()) Find("env/" + skin + "/" + piece);
    }
    for (const auto& prop : PropModels::Names()) Find("prop/" + prop);
    for (int s = 0; s < PedestrianModels::SKINS; ++s) {
        for (const char* part : {"body", "arm", "leg"})
            Find("people/" + std::to_string(s) + "/" + part);
    }
}

// Lists only what is cached at the moment, registered meshes included, in the map's sorted order.
std::vector<std::string> ModelLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, mesh] : meshes_) names.push_back(name);
    return names;
}

// Equal names share one Material, so a change made through one holder shows for all of them.
MaterialPtr ModelLibrary::GetMaterial(std::string_view name) {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    MaterialPtr m;
    if (name == "lit") {
        m = std::make_shared<Material>("lit");
    } else if (name == "unlit") {
        m = std::make_shared<Material>("unlit", ShaderKind::Unlit);
        m->castShadows = false;
    } else if (name == "parking") {
        m = std::make_shared<Material>("parking", ShaderKind::ParkingPattern,
                                       Color(0.55f, 0.58f, 0.65f));
        m->castShadows = false;
        m->properties.SetVector(shader_property::Tiling(), Vec4(5, 1, 0, 0));
    } else if (name == "grey") {
        m = std::make_shared<Material>("grey", ShaderKind::Lit, Color(0.62f, 0.63f, 0.66f));
    } else if (name == "flat") {
        m = std::make_shared<Material>("flat");
        m->castShadows = false;
    } else if (name.substr(0, 6) == "paint/") {
        const auto c = Color::FromHex(name.substr(6));
        if (!c) {
            Log::Error("ModelLibrary: bad paint colour in material name \"{}\"", name);
            // Returns before the insertion below, so "lit" is not stored under the bad name. The
            // recursion goes one level deep, as "lit" matches the first branch.
            return GetMaterial("lit");
        }
        m = std::make_shared<Material>(std::string(name), ShaderKind::Lit, *c);
    } else {
        Log::Error("ModelLibrary: no material named \"{}\"", name);
        return GetMaterial("lit");
    }
    materials_.emplace(std::string(name), m);
    return m;
}

GameObject* ModelLibrary::CreateRenderer(std::string name, std::string_view mesh,
                                         MaterialPtr material, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    // An unknown mesh name still yields an object, whose renderer then holds a null mesh; a null
    // material becomes "lit".
    go->AddComponent<MeshRenderer>(Get().Find(mesh),
                                   material ? material : Get().GetMaterial("lit"));
    return go;
}

// Builds all skins and switches on just one; an activeSkin outside 0 to SKINS - 1 leaves them all
// inactive.
GameObject* ModelLibrary::CreatePedestrian(std::string name, GameObject* parent, int activeSkin) {
    GameObject* root = GameObject::Create(std::move(name), parent);
    const MaterialPtr lit = Get().GetMaterial("lit");
    for (int s = 0; s < PedestrianModels::SKINS; ++s) {
        GameObject* skin = GameObject::Create("Skin" + std::to_string(s), root);
        const std::string prefix = "people/" + std::to_string(s) + "/";
        CreateRenderer("Body", prefix + "body", lit, skin);
        for (int side = 0; side < 2; ++side) {
            // Mirrors one arm and one leg mesh position across x: side 0 gives -1 for the left
            // limbs, side 1 gives +1 for the right.
            const float sx = side ? 1.0f : -1.0f;
            GameObject* arm = CreateRenderer(side ? "ArmR" : "ArmL", prefix + "arm", lit, skin);
            // The object's origin sits at the shoulder, so rotating its transform swings the arm
            // about that point; the leg does the same at the hip.
            arm->GetTransform()->SetLocalPosition(
                {sx * PedestrianModels::SHOULDER_X, PedestrianModels::SHOULDER_HEIGHT, 0});
            GameObject* leg = CreateRenderer(side ? "LegR" : "LegL", prefix + "leg", lit, skin);
            leg->GetTransform()->SetLocalPosition(
                {sx * PedestrianModels::HIP_X, PedestrianModels::HIP_HEIGHT, 0});
        }
        skin->AddComponent<PedestrianPose>();
        skin->SetActive(s == activeSkin);
    }
    return root;
}

}  // namespace engine
