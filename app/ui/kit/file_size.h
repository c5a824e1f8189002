#pragma once

#include <QString>

/// A byte count as a short label: "" for none, zero, negatives and non-finite values; whole
/// bytes below 1024 ("1023 B"); then one decimal in KB, MB or GB, the unit chosen before
/// rounding ("1024.0 KB"), GB at most ("5120.0 GB"). Pure; any thread.
[[nodiscard]] QString fmtSize(double bytes);
