#include "host/scenario_runner.h"

#include "host/request_names.h"
#include "platform/clock.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>

namespace kv::host {
namespace {

constexpr std::int32_t kTemplateId = 2000;
constexpr std::uint32_t kHostWindow = 0x10;
constexpr std::size_t kUnlimited = std::numeric_limits<std::size_t>::max();

struct CommandForm {
    std::string_view Name;
    std::size_t MinArgs;
    std::size_t MaxArgs;
    std::string_view Usage;
};

constexpr CommandForm kCommands[] = {
    {"init", 0, 0, "init"},
    {"finalize", 0, 0, "finalize"},
    {"create", 1, kUnlimited, "create NAME [stored TEXT | file PATH]"},
    {"save", 1, 1, "save NAME"},
    {"macro", 2, 3, "macro NAME MACRO [TEMPLATE-ID]"},
    {"help", 0, 1, "help [TEMPLATE-ID]"},
    {"templates", 0, 0, "templates"},
    {"flags", 0, 0, "flags"},
    {"describe", 1, 1, "describe NAME"},
    {"show", 1, 1, "show NAME"},
    {"hide", 0, 0, "hide"},
    {"property", 2, 3, "property NAME CODE [A|B]"},
    {"free", 1, 1, "free NAME"},
};

const CommandForm* FindCommand(std::string_view name) {
    for (const CommandForm& form : kCommands)
        if (form.Name == name) return &form;
    return nullptr;
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string Quoted(std::string_view cp1251Text) {
    std::string text(1, '"');
    text += cp1251::toUtf8(cp1251Text);
    text += '"';
    return text;
}

std::string DateTimeText(double value) {
    try {
        return formatDateTime("DD.MM.YYYY HH:NN:SS", value);
    } catch (const DateTimeError&) {
        return "invalid date-time " + std::to_string(value);
    }
}

// The value of "key=" in a stored key/value text, or nothing.
std::optional<std::string_view> StoredValue(std::string_view text, std::string_view key) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=')
            return line.substr(key.size() + 1);
        at = end + 1;
    }
    return std::nullopt;
}

} // namespace

void FillDemoOffice(Office& office) {
    constexpr std::uint32_t kSession = 0x5001;
    office.NumberParams[1] = 7; // the operator's id
    office.CurrentSession = kSession;
    office.Sessions[kSession];
}

ScenarioRunner::ScenarioRunner(ModuleExports module, HostSimulator& host, std::ostream& out,
                               std::string baseDir)
    : Module(module), Host(host), Out(out), BaseDir(std::move(baseDir)) {}

std::optional<ScenarioFailure> ScenarioRunner::Run(std::string_view script) {
    const std::vector<ScenarioLine> lines = ParseScenario(script);
    for (const ScenarioLine& line : lines)
        if (auto error = Check(line)) return ScenarioFailure{line.Number, *error};

    std::optional<ScenarioFailure> failure;
    for (const ScenarioLine& line : lines) {
        Out << "\n[" << line.Number << "] " << line.Text << '\n';
        Host.ClearRequests();
        auto error = Execute(line);
        PrintHostRequests();
        if (error) {
            failure = ScenarioFailure{line.Number, *error};
            break;
        }
    }
    if (Initialized) {
        Out << "\n[end] the module is still initialized: finalizing it\n";
        (void)Finalize();
    }
    return failure;
}

const std::string* ScenarioRunner::StoredText(std::string_view name) const {
    const auto it = Blanks.find(name);
    return it != Blanks.end() && it->second.Stored ? &*it->second.Stored : nullptr;
}

std::optional<std::string> ScenarioRunner::Check(const ScenarioLine& line) const {
    const CommandForm* form = FindCommand(line.Command());
    if (!form) return "unknown command \"" + line.Command() + "\"";
    const std::size_t args = line.ArgCount();
    if (args < form->MinArgs || args > form->MaxArgs) return "usage: " + std::string(form->Usage);
    if (form->Name == "create" && args > 1) {
        const std::string& source = line.Words[2];
        if ((source != "stored" && source != "file") || args < 3 || (source == "file" && args > 3))
            return "usage: " + std::string(form->Usage);
    }
    if (form->Name == "macro" && args == 3 && !ParseInt(line.Words[3])) return "template id is no number";
    if (form->Name == "help" && args == 1 && !ParseInt(line.Words[1])) return "template id is no number";
    if (form->Name == "property") {
        if (!ParseInt(line.Words[2])) return "property code is no number";
        if (args == 3 && line.Words[3] != "A" && line.Words[3] != "B") return "side is A or B";
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Execute(const ScenarioLine& line) {
    const std::string& command = line.Command();
    if (command == "init") return Init();
    if (command == "finalize") return Finalize();
    if (command == "create") return Create(line);
    if (command == "save") return Save(line.Words[1]);
    if (command == "macro") return Macro(line);
    if (command == "help") return Help(line);
    if (command == "templates") return Templates();
    if (command == "flags") return Flags();
    if (command == "describe") return Describe(line.Words[1]);
    if (command == "show") return Show(line.Words[1]);
    if (command == "hide") return Hide();
    if (command == "property") return Property(line);
    return Free(line.Words[1]);
}

bool ScenarioRunner::Send(std::uint32_t key, std::uint32_t code, ByteRecord& message,
                          std::string_view label) {
    std::int32_t result = -1;
    const bool ok = (Module.ProcessMessage(key, code, message.data(), &result) & 0xFF) == 1;
    Out << "  " << label << " (" << Hex(code) << ", key " << Hex(key) << ") -> " << (ok ? "true" : "false")
        << ", result " << result << '\n';
    return ok;
}

void ScenarioRunner::PrintText(std::string_view cp1251Text) {
    std::string_view rest = cp1251Text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        Out << "    | " << cp1251::toUtf8(line) << '\n';
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
}

// Runs of the same request with the same answer are shown once with a count.
void ScenarioRunner::PrintHostRequests() {
    const std::vector<RecordedRequest>& requests = Host.Requests();
    if (requests.empty()) return;
    Out << "  host asked:";
    for (std::size_t i = 0; i < requests.size();) {
        std::size_t run = 1;
        while (i + run < requests.size() && requests[i + run].Code == requests[i].Code &&
               requests[i + run].Answer == requests[i].Answer)
            ++run;
        Out << (i ? ", " : " ") << RequestName(requests[i].Code);
        if (run > 1) Out << " x" << run;
        if (!requests[i].Answer) Out << " (no answer)";
        i += run;
    }
    Out << '\n';
}

ScenarioRunner::BlankEntry* ScenarioRunner::Find(const std::string& name) {
    const auto it = Blanks.find(name);
    return it == Blanks.end() ? nullptr : &it->second;
}

std::optional<std::string> ScenarioRunner::ReadFile(std::string_view path, std::string& text) const {
    std::string full(path);
    if (!BaseDir.empty() && !full.empty() && full.front() != '/') full = BaseDir + "/" + full;
    std::ifstream file(full, std::ios::binary);
    if (!file) return "cannot read " + full;
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Init() {
    std::int32_t paymentType = 0;
    const char* typeName = nullptr;
    std::int32_t result = -1;
    const bool ok =
        (Module.Initialize(kHostWindow, &paymentType, &typeName, &HostSimulator::Callback, &result) & 0xFF) ==
        1;
    Out << "  PT_Initialize -> " << (ok ? "true" : "false") << ", result " << result << '\n';
    if (ok) {
        Initialized = true;
        Out << "  payment type " << paymentType << ", name " << Quoted(typeName ? typeName : "") << '\n';
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Finalize() {
    std::int32_t result = -1;
    const bool ok = (Module.Finalize(&result) & 0xFF) == 1;
    Initialized = false;
    Out << "  PT_Finalize -> " << (ok ? "true" : "false") << ", result " << result << '\n';
    std::string open;
    for (const auto& [name, entry] : Blanks)
        if (entry.Handle) open += " " + name;
    Out << "  blanks the host still holds:" << (open.empty() ? " none" : open) << '\n';
    // The module frees what it still had: those handles mean nothing now.
    for (auto& [name, entry] : Blanks)
        entry.Handle = 0;
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Create(const ScenarioLine& line) {
    const std::string& name = line.Words[1];
    if (const BlankEntry* existing = Find(name); existing && existing->Handle)
        return "a blank named \"" + name + "\" is open already";
    std::string data;
    if (line.ArgCount() > 1 && line.Words[2] == "file") {
        if (auto error = ReadFile(line.Words[3], data)) return error;
        data = cp1251::fromUtf8(data);
    } else if (line.ArgCount() > 1) {
        data = cp1251::fromUtf8(Unescape(line.RestAfter(3)));
    }

    // The host's side of the order: the number and time the stored text
    // carries, or the next of the office's.
    BlankEntry entry;
    entry.HostRef = NextHostRef++;
    Blank& hostBlank = Host.GetOffice().Blanks[entry.HostRef];
    const auto storedNo = StoredValue(data, "1");
    hostBlank.OrderNo = storedNo ? ParseInt(*storedNo).value_or(NextOrderNo) : NextOrderNo;
    if (!storedNo) ++NextOrderNo;
    const auto storedTime = StoredValue(data, "2");
    hostBlank.OrderTime = storedTime ? stampToDateTime(*storedTime, platform::now()) : platform::now();
    hostBlank.Data = data;

    ByteRecord message(37 + data.size());
    const ByteView view = message.view();
    view.put<std::uint32_t>(9, entry.HostRef);
    view.put<std::uint32_t>(13, Host.GetOffice().CurrentSession);
    view.put<std::int32_t>(17, 1); // the tariff session id: low word
    view.put<std::int32_t>(21, 0); // high word
    if (!data.empty()) {
        view.put<std::int32_t>(25, static_cast<std::int32_t>(data.size()));
        view.put<std::int32_t>(29, 37);
        view.copyFrom(37, data.data(), data.size());
    }
    Out << "  host reference " << Hex(entry.HostRef) << ", order " << hostBlank.OrderNo << ", "
        << (data.empty() ? std::string("a new blank") : std::to_string(data.size()) + " bytes of stored text")
        << '\n';
    if (Send(0, 2, message, "mmCreateBlank")) entry.Handle = view.get<std::uint32_t>(33);
    Out << "  handle " << Hex(entry.Handle) << '\n';
    if (!data.empty()) entry.Stored = data;
    Blanks.insert_or_assign(name, std::move(entry));
    return std::nullopt;
}

// The host asks with no room first to learn the length, then with room for it.
std::optional<std::string> ScenarioRunner::Save(const std::string& name) {
    BlankEntry* entry = Find(name);
    if (!entry) return "no blank named \"" + name + "\"";
    ByteRecord probe(14);
    (void)Send(entry->Handle, 0x30001, probe, "save, asking the length");
    const auto length = probe.view().get<std::int32_t>(9);
    if (length <= 0) {
        Out << "  nothing to store\n";
        return std::nullopt;
    }
    const auto size = static_cast<std::size_t>(length);
    ByteRecord save(13 + size);
    save.view().put<std::int32_t>(9, length);
    if (!Send(entry->Handle, 0x30001, save, "save")) return std::nullopt;
    std::string text(size, '\0');
    save.view().copyTo(13, text.data(), size);
    Out << "  stored text, " << size << " bytes:\n";
    PrintText(text);
    Host.GetOffice().Blanks[entry->HostRef].Data = text;
    entry->Stored = std::move(text);
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Macro(const ScenarioLine& line) {
    BlankEntry* entry = Find(line.Words[1]);
    if (!entry) return "no blank named \"" + line.Words[1] + "\"";
    constexpr std::uint16_t kRoom = 1024;
    constexpr std::size_t kArea = 66;
    ByteRecord message(kArea + 3 + kRoom);
    const ByteView view = message.view();
    view.put<std::uint32_t>(9, entry->Handle);
    view.putText(13, 33, cp1251::fromUtf8(line.Words[2]));
    view.put<std::int32_t>(54, 3 + kRoom);
    view.put<std::int32_t>(58, static_cast<std::int32_t>(kArea));
    view.put<std::int32_t>(62, line.ArgCount() == 3 ? *ParseInt(line.Words[3]) : kTemplateId);
    view.put<std::uint16_t>(kArea + 1, kRoom);
    if (!Send(0, 3, message, "mmMacroValue " + line.Words[2])) return std::nullopt;

    const auto kind = view.get<std::uint8_t>(kArea);
    const std::size_t count = std::min<std::size_t>(view.get<std::uint16_t>(kArea + 1), kRoom);
    const std::size_t value = kArea + 3;
    Out << "  value: ";
    if (kind == 1) {
        Out << "text " << Quoted(view.getText(value, count)) << '\n';
    } else if (kind == 2 && count == 4) {
        Out << "integer " << view.get<std::int32_t>(value) << '\n';
    } else if (kind == 3 && count == 8) {
        Out << "money " << static_cast<double>(view.get<std::int64_t>(value)) / 10000.0 << '\n';
    } else if (kind == 5 && count == 8) {
        Out << "date-time " << DateTimeText(view.get<double>(value)) << '\n';
    } else {
        Out << "none written (kind " << int{kind} << ", " << count << " bytes)\n";
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Help(const ScenarioLine& line) {
    constexpr std::int32_t kCapacity = 4096;
    ByteRecord message(21 + kCapacity + 1);
    const ByteView view = message.view();
    view.put<std::int32_t>(9, line.ArgCount() == 1 ? *ParseInt(line.Words[1]) : kTemplateId);
    view.put<std::int32_t>(13, kCapacity);
    view.put<std::int32_t>(17, 21);
    if (Send(0, 5, message, "mmMacroHelp")) PrintText(view.getText(21, kCapacity + 1));
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Templates() {
    constexpr std::size_t kEntries = 16;
    ByteRecord message(13 + 4 * kEntries);
    const ByteView view = message.view();
    view.put<std::int32_t>(9, 4 * kEntries);
    if (!Send(0, 4, message, "mmTemplateIds")) return std::nullopt;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(view.get<std::int32_t>(9)) / 4, kEntries);
    Out << "  template ids:";
    for (std::size_t i = 0; i < count; ++i)
        Out << ' ' << view.get<std::int32_t>(13 + 4 * i);
    Out << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Flags() {
    ByteRecord message(13);
    if (Send(0, 6, message, "mmTypeFlags"))
        Out << "  type flags " << message.view().get<std::int32_t>(9) << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Describe(const std::string& name) {
    BlankEntry* entry = Find(name);
    if (!entry) return "no blank named \"" + name + "\"";
    const std::string text = entry->Stored.value_or("");
    constexpr std::size_t kData = 1046;
    ByteRecord message(kData + text.size() + 1);
    const ByteView view = message.view();
    if (!text.empty()) {
        view.put<std::int32_t>(1038, static_cast<std::int32_t>(text.size()));
        view.put<std::int32_t>(1042, static_cast<std::int32_t>(kData));
        view.copyFrom(kData, text.data(), text.size());
    }
    if (Send(0, 0x50004, message, "wmDescribeBlank")) {
        const std::string description = view.getText(9, 1025);
        Out << "  description:" << (description.empty() ? " (empty)" : "") << '\n';
        PrintText(description);
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Show(const std::string& name) {
    BlankEntry* entry = Find(name);
    if (!entry) return "no blank named \"" + name + "\"";
    const std::string text = entry->Stored.value_or("");
    constexpr std::size_t kData = 21;
    ByteRecord message(kData + text.size() + 1);
    const ByteView view = message.view();
    if (!text.empty()) {
        view.put<std::int32_t>(13, static_cast<std::int32_t>(text.size()));
        view.put<std::int32_t>(17, static_cast<std::int32_t>(kData));
        view.copyFrom(kData, text.data(), text.size());
    }
    Out << "  showing " << (text.empty() ? "empty fields" : "the stored text read-only") << '\n';
    if (Send(0, 0x50001, message, "wmShowForm"))
        Out << "  form window " << Hex(view.get<std::uint32_t>(9)) << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Hide() {
    std::int32_t result = -1;
    const bool ok = (Module.ProcessMessage(0, 0x50002, nullptr, &result) & 0xFF) == 1;
    Out << "  wmHideForm (0x50002) -> " << (ok ? "true" : "false") << ", result " << result << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Property(const ScenarioLine& line) {
    BlankEntry* entry = Find(line.Words[1]);
    if (!entry) return "no blank named \"" + line.Words[1] + "\"";
    const std::int32_t code = *ParseInt(line.Words[2]);
    constexpr std::int32_t kRoom = 256;
    constexpr std::size_t kData = 21;
    ByteRecord message(kData + kRoom);
    const ByteView view = message.view();
    view.put<std::int32_t>(9, code);
    view.put<std::int32_t>(13, kRoom);
    view.put<std::int32_t>(17, static_cast<std::int32_t>(kData));
    const char side = line.ArgCount() == 3 ? line.Words[3][0] : 'A';
    view.put<char>(kData + 4, side);
    if (!Send(entry->Handle, 0x30002, message, "property " + line.Words[2])) return std::nullopt;

    const auto length = static_cast<std::size_t>(std::clamp(view.get<std::int32_t>(13), 0, kRoom));
    Out << "  value: ";
    switch (code) {
    case 2:
    case 16:
        Out << "date-time " << DateTimeText(view.get<double>(kData)) << '\n';
        break;
    case 13:
        Out << "amount " << view.get<double>(kData) << '\n';
        break;
    case 7:
    case 11:
    case 12:
        Out << "text " << Quoted(view.getText(kData, length)) << '\n';
        break;
    case 17:
    case 18:
        Out << "side " << view.get<char>(kData + 4) << ": " << view.get<std::int32_t>(kData) << '\n';
        break;
    default:
        Out << "integer " << view.get<std::int32_t>(kData) << '\n';
    }
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::Free(const std::string& name) {
    BlankEntry* entry = Find(name);
    if (!entry) return "no blank named \"" + name + "\"";
    std::int32_t result = -1;
    const bool ok = (Module.ProcessMessage(entry->Handle, 1, nullptr, &result) & 0xFF) == 1;
    Out << "  mmFreeObject (0x1, key " << Hex(entry->Handle) << ") -> " << (ok ? "true" : "false")
        << ", result " << result << '\n';
    if (ok) entry->Handle = 0;
    return std::nullopt;
}

} // namespace kv::host
