// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#if defined(ORVANTA_APP_BUILDING)
// Exports marked symbols while the library builds, imports them otherwise.
#define ORVANTA_APP_EXPORT Q_DECL_EXPORT
#else
#define ORVANTA_APP_EXPORT Q_DECL_IMPORT
#endif
