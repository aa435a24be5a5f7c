/*
 * Describes a stored enquiry by loading its text into a temporary blank and returning the services
 * that blank then holds.
 */
#include "credit/enquiry_blank.h"

#include "blank/key_value_text.h"

#include <exception>

namespace kv::credit {

std::string tSpravkaMTFClass::DescribeBlankText(const char* data, std::int32_t length) const {
    try {
        const auto text = blank::TextFromBuffer(data, length);
        if (!text) return {};
        const plugin::ObjectRef object = Create(0, 0, -1, -1);
        // The object reference owns the blank, so this pointer is valid only while that reference
        // lives.
        auto* scratch = dynamic_cast<callorder::tCustomMTF5*>(object.get());
        if (!scratch) return {};
        scratch->LoadFromText(*text);
        return scratch->GetServices();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace kv::credit
