// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/viewregistry.h"

#include "orvanta/channel/messenger.h"

#include <memory>

namespace orvanta::channel {

ViewRegistry &ViewRegistry::of(Messenger &messenger)
{
    // Kept beside the messenger rather than in it, and dropped when it goes.
    static QHash<const Messenger *, std::shared_ptr<ViewRegistry>> registries;
    auto it = registries.find(&messenger);
    if (it == registries.end()) {
        it = registries.insert(&messenger, std::make_shared<ViewRegistry>());
        QObject::connect(&messenger, &QObject::destroyed, [key = &messenger] { registries.remove(key); });
    }
    return **it;
}

} // namespace orvanta::channel
