/*
 * Hashes a byte string in one pass: the input is copied, padded to a multiple of 64 bytes, folded
 * block by block into four running words, then printed as hex. Each block starts from the words
 * the previous one left, so blocks must be taken in order.
 */
#include "core/md5.h"

#include <array>
#include <cstdint>
#include <vector>

namespace xianlu {

namespace {

constexpr std::array<std::uint32_t, 64> MD5_K = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr std::array<std::uint32_t, 64> MD5_S = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// The count c must stay within 1..31, because a shift by 32 is undefined for a 32-bit word. MD5_S
// holds 4 to 23.
std::uint32_t md5_rotl(std::uint32_t x, std::uint32_t c) { return (x << c) | (x >> (32 - c)); }

}  // namespace

std::string md5_hex(std::string_view bytes) {
  std::vector<std::uint8_t> msg(bytes.begin(), bytes.end());
  // Taken before the padding, since the trailer records the length of the input alone.
  const std::uint64_t bit_len = static_cast<std::uint64_t>(msg.size()) * 8;
  // A 3-byte input grows to 4 with the marker, gets zeros up to 56, and the length 24 fills the
  // block to 64. A 56-byte input is 57 with the marker, so the zeros run to 120 and a second block
  // is needed.
  msg.push_back(0x80);
  while (msg.size() % 64 != 56) msg.push_back(0);
  for (int i = 0; i < 8; ++i) msg.push_back(static_cast<std::uint8_t>(bit_len >> (8 * i)));

  std::uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;
  for (std::size_t off = 0; off < msg.size(); off += 64) {
    std::array<std::uint32_t, 16> m{};
    for (std::size_t i = 0; i < 16; ++i)
      m[i] = static_cast<std::uint32_t>(msg[off + i * 4]) | (static_cast<std::uint32_t>(msg[off + i * 4 + 1]) << 8) |
             (static_cast<std::uint32_t>(msg[off + i * 4 + 2]) << 16) |
             (static_cast<std::uint32_t>(msg[off + i * 4 + 3]) << 24);
    std::uint32_t a = a0, b = b0, c = c0, d = d0;
    for (std::uint32_t i = 0; i < 64; ++i) {
      std::uint32_t f, g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      f = f + a + MD5_K[i] + m[g];
      // The words move along one place. f has already taken the old a, and b changes last because
      // c needs its old value.
      a = d;
      d = c;
      c = b;
      b = b + md5_rotl(f, MD5_S[i]);
    }
    a0 += a;
    b0 += b;
    c0 += c;
    d0 += d;
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (std::uint32_t v : {a0, b0, c0, d0})
    for (int i = 0; i < 4; ++i) {
      // Lowest byte first: a word 0x67452301 prints as 01234567.
      const auto byte = static_cast<std::uint8_t>(v >> (8 * i));
      out += HEX[byte >> 4];
      out += HEX[byte & 0xf];
    }
  return out;
}

}  // namespace xianlu
