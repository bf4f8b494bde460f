/*
 * Computes SHA-256 with one of two interchangeable block functions, a portable one and one built
 * on x86 SHA instructions. digest owns the starting state, the padding and the output order, and
 * calls the block function it is given first on the whole blocks of the input, then on a padded
 * tail. The public functions only choose which block function to pass, asking the CPU once and
 * keeping the answer. Both block functions take and leave the state as eight words in plain a to h
 * order, so either can carry on from any state.
 */
#include "core/sha256.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#define XIANLU_SHA_X86 1
#endif

namespace xianlu {

namespace {

constexpr std::array<std::uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 to 31: a count of 0 would shift by 32, which is undefined.
constexpr std::uint32_t rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Sigma1 and Sigma0 rotated once per step, so each rotation works on the
// word already held; Maj as b ^ ((a ^ b) & (b ^ c)), where b ^ c is the last
// round's a ^ b. The eight working words are named in place instead of
// shifted down a register each round.
#define XIANLU_SHA_ROUND(a, b, c, d, e, f, g, h, i)                                   \
  do {                                                                            \
    const std::uint32_t t1 = h + rotr(rotr(rotr(e, 14) ^ e, 5) ^ e, 6) +           \
                             (((f ^ g) & e) ^ g) + K[i] + w[i];                   \
    const std::uint32_t ab = a ^ b;                                               \
    const std::uint32_t t2 = rotr(rotr(rotr(a, 9) ^ a, 11) ^ a, 2) + (b ^ (ab & bc)); \
    bc = ab;                                                                      \
    d += t1;                                                                      \
    h = t1 + t2;                                                                  \
  } while (0)

void compress_block(std::array<std::uint32_t, 8>& state, const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i)
    w[i] = (std::uint32_t(block[4 * i]) << 24) | (std::uint32_t(block[4 * i + 1]) << 16) |
           (std::uint32_t(block[4 * i + 2]) << 8) | std::uint32_t(block[4 * i + 3]);
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t x = w[i - 15], y = w[i - 2];
    // The nested form equals rotr(x, 18) ^ rotr(x, 7): the inner word is turned by 11 and then by
    // 7 more. Likewise s1 below is rotr(y, 19) ^ rotr(y, 17).
    const std::uint32_t s0 = rotr(rotr(x, 11) ^ x, 7) ^ (x >> 3);
    const std::uint32_t s1 = rotr(rotr(y, 2) ^ y, 17) ^ (y >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
  // The round macro reads and updates this variable by name. Before the first round no earlier a ^
  // b exists, so it starts from b ^ c.
  std::uint32_t bc = b ^ c;
  // Each call passes the names shifted by one place, so the word just written as h is read as a in
  // the next round. After eight rounds every name is back in its own place, which is why the loop
  // steps by 8.
  for (int i = 0; i < 64; i += 8) {
    XIANLU_SHA_ROUND(a, b, c, d, e, f, g, h, i);
    XIANLU_SHA_ROUND(h, a, b, c, d, e, f, g, i + 1);
    XIANLU_SHA_ROUND(g, h, a, b, c, d, e, f, i + 2);
    XIANLU_SHA_ROUND(f, g, h, a, b, c, d, e, i + 3);
    XIANLU_SHA_ROUND(e, f, g, h, a, b, c, d, i + 4);
    XIANLU_SHA_ROUND(d, e, f, g, h, a, b, c, i + 5);
    XIANLU_SHA_ROUND(c, d, e, f, g, h, a, b, i + 6);
    XIANLU_SHA_ROUND(b, c, d, e, f, g, h, a, i + 7);
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
  state[5] += f;
  state[6] += g;
  state[7] += h;
}

#undef XIANLU_SHA_ROUND

void compress_portable(std::array<std::uint32_t, 8>& state, const std::uint8_t* blocks, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) compress_block(state, blocks + 64 * i);
}

#ifdef XIANLU_SHA_X86
// The same blocks by the CPU's own SHA-256 instructions. The state is held
// as the instructions want it: ABEF and CDGH.
__attribute__((target("sha,sse4.1,ssse3"))) void compress_cpu(std::array<std::uint32_t, 8>& state,
                                                               const std::uint8_t* blocks, std::size_t count) {
  // Reverses the bytes within each 32-bit word, since the message is big-endian and x86 loads
  // little-endian.
  const __m128i byte_swap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
  __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
  __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
  // From the lowest lane up this holds f, e, b, a, and cdgh below holds h, g, d, c: the lane order
  // the round instruction expects.
  __m128i abef = _mm_alignr_epi8(cdab, hgfe, 8);
  __m128i cdgh = _mm_blend_epi16(hgfe, cdab, 0xF0);
  for (std::size_t b = 0; b < count; ++b) {
    const std::uint8_t* block = blocks + 64 * b;
    const __m128i abef_in = abef, cdgh_in = cdgh;
    __m128i w[16];
    for (int i = 0; i < 4; ++i)
      w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), byte_swap);
    for (int i = 4; i < 16; ++i) {
      // Each vector holds four schedule words. The alignr picks the words seven places back, which
      // straddle two vectors: for i = 4 these are words 9 to 12. msg2 then adds the part that
      // depends on the words two places back.
      const __m128i t = _mm_add_epi32(_mm_sha256msg1_epu32(w[i - 4], w[i - 3]), _mm_alignr_epi8(w[i - 1], w[i - 2], 4));
      w[i] = _mm_sha256msg2_epu32(t, w[i - 1]);
    }
    for (int i = 0; i < 16; ++i) {
      const __m128i msg = _mm_add_epi32(w[i], _mm_loadu_si128(reinterpret_cast<const __m128i*>(&K[4 * i])));
      // One instruction does two rounds with the low two words of msg and returns the new ABEF;
      // the old ABEF serves as the new CDGH. The variables therefore trade roles here, and the
      // second call, with the high two words moved down, trades them back.
      cdgh = _mm_sha256rnds2_epu32(cdgh, abef, msg);
      abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(msg, 0x0E));
    }
    abef = _mm_add_epi32(abef, abef_in);
    cdgh = _mm_add_epi32(cdgh, cdgh_in);
  }
  // Undoes the packing done before the loop, so that state is again a to d, then e to h.
  const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
  const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

bool cpu_has_sha() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
  const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
  // The first answer must be read before this call, which overwrites the same four variables.
  if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
  return ssse3 && sse41 && (b & (1u << 29));
}
#else
bool cpu_has_sha() { return false; }
#endif

using CompressFn = void (*)(std::array<std::uint32_t, 8>&, const std::uint8_t*, std::size_t);

std::array<std::uint8_t, 32> digest(std::string_view bytes, CompressFn compress) {
  std::array<std::uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                    0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const std::size_t n = bytes.size();
  const std::size_t done = n / 64 * 64;
  if (done) compress(h, data, n / 64);
  // The tail, the 0x80 marker and the bit length, in one or two blocks.
  std::uint8_t tail[128] = {};
  const std::size_t rest = n - done;
  for (std::size_t i = 0; i < rest; ++i) tail[i] = data[done + i];
  tail[rest] = 0x80;
  // The marker and the length need 9 bytes after the rest. A rest of 55 just fills one block; a
  // rest of 56 needs 65 bytes and so takes two.
  const std::size_t tail_len = rest + 1 + 8 <= 64 ? 64 : 128;
  const std::uint64_t bits = static_cast<std::uint64_t>(n) * 8;
  // Big-endian, ending at the last byte of the block: a 3-byte input puts 24 there and leaves the
  // other seven zero.
  for (int i = 0; i < 8; ++i) tail[tail_len - 1 - i] = static_cast<std::uint8_t>(bits >> (8 * i));
  compress(h, tail, tail_len / 64);
  std::array<std::uint8_t, 32> out{};
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 4; ++j) out[4 * i + j] = static_cast<std::uint8_t>(h[i] >> (24 - 8 * j));
  return out;
}

}  // namespace

bool sha256_cpu_form_available() {
  // The CPU is asked on the first call only; later calls reuse the answer.
  static const bool available = cpu_has_sha();
  return available;
}

std::array<std::uint8_t, 32> sha256_in_form(std::string_view bytes, bool cpu_form) {
#ifdef XIANLU_SHA_X86
  // Asking for the CPU form is a wish, not a demand: without support the call falls through to the
  // portable one.
  if (cpu_form && sha256_cpu_form_available()) return digest(bytes, compress_cpu);
#endif
  (void)cpu_form;
  return digest(bytes, compress_portable);
}

std::array<std::uint8_t, 32> sha256(std::string_view bytes) {
  return sha256_in_form(bytes, sha256_cpu_form_available());
}

std::string sha256_hex(std::string_view bytes) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(64);
  for (std::uint8_t b : sha256(bytes)) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

}  // namespace xianlu
