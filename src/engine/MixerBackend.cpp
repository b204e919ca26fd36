#include "engine/MixerBackend.h"
#include "engine/LogChannel.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <stdexcept>

#include "engine/Log.h"
#include "engine/SilentBackend.h"

namespace eng {

namespace {

constexpr int kFirstChannels = 16;

struct MixerClipData : AudioClipData {
    explicit MixerClipData(Mix_Chunk* c) : chunk(c) {}
    explicit MixerClipData(Mix_Music* m) : music(m) {}
    // Each also halts what still plays it: the channels of a chunk, the stream of a music.
    ~MixerClipData() override {
        if (chunk) Mix_FreeChunk(chunk);
        if (music) Mix_FreeMusic(music);
    }
    MixerClipData(const MixerClipData&) = delete;
    MixerClipData& operator=(const MixerClipData&) = delete;
    Mix_Chunk* chunk = nullptr;
    Mix_Music* music = nullptr;
};

int mixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

MixerBackend::MixerBackend(int maxChannels) : maxChannels_(std::max(1, maxChannels)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw std::runtime_error(std::string("cannot start SDL audio: ") + SDL_GetError());
    Mix_Init(MIX_INIT_OGG);  // without it only WAVE files load; that is not fatal
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        const std::string why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("cannot open the audio device: " + why);
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    bytesPerSecond_ = static_cast<double>(freq) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    const int n = std::min(kFirstChannels, maxChannels_);
    Mix_AllocateChannels(n);
    channelVoice_.assign(static_cast<std::size_t>(n), kNoVoice);
}

MixerBackend::~MixerBackend() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> MixerBackend::load(const std::filesystem::path& file, std::string clipName, Keep keep) {
    if (keep == Keep::streamed) {
        // Only the file's header is read here; a length the decoder cannot tell reads as 0.
        Mix_Music* music = Mix_LoadMUS(file.string().c_str());
        if (!music) throw std::runtime_error(Mix_GetError());
        const double seconds = std::max(0.0, Mix_MusicDuration(music));
        return std::make_shared<AudioClip>(std::move(clipName), seconds, std::make_unique<MixerClipData>(music), true);
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) throw std::runtime_error(Mix_GetError());
    // The mixer converts into a buffer sized for the worst case of its conversion (eight times the
    // file's samples for a 22 050 Hz file at the device's 44 100 Hz) and keeps all of it: the
    // 27 s stereo file held 19 MB, resident, for 4.8 MB of sound. Given back here, before any channel
    // can play it; Mix_FreeChunk frees it with SDL_free as before.
    if (chunk->allocated && chunk->alen > 0)
        if (auto* fitted = static_cast<Uint8*>(SDL_realloc(chunk->abuf, chunk->alen))) chunk->abuf = fitted;
    const double seconds = bytesPerSecond_ > 0 ? chunk->alen / bytesPerSecond_ : 0.0;
    return std::make_shared<AudioClip>(std::move(clipName), seconds, std::make_unique<MixerClipData>(chunk));
}

int MixerBackend::freeChannel() {
    // Picked here rather than by the mixer so that the channel's volume is set before it starts.
    for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch)
        if (!Mix_Playing(static_cast<int>(ch))) return static_cast<int>(ch);
    const int have = channelCount();
    if (have >= maxChannels_) return -1;
    Mix_AllocateChannels(std::min(have * 2, maxChannels_));
    channelVoice_.resize(static_cast<std::size_t>(Mix_AllocateChannels(-1)), kNoVoice);
    return channelCount() > have ? have : -1;
}

AudioBackend::Voice MixerBackend::play(const AudioClip& clip, bool loop, float volume) {
    const auto* data = dynamic_cast<const MixerClipData*>(clip.data());
    if (!data) return kNoVoice;
    if (data->music) return playStream(clip, loop, volume);
    const int ch = freeChannel();
    if (ch < 0) return kNoVoice;
    auto& slot = channelVoice_[static_cast<std::size_t>(ch)];
    if (slot != kNoVoice) {  // ended, not yet polled
        voiceChannel_.erase(slot);
        ended_.push_back(slot);
    }
    slot = kNoVoice;
    Mix_Volume(ch, mixVolume(volume));
    if (Mix_PlayChannel(ch, data->chunk, loop ? -1 : 0) < 0) return kNoVoice;
    const Voice v = next_++;
    slot = v;
    voiceChannel_[v] = ch;
    return v;
}

AudioBackend::Voice MixerBackend::playStream(const AudioClip& clip, bool loop, float volume) {
    const auto* data = static_cast<const MixerClipData*>(clip.data());
    // The stream's voice ends here whether it was still playing or had ended unpolled: either
    // way its player learns it from takeEnded, as from a channel that fell silent.
    if (stream_ != kNoVoice) ended_.push_back(stream_);
    stream_ = kNoVoice;
    Mix_HaltMusic();
    Mix_VolumeMusic(mixVolume(volume));
    if (Mix_PlayMusic(data->music, loop ? -1 : 1) != 0) return kNoVoice;
    stream_ = next_++;
    return stream_;
}

int MixerBackend::channelOf(Voice voice) const {
    const auto it = voiceChannel_.find(voice);
    return it == voiceChannel_.end() ? -1 : it->second;
}

void MixerBackend::stop(Voice voice) {
    if (voice != kNoVoice && voice == stream_) {
        Mix_HaltMusic();
        stream_ = kNoVoice;
        return;
    }
    const int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[static_cast<std::size_t>(ch)] = kNoVoice;
    voiceChannel_.erase(voice);
}

void MixerBackend::stopAll() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    stream_ = kNoVoice;
    std::fill(channelVoice_.begin(), channelVoice_.end(), kNoVoice);
    voiceChannel_.clear();
    ended_.clear();
}

void MixerBackend::setVolume(Voice voice, float volume) {
    if (voice != kNoVoice && voice == stream_) Mix_VolumeMusic(mixVolume(volume));
    else if (const int ch = channelOf(voice); ch >= 0) Mix_Volume(ch, mixVolume(volume));
}

bool MixerBackend::isPlaying(Voice voice) const {
    if (voice != kNoVoice && voice == stream_) return Mix_PlayingMusic() != 0;
    const int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch);
}

void MixerBackend::advance(double) {
    // The device keeps its own time; all that is left is to let go of channels that have ended.
    for (std::size_t ch = 0; ch < channelVoice_.size(); ++ch) {
        Voice& v = channelVoice_[ch];
        if (v != kNoVoice && !Mix_Playing(static_cast<int>(ch))) {
            voiceChannel_.erase(v);
            ended_.push_back(v);
            v = kNoVoice;
        }
    }
    if (stream_ != kNoVoice && !Mix_PlayingMusic()) {
        ended_.push_back(stream_);
        stream_ = kNoVoice;
    }
}

void MixerBackend::takeEnded(std::vector<Voice>& out) {
    out.insert(out.end(), ended_.begin(), ended_.end());
    ended_.clear();
}

std::unique_ptr<AudioBackend> openMixerOrSilent(Log& logTo) {
    const LogChannel log(logTo, "audio");
    try {
        return std::make_unique<MixerBackend>();
    } catch (const std::runtime_error& e) {
        log.warning(std::string("audio: ") + e.what() + "; playing without sound");
        return std::make_unique<SilentBackend>();
    }
}

}  // namespace eng
