/*
 * Forwards cursor and address requests to one installed backend, and remembers the cursor shape
 * even without one.
 */
#include "engine/input/Desktop.h"

namespace engine {
namespace {

std::unique_ptr<DesktopBackend>& Backend() {
    static std::unique_ptr<DesktopBackend> backend;
    return backend;
}

CursorShape& Shape() {
    static CursorShape shape = CursorShape::Arrow;
    return shape;
}

}  // namespace

void Desktop::SetCursor(CursorShape shape) {
    if (Shape() == shape) return;
    Shape() = shape;
    if (Backend()) Backend()->SetCursor(shape);
}

CursorShape Desktop::Cursor() {
    return Shape();
}

bool Desktop::OpenUrl(std::string_view url) {
    return !url.empty() && Backend() && Backend()->OpenUrl(url);
}

void Desktop::SetBackend(std::unique_ptr<DesktopBackend> backend) {
    Backend() = std::move(backend);
    // The recorded shape starts over with the backend, so a following SetCursor(Hand) is forwarded
    // even if Hand was set before.
    Shape() = CursorShape::Arrow;
}

bool Desktop::HasBackend() {
    return Backend() != nullptr;
}

}  // namespace engine
