#pragma once

class KAreaRegistry;

/// Server-described pages: the route "native_page" (`NativePageScreen`) and the web pages that
/// open it.
namespace area::pages {
void registerArea(KAreaRegistry &registry);
}
