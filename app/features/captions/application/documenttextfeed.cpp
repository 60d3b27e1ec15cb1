// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/captions/application/documenttextfeed.h"

#include "core/state/appscope.h"
#include "features/captions/data/nativespeech.h"
#include "features/captions/domain/documenttext.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/stageview/application/stagestate.h"

#include <QDebug>
#include <qcoro/qcorotask.h>

namespace orvanta::app {

namespace {

// Keeps the speech recogniser supplied with the text of the workspace's slots while captions run.
// Change signals from the slot list, the page texts and the followed slot contents restart one
// timer; when it expires, flush() collects texts() and passes them to the Send callback if they
// differ from the last ones. setActive() makes and drops the connections. This coroutine serves
// the default sender: it logs a std::exception and ends normally, so a failed send does not
// disturb the captions.
QCoro::Task<> sendDocuments(NativeSpeech *speech, QStringList texts)
{
    try {
        co_await speech->setDocuments(std::move(texts));
    } catch (const std::exception &e) {
        // Captions go on with the general model.
        qWarning().noquote() << "[DocumentTextFeed] Sending the documents' text failed:" << e.what();
    }
}

} // namespace

DocumentTextFeed::DocumentTextFeed(AppScope &scope)
    : DocumentTextFeed(scope, [&scope](const QStringList &texts) { sendDocuments(&scope.get<NativeSpeech>(), texts); })
{
}

DocumentTextFeed::DocumentTextFeed(AppScope &scope, Send send)
    : m_scope(scope)
    , m_send(std::move(send))
{
    m_gather.setSingleShot(true);
    m_gather.setInterval(kGatherMs);
    connect(&m_gather, &QTimer::timeout, this, &DocumentTextFeed::flush);
}

DocumentTextFeed::~DocumentTextFeed()
{
    setActive(false);
}

void DocumentTextFeed::setActive(bool active)
{
    if (m_active == active)
        return;
    // Set before follow() and schedule() run, because schedule() does nothing while this is false.
    m_active = active;
    for (const auto &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_contents.clear();
    m_gather.stop();
    if (!active)
        return;
    // follow() comes first so that a slot just added has its content handle before texts() is next
    // read.
    m_links << connect(&m_scope.get<SlotsProvider>(), &SlotsProvider::changed, this, [this] {
        follow();
        schedule();
    });
    m_links << connect(&m_scope.get<stageview::SlotPageTextProvider>(), &stageview::SlotPageTextProvider::changed, this,
        [this] { schedule(); });
    // The recogniser may have been restarted: send the first texts even if unchanged.
    m_sentOnce = false;
    follow();
    schedule();
}

void DocumentTextFeed::follow()
{
    // Slots gone from the list are not copied over, so their handles are let go. With a and b
    // followed and a list of b and c, b is reused, c acquired and a dropped.
    QHash<QString, std::shared_ptr<SlotContentProvider>> kept;
    for (const Slot &slot : m_scope.get<SlotsProvider>().value()) {
        if (slot.type() == SlotType::url)
            continue;
        std::shared_ptr<SlotContentProvider> content = m_contents.value(slot.id());
        // Connected only when newly acquired; connecting a reused content again would pile up
        // duplicate links.
        if (!content) {
            content = m_scope.get<SlotContentFamily>().acquire(slot.id());
            m_links << connect(content.get(), &SlotContentProvider::changed, this, [this] { schedule(); });
        }
        kept.insert(slot.id(), content);
    }
    m_contents = std::move(kept);
}

QStringList DocumentTextFeed::texts() const
{
    QStringList out;
    const auto &pages = m_scope.get<stageview::SlotPageTextProvider>().value();
    for (const Slot &slot : m_scope.get<SlotsProvider>().value()) {
        QString text;
        if (slot.type() == SlotType::url) {
            text = pages.value(slot.id());
        } else if (const auto content = m_contents.value(slot.id()); content && content->value().data()) {
            const QString &source = *content->value().data();
            text = slot.type() == SlotType::markdown ? markdownVisibleText(source) : htmlVisibleText(source);
        }
        if (!text.trimmed().isEmpty())
            out << text;
    }
    return out;
}

void DocumentTextFeed::schedule()
{
    // Restarts a running timer: changes at 0, 200 and 400 ms give one flush at 700 ms.
    if (m_active)
        m_gather.start();
}

void DocumentTextFeed::flush()
{
    const QStringList now = texts();
    // Without m_sentOnce an empty first list would equal the empty m_lastSent and not be sent.
    if (m_sentOnce && now == m_lastSent)
        return;
    m_sentOnce = true;
    m_lastSent = now;
    m_send(now);
}

} // namespace orvanta::app
