/*
 * Writes and reads the little-endian pack of picture parts: WritePack lays out the header, one
 * fixed-size entry per part and then the parts' bytes in the same order. FindInPack scans the
 * entries for an id and scale and returns a view into the caller's buffer. The two colour helpers
 * turn opaque pixels between plain and green-relative red and blue, each the inverse of the other.
 */
#include "res/art/PicturePack.h"

#include <cstring>

namespace res {

namespace {

constexpr char MAGIC[4] = {'K', 'V', 'P', 'P'};
constexpr std::size_t HEADER = 8;
// Five u32 fields per entry: id, scale, base, offset, size.
constexpr std::size_t ENTRY = 20;

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::uint32_t Get32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

}  // namespace

std::vector<unsigned char> WritePack(const std::vector<PackPart>& parts) {
    std::vector<unsigned char> out(MAGIC, MAGIC + 4);
    Put32(out, static_cast<std::uint32_t>(parts.size()));
    // The first part starts after the header and the whole table. With two parts of 100 and 50
    // bytes, their offsets are 48 and 148.
    std::size_t offset = HEADER + ENTRY * parts.size();
    for (const PackPart& part : parts) {
        Put32(out, static_cast<std::uint32_t>(part.id));
        Put32(out, static_cast<std::uint32_t>(part.scale));
        Put32(out, static_cast<std::uint32_t>(part.base));
        Put32(out, static_cast<std::uint32_t>(offset));
        Put32(out, static_cast<std::uint32_t>(part.size));
        offset += part.size;
    }
    for (const PackPart& part : parts) out.insert(out.end(), part.data, part.data + part.size);
    return out;
}

PackPart FindInPack(const unsigned char* pack, std::size_t size, int id, int scale) {
    if (!pack || size < HEADER || std::memcmp(pack, MAGIC, 4) != 0) return {};
    const std::size_t count = Get32(pack + 4);
    // Rejects a count whose table would not fit in size, so every entry read below stays inside
    // the buffer.
    if (count > (size - HEADER) / ENTRY) return {};
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = pack + HEADER + ENTRY * i;
        if (Get32(entry) != static_cast<std::uint32_t>(id) ||
            Get32(entry + 4) != static_cast<std::uint32_t>(scale))
            continue;
        const int base = static_cast<int>(Get32(entry + 8) & 0x7FFFFFFF);
        const std::size_t offset = Get32(entry + 12);
        const std::size_t bytes = Get32(entry + 16);
        // The first entry matching id and scale decides. If its bytes fall outside the pack or it
        // has none, the result is empty and later entries are not tried. A non-empty result always
        // has non-null data.
        if (offset > size || bytes > size - offset || bytes == 0) return {};
        // data points into pack, so the part is usable only while the caller keeps that buffer
        // alive.
        return {id, scale, base, pack + offset, bytes};
    }
    return {};
}

namespace {

// Red and blue moved by delta times green, each modulo 256; 0xFF alpha only.
void MoveRedBlue(std::uint32_t* pixels, std::size_t count, int delta) {
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t p = pixels[i];
        if ((p >> 24) != 0xFF) continue;
        const unsigned g = (p >> 8) & 0xFF;
        // unsigned(delta) turns -1 into the largest unsigned value, so the product wraps and the
        // mask keeps the result modulo 256. For example, 0xFF806040 separates to red 0x20 and blue
        // 0xE0, and joining adds 0x60 back to give 0x80 and 0x40.
        const unsigned r = ((p >> 16) + unsigned(delta) * g) & 0xFF;
        const unsigned b = (p + unsigned(delta) * g) & 0xFF;
        pixels[i] = (p & 0xFF00FF00u) | r << 16 | b;
    }
}

}  // namespace

void SeparateColours(std::uint32_t* pixels, std::size_t count) { MoveRedBlue(pixels, count, -1); }

void JoinColours(std::uint32_t* pixels, std::size_t count) { MoveRedBlue(pixels, count, 1); }

}  // namespace res
