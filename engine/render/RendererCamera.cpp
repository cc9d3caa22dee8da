// Renderer::Render with a camera component: the camera's matrices and position.
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::Render(Scene* scene, const Camera& camera, const ui::DrawList* drawList) {
    RenderView view;
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.position = camera.GetTransform()->Position();
    view.cullingMask = camera.CullingMask();
    RenderFrame(scene, view, drawList);
}

}  // namespace engine
