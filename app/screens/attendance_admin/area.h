#pragma once

class KAreaRegistry;

namespace area::attendance_admin {
/// The attendance records control and the administration pages it opens.
void registerArea(KAreaRegistry &registry);
} // namespace area::attendance_admin
