// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/slots/domain/slotrules.h"

#include "core/errors/errors.h"

#include <QUrl>

#include <algorithm>

namespace orvanta::app {

bool isAbsoluteHttpsUrl(const QString &text)
{
    // Strict mode makes malformed text invalid instead of repairing it, so an address with a space
    // in it is refused.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return false;
    // QUrl lower-cases the scheme itself; the raw text is checked too so "#" with an empty
    // fragment still counts as a fragment.
    if (url.hasFragment() || text.contains(QLatin1Char('#')))
        return false;
    return url.scheme().toLower() == QLatin1String("https");
}

// The first failed check throws, so one problem is reported at a time. For url slots sourceIsFile
// is ignored, and the function returns before the file check.
void validateSlot(const Slot &slot, bool sourceIsFile)
{
    if (slot.title().trimmed().isEmpty())
        throw SlotValidationError::emptyTitle();
    if (slot.type() == SlotType::url) {
        if (!isAbsoluteHttpsUrl(slot.source()))
            throw SlotValidationError::invalidUrl(slot.source());
        return;
    }
    if (slot.source().isEmpty() || !sourceIsFile)
        throw SlotValidationError::fileMissing(slot.source());
}

// Works on its own copy of the list, so the caller's order is untouched.
QList<Slot> sortedByDisplayOrder(QList<Slot> items)
{
    std::stable_sort(
        items.begin(), items.end(), [](const Slot &a, const Slot &b) { return a.displayOrder() < b.displayOrder(); });
    return items;
}

// Goes by list position and ignores the stored orders, so gaps and duplicates vanish: 3, 3, 7
// become 1, 2, 3. Sort first if the stored order matters.
QList<Slot> numbered(const QList<Slot> &inOrder)
{
    QList<Slot> out;
    out.reserve(inOrder.size());
    int order = 1;
    for (const Slot &s : inOrder)
        out.append(s.copyWith({ .displayOrder = order++ }));
    return out;
}

} // namespace orvanta::app
