// The built-in demo of pt-host: the script of host/scenarios/demo.txt, built
// into the program so that it runs with no file at hand.
#pragma once

#include <string_view>

namespace kv::host {

std::string_view DemoScenario();

} // namespace kv::host
