#pragma once

#include "ui/theme/theme.h"

// The theme's radius steps as style-sheet texts, for sheets written as string literals:
// "border-radius: " KCSS_RADIUS_CARD ";" joins at compile time. Painted shapes take the
// `KTheme::kRadius…` constants themselves.
#define KCSS_RADIUS_SMALL "8px"
#define KCSS_RADIUS_CONTROL "11px"
#define KCSS_RADIUS_CARD "13px"

static_assert(KTheme::kRadiusSmall == 8 && KTheme::kRadiusControl == 11 &&
                  KTheme::kRadiusCard == 13,
              "the style-sheet radius texts follow the theme's steps");
