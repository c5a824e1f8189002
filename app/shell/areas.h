#pragma once

#include <vector>

class KAreaRegistry;

/// An area's one entry point: it adds its screens, routes, QA entries, hooks and services.
using KAreaRegister = void (*)(KAreaRegistry &registry);

/// Calls every area's `registerArea`, in the program's order, then `extra` in its order (the
/// areas of a test build). The composition root calls it once its own services exist.
void kRegisterAreas(KAreaRegistry &registry, std::vector<KAreaRegister> extra = {});
