#pragma once

class KAreaRegistry;

/// The shell's pages and routes: the tab switches, the stand-ins of the tab pages and of the
/// profile page, and the wiki topic page.
namespace area::shell {
void registerArea(KAreaRegistry &registry);
}
