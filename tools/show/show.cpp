#include "show/show.h"

#include "command_line/messages.h"
#include "reading/station_choice.h"
#include "tables/table_options.h"
#include "tables/text_report.h"

namespace vivezeru5::cli {
namespace {

RowStyle rowStyleOf(const ShowRequest& request, const TableWriter& writer, FileFormat format) {
    RowColumns columns = columnsOf(format);
    columns.raw = request.raw;
    columns.parameters = request.parameters;
    return {&writer, columns, request.noValue, writer.nestsLevels};
}

void printTable(OutputStream& out, const FileContents& reading, const RowStyle& style) {
    if (style.writer->document != nullptr) {
        out.write(style.writer->document(reading, style));
        return;
    }
    out.write(style.writer->start(style));
    out.write(finishedRows(reading, style));
}

// `show --csv` or `--jsonl` of a whole file, read station by station: each
// row held until the file is read through, when its problems are known (a
// CSV header first: its columns are the format's).
int runTableAsItComes(const ShowRequest& request, const TableWriter& writer, OutputStream& out) {
    std::optional<PendingRows> rows;
    const StationHandler onStation = [&](FileContents& station) {
        if (!rows) {
            rows.emplace(rowStyleOf(request, writer, station.format));
        }
        rows->add(station);
    };
    const FileContents reading = readStationByStation(request.path, request.shared.format, request.progress, onStation);
    if (!rows && reading.failure.empty()) {
        rows.emplace(rowStyleOf(request, writer, reading.format));
    }
    if (rows) {
        out.write(writer.start(rows->style()));
        rows->finish(problemsText(reading), [&](const std::string& row) { out.write(row); });
    }
    if (!reading.failure.empty()) {
        reportAbout(reading.path, reading.failure);
    }
    reportProblems(reading);
    return exitStatusOf(reading.outcome());
}

// show: the tables' options of its own.
class ShowRun : public CommandRun {
public:
    explicit ShowRun(bool dump) : dump_(dump) {}

    std::string take(const ParsedOption& option) override {
        std::string error;
        takeTableOption(option, table_, error);
        return error;
    }

    std::string check(const SharedOptions&) const override { return tableOptionsError(table_, table_.writer); }

    int run(const SharedOptions& shared, const std::vector<std::string>& files, OutputStream& out) const override {
        ShowRequest request;
        request.path = files.front();
        request.shared = shared;
        request.dump = dump_;
        request.writer = table_.writer;
        request.noValue = table_.noValue.value_or("");
        request.raw = table_.raw;
        request.parameters = table_.parameters;
        request.progress = shared.progress();
        return runShow(request, out);
    }

private:
    bool dump_;
    TableOptions table_;
};

}  // namespace

int runShow(const ShowRequest& request, OutputStream& out) {
    const TableWriter* writer = request.writer;
    if (!request.dump && !request.shared.choice.any() && writer != nullptr && writer->document == nullptr) {
        return runTableAsItComes(request, *writer, out);
    }
    FileContents reading = readFile(request.path, request.shared.format, request.progress);
    if (reading.block && request.shared.choice.any()) {
        if (const auto message = keepChosenStation(reading, request.shared.choice)) {
            reportAbout(reading.path, *message);
            return kExitNoData;
        }
    }
    if (reading.block) {
        if (request.dump) {
            printBlock(out, reading);
        } else if (writer != nullptr) {
            printTable(out, reading, rowStyleOf(request, *writer, reading.format));
        } else {
            printTextReport(out, reading, request.parameters);
        }
    }
    if (!reading.failure.empty()) {
        reportAbout(reading.path, reading.failure);
    }
    reportProblems(reading);
    return exitStatusOf(reading.outcome());
}

std::unique_ptr<CommandRun> startShow() { return std::make_unique<ShowRun>(false); }

std::unique_ptr<CommandRun> startDump() { return std::make_unique<ShowRun>(true); }

}  // namespace vivezeru5::cli
