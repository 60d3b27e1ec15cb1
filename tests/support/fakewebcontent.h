// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/stage/data/webcontentchannel.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace orvanta::test {

/// The host's web guard as the stage sees it, answering at once and noting every call.
struct FakeWebContent : app::WebContentChannel {
    explicit FakeWebContent(channel::Endpoint &endpoint)
        : WebContentChannel(endpoint)
    {
    }
    QStringList grants;
    QList<qint64> ended;
    QList<QUrl> opened;
    qint64 next = 0;

    QCoro::Task<qint64> beginPage(QString folder, QStringList) override
    {
        grants.append(folder);
        co_return ++next;
    }
    QCoro::Task<> endPage(qint64 page) override
    {
        ended.append(page);
        co_return;
    }
    QCoro::Task<> openExternal(QUrl url) override
    {
        opened.append(url);
        co_return;
    }
};

} // namespace orvanta::test
