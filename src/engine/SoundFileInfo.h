#pragma once
// The length of a sound file, read from its headers without decoding it: RIFF/WAVE (any encoding
// that states a byte rate) and Ogg Vorbis (the last page's sample position over the sample rate).
// The silent back end uses it to know when a clip would have ended.
#include <filesystem>
#include <optional>

namespace eng {

// Seconds of sound in the file; nullopt when it is missing or not a WAVE or Ogg Vorbis file.
std::optional<double> soundFileSeconds(const std::filesystem::path& file);

}  // namespace eng
