// SPDX-License-Identifier: GPL-3.0-or-later
#include "orvanta/channel/contracts/webcam.h"

#include "orvanta/channel/viewregistry.h"

#include <QObject>
#include <QVariant>

namespace orvanta::channel::contracts::webcam {

// Passes the parameters of a webcam view through the channel and applies them to views made by the
// registry. The key round doubles as the name of the QObject property.
const ContractTable &table()
{
    static const ContractTable t { channelName(), { startCamera, stopCamera, cameraReady }, {}, { viewType() } };
    return t;
}

Value encode(const ViewParameters &parameters)
{
    return ValueMap { { round, parameters.round } };
}

ViewParameters decodeViewParameters(const Value &parameters)
{
    return ViewParameters { parameters[round].toBool().value_or(false) };
}

QObject *createView(const ViewRegistry &views, const ViewParameters &parameters)
{
    QObject *view = views.create(viewType());
    // The registry may return no view; setRound dereferences its argument, so it must not be
    // called then.
    if (view)
        setRound(view, parameters.round);
    return view;
}

void setRound(QObject *view, bool value)
{
    // The temporary byte array lives until the end of this statement, so its pointer must not be
    // stored for later use.
    view->setProperty(round.toLatin1().constData(), value);
}

} // namespace orvanta::channel::contracts::webcam
