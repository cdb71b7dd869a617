#include "show.h"

#include "messages.h"
#include "station_choice.h"
#include "text_report.h"

namespace vivezeru5::cli {
namespace {

RowStyle rowStyleOf(const ShowRequest& request, TableKind table, FileFormat format) {
    RowColumns columns = columnsOf(format);
    columns.raw = request.raw;
    columns.parameters = request.parameters;
    return {table, columns, request.noValue, table == TableKind::JsonLines};
}

void printTable(OutputStream& out, const FileContents& reading, const RowStyle& style) {
    if (style.table == TableKind::Json) {
        out.write(jsonDocument(reading, style));
        return;
    }
    if (style.table == TableKind::Csv) {
        out.write(csvHeader(style));
    }
    out.write(finishedRows(reading, style));
}

// `show --csv` or `--jsonl` of a whole file, read station by station: each
// row held until the file is read through, when its problems are known (a
// CSV header first: its columns are the format's).
int runTableAsItComes(const ShowRequest& request, TableKind table, OutputStream& out) {
    std::optional<PendingRows> rows;
    const StationHandler onStation = [&](FileContents& station) {
        if (!rows) {
            rows.emplace(rowStyleOf(request, table, station.format));
        }
        rows->add(station);
    };
    const FileContents reading = readStationByStation(request.path, request.shared.format, request.progress, onStation);
    if (!rows && reading.failure.empty()) {
        rows.emplace(rowStyleOf(request, table, reading.format));
    }
    if (rows) {
        if (table == TableKind::Csv) {
            out.write(csvHeader(rows->style()));
        }
        rows->finish(problemsText(reading), [&](const std::string& row) { out.write(row); });
    }
    if (!reading.failure.empty()) {
        reportAbout(reading.path, reading.failure);
    }
    reportProblems(reading);
    return exitStatusOf(reading.outcome());
}

}  // namespace

int runShow(const ShowRequest& request, OutputStream& out) {
    const std::optional<TableKind> table = request.table;
    if (!request.dump && !request.shared.choice.any() && (table == TableKind::Csv || table == TableKind::JsonLines)) {
        return runTableAsItComes(request, *table, out);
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
        } else if (table) {
            printTable(out, reading, rowStyleOf(request, *table, reading.format));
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

}  // namespace vivezeru5::cli
