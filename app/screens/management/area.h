#pragma once

class KAreaRegistry;

/// The management pages: the month's invoices and one invoice with its approval, on the frame
/// and decision sheet every management page shares.
namespace area::management {
void registerArea(KAreaRegistry &registry);
}
