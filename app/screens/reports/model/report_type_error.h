#pragma once

#include <stdexcept>

/// A report page sent a value of the wrong kind where a list belongs. Report screens catch it
/// in their loads and show it as that load's failure.
class RTypeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
