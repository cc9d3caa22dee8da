/*
 * Colours cars through materials shared per palette entry and switches arrow renderers on and off.
 * SetColor and ColorName both reach the body through BodyRenderer, which gives nullptr when the
 * car lacks the expected children. MaterialFor keeps its materials in a function-local static map
 * keyed by entry name, so all cars with the same entry get the same material.
 */
#include "game/play/CarBody.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/model/PaletteEntry.h"

namespace {

std::map<std::string, engine::MaterialPtr>& PaletteMaterials() {
    static std::map<std::string, engine::MaterialPtr> materials;
    return materials;
}

}  // namespace

engine::MeshRenderer* CarBody::BodyRenderer(const engine::GameObject& car) {
    if (car.ChildCount() == 0) return nullptr;
    const engine::GameObject* model = car.Child(0);
    if (model->ChildCount() == 0) return nullptr;
    return model->Child(0)->GetComponent<engine::MeshRenderer>();
}

engine::MaterialPtr CarBody::MaterialFor(const PaletteEntry& entry) {
    auto& materials = PaletteMaterials();
    auto& material = materials[entry.name];
    // A new name starts with a null pointer; a known name whose colour has changed also gets a new
    // material. Cars painted earlier are not repainted here, so they need another SetColor.
    if (!material || material->baseColor != entry.color) {
        material =
            std::make_shared<engine::Material>(entry.name, engine::ShaderKind::Lit, entry.color);
    }
    return material;
}

void CarBody::SetColor(engine::GameObject& car, const PaletteEntry& entry) {
    engine::MeshRenderer* body = BodyRenderer(car);
    if (body == nullptr) {
        engine::Log::Warning("CarBody: car \"{}\" has no body renderer to paint", car.Name());
        return;
    }
    body->SetSharedMaterial(MaterialFor(entry));
}

std::string CarBody::ColorName(const engine::GameObject& car) {
    const engine::MeshRenderer* body = BodyRenderer(car);
    if (body == nullptr || !body->SharedMaterial()) return {};
    return body->SharedMaterial()->Name();
}

void CarBody::SetArrowVisible(engine::GameObject& arrow, bool visible) {
    if (auto* sprite = arrow.GetComponentInChildren<engine::MeshRenderer>(true)) {
        sprite->SetEnabled(visible);
    }
}

bool CarBody::IsArrowVisible(const engine::GameObject& arrow) {
    const auto* sprite = arrow.GetComponentInChildren<engine::MeshRenderer>(true);
    return sprite != nullptr && sprite->Enabled();
}
