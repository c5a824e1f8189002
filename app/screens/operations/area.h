#pragma once

class KAreaRegistry;

/// Operations: the work orders (tickets list and detail) and the company's cases.
namespace area::operations {
void registerArea(KAreaRegistry &registry);
}
