#pragma once

/// Which way a camera faces: the back one (the default) or the front one.
enum class KCameraFacing { Back, Front };
