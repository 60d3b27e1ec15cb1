// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audio/samplebuffer.h"

#include <QString>

#include <functional>
#include <optional>

namespace orvanta::host {

/// The recorder's microphone: configured once, then started and stopped around
/// recordings. Buffers reach the callback on the source's audio thread, with host-clock
/// (steady clock) times in the 48 kHz timescale.
class MicrophoneSource {
public:
    using Callback = std::function<void(const SampleBuffer &)>;
    virtual ~MicrophoneSource() = default;

    /// Whether a default input device exists and opens.
    virtual bool isAuthorised() = 0;
    /// Sets up capture of the default device; nullopt on success, else the log line.
    virtual std::optional<QString> configure(Callback callback) = 0;
    /// Starts delivering buffers; a failure is only logged (the recording goes on silent).
    virtual void start() = 0;
    /// Stops; once it returns no callback runs any more.
    virtual void stop() = 0;
    /// The device as the system names it (known once configured; empty when unknown).
    virtual QString description() const { return {}; }
};

} // namespace orvanta::host
