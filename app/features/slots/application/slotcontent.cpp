// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/application/slotcontent.h"

#include "core/errors/apperror.h"
#include "core/errors/errorhandlers.h"
#include "core/errors/errors.h"
#include "core/state/appconfignotifier.h"
#include "core/state/appscope.h"
#include "core/state/background.h"
#include "core/state/derivedproviders.h"
#include "features/slots/application/slotcontent.h"
#include "features/slots/application/slotcounter.h"
#include "features/slots/application/slotlistproviders.h"
#include "features/slots/application/slotselection.h"
#include "features/slots/application/slotsourceaccess.h"
#include "features/slots/data/slotrepo.h"
#include "features/slots/domain/slotrules.h"
#include "features/workspace/data/bookmarkchannel.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QThreadPool>

#include <stdexcept>

namespace orvanta::app {

namespace {

// Reads the text of file-based slots on background threads and publishes it as an AsyncValue. A
// change of the slot list, a reload bump or an invalidate from the family runs recompute, which
// either sets an error at once or starts load with a new generation number. load waits for access
// to the source, reads the file in this pool and passes the outcome to set only while its
// generation is the newest.
QThreadPool &readerPool()
{
    static QThreadPool pool;
    return pool;
}

} // namespace

QString readSlotText(const QString &path)
{
    if (!QFileInfo(path).isFile())
        throw SlotSourceError::fileMissing(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SlotSourceError::parseFailed(path, file.errorString());
    // readAll returns whatever it got even when reading fails midway, so only the error check
    // below tells a short read from a whole file.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw SlotSourceError::parseFailed(path, file.errorString());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy result that is converted on assignment to QString. With auto here,
    // hasError would be asked before any byte was decoded. Being stateless, the decoder also
    // reports a sequence cut off at the end of the file.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw SlotSourceError::parseFailed(path, QStringLiteral("invalid UTF-8 byte sequence"));
    return text;
}

SlotContentProvider::SlotContentProvider(AppScope &scope, QString slotId)
    : m_scope(scope)
    , m_slots(scope.get<SlotsProvider>())
    , m_access(scope.get<SlotSourceAccessFamily>())
    , m_slotId(std::move(slotId))
{
    m_accessMember = m_access.acquire(m_slotId);
    // A change to any slot in the list reads this file again; set then drops a result equal to the
    // current one.
    connect(&m_slots, &SlotsProvider::changed, this, &SlotContentProvider::recompute);
    connect(&scope.get<HotReloadSignalProvider>(), &HotReloadSignalProvider::bumped, this,
        [this](const QString &id) {
            if (id == m_slotId)
                recompute();
        });
    recompute();
}

void SlotContentProvider::recompute()
{
    // Raised before the early returns as well, so a read still running for a slot that was deleted
    // or became a URL cannot replace the error set below.
    ++m_generation;
    const std::optional<Slot> slot = m_slots.find(m_slotId);
    if (!slot) {
        set(failedValue<QString>(std::make_exception_ptr(
            std::runtime_error(("Slot " + m_slotId + " not found in active workspace").toStdString()))));
        return;
    }
    if (slot->type() == SlotType::url) {
        set(failedValue<QString>(
            std::make_exception_ptr(std::runtime_error("URL slots do not load content via slotContentProvider"))));
        return;
    }
    if (!m_value.hasData())
        set(AsyncValue<QString>::loading());
    launchGuarded(load(slot->source(), m_generation));
}

QCoro::Task<> SlotContentProvider::load(QString path, quint64 generation)
{
    // The provider may be destroyed while this coroutine is suspended. The path and generation
    // live in the coroutine as copies, and the access member is copied before the first wait;
    // after it, members may be reached only through self.
    QPointer<SlotContentProvider> self(this);
    std::shared_ptr<SlotSourceAccessProvider> access = m_accessMember;
    AsyncValue<QString> next;
    try {
        QCoro::Task<> opening = access->ready();
        co_await std::move(opening);
        QCoro::Task<QString> reading = runInBackground(readerPool(), [path] { return readSlotText(path); });
        QString text = co_await std::move(reading);
        next = AsyncValue<QString>::data(std::move(text));
    } catch (...) {
        next = failedValue<QString>(std::current_exception());
    }
    // If read 1 is still running when a bump starts read 2, m_generation is 2 and the result of
    // read 1 is dropped, whichever finishes first.
    if (self && self->m_generation == generation)
        self->set(std::move(next));
}

void SlotContentProvider::set(AsyncValue<QString> value)
{
    if (sameValue(value, m_value))
        return;
    m_value = std::move(value);
    Q_EMIT changed();
}

SlotContentFamily::SlotContentFamily(AppScope &scope)
    : ProviderFamily([&scope](const QString &id) { return std::make_unique<SlotContentProvider>(scope, id); })
{
    // Made before the family so that they outlive it.
    scope.get<SlotSourceAccessFamily>();
    scope.get<HotReloadSignalProvider>();
    // An edited or deleted slot is read again (the repository outlives the family).
    m_edits = QObject::connect(&scope.get<SlotRepo>(), &SlotRepo::slotChanged, [this](const QString &id) {
        // Without a member there is nothing to refresh; one made later reads the file in its
        // constructor.
        if (auto content = peek(id))
            content->invalidate();
    });
}

SlotContentFamily::~SlotContentFamily()
{
    // The lambda was connected without a context object, so Qt does not cut it by itself, and the
    // next edit would call into a destroyed family.
    QObject::disconnect(m_edits);
}

} // namespace orvanta::app
