#pragma once

class KAreaRegistry;

/// The monthly management report and its line list.
namespace area::monthly_report {
void registerArea(KAreaRegistry &registry);
}
