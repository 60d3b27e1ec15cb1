// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>

namespace orvanta::host {

/// An audio input that cannot start; what() is the system's description.
class AudioInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Where the recogniser's audio comes from: the microphone in the product, a file in
/// tests and benchmarks. Delivers 16 kHz mono 16-bit buffers.
class AudioInput {
public:
    /// Receives each buffer on the input's own thread; must be cheap and thread-safe.
    using Tap = std::function<void(std::span<const std::int16_t> samples)>;

    virtual ~AudioInput() = default;

    /// True from a successful start until the input stops on its own (device gone, file
    /// ended) or is destroyed.
    virtual bool isRunning() const = 0;
    /// Replaces any earlier tap with this one and starts delivering. Throws
    /// AudioInputError with the system's description when the input cannot start.
    virtual void start(Tap tap) = 0;
    /// Whether a stopped or silent input is worth opening again (a device, not a file).
    virtual bool canReopen() const { return false; }
    /// Closes the input and opens it again without waiting for it; failures are logged
    /// and show as an input that is still not running.
    virtual void reopen(Tap tap) { start(std::move(tap)); }
    /// Lets go of the device (a microphone stream shows as in use until then); start()
    /// opens it again. Inputs that hold no device keep delivering to nobody.
    virtual void stop() { }
};

} // namespace orvanta::host
