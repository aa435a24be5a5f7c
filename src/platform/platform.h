// Operating-system services the module needs, behind one header. Each OS has
// its own implementation (platform/posix, platform/win32); nothing above this
// layer includes an OS header.
//
// Paths are narrow strings in the OS's own narrow encoding.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kv::platform {

// Full path of the file this code was loaded from: the module itself when it
// runs inside a host, the test program when linked statically into one.
std::string moduleFilePath();

// Full path of the program that runs the process (the host).
std::string hostProgramPath();

// The folder part of a path, with its trailing separator ("" when none).
std::string extractFileDir(std::string_view path);

// The path with its extension (the part from the last '.' after the last
// separator) replaced by `extension`, which includes the dot.
std::string changeFileExt(std::string_view path, std::string_view extension);

bool fileExists(const std::string& path);
bool directoryExists(const std::string& path);

// The whole content of a file, or nothing when it cannot be read.
std::optional<std::string> readFile(const std::string& path);

// Creates the folder and every missing parent; true when it exists afterwards.
bool forceDirectories(const std::string& path);

// The file name of a dynamic library named `base` on this system ("base.dll", "base.so").
std::string libraryFileName(std::string_view base);

// A loaded dynamic library, unloaded when the object is destroyed.
class DynamicLibrary {
public:
    // Nothing when the library cannot be loaded.
    static std::unique_ptr<DynamicLibrary> open(const std::string& path);
    // The same, with the system's reason (UTF-8) in `whyNot` when it cannot be loaded.
    static std::unique_ptr<DynamicLibrary> open(const std::string& path, std::string& whyNot);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The address of an exported entry point, or null.
    void* symbol(const char* name) const;

    template <typename Function>
    Function entryPoint(const char* name) const {
        return reinterpret_cast<Function>(symbol(name));
    }

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

// An entry point the program that loaded the module exports about itself, or
// null: how a host that offers more than the callback is found.
void* hostProgramSymbol(const char* name);

struct ScreenMetrics {
    int width = 1280;
    int height = 1024;
    int dotsPerInch = 96;

    friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

// The name of the environment variable that describes the screen where the OS
// has none to ask, written as parseScreenMetrics reads it.
inline constexpr const char* kScreenVariable = "KV_SCREEN";

// The primary screen: the override when one is set; else what the OS reports;
// where the OS has no screen to ask, the screen that KV_SCREEN describes, and
// the defaults above when it describes none.
ScreenMetrics screenMetrics();
void overrideScreenMetrics(std::optional<ScreenMetrics> metrics);

// "WIDTHxHEIGHT" or "WIDTHxHEIGHT@DPI" (dots per inch 96 when left out), each
// number decimal, from 1 to 65535; nothing for any other text.
std::optional<ScreenMetrics> parseScreenMetrics(std::string_view text);

// A non-recursive lock (a critical section on Windows).
class Lock {
public:
    Lock();
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    void lock();
    void unlock();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace kv::platform
