#include "batch/batch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "batch/batch_options.h"
#include "command_line/messages.h"
#include "platform/platform.h"
#include "platform/utf8_paths.h"
#include "reading/file_reading.h"
#include "reading/station_choice.h"
#include "tables/station_rows.h"
#include "vivezeru5/vivezeru5.hpp"

namespace vivezeru5::cli {
namespace {

// What one file gives the summary, once read (its rows go to the table as they come).
struct FileResult {
    std::vector<std::string> messages;  // for standard error, without the program name
    ReadOutcome outcome = ReadOutcome::Whole;
    std::size_t stations = 0;
    std::size_t problems = 0;
    bool skipped = false;    // found in a directory walk: no station file, or a directory passed over
    std::string skipReason;  // why, for -v and --skipped
    std::vector<std::pair<std::string, std::string>> listed;  // for --problems: kind ("failure", "problem") and reason
};

constexpr const char* kFailureKind = "failure";
constexpr const char* kProblemKind = "problem";

// A file to read, or what the walk found instead of one.
struct Input {
    enum class Kind {
        File,     // to be read
        Skipped,  // a link the walk does not follow: counted; `message` says why, or is empty for
                  // a folder link without --follow-links
        Failure,  // a folder that cannot be listed: `message` says why
    };
    std::string path;
    bool walked = false;  // found in a folder walk or by a pattern, not named
    Kind kind = Kind::File;
    std::string message;
};

constexpr const char* kLinkedDirectoryReason = "a directory reached through a symbolic link (--follow-links walks it)";

bool holdsWildcard(const std::string& argument) { return argument.find_first_of("*?[") != std::string::npos; }

// The entries of the companion's walk of `root` (a folder, or a pattern):
// the files it reads, the links it names and the folders it cannot list.
std::vector<Input> walkedInputs(const std::string& root, const BatchRequest& request) {
    WalkOptions options;
    options.include = request.include;
    options.exclude = request.exclude;
    options.follow_folder_links = request.followLinks;
    std::vector<Input> inputs;
    for (WalkEntry& entry : walk_archive(pathFromUtf8(root), options)) {
        Input input{utf8FromPath(entry.path), true, Input::Kind::File, ""};
        switch (entry.kind) {
            case WalkKind::found:
            case WalkKind::named:
                break;
            case WalkKind::link_not_followed:
                input.kind = Input::Kind::Skipped;
                break;
            case WalkKind::failure:
                input.kind = Input::Kind::Failure;
                input.message = std::move(entry.reason);
                break;
            default:
                input.kind = Input::Kind::Skipped;
                input.message = std::move(entry.reason);
                break;
        }
        inputs.push_back(std::move(input));
    }
    return inputs;
}

// Whether `path` is the table's file, the list of skipped files or of problems, which are never read.
bool isOutput(const BatchRequest& request, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto same = [&](const std::optional<std::string>& output) {
        return output && fs::equivalent(pathFromUtf8(path), pathFromUtf8(*output), error);
    };
    return same(request.outputPath) || same(request.skippedPath) || same(request.problemsPath);
}

// A file reached a second time (named twice, a folder and a file in it,
// two folders that hold it through links): skipped, naming where it is read.
void skipRepeatedFiles(std::vector<Input>& inputs) {
    namespace fs = std::filesystem;
    std::unordered_map<fs::path::string_type, std::string> read;  // what each file is: the path it is read by
    for (Input& input : inputs) {
        std::error_code error;
        if (input.kind != Input::Kind::File || input.path == "-") {
            continue;
        }
        const fs::path identity = fs::canonical(pathFromUtf8(input.path), error);
        if (error) {
            continue;  // not there: its reading says so
        }
        const auto [first, fresh] = read.emplace(identity.native(), input.path);
        if (!fresh) {
            input.kind = Input::Kind::Skipped;
            input.message = "the same file as " + first->second + ", read there";
        }
    }
}

// The files named, with the files of each named folder or pattern as the
// companion's walk gives them, passing over the files the table and the
// list of skipped files are being written to; a file reached twice is read
// once.
std::vector<Input> collectInputs(const BatchRequest& request) {
    namespace fs = std::filesystem;
    std::vector<Input> inputs;
    for (const std::string& argument : request.inputs) {
        std::error_code error;
        const fs::path path = pathFromUtf8(argument);
        const bool walked =
            fs::is_directory(path, error) || (holdsWildcard(argument) && !fs::exists(fs::symlink_status(path, error)));
        if (!walked) {
            inputs.push_back({argument, false, Input::Kind::File, ""});
            continue;
        }
        for (Input& input : walkedInputs(argument, request)) {
            if (input.kind != Input::Kind::File || !isOutput(request, input.path)) {
                inputs.push_back(std::move(input));
            }
        }
    }
    skipRepeatedFiles(inputs);
    return inputs;
}

// How far the reading of one file has come.
struct BytesRead {
    std::int64_t read = 0;
    std::int64_t size = -1;  // unknown: a stream
};

// Where a file's rows go as its stations are read (an empty row: none for
// this station), with how far the reading has come: to the writer, in order.
using RowSink = std::function<void(std::string row, BytesRead progress)>;

// The rows of a table: every column, so that files of every format fit one table.
RowStyle rowStyleOf(const BatchRequest& request) {
    RowColumns columns = everyColumn();
    columns.raw = request.raw;
    columns.parameters = request.parameters;
    columns.levels = request.levels;
    return {request.writer, columns, request.noValue, false};
}

FileResult failed(const std::string& path, const std::string& reason) {
    FileResult result;
    result.outcome = ReadOutcome::Unreadable;
    result.messages.push_back(path + ": " + reason);
    result.listed.emplace_back(kFailureKind, reason);
    return result;
}

// A file's rows are held until it is read through: each ends in the file's
// problems, and the rows of a file whose reading failed part-way (a
// truncated .gz) carry why. The bar still hears of each station.
FileResult readRows(const Input& input, const BatchRequest& request, const RowSink& rowOut) {
    FileResult result;
    if (input.kind == Input::Kind::Failure) {
        return failed(input.path, input.message);
    }
    if (input.kind == Input::Kind::Skipped) {
        result.skipped = true;
        if (!input.message.empty()) {
            result.messages.push_back(input.path + ": " + input.message);
        }
        result.skipReason = !input.message.empty() ? input.message : kLinkedDirectoryReason;
        return result;
    }
    const RowStyle style = rowStyleOf(request);
    PendingRows rows(style);
    const StationHandler onStation = [&](FileContents& station) {
        if (request.station) {
            keepStationsOf(station, *request.station);
        }
        rows.add(station);
        rowOut({}, BytesRead{station.bytesRead, station.inputSize});
    };
    const FileContents reading = readStationByStation(input.path, request.format, request.progress, onStation);
    if (input.walked && reading.notStationFile) {
        result.skipped = true;
        result.skipReason = reading.notStationReason;
        return result;
    }
    rows.finish(problemsText(reading), [&](std::string row) {
        rowOut(std::move(row), BytesRead{reading.bytesRead, reading.inputSize});
    });
    result.stations = rows.size();
    for (const std::string& problem : reading.problems) {
        result.messages.push_back(input.path + ": " + problem);
        result.listed.emplace_back(kProblemKind, problem);
    }
    result.problems = reading.problems.size();
    result.outcome = reading.outcome();
    if (result.outcome == ReadOutcome::Unreadable) {
        result.messages.push_back(input.path + ": " + reading.failure);
        result.listed.emplace_back(kFailureKind, reading.failure);
    }
    return result;
}

// A file that fails in any way, even for want of memory, is one failure of
// the batch and not the end of it.
FileResult processFile(const Input& input, const BatchRequest& request, const RowSink& rowOut) {
    try {
        return readRows(input, request, rowOut);
    } catch (const std::exception& error) {
        return failed(input.path, std::string("cannot be read: ") + error.what());
    }
}

// The rows and results of the files, handed from the reading threads to the
// writer in input order: a file's rows as they come, then its result.
class OrderedResults {
public:
    explicit OrderedResults(std::size_t count) : slots_(count) {}

    void addRow(std::size_t index, std::string row, BytesRead progress) {
        {
            const std::lock_guard lock(mutex_);
            Slot& slot = slots_[index];
            slot.rows.push_back(std::move(row));
            slot.progress = progress;
        }
        ready_.notify_all();
    }

    void put(std::size_t index, FileResult result) {
        {
            const std::lock_guard lock(mutex_);
            slots_[index].result = std::move(result);
        }
        ready_.notify_all();
    }

    // The rows of file `index` that came since the last take, into `rows`;
    // its result once it is read whole (then no more rows come).
    std::optional<FileResult> take(std::size_t index, std::vector<std::string>& rows, BytesRead& progress) {
        std::unique_lock lock(mutex_);
        Slot& slot = slots_[index];
        ready_.wait(lock, [&] { return !slot.rows.empty() || slot.result.has_value(); });
        rows.clear();
        rows.swap(slot.rows);
        progress = slot.progress;
        std::optional<FileResult> result;
        if (rows.empty()) {
            result = std::move(slot.result);
            slot.result.reset();
        }
        return result;
    }

private:
    struct Slot {
        std::vector<std::string> rows;
        BytesRead progress;
        std::optional<FileResult> result;
    };
    std::mutex mutex_;
    std::condition_variable ready_;
    std::vector<Slot> slots_;
};

// "512.0 MiB" and the like.
std::string byteText(std::int64_t bytes) {
    static const char* const kUnits[] = {"B", "KiB", "MiB", "GiB", "TiB"};
    double value = static_cast<double>(bytes);
    int unit = 0;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", value, kUnits[unit]);
    return text;
}

// The bar on a terminal: files done of all, and of the file being read its
// bytes read (of its size, with the time its rest should take at the pace so far).
class ProgressBar {
public:
    void show(std::size_t done, std::size_t total, const BytesRead* reading = nullptr) {
        constexpr std::size_t kWidth = 30;
        const double fileShare =
            reading != nullptr && reading->size > 0
                ? std::min(1.0, static_cast<double>(reading->read) / static_cast<double>(reading->size))
                : 0.0;
        const std::size_t filled =
            total == 0 ? kWidth : static_cast<std::size_t>((static_cast<double>(done) + fileShare) * kWidth / total);
        std::string line = "\r[" + std::string(filled, '#') + std::string(kWidth - filled, ' ') + "] " +
                           std::to_string(done) + "/" + std::to_string(total) + " files";
        if (reading != nullptr) {
            line += ", " + byteText(reading->read);
            if (reading->size > 0) {
                line += " of " + byteText(reading->size) + timeLeft(fileShare);
            }
        }
        std::fprintf(stderr, "%-78s", line.c_str());
        std::fflush(stderr);
    }

    // Whether a tenth of a second has passed since the file's bytes were last shown.
    bool due() {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastShown_ < std::chrono::milliseconds(100)) {
            return false;
        }
        lastShown_ = now;
        return true;
    }

    void startFile() { fileStart_ = std::chrono::steady_clock::now(); }

private:
    std::string timeLeft(double share) const {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - fileStart_).count();
        if (share <= 0 || elapsed < 1) {
            return "";
        }
        const auto seconds = static_cast<long long>(elapsed * (1 - share) / share);
        char text[32];
        std::snprintf(text, sizeof text, ", %lld:%02lld left", seconds / 60, seconds % 60);
        return text;
    }

    std::chrono::steady_clock::time_point fileStart_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastShown_{};
};

void clearProgress() {
    std::fprintf(stderr, "\r%78s\r", "");
    std::fflush(stderr);
}

std::string counted(std::size_t count, const char* singular, const char* plural) {
    return std::to_string(count) + " " + (count == 1 ? singular : plural);
}

struct Summary {
    std::size_t files = 0;
    std::size_t stations = 0;
    std::size_t withProblems = 0;  // files read with problems
    std::size_t failures = 0;
    std::size_t skipped = 0;
    bool written = true;                                            // every row reached the output
    std::vector<std::pair<std::string, std::string>> skippedFiles;  // path and reason
    std::vector<std::array<std::string, 3>> listed;                 // path, kind and reason of each failure and problem
};

// The table's start: the CSV header or JSON's "[", handed to the system at
// once, so that an output that refuses it stops the batch before a file is read.
void writeTableStart(const BatchRequest& request, OutputStream& out) {
    out.write(request.writer->start(rowStyleOf(request)));
    out.flush();
}

// Writes the table, taking each file's result as soon as it and every file
// before it are read, with its messages on standard error; stops at the
// first write that fails.
Summary writeInOrder(OrderedResults& results, const std::vector<Input>& inputs, const BatchRequest& request,
                     OutputStream& out) {
    const std::size_t count = inputs.size();
    const TableWriter& writer = *request.writer;
    const bool progress = !request.quiet && isTerminal(stderr);
    ProgressBar bar;
    Summary summary;
    bool firstRow = true;
    std::vector<std::string> rows;
    BytesRead reading;
    for (std::size_t index = 0; index < count && !out.failed(); ++index) {
        bar.startFile();
        std::optional<FileResult> taken;
        while (!(taken = results.take(index, rows, reading))) {
            for (const std::string& row : rows) {
                if (row.empty() || out.failed()) {
                    continue;
                }
                out.write(firstRow ? writer.beforeFirst : writer.between);
                out.write(row);
                if (firstRow) {
                    out.flush();  // JSON Lines has no header: its first row is the first write
                }
                firstRow = false;
            }
            if (progress && bar.due()) {
                bar.show(index, count, &reading);
            }
        }
        const FileResult& result = *taken;
        if (progress && index > 0 && !result.messages.empty()) {
            clearProgress();
        }
        for (const std::string& message : result.messages) {
            reportMessage(message);
        }
        if (result.skipped) {
            const std::string& path = inputs[index].path;
            if (request.namesSkipped && result.messages.empty()) {
                reportAbout(path, "skipped: " + result.skipReason);
            }
            summary.skippedFiles.emplace_back(path, result.skipReason);
        }
        for (const auto& [kind, reason] : result.listed) {
            summary.listed.push_back({inputs[index].path, kind, reason});
        }
        summary.files += result.skipped ? 0 : 1;
        summary.skipped += result.skipped ? 1 : 0;
        summary.stations += result.stations;
        summary.withProblems += result.problems > 0 && result.outcome != ReadOutcome::Unreadable ? 1 : 0;
        summary.failures += result.outcome == ReadOutcome::Unreadable ? 1 : 0;
        if (progress) {
            bar.show(index + 1, count);
        }
    }
    out.write(writer.end);
    if (progress && count > 0) {
        clearProgress();
    }
    summary.written = out.finish();
    return summary;
}

// The skipped files as CSV, a header line and one line each: file,reason.
bool writeSkippedList(const std::string& path, const std::vector<std::pair<std::string, std::string>>& files) {
    OutputStream out(path);
    out.write("file,reason\n");
    for (const auto& [file, reason] : files) {
        out.write(csvField(file) + "," + csvField(reason) + "\n");
    }
    return out.finish();
}

// The failures and problems as CSV, a header line and one line each:
// file,kind,reason, kind "failure" (the file could not be read, or not to
// its end) or "problem" (read, but the file and the reading disagree).
bool writeProblemsList(const std::string& path, const std::vector<std::array<std::string, 3>>& listed) {
    OutputStream out(path);
    out.write("file,kind,reason\n");
    for (const auto& [file, kind, reason] : listed) {
        out.write(csvField(file) + "," + kind + "," + csvField(reason) + "\n");
    }
    return out.finish();
}

void printSummary(const Summary& summary) {
    reportMessage(counted(summary.files, "file", "files") + ", " + counted(summary.stations, "station", "stations") +
                  ", " + counted(summary.withProblems, "file with problems", "files with problems") + ", " +
                  counted(summary.failures, "failure", "failures") + ", " + std::to_string(summary.skipped) +
                  " skipped" + (summary.written ? "" : "; the output was not written"));
}

}  // namespace

int runBatch(const BatchRequest& request, OutputStream& out) {
    const std::vector<Input> inputs = collectInputs(request);
    writeTableStart(request, out);
    OrderedResults results(inputs.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < inputs.size(); index = next++) {
            const RowSink rowOut = [&results, index](std::string row, BytesRead progress) {
                results.addRow(index, std::move(row), progress);
            };
            results.put(index, processFile(inputs[index], request, rowOut));
        }
    };
    const std::size_t threads =
        out.failed() ? 0 : std::clamp<std::size_t>(request.jobs, 1, std::max<std::size_t>(inputs.size(), 1));
    std::vector<std::jthread> workers;
    for (std::size_t t = 0; t < threads; ++t) {
        workers.emplace_back(work);
    }
    const Summary summary = writeInOrder(results, inputs, request, out);
    next = inputs.size();  // the workers take no further file
    if (request.station && summary.stations == 0 && summary.written) {
        reportMessage("no station " + std::to_string(*request.station) + " in the files read");
    }
    if (!request.quiet) {
        printSummary(summary);
    }
    const bool skippedListed = !request.skippedPath || writeSkippedList(*request.skippedPath, summary.skippedFiles);
    const bool problemsListed = !request.problemsPath || writeProblemsList(*request.problemsPath, summary.listed);
    if (summary.failures > 0 || !summary.written || !skippedListed || !problemsListed) {
        return exitStatusOf(ReadOutcome::Unreadable);
    }
    return exitStatusOf(summary.withProblems > 0 ? ReadOutcome::WithProblems : ReadOutcome::Whole);
}

namespace {

class BatchRun : public CommandRun {
public:
    std::string take(const ParsedOption& option) override { return takeBatchOption(option, options_); }

    std::string check(const SharedOptions&) const override { return batchOptionsError(options_); }

    int run(const SharedOptions& shared, const std::vector<std::string>& files, OutputStream& out) const override {
        BatchRequest request;
        request.inputs = files;
        request.format = shared.format;
        request.writer = &options_.writer();
        request.noValue = options_.table.noValue.value_or("");
        request.raw = options_.table.raw;
        request.parameters = options_.table.parameters;
        request.levels = options_.levels;
        request.station = shared.choice.id;
        request.followLinks = options_.followLinks;
        request.jobs = options_.jobs != 0 ? options_.jobs : std::max(1u, std::thread::hardware_concurrency());
        request.outputPath = shared.output;
        request.progress = shared.progress();
        request.quiet = shared.quiet;
        request.namesSkipped = shared.verbose;
        request.skippedPath = options_.skippedList;
        request.problemsPath = options_.problemsList;
        request.include = options_.include;
        request.exclude = options_.exclude;
        return runBatch(request, out);
    }

    // The table's start is written before the first file is read.
    bool keepsOutputWithoutData() const override { return true; }

private:
    BatchOptions options_;
};

}  // namespace

std::unique_ptr<CommandRun> startBatch() { return std::make_unique<BatchRun>(); }

}  // namespace vivezeru5::cli
