/*
 * Stands between a host and a module, forwards the module's three exports and notes answers and
 * blank states that do not add up. The exports are static functions, so they reach the live watch
 * through one shared pointer, set by the constructor and cleared by the destructor. Successful
 * create and free messages maintain the set of blanks the host holds. A check saves each of them,
 * reads status and history back from the text and compares these with the reading kept from the
 * check before.
 */
#include "host/module_watch.h"

#include "blank/blank_message.h"
#include "blank/rmt_blank.h"
#include "plugin/frame.h"
#include "plugin/manager_records.h"
#include "rtl/cp1251.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace kv::host {

namespace {

using namespace kv::literals;

// A history line's stamp: ten characters of date and hour, then four of minute and second, as
// ReadBlankLife joins them.
constexpr std::size_t kStampLength = 14;

// Null while no watch exists. The static exports dereference it without a test, so they may be
// called only during a watch's life.
ModuleWatch*& CurrentWatch() {
    static ModuleWatch* watch = nullptr;
    return watch;
}

// The lines the call order writes when its status changes, and the status
// each names.
struct StatusLine {
    // With Prefix set, the text ends in the space that stands before the number.
    std::string_view Text;
    bool Prefix; // followed by the operator's number
    std::int32_t Status;
};

const StatusLine kStatusLines[] = {
    {"Создан оператором "_w, true, blank::stInService}, {"Взят оператором "_w, true, blank::stInService},
    {"Отложен"_w, false, blank::stPostponed},           {"Архивирован"_w, false, blank::stArchived},
    {"Аннулирован"_w, false, blank::stAnnulled},
};

// The status a history line names, or nothing for a line of another kind.
std::optional<std::int32_t> NamedStatus(std::string_view line) {
    const std::size_t bar = line.find('|');
    // The stamp is dropped before matching: "20240510130507|Отложен" gives stPostponed, while
    // "Отложен" with more text after it names no status.
    const std::string_view text = bar == std::string_view::npos ? line : line.substr(bar + 1);
    for (const StatusLine& status : kStatusLines)
        if (status.Prefix ? text.starts_with(status.Text) : text == status.Text) return status.Status;
    return std::nullopt;
}

std::vector<std::string> StatusLines(const std::vector<std::string>& history) {
    std::vector<std::string> lines;
    for (const std::string& line : history)
        if (NamedStatus(line)) lines.push_back(line);
    return lines;
}

// The status lines of `after` that `before` lacks, counted as a multiset.
std::vector<std::string> AddedLines(std::vector<std::string> before, const std::vector<std::string>& after) {
    std::vector<std::string> added;
    for (const std::string& line : after) {
        // Each match uses up one line of the by-value copy, so repeats count: one X before and two
        // X after leave one X added.
        const auto found = std::find(before.begin(), before.end(), line);
        if (found == before.end())
            added.push_back(line);
        else
            before.erase(found);
    }
    return added;
}

// A new blank's own status lines: those of the latest second among them.
std::vector<std::string> LatestLines(const std::vector<std::string>& lines) {
    // Stamps have a fixed width and start with the year, so the greatest text is the latest
    // moment.
    std::string latest;
    for (const std::string& line : lines)
        latest = std::max(latest, line.substr(0, kStampLength));
    std::vector<std::string> chosen;
    for (const std::string& line : lines)
        if (line.compare(0, kStampLength, latest) == 0) chosen.push_back(line);
    return chosen;
}

std::string Quoted(const std::string& line) { return "\"" + cp1251::toUtf8(line) + "\""; }

// The lines of a stored text by key; a value keeps everything after the first '='.
std::map<std::string, std::string, std::less<>> TextValues(std::string_view text) {
    std::map<std::string, std::string, std::less<>> values;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        // A line without '=' is skipped, and emplace keeps the first value when a key repeats.
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos)
            values.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    return values;
}

std::int32_t IntegerOf(const std::string* value, std::int32_t fallback) {
    // from_chars leaves the number untouched when the text is no integer or does not fit, so the
    // fallback covers those cases as well as null.
    std::int32_t number = fallback;
    if (value) std::from_chars(value->data(), value->data() + value->size(), number);
    return number;
}

} // namespace

std::optional<std::string> SavedBlankText(decltype(&PT_ProcessMessage) processMessage, std::uint32_t handle) {
    using namespace blank::BlankTextRecord;
    std::int32_t result = -1;
    ByteRecord probe(kSize);
    processMessage(handle, blank::message_codes::kSaveText, probe.data(), &result);
    // The first call is judged by its result code and the length left in the room field; a length
    // of zero counts as no text.
    const auto length = probe.get<std::int32_t>(kRoom);
    if (result != plugin::rcOk || length <= 0) return std::nullopt;
    ByteRecord save(kText + static_cast<std::size_t>(length));
    save.view().put<std::int32_t>(kRoom, length);
    if ((processMessage(handle, blank::message_codes::kSaveText, save.data(), &result) & 0xFF) != 1)
        return std::nullopt;
    std::string text(static_cast<std::size_t>(length), '\0');
    save.view().copyTo(kText, text.data(), text.size());
    return text;
}

BlankLife ReadBlankLife(std::string_view storedText) {
    const auto values = TextValues(storedText);
    const auto find = [&](const std::string& key) -> const std::string* {
        const auto found = values.find(key);
        return found == values.end() ? nullptr : &found->second;
    };
    BlankLife life;
    life.Status = IntegerOf(find("99.-1"), blank::stInService);
    // An item line before any hour line is of the day zero's midnight.
    std::string hour = "1899123000";
    const std::int32_t count = IntegerOf(find("H.Count"), 0);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string* line = find("H." + std::to_string(i));
        if (!line || line->empty()) continue;
        // An hour line holds for the item lines after it: "H2024051013" then "I0507Отложен"
        // becomes "20240510130507|Отложен".
        if ((*line)[0] == 'H' && line->size() >= 11) hour = line->substr(1, 10);
        if ((*line)[0] == 'I' && line->size() >= 5)
            life.History.push_back(hour + line->substr(1, 4) + "|" + line->substr(5));
    }
    std::sort(life.History.begin(), life.History.end());
    return life;
}

std::optional<std::string> LifeDisagreement(const BlankLife* before, const BlankLife& after) {
    const std::vector<std::string> lines = StatusLines(after.History);
    // A known blank is judged by the status lines gained since its last reading; a new one has
    // none, so its latest second stands in.
    const std::vector<std::string> added =
        before ? AddedLines(StatusLines(before->History), lines) : LatestLines(lines);
    const std::string status = "status " + std::to_string(after.Status);
    if (added.empty()) {
        if (!before) return status + " and no status line in the history";
        if (before->Status == after.Status) return std::nullopt;
        return "status " + std::to_string(before->Status) + " became " + std::to_string(after.Status) +
               " with no history line";
    }
    // One matching line is enough: several changes may fall between two checks, and lines of one
    // second are not in order of event.
    for (const std::string& line : added)
        if (NamedStatus(line) == after.Status) return std::nullopt;
    return status + " beside the history's new line " + Quoted(added.back());
}

ModuleWatch::ModuleWatch(ModuleExports module) : Module(module) {
    // Throwing here leaves the earlier watch in place, as no destructor runs for an object whose
    // constructor failed.
    if (CurrentWatch()) throw std::logic_error("one module watch at a time");
    CurrentWatch() = this;
}

ModuleWatch::~ModuleWatch() { CurrentWatch() = nullptr; }

ModuleExports ModuleWatch::Watched() const { return {&Initialize, &Finalize, &ProcessMessage}; }

std::int32_t KV_STDCALL ModuleWatch::Initialize(std::uint32_t hostWindow, std::int32_t* paymentType,
                                                const char** typeName, tHostCallback callback,
                                                std::int32_t* result) noexcept {
    ModuleWatch& watch = *CurrentWatch();
    // Old readings must not be compared with new blanks that get the same handles. Faults stay
    // until ClearFaults.
    watch.FHostBlanks.clear();
    watch.Lives.clear();
    return watch.Module.Initialize(hostWindow, paymentType, typeName, callback, result);
}

std::int32_t KV_STDCALL ModuleWatch::Finalize(std::int32_t* result) noexcept {
    ModuleWatch& watch = *CurrentWatch();
    const std::int32_t answer = watch.Module.Finalize(result);
    watch.FHostBlanks.clear();
    watch.Lives.clear();
    return answer;
}

std::int32_t KV_STDCALL ModuleWatch::ProcessMessage(std::uint32_t key, std::uint32_t code, void* buffer,
                                                    std::int32_t* result) noexcept {
    ModuleWatch& watch = *CurrentWatch();
    // The module runs first, because Account reads a new blank's handle from the buffer after the
    // call.
    const std::int32_t answer = watch.Module.ProcessMessage(key, code, buffer, result);
    if (result && !plugin::IsResultCode(*result))
        watch.FFaults.push_back("message " + std::to_string(code) + " answered " + std::to_string(*result));
    watch.Account(key, code, buffer, (answer & 0xFF) == 1);
    return answer;
}

// What a call that succeeded did to the blanks the host holds.
void ModuleWatch::Account(std::uint32_t key, std::uint32_t code, const void* buffer, bool success) {
    using namespace plugin::CreateBlankRecord;
    if (!success) return;
    // The key of a free message is the object's handle; for anything but a held blank, erase
    // returns 0 and nothing changes.
    if (code == plugin::mmFreeObject && FHostBlanks.erase(key)) Lives.erase(key);
    if (code != plugin::mmCreateBlank || !buffer) return;
    std::uint32_t size = 0;
    std::memcpy(&size, buffer, sizeof size);
    // The record opens with its own size, and the handle is read only when that size covers the
    // whole record.
    if (size < kSize) return;
    std::uint32_t handle = 0;
    std::memcpy(&handle, static_cast<const std::uint8_t*>(buffer) + kHandle, sizeof handle);
    if (handle != 0) FHostBlanks.insert(handle);
}

void ModuleWatch::CheckBlanks() {
    for (const std::uint32_t handle : FHostBlanks) {
        const std::optional<std::string> text = SavedBlankText(Module.ProcessMessage, handle);
        // The previous reading stays, so the next successful save is compared across both steps.
        if (!text) {
            FFaults.push_back("blank " + std::to_string(handle) + " could not be saved");
            continue;
        }
        BlankLife life = ReadBlankLife(*text);
        const auto before = Lives.find(handle);
        if (auto disagreement = LifeDisagreement(before == Lives.end() ? nullptr : &before->second, life))
            FFaults.push_back("blank " + std::to_string(handle) + ": " + *disagreement);
        // Replaced even after a disagreement, so the same one is not reported again at the next
        // check.
        Lives.insert_or_assign(handle, std::move(life));
    }
}

} // namespace kv::host
