#pragma once
// SequenceContainer: timed runs of beats on the character record, each beat
// letting years pass, with an optional dilation of world years to own years.

#include <cstdint>
#include <string>

#include "core/json.h"
#include "state/container_run_view.h"

namespace xianlu {

namespace SequenceContainer {

// The live character record of the run.
Json& gs(ContainerRunView& run);
// Appends a new "pending" container and returns a copy of it.
Json create(Json& character, const std::string& id, const std::string& type, const Json& beats,
            double dilation = 1.0);
// The first pending container starts running; false when none is pending.
bool activate_first(Json& character);
// The beat at the cursor of the first running container still inside its beats; {} otherwise.
Json current_beat(Json& character);
// Plays the current beat of the first running container and moves its cursor.
void advance(Json& character, ContainerRunView& run);
// Every running container becomes "aborted".
void abort(Json& character);
void queue_alert(Json& character, const std::string& text);
// {kind "container", id "active"} while a beat is current, else {kind "none", id ""}.
Json timeline_owner(Json& character);

}  // namespace SequenceContainer
}  // namespace xianlu
