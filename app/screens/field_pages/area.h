#pragma once

class KAreaRegistry;

/// The field pages: their shared readers and views, the downloads page, the 3D / 2D list and the
/// shipping page (face: screens/field_pages/field_pages.h).
namespace area::field_pages {
void registerArea(KAreaRegistry &registry);
}
