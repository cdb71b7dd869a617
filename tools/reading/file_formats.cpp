#include "reading/file_formats.h"

#include <string>
#include <vector>

#include "reading/value_names.h"

namespace vivezeru5::cli {
namespace {

// The library's formats, numbered from 1 up to the first number that names none.
std::vector<FileFormat> libraryFormats() {
    std::vector<FileFormat> formats;
    for (int number = 1; !format_name(static_cast<FileFormat>(number)).empty(); ++number) {
        formats.push_back(static_cast<FileFormat>(number));
    }
    return formats;
}

const std::vector<FileFormat>& formats() {
    static const std::vector<FileFormat> kFormats = libraryFormats();
    return kFormats;
}

FormatTraits traitsFromLibrary(FileFormat format) {
    return FormatTraits{format, libraryText(format_name(format)), libraryText(format_reader(format)),
                        libraryText(format_description(format)), format_shape(format)};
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

std::optional<FileFormat> formatNamed(std::string_view name) { return format_named(std::string(name)); }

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
