#pragma once
// PipelineRecord: the event record flowing through the card's text pipeline.
// It stands for the record it was given (a pool's shared record, never
// changed) until a step has something to change; then it holds one private
// deep copy, which the later steps change in place. A card whose event has
// no pipeline keys is thus never copied by the pipeline, nor is a record
// handed over to it.

#include <optional>
#include <utility>

#include "core/json.h"

namespace xianlu {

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
    return *_own;
  }
  bool changed() const { return _own.has_value(); }
  // The result: the changed copy, or a copy of the given record.
  Json take() { return _own ? std::move(*_own) : *_given; }

 private:
  const Json* _given;
  std::optional<Json> _own;
};

}  // namespace xianlu
