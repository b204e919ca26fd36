#include "engine/SoundFileInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace eng {

namespace {

std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
std::uint64_t le64(const unsigned char* p) { return std::uint64_t{le32(p)} | std::uint64_t{le32(p + 4)} << 32; }

bool readAt(std::ifstream& in, std::uint64_t offset, unsigned char* out, std::size_t n) {
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    return in.gcount() == static_cast<std::streamsize>(n);
}

// RIFF/WAVE: the "data" chunk's size over the "fmt " chunk's byte rate. A data size beyond the end
// of the file (streams written without a final size) counts up to the end.
std::optional<double> waveSeconds(std::ifstream& in, std::uint64_t fileSize) {
    std::uint32_t byteRate = 0;
    std::optional<std::uint64_t> dataBytes;
    std::uint64_t at = 12;
    unsigned char head[8];
    while (at + 8 <= fileSize && readAt(in, at, head, 8)) {
        const std::uint64_t size = le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !readAt(in, at + 8, fmt, 16)) return std::nullopt;
            byteRate = le32(fmt + 8);
        } else if (std::memcmp(head, "data", 4) == 0) {
            dataBytes = std::min(size, fileSize - (at + 8));
        }
        if (byteRate && dataBytes) return static_cast<double>(*dataBytes) / byteRate;
        at += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

// Ogg Vorbis: the sample rate from the identification header at the start of the first page, the
// stream's length from the granule position of its last page.
std::optional<double> oggVorbisSeconds(std::ifstream& in, std::uint64_t fileSize) {
    unsigned char page[27 + 255 + 16];
    const std::size_t first = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof page, fileSize));
    if (first < 27 || !readAt(in, 0, page, first)) return std::nullopt;
    const std::size_t packet = 27 + std::size_t{page[26]};
    if (packet + 16 > first || page[packet] != 1 || std::memcmp(page + packet + 1, "vorbis", 6) != 0)
        return std::nullopt;
    const std::uint32_t serial = le32(page + 14);
    const std::uint32_t rate = le32(page + packet + 12);
    if (rate == 0) return std::nullopt;

    const std::uint64_t tailStart = fileSize > 65536 ? fileSize - 65536 : 0;
    std::vector<unsigned char> tail(static_cast<std::size_t>(fileSize - tailStart));
    if (!readAt(in, tailStart, tail.data(), tail.size())) return std::nullopt;
    for (std::size_t i = tail.size() >= 27 ? tail.size() - 27 + 1 : 0; i-- > 0;) {
        const unsigned char* p = tail.data() + i;
        if (std::memcmp(p, "OggS", 4) != 0 || le32(p + 14) != serial) continue;
        const std::uint64_t granule = le64(p + 6);
        if (granule == ~std::uint64_t{0}) continue;  // a page on which no packet ends
        return static_cast<double>(granule) / rate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> soundFileSeconds(const std::filesystem::path& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    unsigned char magic[12];
    if (!in || !readAt(in, 0, magic, sizeof magic)) return std::nullopt;
    if (std::memcmp(magic, "RIFF", 4) == 0 && std::memcmp(magic + 8, "WAVE", 4) == 0) return waveSeconds(in, size);
    if (std::memcmp(magic, "OggS", 4) == 0) return oggVorbisSeconds(in, size);
    return std::nullopt;
}

}  // namespace eng
