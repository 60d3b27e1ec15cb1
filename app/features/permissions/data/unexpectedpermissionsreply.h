// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace orvanta::app {

/// The host's permissions answer was not of the shape the protocol promises.
class UnexpectedPermissionsReply : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orvanta::app
