#include "reading/blocks.h"

#include "reading/value_names.h"

namespace vivezeru5::cli {

BlockView viewBlock(const float* block, std::size_t length, FileFormat format) {
    BlockView view;
    view.length = length;
    const FormatShape& shape = traitsOf(format).shape;
    const BlockWalk walk = walk_block({block, length}, format);
    const std::vector<StationPlace>& stations = walk.stations;
    if (walk.fit == BlockFit::no_header || walk.fit == BlockFit::bad_count) {
        view.problem = block_fit_text(walk.fit);
        return view;
    }
    const float* time = block + shape.time_at;
    view.time = {time[0], time[1], time[2], time[3]};
    view.stationCount = static_cast<std::size_t>(block[shape.station_count_at]);
    const PositionIndexes& at = positionIndexes(ValueGroup::station);
    for (std::size_t k = 0; k < stations.size(); ++k) {
        const StationPlace& station = stations[k];
        const float* values = block + station.start;
        if (shape.soundings == 0) {
            view.surfaces.push_back({values, k, std::nullopt});
            continue;
        }
        view.soundings.push_back({k, values[at.id], values[at.longitude], values[at.latitude], values[at.elevation],
                                  station.level_count, block + station.levels,
                                  station.derived != 0 ? block + station.derived : nullptr, std::nullopt});
    }
    if (shape.soundings == 0) {
        // The reports the header counts: the block keeps room after them for
        // those the file declares but did not hold.
        view.length = stations.empty() ? static_cast<std::size_t>(shape.header_values) : stations.back().end;
    }
    if (walk.fit != BlockFit::whole) {
        view.problem = block_fit_text(walk.fit);
    }
    return view;
}

}  // namespace vivezeru5::cli
