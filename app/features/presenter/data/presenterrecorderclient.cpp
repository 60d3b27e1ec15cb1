// SPDX-License-Identifier: GPL-3.0-or-later
#include "features/presenter/data/presenterrecorderclient.h"

#include "main/appservices.h"

namespace orvanta::app {

// Builds the recorder on the host's channels; the scope argument is not used for it.
PresenterRecorderClient::PresenterRecorderClient(AppScope &)
    : m_recorder(AppServices::hostChannels())
{
}

} // namespace orvanta::app
