#pragma once

class KAreaRegistry;

/// Automation board: the operations dashboard of the DX department (`DxV2Screen`), its route
/// "dx_v2" and the web links of the operations module that open it natively.
namespace area::automation_board {
void registerArea(KAreaRegistry &registry);
}
