#pragma once

class KAreaRegistry;

namespace area::attendance {
/// The punch clock, the attendance hub and the attendance profile.
void registerArea(KAreaRegistry &registry);
} // namespace area::attendance
