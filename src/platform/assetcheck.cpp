#include "platform/assetcheck.h"

#include <array>
#include <cstring>
#include <iostream>

#include "platform/audio.h"
#include "platform/runtime.h"

namespace platform {

namespace {

constexpr std::size_t kPageHeader = 27;  // up to the segment count
constexpr std::uint8_t kEndOfStream = 0x04;

// The Ogg page checksum: CRC-32 with polynomial 0x04C11DB7, unreflected, starting from 0. Table k
// holds the checksum of a byte followed by k zero bytes, so eight bytes are taken at a time.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables makeCrcTables() {
  CrcTables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t r = i << 24;
    for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
    t[0][i] = r;
  }
  for (std::size_t k = 1; k < 8; ++k)
    for (std::size_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
  return t;
}
constexpr CrcTables kCrc = makeCrcTables();

std::uint32_t be32(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
         (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

std::uint32_t crcOf(std::uint32_t crc, const std::uint8_t* p, std::size_t n) {
  for (; n >= 8; n -= 8, p += 8) {
    const std::uint32_t a = crc ^ be32(p);
    const std::uint32_t b = be32(p + 4);
    crc = kCrc[7][a >> 24] ^ kCrc[6][(a >> 16) & 0xFF] ^ kCrc[5][(a >> 8) & 0xFF] ^
          kCrc[4][a & 0xFF] ^ kCrc[3][b >> 24] ^ kCrc[2][(b >> 16) & 0xFF] ^
          kCrc[1][(b >> 8) & 0xFF] ^ kCrc[0][b & 0xFF];
  }
  for (; n > 0; --n, ++p) crc = (crc << 8) ^ kCrc[0][((crc >> 24) ^ *p) & 0xFF];
  return crc;
}

// The checksum of a page is taken with its own four bytes (22 to 25) counted as zeros.
std::uint32_t pageCrc(const std::uint8_t* page, std::size_t size) {
  static constexpr std::uint8_t kZeros[4] = {};
  std::uint32_t crc = crcOf(0, page, 22);
  crc = crcOf(crc, kZeros, 4);
  return crcOf(crc, page + 26, size - 26);
}

std::uint32_t le32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

}  // namespace

bool soundWhole(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4 || std::memcmp(b.data(), "OggS", 4) != 0) return true;
  std::size_t pos = 0;
  bool ended = false;  // the page before ends its stream
  while (pos < b.size()) {
    const std::uint8_t* page = &b[pos];
    const std::size_t left = b.size() - pos;
    // Bytes after the end of the last stream are ignored, as players ignore them.
    if (left < 4 || std::memcmp(page, "OggS", 4) != 0) return ended;
    if (left < kPageHeader) return false;
    const std::size_t segments = page[26];
    if (left - kPageHeader < segments) return false;
    std::size_t size = kPageHeader + segments;
    for (std::size_t i = 0; i < segments; ++i) size += page[kPageHeader + i];
    if (size > left || pageCrc(page, size) != le32(page + 22)) return false;
    ended = (page[5] & kEndOfStream) != 0;
    pos += size;
  }
  return ended;
}

bool musicPlayable(Runtime& rt, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  SoundInfo info;
  return rt.readFileBytes(path, bytes) && soundWhole(bytes) && probeSound(bytes, info);
}

void notice(const std::string& message) {
  std::cerr << message << '\n';
}

}  // namespace platform
