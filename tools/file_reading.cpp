#include "file_reading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "input_bytes.h"
#include "value_names.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5::cli {
namespace {

struct ReadingRelease {
    void operator()(vivezeru5_reading* reading) const { vivezeru5_reading_free(reading); }
};
using OwnedReading = std::unique_ptr<vivezeru5_reading, ReadingRelease>;

void toStandardError(const char* line, void*) { std::fputs(line, stderr); }

std::string failureOf(const vivezeru5_reading* library, std::optional<FileFormat> named, const FormatTraits& traits) {
    const int status = vivezeru5_reading_status(library);
    if (status == VIVEZERU5_NO_MEMORY) {
        return "out of memory";
    }
    if (!named && status == VIVEZERU5_CANNOT_OPEN) {
        return std::string("cannot open: ") + std::strerror(vivezeru5_reading_open_error(library));
    }
    if (!named && status == VIVEZERU5_UNRECOGNISED) {
        const std::string foreign = vivezeru5_foreign_text(vivezeru5_reading_foreign(library));
        return !foreign.empty() ? foreign : "format not recognised; name it with --format (" + formatNames() + ")";
    }
    return std::string("not readable as ") + traits.optionName + " (" + traits.readerName + " returned NULL)";
}

// The derived values of each analysed station and their flags: the block's,
// then the parcel indices of the library.
void deriveStations(const vivezeru5_reading* library, FileReading& reading) {
    if (traitsOf(reading.format).shape.analysed == 0) {
        return;
    }
    const int inBlock = valueCount(VIVEZERU5_DERIVED_VALUES);
    const auto shown = static_cast<std::size_t>(kFlaggedValueCount);
    reading.derivedValues.assign(reading.view.soundings.size() * shown, 0.0f);
    for (std::size_t station = 0; station < reading.view.soundings.size(); ++station) {
        SoundingStationView& view = reading.view.soundings[station];
        float* values = reading.derivedValues.data() + station * shown;
        StationFlags flags{};
        for (int slot = 0; slot < inBlock; ++slot) {
            flags[static_cast<std::size_t>(slot)] = vivezeru5_reading_outcome(library, station, slot);
        }
        for (int index = 0; index < valueCount(VIVEZERU5_PARCEL_INDEX_VALUES); ++index) {
            vivezeru5_reading_parcel_index(library, station, index, &values[inBlock + index],
                                           &flags[static_cast<std::size_t>(inBlock + index)]);
        }
        reading.flags.push_back(flags);
        if (view.derived != nullptr) {
            std::copy(view.derived, view.derived + inBlock, values);
            view.derived = values;
        }
    }
}

}  // namespace

FileReading readFile(const std::string& path, std::optional<FileFormat> format, ProgressLines progress) {
    FileReading reading;
    reading.path = path;
    InputBytes input;
    if (const auto failure = loadInput(path, input)) {
        reading.failure = *failure;
        return reading;
    }
    const int named = format ? static_cast<int>(*format) : 0;
    const vivezeru5_progress_sink sink = progress == ProgressLines::ToStandardError ? toStandardError : nullptr;
    const OwnedReading library(
        input.inMemory
            ? vivezeru5_read_buffer_with_progress(input.bytes.data(), input.bytes.size(), named, sink, nullptr)
            : vivezeru5_read_with_progress(path.c_str(), named, sink, nullptr));
    if (!library) {
        reading.failure = "out of memory";
        return reading;
    }
    if (vivezeru5_reading_format(library.get()) != 0) {
        reading.format = static_cast<FileFormat>(vivezeru5_reading_format(library.get()));
    }
    const FormatTraits& traits = traitsOf(format.value_or(reading.format));
    const int status = vivezeru5_reading_status(library.get());
    const auto recognised = [&] {
        return input.inMemory ? vivezeru5_recognise_buffer(input.bytes.data(), input.bytes.size(), nullptr)
                              : vivezeru5_recognise(path.c_str(), nullptr, nullptr);
    };
    const int foreign = vivezeru5_reading_foreign(library.get());
    reading.notStationFile = (format ? recognised() == VIVEZERU5_UNRECOGNISED : status == VIVEZERU5_UNRECOGNISED) ||
                             foreign != VIVEZERU5_NOT_FOREIGN;
    if (reading.notStationFile) {
        const std::string foreignText = vivezeru5_foreign_text(foreign);
        reading.notStationReason = !foreignText.empty() ? foreignText : "holds no station data (no format recognised)";
    }
    if (status != VIVEZERU5_READ) {
        reading.failure = failureOf(library.get(), format, traits);
        return reading;
    }
    std::size_t length = 0;
    vivezeru5_reading_block(library.get(), &length);
    reading.block.reset(vivezeru5_reading_take_block(library.get()));
    reading.view = viewBlock(reading.block.get(), length, reading.format);
    if (!reading.view.problem.empty()) {
        reading.failure = std::string("unexpected block from ") + traits.readerName + ": " + reading.view.problem;
        return reading;
    }
    deriveStations(library.get(), reading);
    // A year written with two digits is shown as the library's calendar year;
    // the block keeps its value.
    int written = 0;
    int calendar = 0;
    if (vivezeru5_reading_year_as_written(library.get(), &written) != 0 &&
        vivezeru5_calendar_year(written, &calendar) != 0) {
        reading.view.time.year = static_cast<float>(calendar);
    }
    for (std::size_t i = 0; i < vivezeru5_reading_problem_count(library.get()); ++i) {
        reading.problems.emplace_back(vivezeru5_reading_problem(library.get(), i));
    }
    return reading;
}

int exitStatusOf(ReadOutcome outcome) {
    switch (outcome) {
        case ReadOutcome::Whole:
            return kExitOk;
        case ReadOutcome::WithProblems:
            return kExitProblems;
        case ReadOutcome::Unreadable:
            return kExitNoData;
    }
    return kExitNoData;
}

}  // namespace vivezeru5::cli
