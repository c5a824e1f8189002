#pragma once

// The face of the attendance administration area (the records control, the record sheet and
// the management pages it opens). Its screens open by route, module and class name; nothing
// of this folder is used by other areas yet.
