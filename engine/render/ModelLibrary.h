// ModelLibrary: every procedural model by name, built once (at start-up or on first use),
// and the shared materials; what game templates ask for ("car/sedan/1x2").
//
// Mesh names:
//   car/<style>/<w>x<l>            style: sedan taxi jeep sports retro police; 1x2 1x3 1x4
//                                  2x3 (any footprint up to 8x8 is built on request)
//   obstacle/<skin>/<kind>         skin: city park snow; kind 0-8 (1x1 footprint): cone
//                                  bollard planter barrier bench dumpster fence gate kiosk
//   obstacle/<skin>/<kind>/<w>x<l> the same kind fitted to another footprint
//   obstacle/<skin>/7/arm          the lift gate's panel, the part that moves (also
//                                  .../7/arm/<w>x<l>)
//   deco/<skin>/<name>             hydrant bins crates tree
//   env/<skin>/<piece>             ground road road_dash road_corner parking border
//                                  block_a block_b block_c (frames in EnvironmentModels.h)
//   prop/<name>                    traffic_light traffic_light/lamp traffic_light/lamp_off
//                                  arrow_sign arrow_sign/arrow building_sign barrier_pole/base
//                                  barrier_pole/arm arrow street_lamp bench tree bush
//   people/<skin>/<part>           skin 0-8, part body arm leg
// Materials: "lit" (white paint), "unlit", "parking" (stripe pattern), "paint/<#RRGGBB>"
// (lit with that body colour), "grey" (the first level's grey cars).
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class GameObject;

class ModelLibrary {
public:
    static ModelLibrary& Get();

    // The mesh of that name, built on first use; nullptr (logged) for a name it cannot make.
    MeshPtr Find(std::string_view name);
    bool Has(std::string_view name);
    void Register(const std::string& name, MeshPtr mesh);
    // Builds every standard model now (start-up), so play never waits for one.
    void BuildAll();
    std::vector<std::string> Names() const;
    int MeshCount() const { return static_cast<int>(meshes_.size()); }

    MaterialPtr GetMaterial(std::string_view name);

    // Builds the models at low detail from now on (see MeshBuilder::SetLowDetail); a change
    // drops the built meshes, so later look-ups build them again (holders keep theirs).
    void SetLowDetail(bool on);
    bool LowDetail() const;

    // A child object "name" under parent with a MeshRenderer of that mesh and material.
    static GameObject* CreateRenderer(std::string name, std::string_view mesh, MaterialPtr material,
                                      GameObject* parent = nullptr);
    // A pedestrian model with every skin as a child ("Skin0".."Skin8", each with "Body",
    // "ArmL", "ArmR", "LegL", "LegR" and a PedestrianPose), only activeSkin active.
    static GameObject* CreatePedestrian(std::string name, GameObject* parent, int activeSkin);

private:
    MeshPtr Make(std::string_view name);
    std::map<std::string, MeshPtr, std::less<>> meshes_;
    std::set<std::string, std::less<>> registered_;  // given from outside, kept at any detail
    std::map<std::string, MaterialPtr, std::less<>> materials_;
};

}  // namespace engine
