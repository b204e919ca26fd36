/*
 * Forwards each call to the three-argument Log::write with the stored subsystem name, leaving all
 * filtering and formatting to the Log.
 */
#include "engine/LogChannel.h"

namespace eng {

void LogChannel::info(std::string_view line) const { log_->write(Log::Level::info, subsystem_, line); }
void LogChannel::warning(std::string_view line) const { log_->write(Log::Level::warning, subsystem_, line); }
void LogChannel::error(std::string_view line) const { log_->write(Log::Level::error, subsystem_, line); }
void LogChannel::write(Log::Level level, std::string_view line) const { log_->write(level, subsystem_, line); }

}  // namespace eng
