// A write fault the file calls report besides the host's own answers, as a network drive that
// stores writes late and could not store them does: commits and closes of files written through a
// handle then give it. kDosOk (0, the start) leaves only the host's answers. The unit tests set it
// through platform/testing/test_pc.h.
#pragma once

namespace platform {

void SetLateWriteFault(int dos_error);

}  // namespace platform
