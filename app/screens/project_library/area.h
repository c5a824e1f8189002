#pragma once

class KAreaRegistry;

/// The project library, its project pages and the project file viewer page.
namespace area::project_library {
void registerArea(KAreaRegistry &registry);
}
