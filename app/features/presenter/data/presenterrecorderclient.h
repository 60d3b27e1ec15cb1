// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "features/recording/data/nativerecorder.h"
#include "main/appexport.h"

namespace orvanta::app {

class AppScope;

/// The presenter screen's recorder channel client. It lives in the scope rather than in
/// the screen so that a reply arriving after the screen closed (a stop in flight) still
/// finds its client: the recording is not stopped by the screen going away.
class ORVANTA_APP_EXPORT PresenterRecorderClient {
public:
    explicit PresenterRecorderClient(AppScope &scope);
    NativeRecorder &recorder() { return m_recorder; }

private:
    NativeRecorder m_recorder;
};

} // namespace orvanta::app
