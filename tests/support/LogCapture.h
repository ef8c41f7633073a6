/*
 * Swaps the log's sink for one that stores lines in a vector, which tests then query by level and
 * text. The former sink comes back on destruction, so nested captures must end in reverse order.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace testsupport {

// Collects every log line written while it lives.
class LogCapture {
public:
    struct Line {
        platform::Log::Level level;
        std::string text;
    };

    LogCapture() {
        previous_ = platform::Log::SetSink([this](platform::Log::Level level, std::string_view text) {
            // The text is copied because a string_view does not own its characters.
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { platform::Log::SetSink(std::move(previous_)); }

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(platform::Log::Level level, const std::string& needle) const {
        for (const auto& l : lines_) {
            if (l.level == level && l.text.find(needle) != std::string::npos) return true;
        }
        return false;
    }
    // Counts exactly this level, not the more severe ones.
    size_t Count(platform::Log::Level level) const {
        size_t n = 0;
        for (const auto& l : lines_) n += (l.level == level);
        return n;
    }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    platform::Log::Sink previous_;
};

}  // namespace testsupport
