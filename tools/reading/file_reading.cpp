#include "reading/file_reading.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>

#include "platform/input_bytes.h"
#include "platform/utf8_paths.h"
#include "reading/value_names.h"

namespace vivezeru5::cli {
namespace {

// The companion's sentences of why no block came, after ": ".
std::string refusalReasons(const Reading& library) {
    std::string reasons;
    for (const std::string_view problem : library.problems()) {
        reasons.append(": ").append(problem);
    }
    return reasons;
}

std::string failureOf(const Reading& library, std::optional<FileFormat> named, const FormatTraits& traits) {
    const Status status = library.status();
    if (status == Status::no_memory || status == Status::no_reading) {
        return "out of memory" + refusalReasons(library);
    }
    if (status == Status::read_failed) {  // named or not: the input failed part of the way
        return std::string("reading the input failed: ") + std::strerror(library.open_error());
    }
    if (!named && status == Status::cannot_open) {
        return std::string("cannot open: ") + std::strerror(library.open_error());
    }
    if (!named && status == Status::unrecognised) {
        const std::string foreign(foreign_text(library.foreign()));
        return !foreign.empty()
                   ? foreign
                   : "format not recognised; name it with --format (" + formatNames() + ")" + refusalReasons(library);
    }
    // The companion's reasons when it gives them (a named format that is not
    // the file's: what in the file is not that format, and where).
    const std::string reasons = refusalReasons(library);
    return std::string("not readable as ") + traits.optionName + " (" + traits.readerName +
           (reasons.empty() ? " returned NULL)" : ")") + reasons;
}

void addProblems(const Reading& library, FileContents& reading) {
    for (const std::string_view problem : library.problems()) {
        reading.problems.emplace_back(problem);
    }
}

// What the input says when its gzip stream cannot be decompressed further.
constexpr std::string_view kCannotDecompress = "cannot decompress";

bool decompressionFailed(const InputStream& input) {
    return input.failure() && input.failure()->rfind(kCannotDecompress, 0) == 0;
}

// A gzip stream that breaks off (cut short, or damaged past its start) ends
// the text there, as the end of a text file cut short does: the stations
// before it are read, and the break is one of the reading's problems.
long long readUntilDecompressionFails(void* input, void* buffer, std::size_t capacity) {
    const long long count = InputStream::readChunk(input, buffer, capacity);
    return count < 0 && decompressionFailed(*static_cast<const InputStream*>(input)) ? 0 : count;
}

// The derived values the tool shows of an analysed station and their flags:
// the block's in slot order, then the parcel indices, which no block holds.
struct ShownDerived {
    std::array<float, kFlaggedValueCount> values{};
    StationFlags flags{};
};

ShownDerived shownDerived(const Station& station) {
    ShownDerived shown;
    const int inBlock = value_count(ValueGroup::derived);
    for (int slot = 0; slot < inBlock; ++slot) {
        if (const std::optional<Derived> value = station.derived(static_cast<DerivedSlot>(slot))) {
            shown.values[static_cast<std::size_t>(slot)] = value->value;
            shown.flags[static_cast<std::size_t>(slot)] = value->outcome;
        }
    }
    for (int index = 0; index < value_count(ValueGroup::parcel_index); ++index) {
        if (const std::optional<Derived> value = station.parcel_index(static_cast<ParcelIndex>(index))) {
            shown.values[static_cast<std::size_t>(inBlock + index)] = value->value;
            shown.flags[static_cast<std::size_t>(inBlock + index)] = value->outcome;
        }
    }
    return shown;
}

// Each station's shown derived values kept in the reading, where its view's
// `derived` points from then on; a view without derived values keeps none.
void keepDerived(const std::vector<ShownDerived>& shown, FileContents& reading) {
    const auto count = static_cast<std::size_t>(kFlaggedValueCount);
    reading.derivedValues.assign(shown.size() * count, 0.0f);
    for (std::size_t station = 0; station < shown.size() && station < reading.view.soundings.size(); ++station) {
        float* values = reading.derivedValues.data() + station * count;
        reading.flags.push_back(shown[station].flags);
        SoundingStationView& view = reading.view.soundings[station];
        if (view.derived != nullptr) {
            std::copy(shown[station].values.begin(), shown[station].values.end(), values);
            view.derived = values;
        }
    }
}

// The year a view shows: the calendar year of the observations (a file's
// "99" is 1999) when the format has a date; the block keeps its value.
void showCalendarYear(const std::optional<vivezeru5::ObservationTime>& time, BlockView& view) {
    if (time) {
        view.time.year = static_cast<float>(time->year);
    }
}

// A finished station as a reading of its own, for a StationHandler.
void handStation(const std::string& path, const StationNews& news, const StationHandler& onStation) {
    const auto& raw = news.get();  // the companion's news of the station
    FileContents station;
    station.path = path;
    station.format = news.format();
    station.view.time = {raw.time[0], raw.time[1], raw.time[2], raw.time[3]};
    showCalendarYear(news.time(), station.view);
    station.view.stationCount = 1;
    station.bytesRead = news.bytes_read();
    station.inputSize = news.input_size().value_or(-1);
    const float* values = raw.values;
    if (traitsOf(station.format).shape.soundings == 0) {
        station.view.surfaces.push_back(
            {values, raw.index, raw.has_id != 0 ? std::optional<std::int64_t>(raw.id) : std::nullopt});
    } else {
        const PositionIndexes& at = positionIndexes(ValueGroup::station);
        station.view.soundings.push_back({raw.index, values[at.id], values[at.longitude], values[at.latitude],
                                          values[at.elevation], raw.view.level_count, values + raw.view.levels,
                                          raw.view.derived != 0 ? values + raw.view.derived : nullptr,
                                          raw.has_id != 0 ? std::optional<std::int64_t>(raw.id) : std::nullopt});
    }
    if (raw.analysed != 0) {
        keepDerived({shownDerived(news.station())}, station);
    }
    onStation(station);
}

// Reads `path`, handing each station to `onStation` when given.
FileContents readAny(const std::string& path, std::optional<FileFormat> format, ProgressLines progress,
                     const StationHandler* onStation) {
    FileContents reading;
    reading.path = path;
    InputStream input;
    if (const auto failure = input.open(path)) {
        reading.failure = *failure;
        return reading;
    }
    ReadRequest request;
    request.path = pathFromUtf8(path);
    if (input.isOpen()) {
        request.chunks = {&readUntilDecompressionFails, &input};
    }
    request.options.format = format;
    request.options.keep_stations = onStation == nullptr;
    if (progress == ProgressLines::ToStandardError) {
        request.progress = [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stderr); };
    }
    if (onStation != nullptr) {
        request.each = [&path, onStation](const StationNews& news) { handStation(path, news, *onStation); };
    }
    std::error_code error;
    Reading library = read_input(request, error);
    const bool brokenOff = decompressionFailed(input) && library.status() == Status::read;
    if (input.failure() && !brokenOff) {
        reading.failure = *input.failure();
        return reading;
    }
    if (const std::optional<FileFormat> read = library.format()) {
        reading.format = *read;
    }
    const FormatTraits& traits = traitsOf(format.value_or(reading.format));
    const Status status = library.status();
    // Whether the file holds no recognised format though one was named, as
    // the reading's own first bytes say; a stream read once is taken to hold
    // the format it was read as.
    const auto unrecognised = [&] { return (!input.isOpen() || input.canReopen()) && !recognised_format(library); };
    const Foreign foreign = library.foreign();
    reading.notStationFile =
        (format ? unrecognised() : status == Status::unrecognised) || foreign != Foreign::not_foreign;
    if (reading.notStationFile) {
        reading.notStationReason = no_station_data_text(foreign);
    }
    if (status != Status::read) {
        reading.failure = failureOf(library, format, traits);
        return reading;
    }
    const auto addAllProblems = [&] {
        addProblems(library, reading);
        if (brokenOff) {
            reading.problems.push_back(*input.failure());
        }
    };
    if (onStation != nullptr) {
        addAllProblems();
        return reading;
    }
    std::vector<ShownDerived> derived;
    if (traitsOf(reading.format).shape.analysed != 0) {
        for (const Station& station : library.stations()) {
            derived.push_back(shownDerived(station));
        }
    }
    // The id of each sounding station as the file writes it, which the
    // block's float may round (the companion keeps it per station).
    std::vector<std::int64_t> idsAsWritten;
    for (std::size_t station = 0; station < library.station_report_count(); ++station) {
        idsAsWritten.push_back(library.station_values(station).id);
    }
    // And of each surface report, when the file writes it as a whole number.
    std::vector<std::optional<std::int64_t>> surfaceIds;
    if (traitsOf(reading.format).shape.soundings == 0) {
        for (std::int64_t station = 0; station < library.stations_read(); ++station) {
            surfaceIds.push_back(library.station_id(static_cast<std::size_t>(station)));
        }
    }
    const std::optional<vivezeru5::ObservationTime> time = library.time();
    addAllProblems();
    TakenBlock taken = std::move(library).take_block();
    reading.view = viewBlock(taken.floats.get(), taken.length, reading.format);
    reading.block = std::move(taken.floats);
    if (!reading.view.problem.empty()) {
        reading.failure = std::string("unexpected block from ") + traits.readerName + ": " + reading.view.problem;
        reading.problems.clear();
        return reading;
    }
    keepDerived(derived, reading);
    if (idsAsWritten.size() == reading.view.soundings.size()) {
        for (std::size_t station = 0; station < idsAsWritten.size(); ++station) {
            reading.view.soundings[station].fileId = idsAsWritten[station];
        }
    }
    for (std::size_t station = 0; station < surfaceIds.size() && station < reading.view.surfaces.size(); ++station) {
        reading.view.surfaces[station].fileId = surfaceIds[station];
    }
    showCalendarYear(time, reading.view);
    return reading;
}

}  // namespace

FileContents readFile(const std::string& path, std::optional<FileFormat> format, ProgressLines progress) {
    return readAny(path, format, progress, nullptr);
}

FileContents readStationByStation(const std::string& path, std::optional<FileFormat> format, ProgressLines progress,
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
