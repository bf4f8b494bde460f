// The progress files' writer against the library's own dump: the same bytes
// for every text, whether it is written verbatim or left to the serializer.

#include <gtest/gtest.h>

#include <string>

#include "core/json.h"
#include "store/sorted_json_writer.h"

namespace xianlu {
namespace {

TEST(SortedJsonWriter, EveryTextIsWrittenAsTheLibraryWritesIt) {
  const std::string long_text = "仙路漫漫其修远兮吾将上下而求索，修行 many years 终有所成";
  const std::string texts[] = {
      "",
      "plain",
      "仙路",
      long_text,
      long_text + "\"",
      "\"" + long_text,
      long_text.substr(0, 30) + "\\" + long_text,
      "line\nbreak",
      "tab\there",
      std::string("nul\0byte", 8),
      "\x1F\x7F",
      "😀 four bytes",
      // Broken UTF-8 the serializer replaces: cut, stray, overlong, a surrogate, past U+10FFFF.
      long_text + "\xE4\xBB",
      "\x80" + long_text,
      "\xC0\xAF",
      "仙\xED\xA0\x80路",
      "\xF4\x90\x80\x80",
  };
  for (const std::string& t : texts) {
    SCOPED_TRACE(testing::PrintToString(t));
    // As a value and as a key, in both layouts; the keys are ascending already.
    const Json record = {{"a", t}, {"b", Json::array({t, 1})}, {"c", Json::object({{t, true}})}};
    const std::string expected_tabbed = record.dump(1, '\t', false, Json::error_handler_t::replace) + "\n";
    EXPECT_EQ(sorted_file_text(record), expected_tabbed);
    TextSink sink(16);
    SortedJsonWriter compact(sink, SortedJsonWriter::Layout::compact);
    compact.write(record);
    EXPECT_EQ(sink.view(), record.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
}

}  // namespace
}  // namespace xianlu
