// Fuzz target: the generated names file, as the content loader reads it at
// start-up and hands names out.

#include <string>

#include "fuzz_support.h"
#include "services/content_loader.h"

using namespace xianlu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LogCapture quiet;
  std::string text(fuzz::as_text(data, size));
  ContentLoader loader([&](const std::string& path) {
    TextRead read;
    if (path.ends_with("names.json")) {
      read.text = text;
      read.status = text.find_first_not_of(" \t\r\n") == std::string::npos ? ReadStatus::empty
                                                                          : ReadStatus::ok;
    }
    return read;
  });
  loader.get_counts();
  loader.get_random_name();
  loader.get_random_name_by_gender("female");
  loader.get_random_name_string();
  loader.get_by_rarity("names", "blue");
  loader.get_random_by_min_rarity("names", "purple");
  return 0;
}
