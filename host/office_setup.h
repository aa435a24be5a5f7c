// The office a pt-host run answers from: an office file's data, or a
// recording's answers (recorded_office.h), read from one `--office` file.
#pragma once

#include "host/host_simulator.h"
#include "host/office.h"
#include "host/recorded_office.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv::host {

struct OfficeSetup {
    Office Data;
    // Set: the run replays a recording and answers only from it.
    std::optional<std::vector<RecordedAnswer>> Recorded;

    // Makes a fresh simulator this office; the replaying office, or null.
    std::shared_ptr<RecordedOffice> Prepare(HostSimulator& host) const;
};

// The office of a file by what it holds. Throws OfficeFileError.
OfficeSetup ReadOfficeSetup(const std::string& path);

} // namespace kv::host
