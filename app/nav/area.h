#pragma once

class KAreaRegistry;

/// The dispatcher's own routes: the module catalogue, web links, the browser and the chat
/// product.
namespace area::nav {
void registerArea(KAreaRegistry &registry);
}
