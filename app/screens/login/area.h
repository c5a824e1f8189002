#pragma once

class KAreaRegistry;

/// The sign-in page.
namespace area::login {
void registerArea(KAreaRegistry &registry);
}
