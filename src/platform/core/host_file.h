// Host files written whole: the text goes to a hidden file beside the target, which is renamed over
// the target only once written, so a failure (a full disk) leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Writes `text` as the host file `target`. False with "cannot write TARGET" in `error` otherwise.
bool WriteHostFileWhole(const std::string& target, std::string_view text, std::string& error);

}  // namespace platform
