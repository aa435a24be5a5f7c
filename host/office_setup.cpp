#include "host/office_setup.h"

#include "host/office_json.h"
#include "platform/platform.h"

namespace kv::host {

std::shared_ptr<RecordedOffice> OfficeSetup::Prepare(HostSimulator& host) const {
    host.GetOffice() = Data;
    if (!Recorded) return nullptr;
    auto office = std::make_shared<RecordedOffice>(*Recorded);
    RecordedOffice::Install(office, host);
    return office;
}

OfficeSetup ReadOfficeSetup(const std::string& path) {
    const auto text = platform::readFile(path);
    if (!text) throw OfficeFileError(path + ": cannot read the file");
    OfficeSetup setup;
    if (IsRecordedOffice(*text)) {
        setup.Recorded = ReadRecordedOffice(*text, path);
    } else {
        setup.Data = OfficeFromJson(*text, path);
    }
    return setup;
}

} // namespace kv::host
