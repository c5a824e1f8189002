#pragma once

class KAreaRegistry;

/// The floor's stock by QR: the route "dadi_stock_qr" with its item, create, edit and return
/// dialogs and the JIS material picker, the QR target "stock" and its QA entry.
namespace area::dadi_stock {
void registerArea(KAreaRegistry &registry);
}
