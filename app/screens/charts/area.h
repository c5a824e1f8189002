#pragma once

class KAreaRegistry;

/// The charts hosts open from their own buttons (the comparison chart, the finance chart).
/// Nothing is routed; the finance chart's page form is the screen class "FinanceChart".
namespace area::charts {
void registerArea(KAreaRegistry &registry);
}
