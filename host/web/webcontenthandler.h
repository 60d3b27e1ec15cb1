// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "web/webcontentguard.h"

#include <orvanta/channel/methodchannel.h>

#include <QPointer>

#include <functional>

namespace orvanta::host {

/// Answers "orvanta/web_content": "beginPage" puts the guard in front of the web engine
/// and grants a local page its folder, "endPage" withdraws it, "openExternal" hands a web
/// address to the system browser.
class WebContentHandler {
public:
    /// Opens a web address outside the app; true when it was handed over.
    using UrlOpener = std::function<bool(const QUrl &)>;
    /// The engine profile to guard, asked for on the first page only.
    using ProfileSource = std::function<QQuickWebEngineProfile *()>;

    WebContentHandler(channel::Endpoint &endpoint, UrlOpener opener = {}, ProfileSource profile = {});
    ~WebContentHandler();
    WebContentHandler(const WebContentHandler &) = delete;
    WebContentHandler &operator=(const WebContentHandler &) = delete;

    WebContentGuard &guard() { return m_guard; }

private:
    void beginPage(const channel::Value &args, const channel::MethodResultSink &result);

    channel::MethodChannel m_channel;
    UrlOpener m_opener;
    ProfileSource m_profile;
    WebContentGuard m_guard;
};

} // namespace orvanta::host
