// The companion library's C API: thin calls into the core, each inside the
// boundary that keeps exceptions and the caller's floating-point settings
// out of the method.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "analysis/parcel_path.h"
#include "companion/block_shape.h"
#include "companion/file_format.h"
#include "companion/foreign_input.h"
#include "companion/format_recognition.h"
#include "readers/method_floating_point.h"
#include "readers/reader_calls.h"
#include "companion/reading_problems.h"
#include "companion/stream_input.h"
#include "companion/reading_record.h"
#include "companion/outcome_texts.h"
#include "companion/value_names.h"
#include "readers/block_layout.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {
namespace {

// Runs `compute` in the method's floating-point environment; `fallback` if
// it throws.
template <typename Compute, typename Value>
Value withinBoundary(Compute compute, Value fallback) noexcept {
    const MethodFloatingPointScope environment;
    try {
        return compute();
    } catch (...) {
        return fallback;
    }
}

float* callReader(FileFormat format, const DataSource& source, const ReadingContext& context) {
    switch (format) {
        case FileFormat::Type5:
            return readType5Analysed(source, context);
        case FileFormat::Type5Plain:
            return readType5Plain(source, context);
        case FileFormat::Rozedu:
            return readCharacteristicLevels(source, context);
        case FileFormat::Surface:
            return readSurfaceReports(source, context);
    }
    return nullptr;
}

// Where each sounding station starts.
std::vector<std::size_t> stationOffsets(const float* block, std::size_t length, int format) {
    vivezeru5_format_shape shape{};
    std::vector<std::size_t> offsets;
    if (!formatShape(format, shape) || shape.soundings == 0) {
        return offsets;
    }
    for (const vivezeru5_station_view& station : walkBlock(block, length, shape).stations) {
        offsets.push_back(station.start);
    }
    return offsets;
}

int readingEnd(const ReadingReport& report, bool unreadText) {
    if (report.endedOnLongToken) {
        return VIVEZERU5_END_LONG_TOKEN;
    }
    if (report.refusedCount) {
        return VIVEZERU5_END_LIMIT;
    }
    if (unreadText) {
        return VIVEZERU5_END_NOT_CONVERTED;
    }
    if (report.stationsDeclared >= 0 && report.stationsRead < report.stationsDeclared) {
        return VIVEZERU5_END_OF_INPUT;
    }
    return VIVEZERU5_END_COMPLETE;
}

// The format to read `source` as: the one given, or the one recognised.
bool chooseFormat(vivezeru5_reading& reading, const DataSource& source, int format) {
    if (format != 0) {
        if (formatTraits(format) == nullptr) {
            reading.status = VIVEZERU5_UNRECOGNISED;
            return false;
        }
        reading.format = format;
        return true;
    }
    const Recognition recognition = recogniseFile(source);
    if (!recognition.opened) {
        reading.status = VIVEZERU5_CANNOT_OPEN;
        reading.openError = recognition.openError;
        return false;
    }
    if (!recognition.format) {
        reading.status = VIVEZERU5_UNRECOGNISED;
        reading.foreign = foreignKindOf(source);
        if (recognition.endedOnLongToken) {
            reading.problems.push_back(longTokenProblem());
        }
        return false;
    }
    reading.format = static_cast<int>(*recognition.format);
    return true;
}

// A reader that returned no block: the file could not be opened, or was rejected.
void noteNoBlock(vivezeru5_reading& reading, const DataSource& source) {
    errno = 0;
    const DataInput file(source);
    if (!file.isOpen()) {
        reading.status = VIVEZERU5_CANNOT_OPEN;
        reading.openError = errno;
        return;
    }
    reading.status = VIVEZERU5_REJECTED;
}

// Reads `source`, or, when `stream` is given, the stream it reads: its head
// for recognition, then the whole of it.
void read(vivezeru5_reading& reading, const DataSource& source, int format, const ProgressSink& progress,
          StreamInput* stream = nullptr, const StationListener& listener = {}) {
    if (!chooseFormat(reading, stream != nullptr ? stream->head() : source, format)) {
        return;
    }
    const auto fileFormat = static_cast<FileFormat>(reading.format);
    const ReadingContext context{progress, nullptr, &reading.report, listener};
    reading.block.reset(callReader(fileFormat, source, context));
    if (!reading.block) {
        noteNoBlock(reading, source);
        reading.problems = refusalProblems(reading.report);
        if (reading.report.unallocatedFloats) {
            reading.status = VIVEZERU5_NO_MEMORY;
        }
        return;
    }
    reading.status = VIVEZERU5_READ;
    reading.length = static_cast<std::size_t>(reading.report.blockFloats);
    if (!reading.report.keepsEveryStation) {
        reading.block.reset();
        reading.length = 0;
        reading.report.findings.clear();
    }
    reading.stationOffsets = stationOffsets(reading.block.get(), reading.length, reading.format);
    const std::optional<UnreadText> unread = stream != nullptr ? stream->unreadTextAt(reading.report.stopOffset)
                                                               : unreadTextAt(source, reading.report.stopOffset);
    if (unread) {
        reading.unreadLine = unread->line;
        reading.unreadWord = unread->word;
    }
    reading.end = readingEnd(reading.report, unread.has_value());
    reading.problems = readingProblems(reading.report, fileFormat, unread);
    if (stream != nullptr && stream->failed()) {
        reading.problems.push_back(std::string("reading the input failed: ") + std::strerror(stream->error()));
    }
}

int recognise(const DataSource& source, int* format, int* open_error) {
    return withinBoundary(
        [&] {
            const Recognition recognition = recogniseFile(source);
            if (open_error != nullptr) {
                *open_error = recognition.openError;
            }
            if (format != nullptr) {
                *format = recognition.format ? static_cast<int>(*recognition.format) : 0;
            }
            if (!recognition.opened) {
                return static_cast<int>(VIVEZERU5_CANNOT_OPEN);
            }
            return static_cast<int>(recognition.format ? VIVEZERU5_READ : VIVEZERU5_UNRECOGNISED);
        },
        static_cast<int>(VIVEZERU5_NO_MEMORY));
}

// A new reading, made by `readInto`; null only when memory runs out.
template <typename ReadInto>
vivezeru5_reading* newReadingBy(ReadInto readInto) {
    return withinBoundary(
        [&]() -> vivezeru5_reading* {
            auto* reading = new vivezeru5_reading;
            try {
                readInto(*reading);
            } catch (...) {
                *reading = vivezeru5_reading{};  // memory ran out part of the way
            }
            return reading;
        },
        static_cast<vivezeru5_reading*>(nullptr));
}

// A new reading of `source` (or of `stream`, see read); null only when memory runs out.
vivezeru5_reading* newReading(const DataSource& source, int format, const ProgressSink& progress,
                              StreamInput* stream = nullptr) {
    return newReadingBy([&](vivezeru5_reading& reading) { read(reading, source, format, progress, stream); });
}

// The same with the progress lines on standard output when `flags` ask for
// them, flushed before the call returns.
vivezeru5_reading* newReadingWithFlags(const DataSource& source, int format, unsigned flags) {
    if ((flags & VIVEZERU5_PROGRESS_TO_STDOUT) == 0) {
        return newReading(source, format, ProgressSink{});
    }
    bool written = false;
    vivezeru5_reading* const reading = newReading(source, format, standardOutputSink(&written));
    flushProgressLines(written);
    return reading;
}

// A host's station sink and the format being read, as the readers' listener.
struct StationSinkCall {
    vivezeru5_station_sink sink;
    void* context;
    const vivezeru5_reading* reading;  // its format and year as written, known before any station
};

// Where a station's values stand, for the shape of its format.
vivezeru5_station_view stationView(const vivezeru5_format_shape& shape, const FinishedStation& station) {
    vivezeru5_station_view view{0, station.count, 0, 0, station.count};
    if (shape.soundings != 0 && station.count > static_cast<std::size_t>(shape.station_header_values)) {
        view.levels = static_cast<std::size_t>(shape.station_header_values);
        view.level_count = static_cast<std::size_t>(station.values[shape.position_values]);
        view.derived = shape.analysed != 0 ? station.count - static_cast<std::size_t>(shape.derived_values) : 0;
    }
    return view;
}

void tellSink(void* context, const FinishedStation& station) {
    const auto& call = *static_cast<const StationSinkCall*>(context);
    vivezeru5_format_shape shape{};
    formatShape(call.reading->format, shape);
    vivezeru5_station_news news{};
    news.format = call.reading->format;
    news.index = static_cast<std::size_t>(station.index);
    std::copy(station.time, station.time + 4, news.time);
    news.year_as_written = call.reading->report.yearAsWritten.value_or(0);
    news.values = station.values;
    news.view = stationView(shape, station);
    news.analysed = station.findings != nullptr ? 1 : 0;
    if (station.findings != nullptr) {
        for (int slot = 0; slot < kDerivedValues; ++slot) {
            news.outcomes[slot] = static_cast<int>(station.findings->outcomes[static_cast<std::size_t>(slot)]);
        }
        const ParcelIndices& indices = station.findings->parcelIndices;
        for (int index = 0; index < kParcelIndexCount; ++index) {
            news.parcel_indices[index] = indices.values[static_cast<std::size_t>(index)];
            news.parcel_index_outcomes[index] = static_cast<int>(indices.outcomes[static_cast<std::size_t>(index)]);
        }
    }
    news.bytes_read = station.bytesRead;
    news.input_size = station.inputSize;
    news.has_id = station.idRead ? 1 : 0;
    news.id = station.stationId;
    call.sink(&news, call.context);
}

const float* stationAt(const vivezeru5_reading* reading, std::size_t station) {
    if (reading == nullptr || station >= reading->stationOffsets.size()) {
        return nullptr;
    }
    return reading->block.get() + reading->stationOffsets[station];
}

}  // namespace
}  // namespace vivezeru5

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

int vivezeru5_get_format_shape(int format, vivezeru5_format_shape* shape) {
    vivezeru5_format_shape found{};
    if (shape == nullptr || !formatShape(format, found)) {
        return 0;
    }
    *shape = found;
    return 1;
}

int vivezeru5_block_stations(const float* block, size_t length, int format, vivezeru5_station_view* views,
                             size_t capacity, size_t* count) {
    if (count != nullptr) {
        *count = 0;
    }
    vivezeru5_format_shape shape{};
    if (!formatShape(format, shape)) {
        return -1;
    }
    return withinBoundary(
        [&] {
            const BlockWalk walk = walkBlock(block, length, shape);
            for (std::size_t k = 0; k < walk.stations.size() && k < capacity && views != nullptr; ++k) {
                views[k] = walk.stations[k];
            }
            if (count != nullptr) {
                *count = walk.stations.size();
            }
            return walk.fit;
        },
        static_cast<int>(VIVEZERU5_BLOCK_NO_HEADER));
}

const char* vivezeru5_block_fit_text(int fit) {
    switch (fit) {
        case VIVEZERU5_BLOCK_WHOLE:
            return "";
        case VIVEZERU5_BLOCK_NO_HEADER:
            return "the block is shorter than its header";
        case VIVEZERU5_BLOCK_BAD_COUNT:
            return "the block's station count is not a count";
        case VIVEZERU5_BLOCK_STATION_CUT:
            return "a station does not fit the block";
        case VIVEZERU5_BLOCK_NO_TERMINATOR:
            return "no terminator after the last station";
    }
    return nullptr;
}

const char* vivezeru5_status_text(int status) {
    switch (status) {
        case VIVEZERU5_READ:
            return "read";
        case VIVEZERU5_CANNOT_OPEN:
            return "cannot open the file";
        case VIVEZERU5_UNRECOGNISED:
            return "format not recognised";
        case VIVEZERU5_REJECTED:
            return "rejected by the reader";
        case VIVEZERU5_NO_MEMORY:
            return "out of memory";
    }
    return nullptr;
}

int vivezeru5_value_count(int group) { return valueCount(group); }

int vivezeru5_get_value_name(int group, int index, vivezeru5_value_name* name) {
    const vivezeru5_value_name* found = valueName(group, index);
    if (found == nullptr || name == nullptr) {
        return 0;
    }
    *name = *found;
    return 1;
}

int vivezeru5_value_index(int group, const char* key) { return key != nullptr ? valueIndex(group, key) : -1; }

int vivezeru5_calendar_year(int year_as_written, int* year) {
    constexpr int kCenturyTurn = 69;  // %y: 69 to 99 are the 1900s, 0 to 68 the 2000s
    if (year_as_written < 0 || year_as_written > 99) {
        return 0;
    }
    if (year != nullptr) {
        *year = year_as_written >= kCenturyTurn ? 1900 + year_as_written : 2000 + year_as_written;
    }
    return 1;
}

int vivezeru5_recognise(const char* path, int* format, int* open_error) {
    return recognise(DataSource::utf8Path(path), format, open_error);
}

int vivezeru5_recognise_buffer(const void* data, size_t size, int* format) {
    return recognise(DataSource::memory(data, size), format, nullptr);
}

vivezeru5_reading* vivezeru5_read_with_progress(const char* path, int format, vivezeru5_progress_sink sink,
                                                void* context) {
    return newReading(DataSource::utf8Path(path), format, ProgressSink{sink, context});
}

vivezeru5_reading* vivezeru5_read(const char* path, int format, unsigned flags) {
    return newReadingWithFlags(DataSource::utf8Path(path), format, flags);
}

vivezeru5_reading* vivezeru5_read_wide(const uint16_t* path, int format, unsigned flags) {
    static_assert(sizeof(char16_t) == sizeof(uint16_t));
    return newReadingWithFlags(DataSource::utf16Path(reinterpret_cast<const char16_t*>(path)), format, flags);
}

vivezeru5_reading* vivezeru5_read_buffer(const void* data, size_t size, int format, unsigned flags) {
    return newReadingWithFlags(DataSource::memory(data, size), format, flags);
}

vivezeru5_reading* vivezeru5_read_buffer_with_progress(const void* data, size_t size, int format,
                                                       vivezeru5_progress_sink sink, void* context) {
    return newReading(DataSource::memory(data, size), format, ProgressSink{sink, context});
}

vivezeru5_reading* vivezeru5_read_stream(vivezeru5_chunk_reader read, void* context, int format,
                                         vivezeru5_progress_sink sink, void* sink_context) {
    return newReadingBy([&](vivezeru5_reading& reading) {
        StreamInput stream(read, context);
        vivezeru5::read(reading, stream.whole(), format, ProgressSink{sink, sink_context}, &stream);
    });
}

int vivezeru5_recognise_stream(vivezeru5_chunk_reader read, void* context, int* format) {
    return withinBoundary(
        [&] {
            StreamInput stream(read, context);
            return recognise(stream.head(), format, nullptr);
        },
        static_cast<int>(VIVEZERU5_NO_MEMORY));
}

vivezeru5_reading* vivezeru5_read_station_by_station(const char* path, vivezeru5_chunk_reader read,
                                                     void* stream_context, const vivezeru5_read_options* options) {
    const vivezeru5_read_options none{};
    const vivezeru5_read_options& chosen = options != nullptr ? *options : none;
    const ProgressSink progress{chosen.progress, chosen.progress_context};
    return newReadingBy([&](vivezeru5_reading& reading) {
        reading.report.keepsEveryStation = (chosen.flags & VIVEZERU5_KEEP_NO_STATIONS) == 0;
        StationSinkCall call{chosen.stations, chosen.stations_context, &reading};
        const StationListener listener =
            chosen.stations != nullptr ? StationListener{tellSink, &call} : StationListener{};
        if (path != nullptr) {
            vivezeru5::read(reading, DataSource::utf8Path(path), chosen.format, progress, nullptr, listener);
            return;
        }
        StreamInput stream(read, stream_context);
        vivezeru5::read(reading, stream.whole(), chosen.format, progress, &stream, listener);
    });
}

void vivezeru5_reading_free(vivezeru5_reading* reading) { delete reading; }

int vivezeru5_reading_status(const vivezeru5_reading* reading) {
    return reading != nullptr ? reading->status : VIVEZERU5_NO_MEMORY;
}

int vivezeru5_reading_open_error(const vivezeru5_reading* reading) {
    return reading != nullptr ? reading->openError : 0;
}

int vivezeru5_reading_format(const vivezeru5_reading* reading) { return reading != nullptr ? reading->format : 0; }

int vivezeru5_reading_foreign(const vivezeru5_reading* reading) {
    if (reading == nullptr) {
        return VIVEZERU5_NOT_FOREIGN;
    }
    if (reading->status == VIVEZERU5_UNRECOGNISED) {
        return reading->foreign;
    }
    // Any text whose first word is an integer passes for the characteristic-level
    // format; one that yields no station before text the reader cannot take is
    // no such file.
    const bool characteristicLevels = reading->format == static_cast<int>(FileFormat::Rozedu);
    return characteristicLevels && reading->status == VIVEZERU5_READ && reading->report.stationsRead == 0 &&
                   reading->unreadLine > 0
               ? VIVEZERU5_FOREIGN_TEXT
               : VIVEZERU5_NOT_FOREIGN;
}

const char* vivezeru5_foreign_text(int foreign) { return foreignText(foreign); }

const float* vivezeru5_reading_block(const vivezeru5_reading* reading, size_t* length) {
    const float* block = reading != nullptr ? reading->block.get() : nullptr;
    if (length != nullptr) {
        *length = block != nullptr ? reading->length : 0;
    }
    return block;
}

float* vivezeru5_reading_take_block(vivezeru5_reading* reading) {
    if (reading == nullptr) {
        return nullptr;
    }
    reading->stationOffsets.clear();
    reading->length = 0;
    return reading->block.release();
}

void vivezeru5_free_block(float* block) { std::free(block); }

int64_t vivezeru5_reading_stations_declared(const vivezeru5_reading* reading) {
    return reading != nullptr && reading->status == VIVEZERU5_READ ? reading->report.stationsDeclared : -1;
}

int64_t vivezeru5_reading_stations_read(const vivezeru5_reading* reading) {
    return reading != nullptr && reading->status == VIVEZERU5_READ ? reading->report.stationsRead : 0;
}

int vivezeru5_reading_year_as_written(const vivezeru5_reading* reading, int* year) {
    if (reading == nullptr || reading->status != VIVEZERU5_READ || !reading->report.yearAsWritten) {
        return 0;
    }
    if (year != nullptr) {
        *year = *reading->report.yearAsWritten;
    }
    return 1;
}

int vivezeru5_reading_end(const vivezeru5_reading* reading, int64_t* line, const char** unread) {
    static const char kNothing[] = "";
    const bool known = reading != nullptr;
    if (line != nullptr) {
        *line = known ? reading->unreadLine : 0;
    }
    if (unread != nullptr) {
        *unread = known ? reading->unreadWord.c_str() : kNothing;
    }
    return known ? reading->end : VIVEZERU5_END_COMPLETE;
}

size_t vivezeru5_reading_station_count(const vivezeru5_reading* reading) {
    return reading != nullptr ? reading->report.stations.size() : 0;
}

int vivezeru5_reading_station_values(const vivezeru5_reading* reading, size_t station, int64_t* declared,
                                     int64_t* converted) {
    if (reading == nullptr || station >= reading->report.stations.size()) {
        return 0;
    }
    const StationValues& values = reading->report.stations[station];
    if (declared != nullptr) {
        *declared = values.declared;
    }
    if (converted != nullptr) {
        *converted = values.converted;
    }
    return values.stationId;
}

size_t vivezeru5_reading_problem_count(const vivezeru5_reading* reading) {
    return reading != nullptr ? reading->problems.size() : 0;
}

const char* vivezeru5_reading_problem(const vivezeru5_reading* reading, size_t index) {
    if (reading == nullptr || index >= reading->problems.size()) {
        return nullptr;
    }
    return reading->problems[index].c_str();
}

int vivezeru5_reading_outcome(const vivezeru5_reading* reading, size_t station, int slot) {
    if (reading == nullptr || station >= reading->report.findings.size() || slot < 0 || slot >= kDerivedValues) {
        return -1;
    }
    return static_cast<int>(reading->report.findings[station].outcomes[static_cast<std::size_t>(slot)]);
}

int vivezeru5_reading_outcomes(const vivezeru5_reading* reading, size_t station, int outcomes[VIVEZERU5_DERIVED_COUNT]) {
    if (reading == nullptr || outcomes == nullptr || station >= reading->report.findings.size()) {
        return 0;
    }
    for (int slot = 0; slot < kDerivedValues; ++slot) {
        outcomes[slot] = static_cast<int>(reading->report.findings[station].outcomes[static_cast<std::size_t>(slot)]);
    }
    return 1;
}

int vivezeru5_reading_parcel_index(const vivezeru5_reading* reading, size_t station, int index, float* value,
                                   int* outcome) {
    if (reading == nullptr || station >= reading->report.findings.size() || index < 0 ||
        index >= kParcelIndexCount) {
        return 0;
    }
    const ParcelIndices& indices = reading->report.findings[station].parcelIndices;
    if (value != nullptr) {
        *value = indices.values[static_cast<std::size_t>(index)];
    }
    if (outcome != nullptr) {
        *outcome = static_cast<int>(indices.outcomes[static_cast<std::size_t>(index)]);
    }
    return 1;
}

float vivezeru5_missing_height(void) { return kMissingHeight; }

const char* vivezeru5_outcome_flag(int outcome) { return outcomeFlag(static_cast<DerivedOutcome>(outcome)); }

const char* vivezeru5_outcome_reason(int outcome) { return outcomeReason(static_cast<DerivedOutcome>(outcome)); }

int vivezeru5_outcome_meaningless(int outcome) {
    return outcomeMeaningless(static_cast<DerivedOutcome>(outcome)) ? 1 : 0;
}

double vivezeru5_reading_parcel_celsius(const vivezeru5_reading* reading, size_t station, double pressure) {
    const float* values = stationAt(reading, station);
    if (values == nullptr || !vivezeru5_format_analysed(reading->format) || values[4] < 1) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const float* surface = values + kStationValues;
    const float* derived = surface + kValuesPerLevel * static_cast<std::size_t>(values[4]);
    return vivezeru5_lifted_parcel_celsius(surface[0], surface[2], derived[VIVEZERU5_LCL_PRESSURE],
                                           derived[VIVEZERU5_LCL_TEMPERATURE], pressure);
}

double vivezeru5_lifted_parcel_celsius(float surface_pressure, float surface_celsius, float lcl_pressure,
                                       float lcl_celsius, double pressure) {
    return withinBoundary(
        [&] {
            const LiftedParcel parcel = liftSurfaceParcel(surface_pressure, surface_celsius, lcl_pressure, lcl_celsius);
            return liftedParcelCelsius(parcel, pressure);
        },
        std::numeric_limits<double>::quiet_NaN());
}

double vivezeru5_dry_adiabat_celsius(double theta_kelvin, double pressure) {
    return withinBoundary([&] { return dryAdiabatCelsius(theta_kelvin, pressure); }, 0.0);
}

double vivezeru5_potential_temperature(double celsius, double pressure) {
    return withinBoundary([&] { return potentialTemperature288(celsius, pressure); }, 0.0);
}

double vivezeru5_saturation_celsius(double grams_per_kilogram, double pressure) {
    return withinBoundary([&] { return saturationCelsius(grams_per_kilogram, pressure); }, 0.0);
}

double vivezeru5_saturated_theta_e(double celsius, double pressure) {
    return withinBoundary(
        [&] { return static_cast<double>(parcelThetaE(static_cast<float>(celsius), static_cast<float>(pressure))); },
        0.0);
}

double vivezeru5_moist_adiabat_celsius(double theta_e, double pressure) {
    return withinBoundary(
        [&] {
            return static_cast<double>(
                moistAdiabatCelsius(static_cast<float>(theta_e), static_cast<float>(pressure)));
        },
        0.0);
}

const char* vivezeru5_version_string(void) { return VIVEZERU5_VERSION_STRING; }
int vivezeru5_version_major(void) { return VIVEZERU5_VERSION_MAJOR; }
int vivezeru5_version_minor(void) { return VIVEZERU5_VERSION_MINOR; }
int vivezeru5_version_patch(void) { return VIVEZERU5_VERSION_PATCH; }

}  // extern "C"
