// A long day at one workstation: 200,000 credit enquiries, each taken over
// from a stored text that carries its paying number and two services, then
// archived (the office's tariffication opens the account and charges the
// services), annulled or postponed (a credit enquiry is never postponed: the
// refusal is part of the day), saved and freed, with the office simulator
// answering every request. Whatever the module keeps across orders (caches,
// the log, the registry) must not grow with the day: the live heap after each
// tenth of the day and the time an order takes in it are reported, and
// scripts/bench_ratios.py holds the last tenth to the first.
#include "blank/blank_message.h"
#include "credit/credit_enquiry_blank.h"
#include "host/host_simulator.h"
#include "host/module_watch.h"
#include "host/office_json.h"
#include "live_bytes.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"
#include "plugin/manager_records.h"
#include "plugin/plugin_entry.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"

#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <stdexcept>
#include <string>

namespace {

using namespace kv::literals;
namespace codes = kv::blank::message_codes;

constexpr std::int64_t kOrders = 200'000;
constexpr std::size_t kTenths = 10;
constexpr std::uint32_t kFirstReference = 0x00100000;
constexpr std::int32_t kNoTariffBase = 15;
constexpr std::uint32_t kCreateBlank = 2;
constexpr std::uint32_t kFreeObject = 1;
constexpr std::size_t kReply = 9; // of a blank message: the action's answer
constexpr std::int64_t kDayMoney = 100'000'000 * kv::Money::kUnitsPerCurrency;

// How the orders of the day end, in turn: half archived, a quarter annulled,
// a quarter put back in the queue.
constexpr std::array<std::uint32_t, 4> kClosings = {codes::kArchive, codes::kArchive, codes::kAnnul,
                                                    codes::kPostpone};

// An enquiry paid from the office's debit account. One to be archived carries
// two services, which the office charges; one to be annulled a service note
// that costs nothing (an order with money or without notes is not annulled).
std::string StoredOrder(std::int64_t order, std::uint32_t closing) {
    const std::string items = closing == codes::kAnnul ? "15=PR" : "16=VZ,KV";
    return "0=0\r\n1=" + std::to_string(order) +
           "\r\n2=20261214083000\r\n99.-1=1\r\n12=4952345678\r\n99.1=4952345678\r\n" + items +
           "\r\nH.Count=2\r\nH.0=H2026121408\r\nH.1=I3000" + std::string("Создан оператором 7"_w) + "\r\n";
}

std::int32_t KV_STDCALL ProcessMessageHere(std::uint32_t key, std::uint32_t code, void* buffer,
                                           std::int32_t* result) noexcept {
    return kv::plugin::ProcessMessage(key, code, buffer, result) ? 1 : 0;
}

bool Send(std::uint32_t key, std::uint32_t code, void* buffer) {
    std::int32_t result;
    return ProcessMessageHere(key, code, buffer, &result) == 1;
}

// The module started as its file starts it, without windows, with the office
// answering.
class Workstation {
public:
    Workstation() {
        Host.GetOffice() = kv::host::DemoOffice();
        // Enough on the paying account for every order of the day.
        Host.GetOffice().Tariff.Accounts.front().Balance = kv::Money::fromUnits(kDayMoney);
        kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), &Forms, nullptr, nullptr,
                                   nullptr);
        std::int32_t result;
        if (!kv::plugin::Initialize(1, nullptr, nullptr, &kv::host::HostSimulator::Callback, &result))
            throw std::runtime_error("the module did not start");
    }
    ~Workstation() {
        std::int32_t result;
        kv::plugin::Finalize(&result);
    }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    // One order's life; then the office closes its books on it. Answers
    // whether the order was closed as asked.
    bool Order(std::int64_t order) {
        const std::uint32_t reference = kFirstReference + static_cast<std::uint32_t>(order);
        kv::host::Office& office = Host.GetOffice();
        kv::host::Blank& hostBlank = office.Blanks[reference];
        hostBlank.OrderNo = static_cast<std::int32_t>(order);
        hostBlank.TarSession = {static_cast<std::int32_t>(reference), kNoTariffBase};
        const std::uint32_t closingCode = kClosings[static_cast<std::size_t>(order) % kClosings.size()];
        const std::uint32_t handle = Create(reference, StoredOrder(order, closingCode));
        kv::ByteRecord closing(32);
        const bool closed =
            Send(handle, closingCode, closing.data()) && closing.get<std::int32_t>(kReply) != 0;
        benchmark::DoNotOptimize(kv::host::SavedBlankText(&ProcessMessageHere, handle));
        Send(handle, kFreeObject, nullptr);
        office.Blanks.erase(reference);
        office.Tariff.Charges.clear();
        office.Tariff.Ledger.clear();
        office.Tariff.Contexts.clear();
        Host.ClearRequests();
        return closed;
    }

private:
    std::uint32_t Create(std::uint32_t reference, const std::string& stored) {
        using namespace kv::plugin::CreateBlankRecord;
        kv::ByteRecord create(kSize + stored.size());
        const kv::ByteView view = create.view();
        view.put<std::uint32_t>(kHostReference, reference);
        view.put<std::uint32_t>(kSession, Host.GetOffice().CurrentSession);
        view.put<std::int32_t>(kTarSessionLow, static_cast<std::int32_t>(reference));
        view.put<std::int32_t>(kTarSessionHigh, kNoTariffBase);
        view.put<std::int32_t>(kDataLength, static_cast<std::int32_t>(stored.size()));
        view.put<std::int32_t>(kDataOffset, static_cast<std::int32_t>(kSize));
        view.copyFrom(kSize, stored.data(), stored.size());
        if (!Send(0, kCreateBlank, create.data())) throw std::runtime_error("an order was not created");
        return view.get<std::uint32_t>(kHandle);
    }

    const kv::plugin::tHeadlessFormClass Forms;
    kv::host::HostSimulator Host;
};

// One iteration is the whole day; its counters are each tenth's time per
// order (microseconds, wall) and the live heap after it (KB), written once the
// day is over so that they take no heap during it.
void BM_LongDay(benchmark::State& state) {
    std::array<double, kTenths> microseconds{};
    std::array<std::size_t, kTenths> live{};
    std::array<std::int64_t, kClosings.size()> closed{};
    for (auto _ : state) {
        Workstation workstation;
        constexpr std::int64_t kTenth = kOrders / kTenths;
        for (std::size_t part = 0; part < kTenths; ++part) {
            const auto start = std::chrono::steady_clock::now();
            const auto first = static_cast<std::int64_t>(part) * kTenth;
            for (std::int64_t order = first; order < first + kTenth; ++order)
                closed[static_cast<std::size_t>(order) % kClosings.size()] +=
                    workstation.Order(order) ? 1 : 0;
            const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
            microseconds[part] = spent.count() / static_cast<double>(kTenth);
            live[part] = kv::bench::LiveBytes();
        }
    }
    for (std::size_t part = 0; part < kTenths; ++part) {
        const std::string name = std::to_string(part + 1);
        state.counters["order_us_" + name] = microseconds[part];
        state.counters["live_kb_" + name] = static_cast<double>(live[part]) / 1024.0;
    }
    // What the day's orders came to: the archived and annulled ones closed,
    // every postponement refused.
    state.counters["archived"] = static_cast<double>(closed[0] + closed[1]);
    state.counters["annulled"] = static_cast<double>(closed[2]);
    state.counters["postponed"] = static_cast<double>(closed[3]);
}
BENCHMARK(BM_LongDay)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace
