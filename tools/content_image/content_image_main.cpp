// Writes the content image the programs read at start instead of parsing the
// content's text (run by the build whenever a content file changes).
// usage: xianlu-content-image CONTENT_ROOT OUT
#include <cstdio>
#include <string>

#include "core/content_image.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s CONTENT_ROOT OUT\n", argv[0]);
    return 2;
  }
  std::string error;
  if (!xianlu::content_image::write(argv[1], xianlu::content_image::content_files(argv[1]), argv[2], &error)) {
    std::fprintf(stderr, "%s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
