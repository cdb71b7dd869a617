#include "file_reading.h"

#include <algorithm>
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

void addProblems(const vivezeru5_reading* library, FileReading& reading) {
    for (std::size_t i = 0; i < vivezeru5_reading_problem_count(library); ++i) {
        reading.problems.emplace_back(vivezeru5_reading_problem(library, i));
    }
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

// The year a view shows: a year written with two digits as the library's
// calendar year; the block keeps its value.
void showCalendarYear(int yearAsWritten, BlockView& view) {
    int calendar = 0;
    if (vivezeru5_calendar_year(yearAsWritten, &calendar) != 0) {
        view.time.year = static_cast<float>(calendar);
    }
}

// A finished station as a reading of its own, for a StationHandler.
struct StationCall {
    const std::string& path;
    const StationHandler& onStation;
};

void handStation(const vivezeru5_station_news* news, void* context) {
    const auto& call = *static_cast<const StationCall*>(context);
    FileReading station;
    station.path = call.path;
    station.format = static_cast<FileFormat>(news->format);
    station.view.time = {news->time[0], news->time[1], news->time[2], news->time[3]};
    if (station.format != FileFormat::Rozedu) {  // the one format without a date
        showCalendarYear(news->year_as_written, station.view);
    }
    station.view.stationCount = 1;
    station.bytesRead = news->bytes_read;
    station.inputSize = news->input_size;
    const float* values = news->values;
    if (traitsOf(station.format).shape.soundings == 0) {
        station.view.surfaces.push_back({values, news->index});
    } else {
        station.view.soundings.push_back({news->index, values[0], values[1], values[2], values[3],
                                          news->view.level_count, values + news->view.levels,
                                          news->view.derived != 0 ? values + news->view.derived : nullptr});
    }
    if (news->analysed != 0) {
        StationFlags flags{};
        std::copy(news->outcomes, news->outcomes + kFlaggedValueCount, flags.begin());
        station.flags.push_back(flags);
    }
    call.onStation(station);
}

// Reads `path`, handing each station to `onStation` when given.
FileReading readAny(const std::string& path, std::optional<FileFormat> format, ProgressLines progress,
                    const StationHandler* onStation) {
    FileReading reading;
    reading.path = path;
    InputStream input;
    if (const auto failure = input.open(path)) {
        reading.failure = *failure;
        return reading;
    }
    const int named = format ? static_cast<int>(*format) : 0;
    const vivezeru5_progress_sink sink = progress == ProgressLines::ToStandardError ? toStandardError : nullptr;
    StationCall call{path, onStation != nullptr ? *onStation : StationHandler{}};
    const vivezeru5_read_options options{named, sink, nullptr, onStation != nullptr ? handStation : nullptr, &call,
                                         onStation != nullptr ? VIVEZERU5_KEEP_NO_STATIONS : 0u};
    const OwnedReading library(input.isOpen() ? vivezeru5_read_station_by_station(
                                                    nullptr, &InputStream::readChunk, &input, &options)
                                              : vivezeru5_read_station_by_station(path.c_str(), nullptr, nullptr, &options));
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
    if (onStation != nullptr) {
        addProblems(library.get(), reading);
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
    int written = 0;
    if (vivezeru5_reading_year_as_written(library.get(), &written) != 0) {
        showCalendarYear(written, reading.view);
    }
    addProblems(library.get(), reading);
    return reading;
}

}  // namespace

FileReading readFile(const std::string& path, std::optional<FileFormat> format, ProgressLines progress) {
    return readAny(path, format, progress, nullptr);
}

FileReading readStationByStation(const std::string& path, std::optional<FileFormat> format, ProgressLines progress,
                                 const StationHandler& onStation) {
    return readAny(path, format, progress, &onStation);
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
