// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

namespace orvanta::app::settings {

/// What a failure shows: an application error's user message, else "An unexpected error
/// occurred." after wrapping it in an UnknownError (which logs it).
QString userMessageOf(const std::exception_ptr &error);

} // namespace orvanta::app::settings
