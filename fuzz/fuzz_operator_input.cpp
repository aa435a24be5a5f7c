// The operator's input at the credit enquiry's window: the bytes are a
// sequence of operator actions (host/operator_monkey.h: keys, characters,
// Alt-characters, clicks, time passing, the host's own doings), played on a
// module started afresh for each input with the office answering. Beyond
// surviving, the module keeps every promise the monkey checks after each
// action: result codes of the table, each blank's status and history in
// agreement, a registry of exactly the host's blanks, and a stored order that
// loads again.
#include "forms/html_library.h"
#include "host/operator_monkey.h"
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>

namespace {

// More actions than this say nothing a shorter input would not, and keep a
// unit well under the fuzzer's timeout.
constexpr std::size_t kMostActions = 400;

const std::string& StoreDir() {
    static const std::string kDir =
        (std::filesystem::temp_directory_path() / "kv_fuzz_operator_input").string();
    return kDir;
}

// libFuzzer keeps the coverage counters of every instrumented library it saw
// loaded, and clears them before each input: the drawing library, which each
// module start loads and each stop unloads, stays loaded for the whole run.
const bool kHtmlLibraryResident = [] {
    static const std::unique_ptr<kv::platform::DynamicLibrary> kLibrary =
        kv::platform::DynamicLibrary::open(kv::forms::HtmlLibraryPath(kv::platform::moduleFilePath()));
    return kLibrary != nullptr;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::size_t played = std::min(size, kMostActions * kv::host::OperatorMonkey::kActionSize);
    kv::host::OperatorMonkey monkey(StoreDir());
    monkey.Play(std::span<const std::uint8_t>(data, played));
    if (!monkey.Faults().empty()) {
        std::fprintf(stderr, "broken promise: %s\n", monkey.Faults().front().c_str());
        std::abort();
    }
    return 0;
}
