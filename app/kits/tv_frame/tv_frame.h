#pragma once

// The face of the television frame kit, which every TV kit builds on: the contracts between a
// view, its host and its source (sources.h), the kit's icon font, style, metrics and painted
// frame (`VaduFrame`), the V2 elements (v2_items.h) and the V2 view base with its page loop,
// chrome, rail, avatar and detail modal, the GLB reader (glb_reader.h), the software renderer
// (model_renderer.h) with the model view, and the kit's check pages. The views themselves are
// in their own kits (tv_people, tv_factory, tv_maps, tv_monitor, tv_office, tv_ai).

#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/glb_reader.h"
#include "kits/tv_frame/sources.h"

// The parts others build on: the V2 elements, view base, chrome and modal, and the model view
// (the decks show models with it) over the software renderer.
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/model_renderer.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/page_loop.h"
#include "kits/tv_frame/tv_rail.h"
#include "kits/tv_frame/v2_block.h"
#include "kits/tv_frame/v2_cells.h"
#include "kits/tv_frame/v2_items.h"
#include "kits/tv_frame/v2_view.h"
