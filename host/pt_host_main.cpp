// pt-host: loads the module beside this program as a host does, drives it
// through a script (the built-in demo by default) and prints a transcript.
#include "host/demo_scenario.h"
#include "host/host_simulator.h"
#include "host/scenario_runner.h"
#include "platform/platform.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

constexpr int kExitModuleFailed = 1;
constexpr int kExitScriptError = 2;

constexpr std::string_view kUsage = R"(Usage: pt-host [--script FILE]
       pt-host --help

Loads the module )" KV_MODULE_FILE_NAME R"( from this program's folder as the operator
workstation does, drives it through a script of host messages and prints what
was sent, what came back (texts converted from Windows-1251 to UTF-8) and the
requests the module made of the host. With no script the built-in demo runs
(the same as host/scenarios/demo.txt). The office has operator 7 (host
parameter 1) and one session; every blank gets the next order number.

Script: one step a line, words separated by blanks, '#' starts a comment.
  init                                  PT_Initialize
  finalize                              PT_Finalize
  create NAME                           a new blank (manager message 2)
  create NAME stored TEXT               a blank from a stored text; \r \n \t \\ escapes
  create NAME file PATH                 a blank from a stored text in a UTF-8 file
  save NAME                             the blank's text (0x30001); the host keeps it
  macro NAME MACRO [TEMPLATE-ID]        a print macro's value (manager message 3)
  help [TEMPLATE-ID]                    the print macros' help (manager message 5)
  templates                             the template ids (manager message 4)
  flags                                 the type flags (manager message 6)
  property NAME CODE [A|B]              a blank property (0x30002)
  describe NAME                         describe the stored text (0x50004)
  show NAME                             show the stored text read-only (0x50001)
  hide                                  hide the form (0x50002)
  free NAME                             free the blank (manager message 1)
Exit codes: 0 the script ran, 1 the module could not be loaded, 2 a bad script.
)";

struct Script {
    std::string Text;
    std::string Dir;
    std::string Name = "demo";
};

std::string ParentDir(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    Script script;
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.size() == 2 && args[0] == "--script") {
        script.Name = args[1];
        std::ifstream file(script.Name, std::ios::binary);
        if (!file) {
            std::cerr << "pt-host: cannot read " << script.Name << '\n';
            return kExitScriptError;
        }
        script.Text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        script.Dir = ParentDir(script.Name);
    } else if (!args.empty()) {
        std::cerr << kUsage;
        return kExitScriptError;
    } else {
        script.Text = kv::host::DemoScenario();
    }

    const std::string modulePath =
        kv::platform::extractFileDir(kv::platform::hostProgramPath()) + KV_MODULE_FILE_NAME;
    const auto library = kv::platform::DynamicLibrary::open(modulePath);
    kv::host::ModuleExports module;
    if (library) {
        module.Initialize = library->entryPoint<decltype(module.Initialize)>("PT_Initialize");
        module.Finalize = library->entryPoint<decltype(module.Finalize)>("PT_Finalize");
        module.ProcessMessage = library->entryPoint<decltype(module.ProcessMessage)>("PT_ProcessMessage");
    }
    if (!module.Complete()) {
        std::cerr << "pt-host: cannot load the module " << modulePath << '\n';
        return kExitModuleFailed;
    }

    std::cout << "pt-host: module " << modulePath << ", script " << script.Name << '\n';
    kv::host::HostSimulator host;
    kv::host::FillDemoOffice(host.GetOffice());
    kv::host::ScenarioRunner runner(module, host, std::cout, script.Dir);
    if (const auto failure = runner.Run(script.Text)) {
        std::cout.flush();
        std::cerr << script.Name << ":" << failure->Line << ": " << failure->Message << '\n';
        return kExitScriptError;
    }
    std::cout << "\npt-host: the script ran to its end\n";
    return 0;
}
