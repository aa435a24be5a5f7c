// The operator's input at the credit enquiry's window: the bytes are a
// sequence of operator actions (host/operator_monkey.h: keys, characters,
// Alt-characters, clicks, time passing, the host's own doings), played on a
// module started afresh for each input with the office answering. Beyond
// surviving, the module keeps every promise the monkey checks after each
// action: result codes of the table, each blank's status and history in
// agreement, a registry of exactly the host's blanks, and a stored order that
// loads again.
#include "host/operator_monkey.h"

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
