#pragma once
// The content image: every content file's parsed value, written by the build
// beside the programs, so a start reads the values instead of parsing the text
// (a fifth of the work of a whole terminal life). A file is taken from the
// image only while it is the file the image was made from (the same size and
// modification time, to the nanosecond); any other file, or any file when no
// image is open or the image is malformed, is parsed as before. The values are
// those the parser makes: number kinds, member order, a repeated key's last value.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json.h"

namespace xianlu::content_image {

// The image's name beside the programs.
inline constexpr std::string_view FILE_NAME = "xianlu-content.img";

// Every JSON file under `root`/assets/data, relative to `root`, in name order.
std::vector<std::string> content_files(const std::filesystem::path& root);

// Writes the image of these files (paths relative to `root`) at `out`,
// replacing it whole. A file that does not parse is left out (the game
// reports it when it reads it). False with `error` set when nothing was written.
bool write(const std::filesystem::path& root, const std::vector<std::string>& rels, const std::filesystem::path& out,
           std::string* error = nullptr);

// Uses the image at `path` for this process's content reads from now on;
// false, and no image used, when it is missing or malformed.
bool open(const std::filesystem::path& path);
// Stops using any image (tests).
void close();

// The value of the content file at `path` (`root` / a relative path), when
// the open image holds it and the file on disk is still the one it was made from.
std::optional<Json> read(const std::filesystem::path& root, const std::filesystem::path& path);

}  // namespace xianlu::content_image
