#pragma once

// The office world as other kits see it: the pixel art (its kernel and the baked atlas) and the
// AI office's world (its layout, simulation, documents, talk and the V3 office's parts).
// Widget-free, any thread.
#include "kits/tv_office_world/model/office_art/bake.h"
#include "kits/tv_office_world/model/office_art/office_art.h"
#include "kits/tv_office_world/model/office_world/office_docs.h"
#include "kits/tv_office_world/model/office_world/office_sim.h"
#include "kits/tv_office_world/model/office_world/office_talk.h"
#include "kits/tv_office_world/model/office_world/office_v3.h"
#include "kits/tv_office_world/model/office_world/office_v3_parts.h"
#include "kits/tv_office_world/model/office_world/office_world.h"
