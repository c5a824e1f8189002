#pragma once

#include "screen_test_env.h"

/// What the request and approval screen tests share: the common screen set-up.
using RequestTestEnv = KScreenTestEnv;
