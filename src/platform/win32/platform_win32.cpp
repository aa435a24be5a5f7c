// Paths are the system's narrow (ANSI) strings: the host hands them over in
// its code page, which on the operator's workstation is Windows-1251.
#include "platform/os.h"
#include "platform/platform.h"
#include "platform/win32/this_module.h"

namespace kv::platform {
namespace {

// The longest path Windows knows, in characters.
constexpr std::size_t kLongestPath = 32768;

// GetModuleFileName truncates silently: grow the buffer until the name fits.
std::string moduleFileName(HMODULE module) {
    // A result equal to the buffer size means the name was cut, so only a smaller one is accepted.
    // Sizes run 260, 520 and so on to 33280, the first above kLongestPath; the next doubling,
    // 66560, ends the loop and the answer is empty.
    for (std::string name(MAX_PATH, '\0'); name.size() < 2 * kLongestPath; name.resize(name.size() * 2)) {
        const DWORD length = ::GetModuleFileNameA(module, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return {};
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
    }
    return {};
}

// One query serves both fileExists and directoryExists; nothing means the attributes could not be
// read, and both then answer false.
std::optional<DWORD> attributes(const std::string& path) {
    const DWORD found = ::GetFileAttributesA(path.c_str());
    if (found == INVALID_FILE_ATTRIBUTES) return std::nullopt;
    return found;
}

// The system's text for an error code, in UTF-8, with its number.
std::string systemErrorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                              FORMAT_MESSAGE_IGNORE_INSERTS,
                                          nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (length > 0) {
        const int bytes =
            ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
        out.resize(static_cast<std::size_t>(bytes));
        ::WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), bytes, nullptr,
                              nullptr);
    }
    ::LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' '))
        out.pop_back();
    return (out.empty() ? std::string("system error") : out) + " (error " + std::to_string(code) + ")";
}

// Closes the file on every way out of readFile. Copying is deleted because a second owner would
// close the same handle again.
class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle_(handle) {}
    ~FileHandle() {
        if (valid()) ::CloseHandle(handle_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    // CreateFile reports failure as INVALID_HANDLE_VALUE, not null.
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

} // namespace

HMODULE win32::thisModule() {
    static const char kAnchor = 0;
    HMODULE module = nullptr;
    const DWORD flags = GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    return ::GetModuleHandleExA(flags, &kAnchor, &module) ? module : nullptr;
}

std::string moduleFilePath() {
    HMODULE module = win32::thisModule();
    return module ? moduleFileName(module) : std::string();
}

std::string libraryFileName(std::string_view base) { return std::string(base) + ".dll"; }

std::string hostProgramPath() { return moduleFileName(nullptr); }

bool fileExists(const std::string& path) {
    const std::optional<DWORD> found = attributes(path);
    return found && (*found & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool directoryExists(const std::string& path) {
    const std::optional<DWORD> found = attributes(path);
    return found && (*found & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::optional<std::string> readFile(const std::string& path) {
    // Others may keep writing the file (a log, say) while it is read.
    const FileHandle file(::CreateFileA(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return std::nullopt;
    std::string content;
    char chunk[64 * 1024];
    for (;;) {
        DWORD read = 0;
        if (!::ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr)) return std::nullopt;
        // A successful read of zero bytes is the end of the file, so an empty file gives an empty
        // string at once. A failed read drops what was gathered, so part of a file is not passed
        // off as the whole.
        if (read == 0) return content;
        content.append(chunk, read);
    }
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& path) {
    std::string ignored;
    return open(path, ignored);
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& path, std::string& whyNot) {
    HMODULE handle = ::LoadLibraryA(path.c_str());
    if (!handle) {
        whyNot = systemErrorText(::GetLastError());
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { ::FreeLibrary(static_cast<HMODULE>(handle_)); }

void* DynamicLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void* hostProgramSymbol(const char* name) {
    // The program's own exports: a library loaded beside the module cannot
    // offer itself as the host.
    HMODULE program = ::GetModuleHandleW(nullptr);
    return program ? reinterpret_cast<void*>(::GetProcAddress(program, name)) : nullptr;
}

struct Lock::State {
    CRITICAL_SECTION section;
};

// The section stays at one address inside the heap-allocated State, as Windows requires from here
// until it is deleted.
Lock::Lock() : state_(std::make_unique<State>()) { ::InitializeCriticalSection(&state_->section); }
Lock::~Lock() { ::DeleteCriticalSection(&state_->section); }
// A critical section lets its owning thread enter again, but std::mutex in the POSIX version does
// not, so callers must not lock twice in one thread.
void Lock::lock() { ::EnterCriticalSection(&state_->section); }
void Lock::unlock() { ::LeaveCriticalSection(&state_->section); }

namespace os {

bool createDirectory(const std::string& path) { return ::CreateDirectoryA(path.c_str(), nullptr) != 0; }

std::optional<ScreenMetrics> systemScreenMetrics() {
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0) return std::nullopt;
    // Starts at 96 dots per inch, which stays when no device context is to be had or it reports
    // nothing positive.
    ScreenMetrics metrics{width, height, ScreenMetrics{}.dotsPerInch};
    if (HDC screen = ::GetDC(nullptr)) {
        const int dotsPerInch = ::GetDeviceCaps(screen, LOGPIXELSX);
        if (dotsPerInch > 0) metrics.dotsPerInch = dotsPerInch;
        ::ReleaseDC(nullptr, screen);
    }
    return metrics;
}

} // namespace os
} // namespace kv::platform
