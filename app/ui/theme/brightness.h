#pragma once

/// Whether a view draws for a light or a dark surface. The program's look is light; views
/// whose colours have a dark variant take it as a parameter.
enum class KBrightness { light, dark };
