/*
 * Turns rows of packed pixels into a complete PNG in memory and, on request, writes it to disk.
 * The pixels become filtered scanlines, the scanlines a zlib stream, and that stream the one image
 * chunk between the header and the end chunk. Two checksums cover different things: a CRC over
 * each chunk's type and data, and an Adler sum over the scanlines before they are wrapped. Nothing
 * is kept between calls.
 */
#include "host/png_encoder.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace kv::host {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kStoredBlockLimit = 0xFFFF;
constexpr std::uint8_t kColourTypeRgb = 2;

using Bytes = std::vector<std::uint8_t>;

// Entry n is what eight bit steps make of the byte n, lowest bit first, so Crc can take a whole
// byte at each lookup.
constexpr std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

std::uint32_t Crc(std::span<const std::uint8_t> bytes) {
    static constexpr std::array<std::uint32_t, 256> kTable = CrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes)
        c = kTable[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Since a starts at 1, empty input gives 1, not 0. Reducing at every byte keeps both sums within
// 16 bits, so they pack into one word: the single byte 0x61 makes a and b both 98, giving
// 0x00620062.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
    constexpr std::uint32_t kBase = 65521;
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % kBase;
        b = (b + a) % kBase;
    }
    return (b << 16) | a;
}

void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(Bytes& out, std::string_view type, std::span<const std::uint8_t> data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc(std::span(out).subspan(typeAt)));
}

// Each row is its filter byte (none) and its pixels' red, green and blue.
Bytes Scanlines(std::uint32_t width, std::uint32_t height, std::span<const std::uint32_t> rows) {
    Bytes lines;
    lines.reserve((std::size_t{width} * 3 + 1) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        lines.push_back(0);
        // The caller must supply at least width * height pixels, as subspan does not check its
        // bounds.
        for (const std::uint32_t pixel : rows.subspan(std::size_t{y} * width, width))
            for (int shift = 16; shift >= 0; shift -= 8)
                lines.push_back(static_cast<std::uint8_t>(pixel >> shift));
    }
    return lines;
}

// A zlib stream of stored blocks: nothing to get wrong, at the cost of size.
Bytes ZlibStored(std::span<const std::uint8_t> data) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    // The body runs once even for no data, because a deflate stream needs a block marked as last.
    // 70000 bytes make two blocks, of 65535 and 4465.
    do {
        const std::size_t length = std::min(kStoredBlockLimit, data.size() - at);
        const bool last = at + length == data.size();
        out.push_back(last ? 1 : 0);
        const auto size = static_cast<std::uint16_t>(length);
        // The length and its complement go low byte first, unlike the chunk fields: 5 is written
        // 05 00 FA FF.
        for (const std::uint16_t half : {size, static_cast<std::uint16_t>(~size)}) {
            out.push_back(static_cast<std::uint8_t>(half));
            out.push_back(static_cast<std::uint8_t>(half >> 8));
        }
        out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                   data.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < data.size());
    PutBigEndian(out, Adler32(data));
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint32_t> rows) {
    Bytes png(std::begin(kSignature), std::end(kSignature));
    Bytes header;
    PutBigEndian(header, width);
    PutBigEndian(header, height);
    header.insert(header.end(), {8, kColourTypeRgb, 0, 0, 0});
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", ZlibStored(Scanlines(width, height, rows)));
    PutChunk(png, "IEND", {});
    return png;
}

bool WritePngFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                  std::span<const std::uint32_t> rows) {
    const Bytes png = EncodePng(width, height, rows);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after the flush
    // covers them all.
    return static_cast<bool>(file.flush());
}

} // namespace kv::host
