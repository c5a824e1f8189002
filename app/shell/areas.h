#pragma once

class KAreaRegistry;

/// Calls every area's `registerArea`, in the program's order. The composition root calls it
/// once its services exist.
void kRegisterAreas(KAreaRegistry &registry);
