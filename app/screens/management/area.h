#pragma once

class KAreaRegistry;

/// The management pages: the month's invoices and one invoice with its approval, the month's
/// payment statements with their stamps, and the registrations waiting for a decision, on the
/// frame and decision sheet every management page shares.
namespace area::management {
void registerArea(KAreaRegistry &registry);
}
