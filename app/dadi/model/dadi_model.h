#pragma once

// The floor kit's model part as other areas see it, beside its face (dadi/dadi.h): the floor
// client (`DadiApi`), the floor's texts and the typed arguments of its home block. Widget-free,
// so that areas that do not build on the floor's widgets name it alone.
#include "dadi/model/dadi_api.h"
#include "dadi/model/dadi_home_args.h"
#include "dadi/model/dadi_texts.h"
