// The C API's formats: their names, readers and descriptions.

#include <optional>

#include "companion/file_format.h"
#include "vivezeru5/vivezeru5_reading.h"

using namespace vivezeru5;

extern "C" {

const char* vivezeru5_format_name(int format) {
    const FormatTraits* traits = formatTraits(format);
    return traits != nullptr ? traits->name : nullptr;
}

const char* vivezeru5_format_reader(int format) {
    const FormatTraits* traits = formatTraits(format);
    return traits != nullptr ? traits->readerName : nullptr;
}

const char* vivezeru5_format_description(int format) {
    const FormatTraits* traits = formatTraits(format);
    return traits != nullptr ? traits->description : nullptr;
}

int vivezeru5_format_named(const char* name) {
    if (name == nullptr) {
        return 0;
    }
    const std::optional<FileFormat> format = formatNamed(name);
    return format ? static_cast<int>(*format) : 0;
}

int vivezeru5_format_analysed(int format) {
    const FormatTraits* traits = formatTraits(format);
    return traits != nullptr && traits->analysed ? 1 : 0;
}

}  // extern "C"
