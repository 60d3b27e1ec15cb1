// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/contract.h"

namespace orvanta::channel::contracts::read {

// Converts between string lists and channel list values for contracts that carry several texts. A
// value that is not a list yields nullopt, which callers can tell apart from an empty list.
std::optional<QStringList> texts(const Value &value)
{
    const ValueList *list = value.asList();
    if (!list)
        return std::nullopt;
    QStringList result;
    // Items that are not text are skipped rather than failing the whole list, so the result can be
    // shorter than the input.
    for (const Value &item : *list)
        if (std::optional<QString> text = item.toText())
            result << *text;
    return result;
}

Value textList(const QStringList &texts)
{
    ValueList list;
    list.reserve(std::size_t(texts.size()));
    for (const QString &text : texts)
        list.emplace_back(text);
    return list;
}

} // namespace orvanta::channel::contracts::read
