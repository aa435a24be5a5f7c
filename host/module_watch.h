// What a module keeps whatever its host or its operator does, watched from the
// host's side of the exports: every answer a result code of the table, and no
// half-changed blank. A blank's status and its history agree: an action that
// changes the status adds the history line that names the new one, and one
// that does not change it adds none that names another (an action refused
// midway leaves neither its status nor its line, or both). The watch also
// keeps the blanks the host created and has not freed, which a host running
// the module in its own process can hold against the registry.
#pragma once

#include "host/scenario_runner.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

// A blank as its stored text tells it: the status (key 99.-1) and the history
// lines as the module keeps them, "YYYYMMDDHHNNSS|text", read from the compact
// form (H.Count, H.0...).
struct BlankLife {
    std::int32_t Status = 0;
    std::vector<std::string> History;
};

BlankLife ReadBlankLife(std::string_view storedText);

// Why `after` disagrees with itself or with `before`, the same blank one step
// earlier (null: the blank is new, and its latest status lines are the ones
// it was given); nothing when they agree. Lines of one second are ordered by
// their text, not by their turn, so the lines a step added are compared, never
// their order.
std::optional<std::string> LifeDisagreement(const BlankLife* before, const BlankLife& after);

// The text the module stores for a blank, asked as a host asks: with no room
// first to learn the length, then with room for it. Nothing when it stores
// none or refuses.
std::optional<std::string> SavedBlankText(decltype(&PT_ProcessMessage) processMessage, std::uint32_t handle);

class ModuleWatch {
public:
    // At most one watch at a time: the exports it hands out carry no context.
    explicit ModuleWatch(ModuleExports module);
    ~ModuleWatch();
    ModuleWatch(const ModuleWatch&) = delete;
    ModuleWatch& operator=(const ModuleWatch&) = delete;

    // The module's exports with every answer watched.
    ModuleExports Watched() const;

    // Saves every blank the host holds through the module's own exports (not
    // watched, not counted as the host's) and holds its status and history
    // against its previous save.
    void CheckBlanks();

    const std::set<std::uint32_t>& HostBlanks() const { return FHostBlanks; }
    const std::vector<std::string>& Faults() const { return FFaults; }
    void ClearFaults() { FFaults.clear(); }

private:
    static std::int32_t KV_STDCALL Initialize(std::uint32_t hostWindow, std::int32_t* paymentType,
                                              const char** typeName, tHostCallback callback,
                                              std::int32_t* result) noexcept;
    static std::int32_t KV_STDCALL Finalize(std::int32_t* result) noexcept;
    static std::int32_t KV_STDCALL ProcessMessage(std::uint32_t key, std::uint32_t code, void* buffer,
                                                  std::int32_t* result) noexcept;
    void Account(std::uint32_t key, std::uint32_t code, const void* buffer, bool success);

    ModuleExports Module;
    std::set<std::uint32_t> FHostBlanks;
    std::map<std::uint32_t, BlankLife> Lives;
    std::vector<std::string> FFaults;
};

} // namespace kv::host
