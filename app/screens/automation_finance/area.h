#pragma once

class KAreaRegistry;

/// Automation finance: the DX department's finance page (`DxFinanceScreen`), its route
/// "dx_finance", the finance web page of the developer module that opens it natively, and its
/// QA entry.
namespace area::automation_finance {
void registerArea(KAreaRegistry &registry);
}
