#include <gtest/gtest.h>

#include "core/content.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the repository's own content unless they point elsewhere.
  xianlu::ContentDir::set_root(XIANLU_SOURCE_DIR);
  return RUN_ALL_TESTS();
}
