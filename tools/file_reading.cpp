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
        const std::string foreign = vivezeru5_foreign_text(vivezeru5_reading_foreign(library));
        return !foreign.empty() ? foreign
                                : "format not recognised; name it with --format (" + formatNames() + ")" +
                                      refusalReasons(library);
    }
    return std::string("not readable as ") + traits.optionName + " (" + traits.readerName + " returned NULL)" +
           refusalReasons(library);
}

void addProblems(const vivezeru5_reading* library, FileReading& reading) {
    for (std::size_t i = 0; i < vivezeru5_reading_problem_count(library); ++i) {
        reading.problems.emplace_back(vivezeru5_reading_problem(library, i));
    }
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

// The id of each sounding station as the file writes it, which the block's
// float may round (the companion keeps it per station of a whole reading).
void keepIdsAsWritten(const vivezeru5_reading* library, FileReading& reading) {
    if (vivezeru5_reading_station_count(library) != reading.view.soundings.size()) {
        return;
    }
    for (std::size_t station = 0; station < reading.view.soundings.size(); ++station) {
        reading.view.soundings[station].fileId = vivezeru5_reading_station_values(library, station, nullptr, nullptr);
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
        station.view.surfaces.push_back({values, news->index, std::nullopt});
    } else {
        const PositionIndexes& at = positionIndexes(VIVEZERU5_STATION_VALUES);
        station.view.soundings.push_back({news->index, values[at.id], values[at.longitude], values[at.latitude],
                                          values[at.elevation], news->view.level_count, values + news->view.levels,
                                          news->view.derived != 0 ? values + news->view.derived : nullptr,
                                          news->has_id != 0 ? std::optional<std::int64_t>(news->id) : std::nullopt});
    }
    if (news->analysed != 0) {
        // The block's derived values and flags, then the parcel indices.
        const int inBlock = valueCount(VIVEZERU5_DERIVED_VALUES);
        StationFlags flags{};
        std::copy(news->outcomes, news->outcomes + inBlock, flags.begin());
        std::copy(news->parcel_index_outcomes, news->parcel_index_outcomes + VIVEZERU5_PARCEL_INDEX_COUNT,
                  flags.begin() + inBlock);
        station.flags.push_back(flags);
        SoundingStationView& view = station.view.soundings.front();
        if (view.derived != nullptr) {
            station.derivedValues.assign(view.derived, view.derived + inBlock);
            station.derivedValues.insert(station.derivedValues.end(), news->parcel_indices,
                                         news->parcel_indices + VIVEZERU5_PARCEL_INDEX_COUNT);
            view.derived = station.derivedValues.data();
        }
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
    const int foreign = vivezeru5_reading_foreign(library.get());
    reading.notStationFile = (format ? recognised() == VIVEZERU5_UNRECOGNISED : status == VIVEZERU5_UNRECOGNISED) ||
                             foreign != VIVEZERU5_NOT_FOREIGN;
    if (reading.notStationFile) {
        reading.notStationReason = vivezeru5_no_station_data_text(foreign);
    }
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
    deriveStations(library.get(), reading);
    keepIdsAsWritten(library.get(), reading);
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
