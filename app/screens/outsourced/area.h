#pragma once

class KAreaRegistry;

/// The outsourced workers: the registry and its contact export.
namespace area::outsourced {
void registerArea(KAreaRegistry &registry);
}
