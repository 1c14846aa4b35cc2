// Substitution of % forms in batch lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace command {

// %0 to %9 become the batch's arguments (%n is arguments[n + shift]; a missing one is nothing),
// %% becomes %, %NAME% the environment variable NAME (nothing when unset). A % that opens no such
// form is dropped, as DOS drops it.
std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& arguments,
                            size_t shift);

}  // namespace command
