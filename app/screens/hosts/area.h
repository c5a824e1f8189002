#pragma once

class KAreaRegistry;

/// The screens that host a kit inside the program: the AI office, the company mail and the
/// page of a QR code that could not be opened.
namespace area::hosts {
void registerArea(KAreaRegistry &registry);
}
