#pragma once

// The face of the attendance area: what other areas may use of it (the QR scan button of lists
// and records). Nothing else of this folder is seen outside it.

#include "screens/attendance/model/attendance_args.h"
#include "screens/attendance/qr_scan_button.h"
