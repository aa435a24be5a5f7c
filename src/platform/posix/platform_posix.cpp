#include "platform/os.h"
#include "platform/platform.h"

#include <dlfcn.h>
#include <fstream>
#include <limits.h>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kv::platform {
namespace {

bool hasMode(const std::string& path, mode_t type) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == type;
}

// Resolves symbolic links and relative parts, and keeps the path as given when that fails.
// hostProgramSymbol needs this because /proc/self/exe already names the resolved file.
std::string resolvedPath(const char* path) {
    char resolved[PATH_MAX];
    return ::realpath(path, resolved) ? std::string(resolved) : std::string(path);
}

} // namespace

std::string moduleFilePath() {
    Dl_info info{};
    // Any address inside this binary names it.
    if (::dladdr(reinterpret_cast<void*>(&moduleFilePath), &info) == 0 || info.dli_fname == nullptr)
        return {};
    return resolvedPath(info.dli_fname);
}

std::string libraryFileName(std::string_view base) { return std::string(base) + ".so"; }

std::string hostProgramPath() {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    // readlink writes no terminating zero, so the string is built from the returned length.
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

bool fileExists(const std::string& path) { return hasMode(path, S_IFREG); }

bool directoryExists(const std::string& path) { return hasMode(path, S_IFDIR); }

std::optional<std::string> readFile(const std::string& path) {
    // Opening a directory as a stream can succeed on Linux, so anything but a regular file is
    // refused first.
    if (!fileExists(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    // An empty file inserts nothing, which sets only the failbit of content; the result is then an
    // empty string, not nullopt.
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& path) {
    std::string ignored;
    return open(path, ignored);
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& path, std::string& whyNot) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        whyNot = reason ? reason : "the system gave no reason";
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { ::dlclose(handle_); }

void* DynamicLibrary::symbol(const char* name) const { return ::dlsym(handle_, name); }

void* hostProgramSymbol(const char* name) {
    // The program's own symbols, and only those: a library loaded beside the
    // module must not be able to offer itself as the host.
    void* program = ::dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    if (!program) return nullptr;
    void* found = ::dlsym(program, name);
    Dl_info info{};
    const bool inProgram = found && ::dladdr(found, &info) != 0 && info.dli_fname &&
                           hostProgramPath() == resolvedPath(info.dli_fname);
    ::dlclose(program);
    return inProgram ? found : nullptr;
}

struct Lock::State {
    std::mutex mutex;
};

Lock::Lock() : state_(std::make_unique<State>()) {}
Lock::~Lock() = default;
void Lock::lock() { state_->mutex.lock(); }
void Lock::unlock() { state_->mutex.unlock(); }

namespace os {

// The umask narrows 0777. An existing folder also gives false, which forceDirectories settles by
// checking again.
bool createDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

// A module on Linux runs without a screen of its own.
std::optional<ScreenMetrics> systemScreenMetrics() { return std::nullopt; }

} // namespace os
} // namespace kv::platform
