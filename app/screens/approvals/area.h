#pragma once

class KAreaRegistry;

/// The approvals inbox.
namespace area::approvals {
void registerArea(KAreaRegistry &registry);
}
