// The C API's reading report.

#include "companion/reading_record.h"
#include "readers/block_layout.h"
#include "records/sounding_station.h"
#include "vivezeru5/vivezeru5_reading.h"

using namespace vivezeru5;

namespace {

// Whether the reader made a report: the input was read, or failed part of the way.
bool reported(const vivezeru5_reading* reading) {
    return reading != nullptr && (reading->status == VIVEZERU5_READ || reading->status == VIVEZERU5_READ_FAILED);
}

}  // namespace

extern "C" {

int64_t vivezeru5_reading_stations_declared(const vivezeru5_reading* reading) {
    return reported(reading) ? reading->report.stationsDeclared : -1;
}

int64_t vivezeru5_reading_stations_read(const vivezeru5_reading* reading) {
    return reported(reading) ? reading->report.stationsRead : 0;
}

int vivezeru5_reading_year_as_written(const vivezeru5_reading* reading, int* year) {
    if (!reported(reading) || !reading->report.yearAsWritten) {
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
    const StationReportValues& values = reading->report.stations[station];
    if (declared != nullptr) {
        *declared = values.declared;
    }
    if (converted != nullptr) {
        *converted = values.converted;
    }
    return values.stationId;
}

int vivezeru5_reading_station_id(const vivezeru5_reading* reading, size_t station, int64_t* id) {
    if (reading == nullptr || !reading->report.keepsEveryStation) {
        return 0;
    }
    std::optional<std::int64_t> found;
    if (station < reading->report.stations.size()) {
        found = reading->report.stations[station].stationId;
    } else if (station < reading->report.surfaceIds.size()) {
        found = reading->report.surfaceIds[station];
    }
    if (!found) {
        return 0;
    }
    if (id != nullptr) {
        *id = *found;
    }
    return 1;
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

float vivezeru5_missing_height(void) { return kMissingHeight; }

float vivezeru5_missing_value(void) { return kMissingValue; }

}  // extern "C"
