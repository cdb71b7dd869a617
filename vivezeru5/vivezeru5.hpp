/*
 * vivezeru5.hpp — a C++20 interface over the companion library's C API
 * (vivezeru5_reading.h), header only: it adds no symbol to the library and
 * changes nothing of its ABI. Link vivezeru5::cxx (CMake), which brings
 * vivezeru5::vivezeru5_reading.
 *
 *   auto reading = vivezeru5::Reading::open("sounding.txt");   // format recognised
 *   for (const vivezeru5::Station& station : reading.stations())
 *       if (auto cape = station.derived(vivezeru5::DerivedSlot::cape))
 *           std::cout << station.id() << ' ' << cape->value << ' ' << cape->flag() << '\n';
 *
 * Every name follows the C API's: vivezeru5_reading_take_block is
 * Reading::take_block, VIVEZERU5_EL_NOT_FOUND is Outcome::el_not_found, and
 * every text (flags, reasons, statuses, problems, value names) comes from the
 * library.
 *
 * Errors: the functions that open a reading throw std::system_error whose
 * code is a vivezeru5::Status in status_category() ("cannot open the file",
 * ...); each has an overload taking a std::error_code& instead, which then
 * returns an empty Reading, as std::filesystem does. Nothing else throws but
 * std::bad_alloc, what a progress function throws (which reaches the caller
 * of open once the library has returned) and read_directory's
 * std::filesystem::filesystem_error for a folder that cannot be listed.
 *
 * Lifetimes: a Station, a Level range and a block() span are views of their
 * Reading and must not outlive it; block() and stations() of a temporary
 * Reading do not compile. take_block() && hands the block over.
 *
 * Threads: a const Reading may be used from any number of threads at once.
 */
#ifndef VIVEZERU5_HPP
#define VIVEZERU5_HPP

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#include "vivezeru5/vivezeru5_reading.h"

namespace vivezeru5 {

// ---- The companion's enumerations, scoped -------------------------------

enum class Format : int {
    type5 = VIVEZERU5_FORMAT_TYPE5,
    type5_plain = VIVEZERU5_FORMAT_TYPE5_PLAIN,
    rozedu = VIVEZERU5_FORMAT_ROZEDU,
    surface = VIVEZERU5_FORMAT_SURFACE
};

enum class Status : int {
    read = VIVEZERU5_READ,
    cannot_open = VIVEZERU5_CANNOT_OPEN,
    unrecognised = VIVEZERU5_UNRECOGNISED,
    rejected = VIVEZERU5_REJECTED,
    no_memory = VIVEZERU5_NO_MEMORY
};

enum class End : int {
    complete = VIVEZERU5_END_COMPLETE,
    end_of_input = VIVEZERU5_END_OF_INPUT,
    not_converted = VIVEZERU5_END_NOT_CONVERTED,
    long_token = VIVEZERU5_END_LONG_TOKEN,
    limit = VIVEZERU5_END_LIMIT
};

enum class Outcome : int {
    computed = VIVEZERU5_COMPUTED,
    missing_level = VIVEZERU5_MISSING_LEVEL,
    not_a_number = VIVEZERU5_NOT_A_NUMBER,
    not_reached = VIVEZERU5_NOT_REACHED,
    no_lfc = VIVEZERU5_NO_LFC,
    el_not_found = VIVEZERU5_EL_NOT_FOUND,
    parcel_disagrees = VIVEZERU5_PARCEL_DISAGREES,
    lfc_below_lcl = VIVEZERU5_LFC_BELOW_LCL
};

enum class DerivedSlot : int {
    freezing_height = VIVEZERU5_FREEZING_HEIGHT,
    freezing_pressure = VIVEZERU5_FREEZING_PRESSURE,
    k_index = VIVEZERU5_K_INDEX,
    total_totals = VIVEZERU5_TOTAL_TOTALS,
    sweat_index = VIVEZERU5_SWEAT_INDEX,
    showalter_index = VIVEZERU5_SHOWALTER_INDEX,
    lcl_pressure = VIVEZERU5_LCL_PRESSURE,
    lcl_temperature = VIVEZERU5_LCL_TEMPERATURE,
    lcl_height = VIVEZERU5_LCL_HEIGHT,
    mean_wind_direction = VIVEZERU5_MEAN_WIND_DIRECTION,
    mean_wind_speed = VIVEZERU5_MEAN_WIND_SPEED,
    lifted_index = VIVEZERU5_LIFTED_INDEX,
    lfc_pressure = VIVEZERU5_LFC_PRESSURE,
    lfc_temperature = VIVEZERU5_LFC_TEMPERATURE,
    lfc_height = VIVEZERU5_LFC_HEIGHT,
    el_pressure = VIVEZERU5_EL_PRESSURE,
    cape = VIVEZERU5_CAPE,
    cin = VIVEZERU5_CIN,
    bulk_richardson = VIVEZERU5_BULK_RICHARDSON
};

namespace detail {

inline std::string_view text(const char* library_text) noexcept {
    return library_text != nullptr ? std::string_view(library_text) : std::string_view();
}

template <typename Enum>
constexpr int number(Enum value) noexcept {
    return static_cast<int>(value);
}

// The elements make(0) .. make(count - 1), made as they are reached: a
// random-access, sized range of values (a view of what `make` refers to).
template <typename Make>
class IndexedRange {
public:
    using value_type = std::invoke_result_t<const Make&, std::size_t>;

    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = IndexedRange::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = value_type;
        using pointer = void;

        iterator() = default;
        iterator(const Make* make, std::size_t index) noexcept : make_(make), index_(index) {}

        value_type operator*() const { return (*make_)(index_); }
        value_type operator[](difference_type offset) const { return *(*this + offset); }
        iterator& operator++() noexcept { return *this += 1; }
        iterator operator++(int) noexcept { iterator before = *this; ++*this; return before; }
        iterator& operator--() noexcept { return *this -= 1; }
        iterator operator--(int) noexcept { iterator before = *this; --*this; return before; }
        iterator& operator+=(difference_type offset) noexcept {
            index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + offset);
            return *this;
        }
        iterator& operator-=(difference_type offset) noexcept { return *this += -offset; }
        friend iterator operator+(iterator at, difference_type offset) noexcept { return at += offset; }
        friend iterator operator+(difference_type offset, iterator at) noexcept { return at += offset; }
        friend iterator operator-(iterator at, difference_type offset) noexcept { return at -= offset; }
        friend difference_type operator-(const iterator& a, const iterator& b) noexcept {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.index_ == b.index_; }
        friend auto operator<=>(const iterator& a, const iterator& b) noexcept { return a.index_ <=> b.index_; }

    private:
        const Make* make_ = nullptr;
        std::size_t index_ = 0;
    };

    IndexedRange(Make make, std::size_t count) : make_(std::move(make)), count_(count) {}

    iterator begin() const noexcept { return {&make_, 0}; }
    iterator end() const noexcept { return {&make_, count_}; }
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }
    value_type operator[](std::size_t index) const { return make_(index); }
    value_type front() const { return make_(0); }

private:
    Make make_;
    std::size_t count_;
};

}  // namespace detail

// The short name ("type5", "type5-plain", "rozedu", "surface") and the
// description of a format; the format of a short name.
inline std::string_view format_name(Format format) noexcept {
    return detail::text(vivezeru5_format_name(detail::number(format)));
}
inline std::string_view format_description(Format format) noexcept {
    return detail::text(vivezeru5_format_description(detail::number(format)));
}
inline std::optional<Format> format_named(const std::string& name) noexcept {
    const int format = vivezeru5_format_named(name.c_str());
    return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
}

// The flag ("el_not_found"; empty for a computed value), the reason and
// whether a value of the outcome means something.
inline std::string_view outcome_flag(Outcome outcome) noexcept {
    return detail::text(vivezeru5_outcome_flag(detail::number(outcome)));
}
inline std::string_view outcome_reason(Outcome outcome) noexcept {
    return detail::text(vivezeru5_outcome_reason(detail::number(outcome)));
}
inline bool outcome_meaningful(Outcome outcome) noexcept {
    return vivezeru5_outcome_meaningless(detail::number(outcome)) == 0;
}

// The key ("cape_jkg"), unit, label and description of a derived value.
inline vivezeru5_value_name value_name(DerivedSlot slot) noexcept {
    vivezeru5_value_name name{};
    vivezeru5_get_value_name(VIVEZERU5_DERIVED_VALUES, detail::number(slot), &name);
    return name;
}

// ---- Errors ----------------------------------------------------------------

class StatusCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "vivezeru5"; }
    std::string message(int status) const override {
        const char* text = vivezeru5_status_text(status);
        return text != nullptr ? text : "unknown status " + std::to_string(status);
    }
};

inline const std::error_category& status_category() noexcept {
    static const StatusCategory category;
    return category;
}

inline std::error_code make_error_code(Status status) noexcept {
    return {detail::number(status), status_category()};
}

}  // namespace vivezeru5

template <>
struct std::is_error_code_enum<vivezeru5::Status> : std::true_type {};

namespace vivezeru5 {

// ---- Values of a station -----------------------------------------------------

// One level of a sounding; a value the file does not give (-9999, or the
// missing height 9999) is empty. A value spelled "nan" is NaN.
struct Level {
    std::optional<float> pressure;        // hPa
    std::optional<float> height;          // dam
    std::optional<float> temperature;     // °C
    std::optional<float> dew_point;       // °C
    std::optional<float> wind_direction;  // degrees, from
    std::optional<float> wind_speed;      // m/s
};

// A derived value with the outcome the analysis reached for it.
struct Derived {
    float value = 0.0f;
    Outcome outcome = Outcome::computed;

    // False when the value means nothing (missing_level, nan, not_reached,
    // no_lfc); true for a computed value and one with a caveat.
    bool meaningful() const noexcept { return outcome_meaningful(outcome); }
    std::string_view flag() const noexcept { return outcome_flag(outcome); }
    std::string_view reason() const noexcept { return outcome_reason(outcome); }
};

namespace detail {

inline std::optional<float> given(float value) noexcept {
    if (value == VIVEZERU5_MISSING) {
        return std::nullopt;
    }
    return value;
}

inline std::optional<float> given_height(float value) noexcept {
    if (value == vivezeru5_missing_height()) {
        return std::nullopt;
    }
    return given(value);
}

inline Level level_at(const float* values) noexcept {
    return Level{given(values[0]), given_height(values[1]), given(values[2]),
                 given(values[3]), given(values[4]), given(values[5])};
}

}  // namespace detail

// One station of a reading, in block order: a view of its reading.
class Station {
public:
    Station(const vivezeru5_reading* reading, const float* block, const vivezeru5_station_view& view,
            std::size_t index, const vivezeru5_format_shape& shape) noexcept
        : reading_(reading), block_(block), view_(view), index_(index), shape_(shape) {}

    float id() const noexcept { return block_[view_.start]; }
    float lon() const noexcept { return block_[view_.start + 1]; }
    float lat() const noexcept { return block_[view_.start + 2]; }
    // m; empty when missing or when the format carries none (rozedu).
    std::optional<float> elevation() const noexcept {
        return shape_.carries_elevation != 0 ? detail::given(block_[view_.start + 3]) : std::nullopt;
    }

    // Every float of the station, as its block holds them.
    std::span<const float> values() const noexcept {
        return {block_ + view_.start, view_.end - view_.start};
    }

    // Its levels, the surface first (a random-access range of Level); empty
    // for a surface report.
    auto levels() const noexcept {
        const float* first = block_ + view_.levels;
        const auto stride = static_cast<std::size_t>(shape_.level_values);
        return detail::IndexedRange(
            [first, stride](std::size_t level) noexcept { return detail::level_at(first + level * stride); },
            view_.level_count);
    }
    std::size_t level_count() const noexcept { return view_.level_count; }

    // A derived value and its outcome; empty when the format is not analysed.
    std::optional<Derived> derived(DerivedSlot slot) const noexcept {
        if (shape_.analysed == 0 || shape_.soundings == 0) {
            return std::nullopt;
        }
        const int outcome = vivezeru5_reading_outcome(reading_, index_, detail::number(slot));
        if (outcome < 0) {
            return std::nullopt;
        }
        return Derived{block_[view_.derived + static_cast<std::size_t>(detail::number(slot))],
                       static_cast<Outcome>(outcome)};
    }

private:
    const vivezeru5_reading* reading_;
    const float* block_;
    vivezeru5_station_view view_;
    std::size_t index_;
    vivezeru5_format_shape shape_;
};

// ---- The block handed over -----------------------------------------------

// Releases a block with the C runtime the library allocated it with.
struct FreeBlock {
    void operator()(float* block) const noexcept { vivezeru5_free_block(block); }
};

struct TakenBlock {
    std::unique_ptr<float[], FreeBlock> floats;
    std::size_t length = 0;

    std::span<const float> view() const noexcept { return {floats.get(), floats ? length : 0}; }
};

// ---- Reading -------------------------------------------------------------

namespace detail {

// A progress function behind the C callback: what it throws is kept, and
// thrown to the caller once the library has returned.
template <typename Progress>
struct ProgressRelay {
    Progress& progress;
    std::exception_ptr failure;

    static void line(const char* text, void* context) noexcept {
        auto* relay = static_cast<ProgressRelay*>(context);
        if (relay->failure) {
            return;
        }
        try {
            std::invoke(relay->progress, std::string_view(text));
        } catch (...) {
            relay->failure = std::current_exception();
        }
    }
};

inline std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace detail

template <typename Progress>
concept ProgressFunction = std::invocable<Progress&, std::string_view>;

class Reading {
public:
    // An empty reading: what the std::error_code overloads return on error.
    Reading() noexcept = default;

    // The file at `path`, in `format` or the recognised one.
    static Reading open(const std::filesystem::path& path, std::optional<Format> format = std::nullopt) {
        return checked(open_raw(path, format), path_text_or_empty(path));
    }
    static Reading open(const std::filesystem::path& path, std::optional<Format> format,
                        std::error_code& error) {
        return unchecked(open_raw(path, format), error);
    }
    static Reading open(const std::filesystem::path& path, std::error_code& error) {
        return open(path, std::nullopt, error);
    }
    // The same, each progress line ("New Method ... EL end\n") passed to
    // `progress` as a std::string_view, which lives for the call.
    template <ProgressFunction Progress>
    static Reading open(const std::filesystem::path& path, std::optional<Format> format, Progress&& progress) {
        const std::string text = detail::path_text(path);
        return checked(with_progress(progress,
                                     [&](vivezeru5_progress_sink sink, void* context) {
                                         return vivezeru5_read_with_progress(text.c_str(), number_of(format),
                                                                             sink, context);
                                     }),
                       text);
    }

    // The bytes of a file already in memory: the same block, report and outcomes.
    static Reading from_bytes(std::span<const std::byte> bytes, std::optional<Format> format = std::nullopt) {
        return checked(from_bytes_raw(bytes, format), "<bytes>");
    }
    static Reading from_bytes(std::span<const std::byte> bytes, std::optional<Format> format,
                              std::error_code& error) {
        return unchecked(from_bytes_raw(bytes, format), error);
    }
    static Reading from_bytes(std::string_view text, std::optional<Format> format = std::nullopt) {
        return from_bytes(std::as_bytes(std::span(text.data(), text.size())), format);
    }
    static Reading from_bytes(std::string_view text, std::optional<Format> format, std::error_code& error) {
        return from_bytes(std::as_bytes(std::span(text.data(), text.size())), format, error);
    }
    template <ProgressFunction Progress>
    static Reading from_bytes(std::span<const std::byte> bytes, std::optional<Format> format, Progress&& progress) {
        return checked(with_progress(progress,
                                     [&](vivezeru5_progress_sink sink, void* context) {
                                         return vivezeru5_read_buffer_with_progress(
                                             bytes.data(), bytes.size(), number_of(format), sink, context);
                                     }),
                       "<bytes>");
    }

    Reading(Reading&&) noexcept = default;
    Reading& operator=(Reading&&) noexcept = default;
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;
    ~Reading() = default;

    // False for an empty reading (moved from, or returned with an error).
    explicit operator bool() const noexcept { return reading_ != nullptr; }

    Status status() const noexcept { return static_cast<Status>(vivezeru5_reading_status(reading_.get())); }
    int open_error() const noexcept { return vivezeru5_reading_open_error(reading_.get()); }
    std::optional<Format> format() const noexcept {
        const int format = vivezeru5_reading_format(reading_.get());
        return format != 0 ? std::optional<Format>(static_cast<Format>(format)) : std::nullopt;
    }

    // The block, float for float the format's reader's; a view of this reading.
    std::span<const float> block() const& noexcept {
        std::size_t length = 0;
        const float* floats = vivezeru5_reading_block(reading_.get(), &length);
        return {floats, floats != nullptr ? length : 0};
    }
    void block() const&& = delete;

    // Hands the block over, released by its deleter; the reading is empty after.
    TakenBlock take_block() && {
        std::size_t length = 0;
        vivezeru5_reading_block(reading_.get(), &length);
        TakenBlock taken{std::unique_ptr<float[], FreeBlock>(vivezeru5_reading_take_block(reading_.get())), length};
        reading_.reset();
        stations_.clear();
        return taken;
    }

    // Its stations in block order (sounding stations, or surface reports): a
    // random-access range of Station.
    auto stations() const& noexcept {
        const float* floats = block().data();
        const vivezeru5_reading* reading = reading_.get();
        const vivezeru5_format_shape shape = shape_;
        const vivezeru5_station_view* views = stations_.data();
        return detail::IndexedRange(
            [reading, floats, views, shape](std::size_t index) noexcept {
                return Station(reading, floats, views[index], index, shape);
            },
            stations_.size());
    }
    void stations() const&& = delete;

    // The reading report.
    std::int64_t stations_declared() const noexcept { return vivezeru5_reading_stations_declared(reading_.get()); }
    std::int64_t stations_read() const noexcept { return vivezeru5_reading_stations_read(reading_.get()); }
    End end() const noexcept { return static_cast<End>(vivezeru5_reading_end(reading_.get(), nullptr, nullptr)); }
    // The problems, one sentence each ("declares 3 stations, 1 read"), living as long as the reading.
    std::vector<std::string_view> problems() const {
        std::vector<std::string_view> sentences;
        const std::size_t count = vivezeru5_reading_problem_count(reading_.get());
        for (std::size_t index = 0; index < count; ++index) {
            sentences.push_back(detail::text(vivezeru5_reading_problem(reading_.get(), index)));
        }
        return sentences;
    }

    // The C handle, for the calls this header does not wrap; it stays the reading's.
    const vivezeru5_reading* get() const noexcept { return reading_.get(); }

private:
    struct Release {
        void operator()(vivezeru5_reading* reading) const noexcept { vivezeru5_reading_free(reading); }
    };
    using Handle = std::unique_ptr<vivezeru5_reading, Release>;

    explicit Reading(Handle reading) : reading_(std::move(reading)) {
        std::size_t length = 0;
        const float* floats = vivezeru5_reading_block(reading_.get(), &length);
        const int format = vivezeru5_reading_format(reading_.get());
        if (floats == nullptr || vivezeru5_get_format_shape(format, &shape_) == 0) {
            return;
        }
        std::size_t count = 0;
        vivezeru5_block_stations(floats, length, format, nullptr, 0, &count);
        stations_.resize(count);
        vivezeru5_block_stations(floats, length, format, stations_.data(), count, &count);
        stations_.resize(count);
    }

    static int number_of(std::optional<Format> format) noexcept { return format ? detail::number(*format) : 0; }

    static std::string path_text_or_empty(const std::filesystem::path& path) {
        try {
            return detail::path_text(path);
        } catch (...) {
            return std::string();
        }
    }

    static Handle open_raw(const std::filesystem::path& path, std::optional<Format> format) {
#if defined(_WIN32)
        static_assert(sizeof(wchar_t) == sizeof(std::uint16_t));
        return Handle(vivezeru5_read_wide(reinterpret_cast<const std::uint16_t*>(path.c_str()), number_of(format), 0));
#else
        return Handle(vivezeru5_read(path.c_str(), number_of(format), 0));
#endif
    }

    static Handle from_bytes_raw(std::span<const std::byte> bytes, std::optional<Format> format) {
        return Handle(vivezeru5_read_buffer(bytes.data(), bytes.size(), number_of(format), 0));
    }

    template <typename Progress, typename Read>
    static Handle with_progress(Progress& progress, Read read) {
        detail::ProgressRelay<Progress> relay{progress, nullptr};
        Handle handle(read(&detail::ProgressRelay<Progress>::line, &relay));
        if (relay.failure) {
            std::rethrow_exception(relay.failure);
        }
        return handle;
    }

    static Status status_of(const Handle& handle) noexcept {
        return static_cast<Status>(vivezeru5_reading_status(handle.get()));
    }

    static Reading checked(Handle handle, const std::string& source) {
        const Status status = status_of(handle);
        if (status == Status::no_memory) {
            throw std::bad_alloc();
        }
        if (status != Status::read) {
            std::string what = "vivezeru5: " + source;
            const int open_error = vivezeru5_reading_open_error(handle.get());
            if (status == Status::cannot_open && open_error != 0) {
                what += " (" + std::generic_category().message(open_error) + ")";
            }
            throw std::system_error(make_error_code(status), what);
        }
        return Reading(std::move(handle));
    }

    static Reading unchecked(Handle handle, std::error_code& error) {
        const Status status = status_of(handle);
        if (status != Status::read) {
            error = make_error_code(status);
            return Reading();
        }
        try {
            Reading reading(std::move(handle));
            error.clear();
            return reading;
        } catch (const std::bad_alloc&) {
            error = make_error_code(Status::no_memory);
            return Reading();
        }
    }

    Handle reading_;
    vivezeru5_format_shape shape_{};
    std::vector<vivezeru5_station_view> stations_;
};

// ---- A folder --------------------------------------------------------------

// One file of a folder: its path, and its reading or why there is none.
struct FileReading {
    std::filesystem::path path;
    Reading reading;
    std::error_code error;
};

// The regular files of a folder (not its subfolders), by name, each read when
// the range reaches it, in `format` or the recognised one: a file whose
// format is not recognised has the error Status::unrecognised.
inline auto read_directory(const std::filesystem::path& folder, std::optional<Format> format = std::nullopt) {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    const std::size_t count = files.size();
    return detail::IndexedRange(
        [files = std::move(files), format](std::size_t index) {
            FileReading file{files[index], Reading(), std::error_code()};
            file.reading = Reading::open(file.path, format, file.error);
            return file;
        },
        count);
}

}  // namespace vivezeru5

// ==== The forecasters' parameters ==========================================
// A station's parameters (CAPE of three parcels, shear, storm motion,
// helicity, the composites, ...) with their outcomes and names, as the
// companion computes them (vivezeru5_reading.h, "The forecasters'
// parameters"). Values are NaN where they mean nothing.

#include <array>

namespace vivezeru5 {

enum class ParameterOutcome : int {
    computed = VIVEZERU5_PARAMETER_COMPUTED,
    missing_level = VIVEZERU5_PARAMETER_MISSING_LEVEL,
    no_lfc = VIVEZERU5_PARAMETER_NO_LFC,
    no_effective_layer = VIVEZERU5_PARAMETER_NO_EFFECTIVE_LAYER,
    layer_not_reached = VIVEZERU5_PARAMETER_LAYER_NOT_REACHED,
    heights_reconstructed = VIVEZERU5_PARAMETER_HEIGHTS_RECONSTRUCTED,
};

// The flag ("layer_not_reached"; empty for a computed value) and the reason.
inline std::string_view parameter_outcome_flag(ParameterOutcome outcome) noexcept {
    return detail::text(vivezeru5_parameter_outcome_flag(static_cast<int>(outcome)));
}
inline std::string_view parameter_outcome_reason(ParameterOutcome outcome) noexcept {
    return detail::text(vivezeru5_parameter_outcome_reason(static_cast<int>(outcome)));
}

// One parameter and why it is what it is.
struct Parameter {
    double value;
    ParameterOutcome outcome;
};

// Every parameter of one sounding, in the companion's order.
class Parameters {
public:
    static constexpr std::size_t count = VIVEZERU5_FORECAST_PARAMETER_COUNT;

    // The key ("srh_0_1km_m2s2"), unit, label and description of parameter `index`.
    static vivezeru5_value_name name(std::size_t index) noexcept {
        vivezeru5_value_name found{};
        vivezeru5_get_value_name(VIVEZERU5_FORECAST_PARAMETER_VALUES, static_cast<int>(index), &found);
        return found;
    }
    // The index of the parameter whose key is `key`; empty for none.
    static std::optional<std::size_t> index_of(const char* key) noexcept {
        const int index = vivezeru5_value_index(VIVEZERU5_FORECAST_PARAMETER_VALUES, key);
        return index >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(index)) : std::nullopt;
    }

    Parameter at(std::size_t index) const noexcept {
        return {values_[index], static_cast<ParameterOutcome>(outcomes_[index])};
    }
    // The parameter of key `key`; empty for a key that names none.
    std::optional<Parameter> operator[](const char* key) const noexcept {
        const std::optional<std::size_t> index = index_of(key);
        return index ? std::optional<Parameter>(at(*index)) : std::nullopt;
    }

private:
    friend std::optional<Parameters> forecast_parameters(const Station& station) noexcept;
    friend std::optional<Parameters> forecast_parameters(const vivezeru5_profile& profile) noexcept;
    std::array<double, count> values_{};
    std::array<int, count> outcomes_{};
};

// The parameters of a sounding station (its levels as the block holds them);
// empty when memory ran out.
inline std::optional<Parameters> forecast_parameters(const Station& station) noexcept {
    const std::span<const float> values = station.values();
    vivezeru5_station_view view{};
    view.levels = static_cast<std::size_t>(vivezeru5_value_count(VIVEZERU5_STATION_VALUES));
    view.level_count = station.level_count();
    view.end = values.size();
    Parameters parameters;
    if (vivezeru5_station_forecast_parameters(values.data(), &view, parameters.values_.data(),
                                              parameters.outcomes_.data()) == 0) {
        return std::nullopt;
    }
    return parameters;
}

// The parameters of a profile given as arrays; empty when memory ran out.
inline std::optional<Parameters> forecast_parameters(const vivezeru5_profile& profile) noexcept {
    Parameters parameters;
    if (vivezeru5_forecast_parameters(&profile, parameters.values_.data(), parameters.outcomes_.data()) == 0) {
        return std::nullopt;
    }
    return parameters;
}

}  // namespace vivezeru5
// ==== End of the forecasters' parameters ===================================

#endif  // VIVEZERU5_HPP
