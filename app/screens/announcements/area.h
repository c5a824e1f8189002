#pragma once

class KAreaRegistry;

/// The company announcements: the list and one announcement's page.
namespace area::announcements {
void registerArea(KAreaRegistry &registry);
}
