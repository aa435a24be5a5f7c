// What the benchmarks share: the module started as a host starts it, and the
// host's messages laid out as the host lays them out.
#pragma once

#include "blank/blank_message.h"
#include "plugin/blank_class.h"
#include "plugin/manager_records.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kv::bench {

// The module with the credit enquiry blank registered and started with a
// host that answers no request (what a host answers is the host's time, not
// the module's); finalized when it goes. Its form is a headless stand-in
// unless `forms` makes real windows.
// What the host answers: nothing at all, or also the directories an order is
// made with (two currencies, two input zones and two account groups).
enum class tBenchHost { Silent, Directories };

class Module {
public:
    explicit Module(const plugin::tFormClass* forms = nullptr);
    explicit Module(tBenchHost host);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    static void Start(const plugin::tFormClass* forms = nullptr, tBenchHost host = tBenchHost::Silent);
    static void Stop();
};

// A message buffer: the 9-byte header, then packed little-endian fields.
class Message {
public:
    explicit Message(std::size_t size) : Bytes(size, 0) { Put32(0, static_cast<std::uint32_t>(size)); }

    void Put32(std::size_t offset, std::uint32_t value) { std::memcpy(Bytes.data() + offset, &value, 4); }
    std::uint32_t Get32(std::size_t offset) const {
        std::uint32_t value;
        std::memcpy(&value, Bytes.data() + offset, 4);
        return value;
    }
    void PutText(std::size_t offset, std::string_view text) {
        std::memcpy(Bytes.data() + offset, text.data(), text.size());
    }
    void* Data() { return Bytes.data(); }

private:
    std::vector<std::uint8_t> Bytes;
};

bool Send(std::uint32_t key, std::uint32_t code, void* buffer);

// Manager message 2: a new order (no text) or a stored one; the handle.
std::uint32_t CreateBlank(std::uint32_t hostReference, std::string_view stored = {});
bool FreeObject(std::uint32_t key);
// Manager message 3 for the macro `name` (no zero in it) of template 2000, in
// `macro`, a message of MacroValueRecord::kSize + kMacroRoom bytes.
inline constexpr std::size_t kMacroRoom = 64;
bool MacroValue(std::uint32_t blank, std::string_view name, Message& macro);

// A stored order's text: the base keys and `entries` history entries, one a
// minute.
std::string StoredText(std::size_t entries);
// A whole stored credit enquiry, about 2.3 KB: the base keys, the call
// order's (sides, services, notes, talk, money, zone and currency, account
// lines), the credit enquiry's and a history of a few dozen entries.
std::string CreditOrderText();
// The text the module itself writes for the order `stored` (what a host
// stores), whatever keys the module's blank writes.
std::string SavedText(std::string_view stored);

} // namespace kv::bench
