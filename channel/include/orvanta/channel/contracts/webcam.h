// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "orvanta/channel/channelnames.h"
#include "orvanta/channel/contracts/contract.h"

class QObject;

namespace orvanta::channel {
class ViewRegistry;
}

// <app id>/webcamControl (both sides call) and the view type <app id>/webcamPreview.
namespace orvanta::channel::contracts::webcam {

inline QString channelName() { return names::webcamControl; }
inline QString viewType() { return names::webcamPreviewViewType; }

// application → host
inline const QString startCamera = QStringLiteral("startCamera");
inline const QString stopCamera = QStringLiteral("stopCamera");
// host → application
inline const QString cameraReady = QStringLiteral("cameraReady");

/// The view's properties.
inline const QString round = QStringLiteral("round");

const ContractTable &table();

struct StartCamera : NoRequest, NoReply {
    static QString name() { return startCamera; }
};
struct StopCamera : NoRequest, NoReply {
    static QString name() { return stopCamera; }
};
struct CameraReady : NoRequest, NoReply {
    static QString name() { return cameraReady; }
};

/// What a preview view is made with; the view carries them as properties, so they can
/// also change later.
struct ViewParameters {
    bool round = false;
    friend bool operator==(const ViewParameters &, const ViewParameters &) = default;
};
Value encode(const ViewParameters &parameters);
/// A missing or wrong-typed parameter keeps its default.
ViewParameters decodeViewParameters(const Value &parameters);

/// A new preview view with the parameters applied; null when the host offers none.
QObject *createView(const ViewRegistry &views, const ViewParameters &parameters);
void setRound(QObject *view, bool round);

/// The contract as a type, for the typed transports.
struct Contract {
    static QString channelName() { return names::webcamControl; }
};

} // namespace orvanta::channel::contracts::webcam
