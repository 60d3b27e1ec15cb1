// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/logging/loghandler.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <vector>

namespace orvanta::test {

/// Replaces the process-wide logger while alive, behind the app's one message handler, and
/// keeps every record as "<level> <text>" (levels: debug, info, warning, error).
class LogCapture {
public:
    struct Record {
        std::string level;
        std::string text;
    };

    LogCapture()
    {
        // Kept so the destructor can put it back; captures that overlap must therefore end in
        // reverse order of creation.
        m_previous = spdlog::default_logger();
        m_sink = std::make_shared<Sink>();
        auto logger = std::make_shared<spdlog::logger>("capture", m_sink);
        // A new spdlog logger starts at info, which would drop debug records before they reach the
        // sink; trace stays filtered out.
        logger->set_level(spdlog::level::debug);
        spdlog::set_default_logger(logger);
        m_previousHandler = app::installLogHandler();
    }
    ~LogCapture()
    {
        // Undoes the constructor in reverse: Qt's handler first, then the logger.
        qInstallMessageHandler(m_previousHandler);
        spdlog::set_default_logger(m_previous);
    }

    std::vector<Record> records() const
    {
        // Returns a copy made under the lock, so callers can walk it while other threads go on
        // logging.
        std::lock_guard lock(m_sink->mutex);
        return m_sink->records;
    }
    /// Records whose text contains the fragment.
    std::vector<Record> matching(const std::string &fragment) const
    {
        std::vector<Record> out;
        for (const auto &r : records())
            if (r.text.find(fragment) != std::string::npos)
                out.push_back(r);
        return out;
    }
    void clear()
    {
        std::lock_guard lock(m_sink->mutex);
        m_sink->records.clear();
    }

private:
    struct Sink : spdlog::sinks::base_sink<std::mutex> {
        // Guards records against readers outside the sink; the base class's own mutex is held only
        // around its log and flush calls.
        std::mutex mutex;
        std::vector<Record> records;
        void sink_it_(const spdlog::details::log_msg &msg) override
        {
            // Indexed by spdlog's level number, so the order must match its enum: warn is 3 and
            // gives "warning".
            static const char *names[] = {"trace", "debug", "info", "warning", "error", "critical", "off"};
            std::lock_guard lock(this->mutex);
            // The payload is a view valid only during this call, hence the string copy.
            records.push_back({names[msg.level], std::string(msg.payload.data(), msg.payload.size())});
        }
        void flush_() override {}
    };
    std::shared_ptr<spdlog::logger> m_previous;
    std::shared_ptr<Sink> m_sink;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace orvanta::test
