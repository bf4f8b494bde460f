/*
 * Checks that a content image, one file holding the parsed values of many JSON files, gives the
 * same values as the text it was made from. The tests write an image from a root's file list, open
 * it, then compare direct image reads with parsed text and with ContentDir::read_json. A direct
 * read gives an empty optional when the image can't answer for a file, while ContentDir must still
 * return what the text on disk says. Open, read and close pass no handle between them, so the open
 * image is shared state and has to be closed before the next test begins.
 */
#include "core/content_image.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/content.h"
#include "core/content_read_ahead.h"
#include "support/json_same.h"
#include "support/test_env.h"

namespace xianlu {
namespace {

namespace fs = std::filesystem;

// The image of a content root, open for the test's reads and closed after.
struct OpenImage {
  fs::path path;
  // Uses EXPECT because the ASSERT macros return from the function, which a constructor does not
  // allow; a failed write or open is reported and the test carries on.
  OpenImage(const fs::path& root, const fs::path& at) : path(at) {
    std::string error;
    EXPECT_TRUE(content_image::write(root, content_image::content_files(root), at, &error)) << error;
    EXPECT_TRUE(content_image::open(at));
  }
  ~OpenImage() { content_image::close(); }
};

std::string file_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream closes at the end of the statement, so the bytes can be read back at once.
// Opening it truncates, so nothing of a longer earlier file remains.
void put_bytes(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

TEST(ContentImage, EveryShippedFileReadsFromTheImageAsItsTextParses) {
  test::TempDir out;
  const fs::path root = test::repo_root();
  OpenImage image(root, out / "content.img");
  const std::vector<std::string> rels = content_image::content_files(root);
  // Guards the loop below, which would pass without checking anything if the listing came back
  // empty.
  ASSERT_GT(rels.size(), 50u);
  for (const std::string& rel : rels) {
    const JsonRead parsed = read_json_file(root / rel);
    ASSERT_TRUE(parsed.ok()) << rel;
    const std::optional<Json> held = content_image::read(root, root / rel);
    ASSERT_TRUE(held) << rel;
    test::expect_same(*held, parsed.value, rel);
  }
}

TEST(ContentImage, OnlyTheFileItWasMadeFromIsTakenFromIt) {
  test::TempDir dir;
  dir.write("assets/data/same.json", R"({"n": 1, "t": "仙路", "r": 0.5, "u": 7, "i": -7, "l": [null, true]})");
  dir.write("assets/data/grown.json", R"({"n": 1})");
  dir.write("assets/data/touched.json", R"({"n": 1})");
  dir.write("assets/data/gone.json", R"({"n": 1})");
  dir.write("assets/data/bad.json", "{oops");
  test::ScopedContentRoot root(dir.path());
  // Writing must succeed even though bad.json does not parse. Being declared last, the image is
  // closed before the root and the folder are torn down.
  OpenImage image(dir.path(), dir / "content.img");
  EXPECT_FALSE(content_image::read(dir.path(), dir / "assets/data/bad.json"));  // never in it
  // Changed after the image was made: longer; as long but written later; removed.
  dir.write("assets/data/grown.json", R"({"n": 22})");
  // Both texts are 8 bytes long, so size can't show this change. The write time is then set 5
  // seconds past that of same.json, because two quick writes could otherwise carry equal times.
  dir.write("assets/data/touched.json", R"({"n": 2})");
  fs::last_write_time(dir / "assets/data/touched.json",
                      fs::last_write_time(dir / "assets/data/same.json") + std::chrono::seconds(5));
  fs::remove(dir / "assets/data/gone.json");
  dir.write("assets/data/new.json", R"({"n": 3})");
  EXPECT_TRUE(content_image::read(dir.path(), dir / "assets/data/same.json"));
  for (const char* rel : {"assets/data/grown.json", "assets/data/touched.json", "assets/data/gone.json",
                          "assets/data/new.json"})
    EXPECT_FALSE(content_image::read(dir.path(), dir / rel)) << rel;
  // Under another root the same path is not the file the image holds.
  EXPECT_FALSE(content_image::read(dir / "assets", dir / "assets/data/same.json"));
  EXPECT_FALSE(content_image::read(dir.path(), fs::path("/elsewhere/assets/data/same.json")));

  // Every read answers as the text would, read ahead or not.
  read_ahead({"assets/data/same.json", "assets/data/grown.json"}, 1);
  const JsonRead same = ContentDir::read_json("assets/data/same.json");
  ASSERT_TRUE(same.ok());
  test::expect_same(same.value, read_json_file(dir / "assets/data/same.json").value, "same");
  // The image was made when n was 1 and this file was also read ahead, yet the answer must be the
  // 22 now on disk.
  EXPECT_EQ(ContentDir::read_json("assets/data/grown.json").value["n"], 22);
  EXPECT_EQ(ContentDir::read_json("assets/data/touched.json").value["n"], 2);
  EXPECT_EQ(ContentDir::read_json("assets/data/gone.json").status, ReadStatus::missing);
  EXPECT_EQ(ContentDir::read_json("assets/data/new.json").value["n"], 3);
  EXPECT_EQ(ContentDir::read_json("assets/data/bad.json").status, ReadStatus::bad_json);
}

TEST(ContentImage, ADamagedImageIsRefusedAndTheTextRead) {
  test::TempDir dir;
  dir.write("assets/data/a.json", R"({"name": "青云", "list": [1, 2.5, "三"], "deep": {"k": {"k": [true]}}})");
  test::ScopedContentRoot root(dir.path());
  const fs::path made = dir / "made.img";
  ASSERT_TRUE(content_image::write(dir.path(), content_image::content_files(dir.path()), made));
  const std::string whole = file_bytes(made);
  const std::size_t value_at = whole.find("name") - 5;  // the record's kind byte
  // Also catches a missing key: find would give npos, and npos - 5 is still far larger than the
  // size.
  ASSERT_LT(value_at, whole.size());

  struct Case {
    const char* what;
    std::string bytes;
    // False where open itself must refuse the file; true where the damage sits inside a record, so
    // open accepts it and the read must come back empty.
    bool opens;
  };
  std::string bad_kind = whole;
  bad_kind[value_at] = '\x7f';
  std::string long_text = whole;
  long_text[whole.find("name") - 3] = '\x7f';  // a key length past the end
  std::string bad_magic = whole;
  bad_magic[0] = 'Y';
  const std::vector<Case> cases = {
      {"empty", "", false},
      {"wrong magic", bad_magic, false},
      {"cut in the index", whole.substr(0, 20), false},
      {"cut in the values", whole.substr(0, whole.size() - 3), false},
      {"an unknown kind", bad_kind, true},
      {"a length past the end", long_text, true},
  };
  for (const Case& c : cases) {
    const fs::path at = dir / "damaged.img";
    put_bytes(at, c.bytes);
    EXPECT_EQ(content_image::open(at), c.opens) << c.what;
    EXPECT_FALSE(content_image::read(dir.path(), dir / "assets/data/a.json")) << c.what;
    const JsonRead read = ContentDir::read_json("assets/data/a.json");
    ASSERT_TRUE(read.ok()) << c.what;
    EXPECT_EQ(read.value["name"], "青云") << c.what;
    // Runs after a refused open too, so each case starts with no image open.
    content_image::close();
  }
  EXPECT_FALSE(content_image::open(dir / "missing.img"));
  // The undamaged image answers.
  ASSERT_TRUE(content_image::open(made));
  // Shows that the empty reads above came from the damage, since the same file is found in the
  // whole image.
  EXPECT_TRUE(content_image::read(dir.path(), dir / "assets/data/a.json"));
  content_image::close();
}

}  // namespace
}  // namespace xianlu
