#include "file_formats.h"

#include <string>
#include <vector>

namespace vivezeru5::cli {
namespace {

// The library's formats, numbered from 1 up to the first number that names none.
std::vector<FileFormat> libraryFormats() {
    std::vector<FileFormat> formats;
    for (int number = 1; vivezeru5_format_name(number) != nullptr; ++number) {
        formats.push_back(static_cast<FileFormat>(number));
    }
    return formats;
}

const std::vector<FileFormat>& formats() {
    static const std::vector<FileFormat> kFormats = libraryFormats();
    return kFormats;
}

FormatTraits traitsFromLibrary(FileFormat format) {
    const int number = static_cast<int>(format);
    FormatTraits traits{format, vivezeru5_format_name(number), vivezeru5_format_reader(number),
                        vivezeru5_format_description(number), {}};
    vivezeru5_get_format_shape(number, &traits.shape);
    return traits;
}

}  // namespace

const FormatTraits& traitsOf(FileFormat format) {
    static const std::vector<FormatTraits> kTraits = [] {
        std::vector<FormatTraits> traits;
        for (const FileFormat each : formats()) {
            traits.push_back(traitsFromLibrary(each));
        }
        return traits;
    }();
    for (const FormatTraits& traits : kTraits) {
        if (traits.format == format) {
            return traits;
        }
    }
    return kTraits[0];
}

std::optional<FileFormat> formatNamed(std::string_view name) {
    const int format = vivezeru5_format_named(std::string(name).c_str());
    if (format == 0) {
        return std::nullopt;
    }
    return static_cast<FileFormat>(format);
}

std::string formatNames() {
    std::string names;
    for (const FileFormat format : formats()) {
        if (!names.empty()) {
            names += ", ";
        }
        names += traitsOf(format).optionName;
    }
    return names;
}

}  // namespace vivezeru5::cli
