// sha256: the portable form and the CPU's SHA instructions give the standard
// digests, over the padding boundaries and many blocks, and agree on any input.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/sha256.h"

namespace xianlu {
namespace {

// Known digests check both forms, and where the CPU has the instructions, random inputs then check
// the forms against each other. hex turns a 32-byte digest into 64 lowercase digits, the high half
// of a byte first, so that it compares with the expected text. The fixed cases catch an error that
// both forms share, which comparing them with each other would miss.
std::string hex(const std::array<std::uint8_t, 32>& d) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (std::uint8_t b : d) {
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

TEST(Sha256, BothFormsGiveTheStandardDigests) {
  struct Case {
    std::string input;
    const char* digest;
  };
  // Padding adds one marker byte and an 8-byte length: 55 + 1 + 8 = 64 fills one block exactly, 56
  // spills into a second, and 64 is followed by a block of padding alone.
  const std::vector<Case> cases = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'x'), "d5e285683cd4efc02d021a5c62014694958901005d6f71e89e0989fac77e4072"},
      {std::string(56, 'x'), "04c26261370ee7541549d16dee320c723e3fd14671e66a099afe0a377c16888e"},
      {std::string(64, 'x'), "7ce100971f64e7001e8fe5a51973ecdfe1ced42befe7ee8d5fd6219506b5393c"},
      {std::string(1000, 'a'), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const bool cpu : {false, true}) {
    for (const Case& c : cases) EXPECT_EQ(hex(sha256_in_form(c.input, cpu)), c.digest) << c.input.size() << cpu;
  }
  for (const Case& c : cases) EXPECT_EQ(sha256_hex(c.input), c.digest) << c.input.size();
  // The skip comes last, so the portable form and sha256_hex have been checked by then.
  if (!sha256_cpu_form_available()) GTEST_SKIP() << "this CPU has no SHA instructions: only the portable form ran";
}

TEST(Sha256, TheFormsAgreeOnRandomBytesOfEveryLength) {
  if (!sha256_cpu_form_available()) GTEST_SKIP() << "this CPU has no SHA instructions";
  std::mt19937 rng(7);
  for (std::size_t n = 0; n < 700; ++n) {
    std::string bytes(n, '\0');
    for (char& ch : bytes) ch = static_cast<char>(rng());
    ASSERT_EQ(sha256_in_form(bytes, true), sha256_in_form(bytes, false)) << n;
  }
}

}  // namespace
}  // namespace xianlu
