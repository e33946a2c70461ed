// JSON text into the host's ordered values in time linear in the text. The library's own parser looks
// up every key of an object by walking the object's keys so far (the order is kept in a list), which
// makes an object of n keys cost n² / 2 comparisons; here the keys of a large object go through an index.
#pragma once

#include <string_view>

#include "core/command.h"

namespace tarnvale {

// The value of the text, as the library's parser gives it (a repeated key keeps its first place and
// its last value); a discarded value when the text is not JSON. Nesting is not bounded here: the
// caller checks the depth first.
Json parse_json_text(std::string_view text);

}  // namespace tarnvale
