#include "log/file_log.h"

#include "platform/clock.h"
#include "rtl/date_time.h"
#include "rtl/text.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>

namespace kv::log {
namespace {

// One line of the log, cut at kMaxLineBytes. Lives on the stack: writing a
// line allocates nothing for the line itself.
class LineBuffer {
public:
    void Append(std::string_view bytes) {
        const std::size_t taken = std::min(bytes.size(), kMaxLineBytes - FSize);
        bytes.copy(FBytes.data() + FSize, taken);
        FSize += taken;
    }

    // "HH:NN:SS.ZZZ " of the date-time's time of day.
    void AppendTimeOfDay(double dateTime) {
        const TimeParts t = decodeTime(dateTime);
        std::array<char, 13> stamp{};
        PutDigits(stamp.data(), t.hour, 2);
        stamp[2] = ':';
        PutDigits(stamp.data() + 3, t.minute, 2);
        stamp[5] = ':';
        PutDigits(stamp.data() + 6, t.second, 2);
        stamp[8] = '.';
        PutDigits(stamp.data() + 9, t.millisecond, 3);
        stamp[12] = ' ';
        Append(std::string_view(stamp.data(), stamp.size()));
    }

    std::string_view View() const { return {FBytes.data(), FSize}; }

private:
    static void PutDigits(char* at, int value, int count) {
        for (int i = count - 1; i >= 0; --i, value /= 10)
            at[i] = static_cast<char>('0' + value % 10);
    }

    std::array<char, kLineBufferSize> FBytes;
    std::size_t FSize = 0;
};

// Append mode leaves the file open to readers (and, on Windows, to other
// writers) and puts every write at the end. Unbuffered, the line reaches the
// file in one write.
bool AppendToFile(const std::string& fileName, std::string_view bytes) {
    std::FILE* file = std::fopen(fileName.c_str(), "ab");
    if (!file) return false;
    std::setvbuf(file, nullptr, _IONBF, 0);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

std::string WithPrefix(const std::string& fileName, std::string_view prefix) {
    const std::string folder = platform::extractFileDir(fileName);
    std::string out = folder;
    out.append(prefix);
    out += '_';
    out.append(fileName, folder.size());
    return out;
}

} // namespace

bool tFileLog::Write(std::string_view text) { return WriteLine(text, {}, true); }

std::string tFileLog::GetFileName() { return FileName; }

bool tFileLog::WriteTo(std::string_view text, std::string_view prefix) {
    return WriteLine(text, prefix, true);
}

bool tFileLog::WriteRaw(std::string_view text) { return WriteLine(text, {}, false); }

bool tFileLog::WriteRawTo(std::string_view text, std::string_view prefix) {
    return WriteLine(text, prefix, false);
}

// The lock covers the file name too: a time-separated name is recomputed per
// line and kept in FileName.
bool tFileLog::WriteLine(std::string_view text, std::string_view prefix, bool stamped) {
    const std::lock_guard guard(Lock);
    std::string fileName = GetFileName();
    if (fileName.empty()) return false;
    if (!prefix.empty()) fileName = WithPrefix(fileName, prefix);
    LineBuffer line;
    if (stamped) line.AppendTimeOfDay(platform::now());
    line.Append(text);
    line.Append(kLineBreak);
    return AppendToFile(fileName, line.View());
}

} // namespace kv::log
