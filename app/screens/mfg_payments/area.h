#pragma once

class KAreaRegistry;

/// The payment statements of outsourced workers: the month's list and one statement.
namespace area::mfg_payments {
void registerArea(KAreaRegistry &registry);
}
