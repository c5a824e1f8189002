#pragma once

// The face of the attendance area: what other areas may use of it (the minute formatter of the
// attendance reports, the QR scan button of lists and records). Nothing else of this folder is
// seen outside it.

#include "screens/attendance/qr_scan_button.h"

#include <QString>

/// Minutes as "H:MM" for the attendance reports: "0:00" for 0 or fewer, else the whole hours
/// (not padded), ":" and two digits: 135 → "2:15", 6000 → "100:00".
[[nodiscard]] QString kHm(qint64 minutes);
