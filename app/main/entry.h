// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/errors/errorhandlers.h" // GuardedApplication, for the host's application object

#include <orvanta/channel/messenger.h>

#include <QUrl>

class QQmlEngine;
class QQuickView;

namespace orvanta::app {

/// The library's entry: the host calls it once its window and channels exist. The one place
/// the app's run-long services start, in order: logging (with the one message handler), the
/// host's channels, the state container (AppScope::current(), owned by the view), the QML
/// error handler, the services alive for the whole run (configuration, the shell's routing,
/// recording control, quit, sidebar, settings commands, live reload); then it loads the root
/// page into the view's engine. Returns false when the root page could not be created (the
/// reason is logged).
bool runApp(QQuickView &view, channel::Endpoint &hostChannels);

/// The folder the app keeps config.json in, looked up now (the host's one-instance lock
/// lives there).
QString dataFolder();

/// Prepares an engine for the app's pages: the controls style and the module import path.
/// Tests that load pages themselves call it too.
void prepareQmlEngine(QQmlEngine &engine);

/// URL of the root page, for tests that load it themselves.
QUrl rootPageUrl();

} // namespace orvanta::app
