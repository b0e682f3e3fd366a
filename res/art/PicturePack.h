#pragma once
// A language's pictures as the program carries them: what differs from the
// English pictures, nothing more. For each picture and scale, a PNG of the
// picture's size whose pixels are opaque where the language's picture
// differs from the English one and fully transparent elsewhere; laid over
// the English picture, it gives the language's picture pixel for pixel. A
// part may name another picture's part of the same scale as its base, laid
// over first: two pictures with the same words (the step pictures 135 and
// 136) then share what they have in common.
// A part's opaque pixels hold green, and red and blue as their differences
// from green (SeparateColours): the words and the dark ground under them
// are near grey, so the differences are small and the PNGs smaller.
// Plain C++: the drawing program writes packs, the program reads them.
//
// Layout (little-endian): "KVPP", u32 count, then count entries of u32 id,
// u32 scale, u32 base id (0: none), u32 offset, u32 size (offset from the
// pack's first byte), then the PNG files.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace res {

struct PackPart {
    int id = 0;
    int scale = 1;
    int base = 0;  // the picture whose part is laid over first; 0: none
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    explicit operator bool() const { return data != nullptr; }
};

// The pack holding parts (their bytes are copied).
std::vector<unsigned char> WritePack(const std::vector<PackPart>& parts);

// The part for picture id at scale; empty when the pack has none, or when
// the pack is damaged (a part that would reach past its end is never
// handed out). Its base, if any, is found the same way.
PackPart FindInPack(const unsigned char* pack, std::size_t size, int id, int scale);

// Turns a row of 0xAARRGGBB pixels in place, opaque ones only: red and blue
// become their differences from green (modulo 256), and back again.
void SeparateColours(std::uint32_t* pixels, std::size_t count);
void JoinColours(std::uint32_t* pixels, std::size_t count);

}  // namespace res
