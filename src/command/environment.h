// The interpreter's own process environment, which the programs it runs inherit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace command {

// Sets NAME (stored in upper case, replacing any spelling of it) to `value`; an empty value
// removes the variable.
void SetVariable(std::string_view name, std::string_view value);
// "NAME=value" for every variable, in the environment's order. The PC's own plumbing (variables
// starting with LNRPC_) is left out.
std::vector<std::string> ListVariables();

}  // namespace command
