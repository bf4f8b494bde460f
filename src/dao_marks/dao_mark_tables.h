#pragma once
// The constant tables behind DaoMarkDefinitions::NODES: ids, axes and points
// in catalogue order, the progress displays and counter anchors, and the
// texts of every row from their data file. Read only by
// dao_mark_definitions.cpp, which joins them into the row records once.

#include <span>
#include <string_view>

namespace xianlu::DaoMarkDefinitions::tables {

struct MarkRowEntry {
  std::string_view id;
  std::string_view axis;
  int points;
};

// A progress display: kind "tag_count" names a tag list in `source`; kind
// "counter" reads the counter `name` of `scope`.
struct ProgressRow {
  std::string_view id;
  std::string_view kind;
  std::string_view source;
  std::string_view scope;
  std::string_view name;
  int min;
  std::string_view label;
};

// A counter that alone lights the mark once it reaches `min`.
struct AnchorRow {
  std::string_view id;
  std::string_view scope;
  std::string_view name;
  int min;
};

// The 240 rows in catalogue order.
std::span<const MarkRowEntry> mark_row_entries();
std::span<const ProgressRow> progress_rows();
std::span<const AnchorRow> anchor_rows();
// The texts as the data file holds them, compiled in: an array of rows
// {id, title, summary, unlock_hint} in catalogue order.
inline constexpr const char* TEXTS_FILE = "assets/data/v19/dao_mark_texts.json";
std::string_view texts_json();

}  // namespace xianlu::DaoMarkDefinitions::tables
