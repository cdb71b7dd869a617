#include "reading/station_choice.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <vector>

#include "reading/value_names.h"
#include "tables/value_text.h"

namespace vivezeru5::cli {
namespace {

// The ids and places of the file's stations, sounding or surface.
struct Candidate {
    std::size_t index;     // in the view
    std::size_t position;  // in the file
    double id;             // as the file writes it, when the companion gives it
    std::string shown;     // the id as the tool writes it
};

std::vector<Candidate> candidatesOf(const FileContents& reading) {
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < reading.view.soundings.size(); ++i) {
        const SoundingStationView& station = reading.view.soundings[i];
        const double id = station.fileId ? static_cast<double>(*station.fileId) : static_cast<double>(station.id);
        candidates.push_back({i, station.position, id, identifierText(station)});
    }
    const int id = positionIndexes(ValueGroup::surface).id;
    for (std::size_t i = 0; i < reading.view.surfaces.size(); ++i) {
        const SurfaceStationView& surface = reading.view.surfaces[i];
        const float value = surface.values[id];
        if (surface.fileId) {
            candidates.push_back(
                {i, surface.position, static_cast<double>(*surface.fileId), std::to_string(*surface.fileId)});
        } else {
            candidates.push_back({i, surface.position, static_cast<double>(value), identifierText(value)});
        }
    }
    return candidates;
}

bool matches(const Candidate& candidate, const StationChoice& choice) {
    return (!choice.id || candidate.id == static_cast<double>(*choice.id)) &&
           (!choice.sounding || candidate.position == *choice.sounding);
}

std::string describe(const StationChoice& choice) {
    std::string text;
    if (choice.id) {
        text = "station " + std::to_string(*choice.id);
    }
    if (choice.sounding) {
        text += (text.empty() ? "sounding " : " at sounding ") + std::to_string(*choice.sounding);
    }
    return text;
}

// "a", "a and b", "a, b and c".
std::string listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    }
    return text;
}

std::string positionsListed(const std::vector<Candidate>& candidates) {
    std::vector<std::string> positions;
    for (const Candidate& candidate : candidates) {
        positions.push_back(std::to_string(candidate.position));
    }
    return listed(positions);
}

// The distinct ids of the file in file order, the first few of a long list.
std::string idsListed(const std::vector<Candidate>& candidates) {
    constexpr std::size_t kShown = 12;
    std::vector<std::string> ids;
    for (const Candidate& candidate : candidates) {
        if (std::find(ids.begin(), ids.end(), candidate.shown) == ids.end()) {
            ids.push_back(candidate.shown);
        }
    }
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < ids.size() && i < kShown; ++i) {
        shown.push_back(ids[i]);
    }
    if (ids.size() > kShown) {
        shown.push_back(std::to_string(ids.size() - kShown) + " more");
    }
    return listed(shown);
}

// Why nothing matches: the ids the file holds, the places of the id chosen,
// or the places the file has.
std::string noMatchMessage(const std::vector<Candidate>& candidates, const StationChoice& choice) {
    const std::string start = "no " + describe(choice) + " in the file";
    if (candidates.empty()) {
        return start + ", which holds no station";
    }
    if (choice.id) {
        const StationChoice idAlone{choice.id, std::nullopt};
        std::vector<Candidate> ofId;
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(ofId),
                     [&](const Candidate& candidate) { return matches(candidate, idAlone); });
        if (!ofId.empty()) {
            return start + ", which holds it as " + (ofId.size() == 1 ? "sounding " : "soundings ") +
                   positionsListed(ofId);
        }
        return start + ", whose stations are " + idsListed(candidates);
    }
    return start + ", whose soundings are 0 to " + std::to_string(candidates.size() - 1);
}

// Keeps the items at `indices` (ascending), in their order.
template <typename Items>
void keepOnly(Items& items, const std::vector<std::size_t>& indices) {
    Items kept;
    for (const std::size_t index : indices) {
        if (index < items.size()) {
            kept.push_back(items[index]);
        }
    }
    items = std::move(kept);
}

void keepCandidates(FileContents& reading, const std::vector<Candidate>& kept) {
    std::vector<std::size_t> indices;
    for (const Candidate& candidate : kept) {
        indices.push_back(candidate.index);
    }
    if (!reading.view.soundings.empty()) {
        keepOnly(reading.view.soundings, indices);
        keepOnly(reading.flags, indices);
    } else {
        keepOnly(reading.view.surfaces, indices);
    }
}

std::vector<Candidate> matching(const FileContents& reading, const StationChoice& choice) {
    std::vector<Candidate> found;
    for (const Candidate& candidate : candidatesOf(reading)) {
        if (matches(candidate, choice)) {
            found.push_back(candidate);
        }
    }
    return found;
}

// The whole of `text` as a number of type T.
template <typename T>
std::optional<T> wholeNumber(std::string_view text) {
    T value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<std::int64_t> stationIdNamed(std::string_view text) { return wholeNumber<std::int64_t>(text); }

std::optional<std::size_t> soundingNumbered(std::string_view text) { return wholeNumber<std::size_t>(text); }

std::optional<std::string> keepChosenStation(FileContents& reading, const StationChoice& choice) {
    const std::vector<Candidate> found = matching(reading, choice);
    if (found.empty()) {
        return noMatchMessage(candidatesOf(reading), choice);
    }
    if (found.size() > 1) {
        return describe(choice) + " occurs " + std::to_string(found.size()) + " times, as soundings " +
               positionsListed(found) + "; choose one with --sounding N";
    }
    keepCandidates(reading, found);
    return std::nullopt;
}

void keepStationsOf(FileContents& reading, std::int64_t id) {
    keepCandidates(reading, matching(reading, {id, std::nullopt}));
}

}  // namespace vivezeru5::cli
