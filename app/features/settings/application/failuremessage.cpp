// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/settings/application/failuremessage.h"

#include "core/errors/errors.h"

namespace orvanta::app::settings {

// Rethrows the stored exception so that the catch clauses can sort it by type; error must hold an
// exception, since rethrowing a null pointer is undefined.
QString userMessageOf(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError &e) {
        return e.userMessage();
    } catch (...) {
        return UnknownError(std::current_exception()).userMessage();
    }
}

} // namespace orvanta::app::settings
