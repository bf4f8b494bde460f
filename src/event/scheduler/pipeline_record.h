#pragma once
// PipelineRecord: the event record flowing through the card's text pipeline.
// It stands for the record it was given (a pool's shared record, never
// changed) until a step has something to change; then it holds one private
// deep copy, which the later steps change in place. A card whose event has
// no pipeline keys is thus never copied by the pipeline, nor is a record
// handed over to it.

#include <cstdint>
#include <optional>
#include <utility>

#include "core/json.h"

namespace xianlu {

// The pipeline steps a record can set off, one bit each; a step whose bit is
// clear leaves the record as it is.
enum PipelineStep : std::uint32_t {
  S_KNOWN = 1u << 0,  // the word has been read
  S_TEXT_VARIANTS = 1u << 1,
  S_GATED_CHOICES = 1u << 2,
  S_CHOICE_POOL = 1u << 3,
  S_CHOICE_VARIANTS = 1u << 4,
  S_SECT_LANE = 1u << 5,  // a sect-lane card whose sect names are written
  S_DEMON_TRIAL_LANE = 1u << 6,
  S_QUALITY_ROLLS = 1u << 7,
  S_SKILL_NAMES = 1u << 8,
  S_MUTANT_GRANT = 1u << 9,
  S_TALISMAN_NAMES = 1u << 10,
  S_HIGH_SECT = 1u << 11,
  S_ALLIANCE = 1u << 12,
  S_PILL_NAMES = 1u << 13,
  // The text-variant records kept for this routed record belong to its content.
  S_VARIANTS_KEPT = 1u << 14,
};
// From this bit up, the word lists the pipeline tokens (PipelineToken bits)
// any text of the record holds. The steps only move or drop the record's own
// texts and write names that hold no token, so a record changed from this one
// holds no token its word does not list.
constexpr unsigned NOTE_TOKENS_SHIFT = 16;

class PipelineRecord {
 public:
  explicit PipelineRecord(const Json& given) : _given(&given) {}
  // A record handed over: the steps change it in place and take() gives it back.
  explicit PipelineRecord(Json&& owned) : _given(nullptr), _own(std::move(owned)) {}
  PipelineRecord(const PipelineRecord&) = delete;
  PipelineRecord& operator=(const PipelineRecord&) = delete;

  // The record as it stands now.
  const Json& get() const { return _own ? *_own : *_given; }
  // The private copy, made on first use; the given record is left alone.
  Json& edit() {
    if (!_own) _own.emplace(*_given);
    ++_edits;
    return *_own;
  }
  bool changed() const { return _own.has_value(); }
  // How many times a step has taken the record to write: what was read of it
  // holds while this stays the same.
  std::uint32_t edits() const { return _edits; }
  // The given record while no step has changed it; null for a copy or a record handed over.
  const Json* unchanged_given() const { return _own ? nullptr : _given; }
  // The result: the changed copy, or a copy of the given record.
  Json take() { return _own ? std::move(*_own) : *_given; }

  // Stands for another unchanging record from now on, one that lives as long
  // as the content (a text variant made once): a step's write, not a copy.
  void rebase(const Json& kept, std::uint32_t& note) {
    _given = &kept;
    _kept_note = &note;
    ++_edits;
  }
  // The word kept beside the record rebased to; null until rebased.
  std::uint32_t* kept_note() const { return _own ? nullptr : _kept_note; }

 private:
  const Json* _given;
  std::optional<Json> _own;
  std::uint32_t _edits = 0;
  std::uint32_t* _kept_note = nullptr;
};

}  // namespace xianlu
