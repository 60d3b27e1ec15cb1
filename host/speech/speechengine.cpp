// SPDX-License-Identifier: GPL-3.0-or-later
#include "speech/speechengine.h"

#include "speech/pocketsphinxengine.h"

namespace orvanta::host {

// Without documents the engine is built from the model alone; otherwise the result of forDocuments
// is passed on unchanged, null included.
std::unique_ptr<SpeechEngine> makeSpeechEngine(const SpeechModel &model, const QStringList &documents)
{
    if (documents.isEmpty())
        return std::make_unique<PocketSphinxEngine>(model);
    return PocketSphinxEngine::forDocuments(model, documents);
}

} // namespace orvanta::host
