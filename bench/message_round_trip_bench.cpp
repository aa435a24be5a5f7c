// The host's most frequent round trip: create a blank from its stored text,
// save it back (blank message 0x30001), free it. The baseline in the same run
// only copies the same text and splits it into lines, the least any reader
// of the text must do.
#include "credit/mtfCreSpravka.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"
#include "plugin/plugin_entry.h"
#include "rtl/cp1251.h"
#include "rtl/string_list.h"

#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace kv::literals;

// A stored blank of about 2 KB: the base keys and a long history.
std::string StoredText() {
    std::vector<std::string> compact;
    for (int hour = 10; compact.size() < 56; ++hour) {
        compact.push_back(std::string("H20261214").append(std::to_string(hour)));
        for (int minute = 10; minute < 60 && compact.size() < 56; minute += 7) {
            std::string item("I");
            item.append(std::to_string(minute)).append("00").append("Присоединен вызов [Канал=3]"_w);
            compact.push_back(std::move(item));
        }
    }
    std::string text("0=0\r\n1=12343\r\n2=20261214161500\r\n3=20261214161500\r\n50=18991230000000\r\n"
                     "99.-1=2\r\n99.-10=7\r\n99.-11=-1\r\n99.-12=18991230000000\r\n14=-1\r\n");
    text.append("H.Count=").append(std::to_string(compact.size())).append("\r\n");
    for (std::size_t i = 0; i < compact.size(); ++i)
        text.append("H.").append(std::to_string(i)).append("=").append(compact[i]).append("\r\n");
    return text;
}

void Put32(std::vector<std::uint8_t>& buffer, std::size_t offset, std::uint32_t value) {
    std::memcpy(buffer.data() + offset, &value, sizeof value);
}

std::uint32_t Get32(const std::vector<std::uint8_t>& buffer, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, buffer.data() + offset, sizeof value);
    return value;
}

class Module {
public:
    Module() {
        kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), &Forms, nullptr, nullptr,
                                   nullptr);
        std::int32_t result;
        kv::plugin::Initialize(1, nullptr, nullptr, nullptr, &result);
    }
    ~Module() {
        std::int32_t result;
        kv::plugin::Finalize(&result);
    }

private:
    kv::plugin::tHeadlessFormClass Forms;
};

void BM_CreateSaveFree(benchmark::State& state) {
    Module module;
    const std::string text = StoredText();
    std::vector<std::uint8_t> create(37 + text.size());
    std::vector<std::uint8_t> save(16 * 1024);
    std::int32_t result = 0;
    for (auto _ : state) {
        std::fill(create.begin(), create.end(), 0);
        Put32(create, 0, static_cast<std::uint32_t>(create.size()));
        Put32(create, 9, 1000);
        Put32(create, 17, 3);
        Put32(create, 25, static_cast<std::uint32_t>(text.size()));
        Put32(create, 29, 37);
        std::memcpy(create.data() + 37, text.data(), text.size());
        kv::plugin::ProcessMessage(0, 2, create.data(), &result);
        const std::uint32_t handle = Get32(create, 33);

        Put32(save, 0, static_cast<std::uint32_t>(save.size()));
        Put32(save, 9, static_cast<std::uint32_t>(save.size() - 13));
        kv::plugin::ProcessMessage(handle, 0x30001, save.data(), &result);
        benchmark::DoNotOptimize(save.data());

        kv::plugin::ProcessMessage(handle, 1, nullptr, &result);
    }
    state.counters["text bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CreateSaveFree);

void BM_BaselineCopyAndSplit(benchmark::State& state) {
    const std::string text = StoredText();
    for (auto _ : state) {
        std::string copy(text);
        kv::StringList lines;
        lines.setText(copy);
        benchmark::DoNotOptimize(lines.count());
    }
    state.counters["text bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_BaselineCopyAndSplit);

} // namespace

BENCHMARK_MAIN();
