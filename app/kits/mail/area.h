#pragma once

class KAreaRegistry;

/// The mail kit's part of the program: its embedded sign-in goes with the workspace's.
namespace area::mail {
void registerArea(KAreaRegistry &registry);
}
