#pragma once

class KAreaRegistry;

/// The print-media studio: the route "media_studio" (`MediaStudioScreen`) and its web page.
namespace area::media_studio {
void registerArea(KAreaRegistry &registry);
}
