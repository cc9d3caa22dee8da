#include "engine/input/Desktop.h"

namespace engine {
namespace {

std::unique_ptr<DesktopBackend>& Backend() {
    static std::unique_ptr<DesktopBackend> backend;
    return backend;
}

}  // namespace

bool Desktop::OpenUrl(std::string_view url) {
    return !url.empty() && Backend() && Backend()->OpenUrl(url);
}

void Desktop::SetBackend(std::unique_ptr<DesktopBackend> backend) {
    Backend() = std::move(backend);
}

bool Desktop::HasBackend() {
    return Backend() != nullptr;
}

}  // namespace engine
