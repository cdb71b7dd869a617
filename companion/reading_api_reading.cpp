// The C API's readings: a file (opened and read once), bytes in memory or a stream, read whole or
// station by station, and what a reading holds.

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "companion/block_shape.h"
#include "companion/file_format.h"
#include "companion/foreign_input.h"
#include "companion/format_mismatch.h"
#include "companion/format_recognition.h"
#include "companion/reading_api_boundary.h"
#include "companion/reading_problems.h"
#include "companion/reading_record.h"
#include "companion/stream_input.h"
#include "readers/data_source.h"
#include "readers/reader_calls.h"
#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {
namespace {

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

// What `stream` gives when it is a file read as a stream: a file that
// gives no byte (a directory) cannot be opened, as it would be as a path;
// one that fails part of the way is a reading that failed.
struct StreamRead {
    StreamInput* stream = nullptr;
    bool file = false;

    bool fileFailed() const { return file && stream->failed() && stream->bytesTaken() == 0; }
};

// A stream that failed: a reading that failed, its errno kept and said.
void noteFailedInput(vivezeru5_reading& reading, const StreamInput& stream) {
    reading.status = VIVEZERU5_READ_FAILED;
    reading.openError = stream.error();
    reading.problems.push_back(std::string("reading the input failed: ") +
                               std::strerror(stream.error() != 0 ? stream.error() : EIO));
}

// The format to read `source` as: the one given, or the one recognised.
// Either way the reading notes what recognition makes of the first bytes,
// which a stream keeps and gives the reader again: a host that names a
// format and skips unrecognised files opens each once.
bool chooseFormat(vivezeru5_reading& reading, const DataSource& source, int format, const StreamRead& read) {
    if (format != 0 && formatTraits(format) == nullptr) {
        reading.status = VIVEZERU5_UNRECOGNISED;
        return false;
    }
    const Recognition recognition = recogniseFile(read.stream != nullptr ? read.stream->head() : source);
    if (recognition.format) {
        reading.recognised = static_cast<int>(*recognition.format);
    }
    if (format != 0) {
        reading.format = format;
        return true;
    }
    if (!recognition.opened || read.fileFailed()) {
        reading.status = VIVEZERU5_CANNOT_OPEN;
        reading.openError = read.fileFailed() ? read.stream->error() : recognition.openError;
        return false;
    }
    if (read.stream != nullptr && read.stream->failed() && !recognition.format) {
        noteFailedInput(reading, *read.stream);  // never "not recognised": nothing could be read
        return false;
    }
    if (!recognition.format) {
        reading.status = VIVEZERU5_UNRECOGNISED;
        if (read.stream != nullptr) {
            const std::string_view head = read.stream->headRead();
            reading.foreign = foreignKindOfHead(reinterpret_cast<const unsigned char*>(head.data()), head.size());
        } else {
            reading.foreign = foreignKindOf(source);
        }
        if (recognition.endedOnLongToken) {
            reading.problems.push_back(longTokenProblem());
        }
        return false;
    }
    reading.format = static_cast<int>(*recognition.format);
    return true;
}

// A reader that returned no block: the input could not be opened or read, or was rejected.
void noteNoBlock(vivezeru5_reading& reading, const DataSource& source, const StreamRead& read) {
    if (read.stream != nullptr) {
        reading.status = read.fileFailed()       ? VIVEZERU5_CANNOT_OPEN
                         : read.stream->failed() ? VIVEZERU5_READ_FAILED
                                                 : VIVEZERU5_REJECTED;
        reading.openError = read.stream->failed() ? read.stream->error() : 0;
        return;
    }
    errno = 0;
    const DataInput file(source);
    if (!file.isOpen()) {
        reading.status = VIVEZERU5_CANNOT_OPEN;
        reading.openError = errno;
        return;
    }
    reading.status = VIVEZERU5_REJECTED;
}

// Why the input is not of the format named for it, in a sentence, when what
// the reader took from its start tells: read again from the start (bytes
// in memory, or what the stream gave the reader, when it still holds them).
std::optional<std::string> namedFormatMismatch(const DataSource& source, FileFormat format, const StreamRead& read) {
    std::optional<FormatMismatch> mismatch;
    if (read.stream == nullptr) {
        mismatch = findFormatMismatch(source, format);
    } else if (const std::optional<std::string_view> start = read.stream->readFromStart()) {
        mismatch = findFormatMismatch(DataSource::memory(start->data(), start->size()), format);
    }
    if (!mismatch) {
        return std::nullopt;
    }
    const std::optional<UnreadTextFound> at =
        read.stream != nullptr ? read.stream->unreadTextAt(mismatch->offset) : unreadTextAt(source, mismatch->offset);
    return formatMismatchSentence(format, *mismatch, at);
}

// Reads `source` (bytes in memory), or, when `read` has a stream, the stream
// it reads: its head for recognition, then the whole of it.
void read(vivezeru5_reading& reading, const DataSource& source, int format, const ProgressSink& progress,
          const StreamRead& read = {}, const StationListener& listener = {}) {
    StreamInput* const stream = read.stream;
    if (!chooseFormat(reading, source, format, read)) {
        return;
    }
    const auto fileFormat = static_cast<FileFormat>(reading.format);
    const ReadingContext context{progress, nullptr, &reading.report, listener};
    reading.block.reset(callReader(fileFormat, source, context));
    if (!reading.block) {
        noteNoBlock(reading, source, read);
        reading.problems = refusalProblems(reading.report);
        if (reading.status == VIVEZERU5_READ_FAILED) {
            noteFailedInput(reading, *stream);
        }
        if (reading.report.unallocatedFloats) {
            reading.status = VIVEZERU5_NO_MEMORY;
        }
        if (reading.status == VIVEZERU5_REJECTED) {  // named or recognised: why the reader took none of it
            if (const std::optional<std::string> why = namedFormatMismatch(source, fileFormat, read)) {
                reading.problems.insert(reading.problems.begin(), *why);
            }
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
    const std::optional<UnreadTextFound> unread = stream != nullptr ? stream->unreadTextAt(reading.report.stopOffset)
                                                                    : unreadTextAt(source, reading.report.stopOffset);
    if (unread) {
        reading.unreadLine = unread->line;
        reading.unreadWord = unread->word;
    }
    reading.end = readingEnd(reading.report, unread.has_value());
    // A format named for an input with text and no station of that format
    // in it: the reading fails and says why (a file that declares no station
    // is read as one of none).
    if (format != 0 && reading.report.stationsRead == 0 && unread && reading.report.stationsDeclared != 0 &&
        !(stream != nullptr && stream->failed())) {
        const std::optional<std::string> why = namedFormatMismatch(source, fileFormat, read);
        reading.status = VIVEZERU5_REJECTED;
        reading.block.reset();
        reading.length = 0;
        reading.stationOffsets.clear();
        reading.problems = readingProblems(reading.report, fileFormat, why ? std::nullopt : unread);
        if (why) {
            reading.problems.insert(reading.problems.begin(), *why);
        }
        return;
    }
    reading.problems = readingProblems(reading.report, fileFormat, unread);
    if (stream != nullptr && stream->failed()) {  // a file that failed part of the way too
        noteFailedInput(reading, *stream);
    }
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

// The next bytes of an open file, as a stream's chunk reader: -1 when
// reading failed (errno as fread left it).
long long readOpenFile(void* context, void* buffer, size_t capacity) {
    auto& file = *static_cast<DataInput*>(context);
    const std::size_t count = file.read(static_cast<unsigned char*>(buffer), capacity);
    return count == 0 && file.failed() ? -1 : static_cast<long long>(count);
}

// Reads the file at `path` (a path source), opened once and read once, front
// to back, as a stream of a known size: recognition, the foreign-input check,
// the reader and the unread-text report all take the same bytes.
void readFile(vivezeru5_reading& reading, const DataSource& path, int format, const ProgressSink& progress,
              const StationListener& listener = {}) {
    errno = 0;
    DataInput file(path);
    if (!file.isOpen()) {
        reading.status = VIVEZERU5_CANNOT_OPEN;
        reading.openError = errno;
        return;
    }
    StreamInput stream(&readOpenFile, &file, file.knownSize().value_or(-1));
    read(reading, stream.whole(), format, progress, StreamRead{&stream, true}, listener);
}

// A new reading of `source`: a file named by a path, or bytes in memory;
// null only when memory runs out.
vivezeru5_reading* newReading(const DataSource& source, int format, const ProgressSink& progress) {
    return newReadingBy([&](vivezeru5_reading& reading) {
        if (source.kind == DataSource::Kind::Memory) {
            read(reading, source, format, progress);
        } else {
            readFile(reading, source, format, progress);
        }
    });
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

}  // namespace
}  // namespace vivezeru5

using namespace vivezeru5;

extern "C" {

vivezeru5_reading* vivezeru5_read(const char* path, int format, unsigned flags) {
    return newReadingWithFlags(DataSource::utf8Path(path), format, flags);
}

vivezeru5_reading* vivezeru5_read_with_progress(const char* path, int format, vivezeru5_progress_sink sink,
                                                void* context) {
    return newReading(DataSource::utf8Path(path), format, ProgressSink{sink, context});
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
        vivezeru5::read(reading, stream.whole(), format, ProgressSink{sink, sink_context}, StreamRead{&stream, false});
    });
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
            readFile(reading, DataSource::utf8Path(path), chosen.format, progress, listener);
            return;
        }
        StreamInput stream(read, stream_context);
        vivezeru5::read(reading, stream.whole(), chosen.format, progress, StreamRead{&stream, false}, listener);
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

int vivezeru5_reading_recognised(const vivezeru5_reading* reading) {
    return reading != nullptr ? reading->recognised : 0;
}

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

}  // extern "C"
