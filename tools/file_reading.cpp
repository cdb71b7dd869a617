#include "file_reading.h"

#include <cstdio>
#include <cstring>

#include "input_bytes.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5::cli {
namespace {

struct ReadingRelease {
    void operator()(vivezeru5_reading* reading) const { vivezeru5_reading_free(reading); }
};
using OwnedReading = std::unique_ptr<vivezeru5_reading, ReadingRelease>;

void toStandardError(const char* line, void*) { std::fputs(line, stderr); }

// The companion's sentences of why no block came, after ": ".
std::string refusalReasons(const vivezeru5_reading* library) {
    std::string reasons;
    for (std::size_t i = 0; i < vivezeru5_reading_problem_count(library); ++i) {
        reasons += std::string(": ") + vivezeru5_reading_problem(library, i);
    }
    return reasons;
}

std::string failureOf(const vivezeru5_reading* library, std::optional<FileFormat> named, const FormatTraits& traits) {
    const int status = vivezeru5_reading_status(library);
    if (status == VIVEZERU5_NO_MEMORY) {
        return "out of memory" + refusalReasons(library);
    }
    if (!named && status == VIVEZERU5_CANNOT_OPEN) {
        return std::string("cannot open: ") + std::strerror(vivezeru5_reading_open_error(library));
    }
    if (!named && status == VIVEZERU5_UNRECOGNISED) {
        return "format not recognised; name it with --format (" + formatNames() + ")" + refusalReasons(library);
    }
    return std::string("not readable as ") + traits.optionName + " (" + traits.readerName + " returned NULL)" +
           refusalReasons(library);
}

void flagStations(const vivezeru5_reading* library, FileReading& reading) {
    if (traitsOf(reading.format).shape.analysed == 0) {
        return;
    }
    for (std::size_t station = 0; station < reading.view.soundings.size(); ++station) {
        StationFlags flags{};
        for (int slot = 0; slot < kFlaggedValueCount; ++slot) {
            flags[static_cast<std::size_t>(slot)] = vivezeru5_reading_outcome(library, station, slot);
        }
        reading.flags.push_back(flags);
    }
}

}  // namespace

FileReading readFile(const std::string& path, std::optional<FileFormat> format, ProgressLines progress) {
    FileReading reading;
    reading.path = path;
    InputStream input;
    if (const auto failure = input.open(path)) {
        reading.failure = *failure;
        return reading;
    }
    const int named = format ? static_cast<int>(*format) : 0;
    const vivezeru5_progress_sink sink = progress == ProgressLines::ToStandardError ? toStandardError : nullptr;
    const OwnedReading library(
        input.isOpen() ? vivezeru5_read_stream(&InputStream::readChunk, &input, named, sink, nullptr)
                       : vivezeru5_read_with_progress(path.c_str(), named, sink, nullptr));
    if (!library) {
        reading.failure = "out of memory";
        return reading;
    }
    if (input.failure()) {
        reading.failure = *input.failure();
        return reading;
    }
    if (vivezeru5_reading_format(library.get()) != 0) {
        reading.format = static_cast<FileFormat>(vivezeru5_reading_format(library.get()));
    }
    const FormatTraits& traits = traitsOf(format.value_or(reading.format));
    const int status = vivezeru5_reading_status(library.get());
    // Whether the file holds a recognised format though another was named; a
    // stream read once is taken to hold the format it was read as.
    const auto recognised = [&] {
        if (!input.isOpen()) {
            return vivezeru5_recognise(path.c_str(), nullptr, nullptr);
        }
        InputStream again;
        if (!input.canReopen() || again.open(path)) {
            return static_cast<int>(VIVEZERU5_READ);
        }
        return vivezeru5_recognise_stream(&InputStream::readChunk, &again, nullptr);
    };
    reading.notStationFile = format ? recognised() == VIVEZERU5_UNRECOGNISED : status == VIVEZERU5_UNRECOGNISED;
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
    flagStations(library.get(), reading);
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
