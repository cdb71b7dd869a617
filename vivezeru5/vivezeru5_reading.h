/*
 * vivezeru5_reading — the companion library of vivezeru5: the same readers
 * and the same analysis, with what a host needs beyond the four blocks.
 *
 *   - read a file in a named or recognised format, with no output;
 *   - the block exactly as the matching reader of vivezeru5.h returns it;
 *   - the reading report: stations declared and read, per station the level
 *     values declared and converted, where and why the reading stopped, and
 *     each problem as one sentence;
 *   - per derived value, the outcome the analysis reached (computed, not
 *     reached, computed from a missing level, ...) and its flag;
 *   - the lifted parcel as the analysis lifts it, and the lines of a
 *     thermodynamic diagram drawn with the analysis's formulas;
 *   - format recognition, a release function for hosts without a C free(),
 *     and the version.
 *
 * Every function is safe to call from several threads at once, on one
 * reading too, except that vivezeru5_reading_take_block and
 * vivezeru5_reading_free change the reading: while one of them runs on a
 * reading, no other call may use that reading (nor the block, problems or
 * unread text it returned). None throws,
 * aborts, terminates the host or writes anything unless asked to (see
 * VIVEZERU5_PROGRESS_TO_STDOUT, whose lines are flushed before the call
 * returns). Like the readers, each function computes
 * in the method's own floating-point environment and gives the caller's
 * settings back unchanged, exception flags included.
 *
 * Units are those of vivezeru5.h: hPa, geopotential decametres, degrees
 * Celsius (kelvin where a name says so), degrees, m/s, J/kg.
 *
 * Strings: every returned string is UTF-8 and NUL-terminated, never freed by
 * the caller. The names, flags, reasons and texts of formats, values,
 * outcomes, fits and statuses are the library's and live as long as the
 * library is loaded; a reading's problems and unread text
 * (vivezeru5_reading_problem, vivezeru5_reading_end) live as long as the
 * reading, until vivezeru5_reading_free.
 */
#ifndef VIVEZERU5_READING_H
#define VIVEZERU5_READING_H

#include <stddef.h>
#include <stdint.h>

#include "vivezeru5/vivezeru5.h"

#if defined(_WIN32) && defined(VIVEZERU5_STATIC) /* the static library: nothing imported */
#  define VIVEZERU5_READING_API
#elif defined(_WIN32)
#  if defined(VIVEZERU5_BUILDING)
#    define VIVEZERU5_READING_API __declspec(dllexport)
#  else
#    define VIVEZERU5_READING_API __declspec(dllimport)
#  endif
#else
#  define VIVEZERU5_READING_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Formats ---------------------------------------------------------- */

/* The four file formats, each read by one reader of vivezeru5.h. */
enum vivezeru5_format {
    VIVEZERU5_FORMAT_TYPE5 = 1,       /* "type5": readVelmorData5, analysed */
    VIVEZERU5_FORMAT_TYPE5_PLAIN = 2, /* "type5-plain": readVelmor5Only */
    VIVEZERU5_FORMAT_ROZEDU = 3,      /* "rozedu": readRozeduData, analysed */
    VIVEZERU5_FORMAT_SURFACE = 4      /* "surface": ReadVelmorData1 */
};

/* The short name of a format ("type5", "type5-plain", "rozedu", "surface"),
 * or NULL for a number that names none. */
VIVEZERU5_READING_API const char *vivezeru5_format_name(int format);

/* The name of the reader of vivezeru5.h that reads the format, or NULL. */
VIVEZERU5_READING_API const char *vivezeru5_format_reader(int format);

/* What the format holds, for people ("type-1 surface reports"), or NULL. */
VIVEZERU5_READING_API const char *vivezeru5_format_description(int format);

/* The format of a short name, or 0 when the name is none of the four. */
VIVEZERU5_READING_API int vivezeru5_format_named(const char *name);

/* Whether blocks of the format carry the 19 derived values (1 or 0). */
VIVEZERU5_READING_API int vivezeru5_format_analysed(int format);

/* ---- The shape of a block -------------------------------------------- */

/* Where the values of a format's blocks stand, in floats. */
struct vivezeru5_format_shape {
    int soundings;             /* 1: a block of soundings; 0: of surface reports */
    int analysed;              /* 1: each station ends in the derived values */
    int carries_elevation;     /* 1: a station's fourth value is its elevation (the
                                * characteristic-level format carries none) */
    int header_values;         /* floats before the first station: 6, or 5 for surface reports */
    int time_at;               /* the year's index; month, day and hour follow it */
    int station_count_at;      /* the index of the station count */
    int position_values;       /* id, longitude, latitude, elevation: the 4 values that start every station */
    int station_header_values; /* a sounding station's values before its levels (the 4 and its
                                * level count): 5; 0 for surface reports */
    int level_values;          /* floats of one level: 6; 0 for surface reports */
    int derived_values;        /* derived values of each station: VIVEZERU5_DERIVED_COUNT, or 0 */
    int surface_stride;        /* floats of one surface report: VIVEZERU5_SURFACE_STRIDE; 0 for soundings */
};
typedef struct vivezeru5_format_shape vivezeru5_format_shape;

/* The shape of a format's blocks into *shape; 1, or 0 (nothing written) for
 * a number that names no format. */
VIVEZERU5_READING_API int vivezeru5_get_format_shape(int format, struct vivezeru5_format_shape *shape);

/* Where one station stands in its block: indexes of floats. */
struct vivezeru5_station_view {
    size_t start;       /* its first value, the id */
    size_t levels;      /* its first level value (the surface level's pressure); `end` when it has none */
    size_t level_count; /* its levels; 0 for a surface report */
    size_t derived;     /* its first derived value; 0 when the format carries none */
    size_t end;         /* one past its last value: where the next station starts */
};
typedef struct vivezeru5_station_view vivezeru5_station_view;

/* How a block fits its layout. */
enum vivezeru5_block_fit {
    VIVEZERU5_BLOCK_WHOLE = 0,        /* the stations fill the block as its header says */
    VIVEZERU5_BLOCK_NO_HEADER = 1,    /* shorter than its header */
    VIVEZERU5_BLOCK_BAD_COUNT = 2,    /* its station count is not a count */
    VIVEZERU5_BLOCK_STATION_CUT = 3,  /* the station after those walked does not fit the block, or
                                       * its level count is not a count */
    VIVEZERU5_BLOCK_NO_TERMINATOR = 4 /* no missing value after the last sounding station */
};

/*
 * Walks the `length` floats at `block`, a block of `format` (as a reader or
 * vivezeru5_reading_block returns it): the view of each station, in block
 * order, into views[0 .. capacity-1], and the number of stations walked in
 * *count, which may exceed `capacity` (call again with room for them;
 * `views` may be NULL when `capacity` is 0). Returns a vivezeru5_block_fit,
 * or -1 for a number that names no format. Reads no float at or past
 * `length`.
 */
VIVEZERU5_READING_API int vivezeru5_block_stations(const float *block, size_t length, int format,
                                                   struct vivezeru5_station_view *views, size_t capacity,
                                                   size_t *count);

/* A vivezeru5_block_fit as a phrase ("" for VIVEZERU5_BLOCK_WHOLE), e.g.
 * "a station does not fit the block"; NULL for a number that names none. */
VIVEZERU5_READING_API const char *vivezeru5_block_fit_text(int fit);

/* ---- Names of the values ---------------------------------------------- */

/* The values a block holds, in groups. */
enum vivezeru5_value_group {
    VIVEZERU5_STATION_VALUES = 1, /* a sounding station's header: id, longitude, latitude, elevation, level count */
    VIVEZERU5_LEVEL_VALUES = 2,   /* one level: pressure, height, temperature, dew point, wind direction, speed */
    VIVEZERU5_DERIVED_VALUES = 3, /* the derived values, in slot order (enum vivezeru5_derived_slot) */
    VIVEZERU5_SURFACE_VALUES = 4, /* the values of a surface report: id, longitude, latitude, elevation,
                                   * then values numbered 5 to VIVEZERU5_SURFACE_STRIDE */
    VIVEZERU5_PARCEL_INDEX_VALUES = 5,      /* this library's own derived values of an analysed sounding, which
                                             * no block holds: enum vivezeru5_parcel_index */
    VIVEZERU5_FORECAST_PARAMETER_VALUES = 6 /* the forecasters' parameters of a sounding, which no block
                                             * holds: see "The forecasters' parameters" below */
};

/*
 * The parcel indices: the surface parcel and the 850 hPa parcel lifted as
 * the parcel energy lifts them (on the dry adiabat to their LCL, on the
 * moist adiabat of their equivalent potential temperature above it), the
 * 500 hPa environment temperature less the parcel's, in K. The block's
 * lifted and Showalter indices (slots 11 and 5) lift their parcels in one
 * step and read warmer; these are what forecasters call the indices.
 *
 * They are a group of their own, so that the counts of the block's derived
 * values stay what hosts size their arrays by: vivezeru5_value_count(
 * VIVEZERU5_DERIVED_VALUES) and vivezeru5_reading_outcomes stay at
 * VIVEZERU5_DERIVED_COUNT (19), the derived values a block holds; a host
 * that lists every derived value asks both groups.
 */
enum vivezeru5_parcel_index {
    VIVEZERU5_PARCEL_LIFTED_INDEX = 0,   /* "parcel_lifted_index_k": the surface parcel */
    VIVEZERU5_PARCEL_SHOWALTER_INDEX = 1 /* "parcel_showalter_index_k": the 850 hPa parcel */
};
#define VIVEZERU5_PARCEL_INDEX_COUNT 2

/* How tables, JSON and people name one value. */
struct vivezeru5_value_name {
    const char *key;            /* column and JSON key, ending in its unit: "cape_jkg", "lon", "value_5" */
    const char *unit;           /* as people read it: "J/kg", "°C" (UTF-8), "deg"; "" for a plain number */
    const char *label;          /* short, for a table: "CAPE", "Td" */
    const char *description;    /* a long name: "convective inhibition of the surface parcel" */
    int temperature_difference; /* 1: a difference of temperatures (an index), not a temperature */
};
typedef struct vivezeru5_value_name vivezeru5_value_name;

/* The number of values of a group (0 for a number that names none), and the
 * names of value `index` of it into *name: 1, or 0 (nothing written) when
 * the group or the index names none. The strings are the library's. */
VIVEZERU5_READING_API int vivezeru5_value_count(int group);
VIVEZERU5_READING_API int vivezeru5_get_value_name(int group, int index, struct vivezeru5_value_name *name);

/* The index of the value of `group` whose key is `key` ("lat", "dewpoint_c",
 * "cape_jkg"), or -1 when the group has no value of that key (or `key` is
 * NULL): where a block holds a value, found by its name, so that a tool or
 * binding reads no value by a position of its own. */
VIVEZERU5_READING_API int vivezeru5_value_index(int group, const char *key);

/* The calendar year of a date line's year as the file writes it: for two
 * digits (0 to 99), by the POSIX %y rule, 69 to 99 as 1969 to 1999 and 0 to
 * 68 as 2000 to 2068, into *year, and 1; 0 (nothing written) for any other
 * year, which is its own calendar year as the block holds it. */
VIVEZERU5_READING_API int vivezeru5_calendar_year(int year_as_written, int *year);

/* Outcome of recognising, and of reading, a file. */
enum vivezeru5_status {
    VIVEZERU5_READ = 0,         /* read; the block is there */
    VIVEZERU5_CANNOT_OPEN = 1,  /* the file cannot be opened or read (see the errno) */
    VIVEZERU5_UNRECOGNISED = 2, /* no format given and none recognised */
    VIVEZERU5_REJECTED = 3,     /* the reader returned NULL: header rejected or memory ran out; or a
                                   format named for text that holds no station of it (no block) */
    VIVEZERU5_NO_MEMORY = 4,    /* memory ran out */
    VIVEZERU5_READ_FAILED = 5   /* reading the input failed part of the way (see the errno) */
};

/* A vivezeru5_status as a phrase: "read", "cannot open the file", "format
 * not recognised", "rejected by the reader", "out of memory", "reading the
 * input failed"; NULL for a number that names none. */
VIVEZERU5_READING_API const char *vivezeru5_status_text(int status);

/* For the C++ interface (vivezeru5.hpp): the address of the process's one
 * std::error_category of statuses, defined in this library so that every
 * module's codes compare equal; NULL when `standard_library` (the C++
 * standard library the caller is built with, as vivezeru5.hpp names it)
 * is not the one this library was built with. C hosts have no use for it. */
VIVEZERU5_READING_API const void *vivezeru5_status_category(const char *standard_library);

/*
 * Paths: every function of this library that takes a `const char *path`
 * takes it in UTF-8, on every platform. On Windows it is converted to UTF-16
 * and opened with _wfopen, so a folder or file name outside the system code
 * page opens; a path that is not well-formed UTF-8 is passed to the C
 * runtime's fopen as it stands (the system code page). Elsewhere the bytes
 * are the file name. vivezeru5_read_wide takes UTF-16 for hosts whose strings
 * are UTF-16 (C#, Delphi). The four readers of vivezeru5.h keep taking the
 * host's code page.
 *
 * A UTF-8 byte-order mark (EF BB BF) at the start of a file or buffer is
 * passed over by every reader and by recognition.
 */

/*
 * Recognises the format of the file at `path` from its first tokens:
 *   an integer first                           -> rozedu;
 *   a word, then data type 5                   -> type5, or type5-plain when a
 *                                                 level value of the first station
 *                                                 with levels has decimals;
 *   a word, then data type 1                   -> surface.
 * Reads no further than the readers do (a word longer than 1 MiB ends it).
 * Returns a vivezeru5_status (VIVEZERU5_READ when recognised); stores the
 * format in *format and, for VIVEZERU5_CANNOT_OPEN, the errno in
 * *open_error (either pointer may be NULL).
 */
VIVEZERU5_READING_API int vivezeru5_recognise(const char *path, int *format, int *open_error);

/* As vivezeru5_recognise, for the `size` bytes at `data` (see
 * vivezeru5_read_buffer): VIVEZERU5_READ or VIVEZERU5_UNRECOGNISED, or
 * VIVEZERU5_CANNOT_OPEN for NULL with a size. */
VIVEZERU5_READING_API int vivezeru5_recognise_buffer(const void *data, size_t size, int *format);

/* What an input that holds no station data is, when the library can tell:
 * text in another encoding, a compressed file, or text that only passes for
 * the characteristic-level format. */
enum vivezeru5_foreign {
    VIVEZERU5_NOT_FOREIGN = 0,   /* recognised, or nothing more to say (another kind of text, empty, binary) */
    VIVEZERU5_FOREIGN_UTF16 = 1, /* UTF-16 text: a byte-order mark FF FE or FE FF, or text whose
                                  * every other byte is NUL */
    VIVEZERU5_FOREIGN_GZIP = 2,  /* gzip-compressed (1F 8B): this library reads no compressed input */
    VIVEZERU5_FOREIGN_BZIP2 = 3, /* bzip2-compressed ("BZh") */
    VIVEZERU5_FOREIGN_XZ = 4,    /* xz-compressed (FD "7zXZ" 00) */
    VIVEZERU5_FOREIGN_ZSTD = 5,  /* zstd-compressed (28 B5 2F FD) */
    VIVEZERU5_FOREIGN_TEXT = 6   /* text that passes for the characteristic-level format (its first
                                  * word is an integer) but, read as that format, gave no station
                                  * and left text unread: a plain table such as "1000 hPa 20.2 C" */
};

/* The sentence that tells a person what to do with such an input, e.g.
 * "UTF-16 text: save it as UTF-8", "compressed with an unsupported method
 * (bzip2): decompress it first"; "" for VIVEZERU5_NOT_FOREIGN, NULL for a
 * number that names none. */
VIVEZERU5_READING_API const char *vivezeru5_foreign_text(int foreign);

/* Why a host passes over an input that holds no station data (an
 * unrecognised file, or one vivezeru5_reading_foreign names): the sentence
 * of vivezeru5_foreign_text, or for VIVEZERU5_NOT_FOREIGN "holds no station
 * data (no format recognised)"; NULL for a number that names none. The
 * tool's batch and Python's read_many give this reason. */
VIVEZERU5_READING_API const char *vivezeru5_no_station_data_text(int foreign);

/* ---- Reading ---------------------------------------------------------- */

typedef struct vivezeru5_reading vivezeru5_reading;

/* Flags of vivezeru5_read.
 * VIVEZERU5_PROGRESS_TO_STDOUT: write the analysis's progress lines to the C
 * library's stdout, as the readers do. */
#define VIVEZERU5_PROGRESS_TO_STDOUT 1u

/*
 * Reads `path` with the reader of `format`, or of the recognised format when
 * `format` is 0. Without VIVEZERU5_PROGRESS_TO_STDOUT nothing is written
 * anywhere (the readers' "Cannot open map data file." and progress lines
 * included). Returns the reading, to be released with
 * vivezeru5_reading_free, or NULL only when memory runs out.
 * A `format` named for an input with text but no station of that format
 * (rozedu for a type-5 file) is VIVEZERU5_REJECTED, never read with 0
 * stations; its first problem, as that of a header the reader rejects, says
 * what in the input is not that format and where ("not a type-5 file: line
 * 1 gives data type 1, not 5").
 */
VIVEZERU5_READING_API vivezeru5_reading *vivezeru5_read(const char *path, int format, unsigned flags);

/* A function that receives each progress line ("New Method ... NegEngBLFC
 * end\n", "New Method ... EL end\n") with the caller's context. */
typedef void (*vivezeru5_progress_sink)(const char *line, void *context);

/* As vivezeru5_read, the progress lines going to `sink` (nowhere when NULL). */
VIVEZERU5_READING_API vivezeru5_reading *vivezeru5_read_with_progress(const char *path, int format,
                                                                      vivezeru5_progress_sink sink, void *context);

/* As vivezeru5_read, with the path in UTF-16 (NUL-terminated), on every
 * platform: a path with an unpaired surrogate cannot be opened (EILSEQ)
 * outside Windows. The units are 16-bit: on Windows a wchar_t string (a
 * std::filesystem::path's c_str()), elsewhere a char16_t string (u"..."),
 * passed as const uint16_t *, whose size and representation both share. */
VIVEZERU5_READING_API vivezeru5_reading *vivezeru5_read_wide(const uint16_t *path, int format, unsigned flags);

/*
 * Reads the `size` bytes at `data` as the file holding them would be read:
 * the same block, report, problems and outcomes. The bytes are not copied
 * and must stay unchanged until the call returns; the reading keeps no
 * reference to them. `data` may be NULL when `size` is 0 (an empty file);
 * NULL with a size is VIVEZERU5_CANNOT_OPEN (EINVAL). Line ends are taken as
 * they stand (a file opened in text mode on Windows would have its CR LF
 * turned into LF first; no reader tells the two apart).
 */
VIVEZERU5_READING_API vivezeru5_reading *vivezeru5_read_buffer(const void *data, size_t size, int format,
                                                               unsigned flags);

/* As vivezeru5_read_buffer, the progress lines going to `sink` (nowhere when NULL). */
VIVEZERU5_READING_API vivezeru5_reading *vivezeru5_read_buffer_with_progress(const void *data, size_t size, int format,
                                                                             vivezeru5_progress_sink sink,
                                                                             void *context);

/*
 * Streams: standard input, a pipe, a decompressor. The library reads a
 * stream once, front to back, through the caller's function, which puts up
 * to `capacity` bytes of it into `buffer` and returns how many; 0 at the end
 * of the stream; -1 when reading failed (the errno it leaves is kept). A
 * stream that fails is a reading that failed, wherever it fails: the status
 * is VIVEZERU5_READ_FAILED, vivezeru5_reading_open_error gives the errno and
 * a problem says "reading the input failed: Input/output error"; the block
 * of the stations read before the failure stays the reading's. A file read
 * by its path that fails part of the way is the same; one that gives no
 * byte (a folder) cannot be opened. The function is called only
 * from the thread that called vivezeru5_read_stream, only during that call,
 * never after it returns; the reading may stop before the end of the stream
 * (where the reader stops), and what is left stays unread.
 */
typedef long long (*vivezeru5_chunk_reader)(void *context, void *buffer, size_t capacity);
/*
 * Reads the stream as the file holding its bytes would be read: the same
 * block, report, problems and outcomes. Memory grows with what is read, not
 * with the stream's length: the library keeps the block, the first bytes
 * that recognition read (no more than 8 MiB, only when `format` is 0, and
 * only until the reader has them again) and a window of the latest 256 KiB
 * or more, from which the unread text is reported when the reading stops
 * inside it. Recognition reads no further than those 8 MiB. The progress
 * lines go to `sink` (nowhere when NULL). NULL only when memory runs out.
 */
VIVEZERU5_READING_API vivezeru5_reading *vivezeru5_read_stream(vivezeru5_chunk_reader read, void *context, int format,
                                                               vivezeru5_progress_sink sink, void *sink_context);
/* Recognises the format of a stream from its first bytes (no more than 8 MiB),
 * as vivezeru5_recognise_buffer; the stream is left read that far. */
VIVEZERU5_READING_API int vivezeru5_recognise_stream(vivezeru5_chunk_reader read, void *context, int *format);
/*
 * Stations as they come. A reading with a station sink tells it of each
 * station as soon as the reader has finished it (levels read, analysed,
 * packed), before the next is read, so that a host writes rows while a large
 * file is still being read and shows how far the reading has come.
 */
struct vivezeru5_station_news {
    int format;                                              /* the format being read (enum vivezeru5_format) */
    size_t index;                                            /* the station's place in the file, from 0 */
    float time[4];                                           /* year, month, day, hour as the block holds them
                                                              * (-9999 for rozedu, which has no date) */
    int year_as_written;                                     /* see vivezeru5_reading_year_as_written; 0 for rozedu */
    const float *values;                                     /* the station's floats, as the block will hold them */
    struct vivezeru5_station_view view;                      /* where its values stand: indexes into `values` */
    int analysed;                                            /* 1: `outcomes` holds its derived values' outcomes */
    int outcomes[VIVEZERU5_DERIVED_COUNT];                   /* a vivezeru5_outcome per derived slot */
    float parcel_indices[VIVEZERU5_PARCEL_INDEX_COUNT];      /* when analysed: as vivezeru5_reading_parcel_index */
    int parcel_index_outcomes[VIVEZERU5_PARCEL_INDEX_COUNT]; /* and their vivezeru5_outcome */
    long long bytes_read;                                    /* bytes taken from the input so far (the reader reads
                                                              * ahead, up to 64 KiB past the station) */
    long long input_size;                                    /* the input's size in bytes, or -1 when it has none
                                                              * known (a stream, a pipe) */
    int has_id;                                              /* 1: `id` is the station's id as the file writes it (the
                                                              * sounding formats read it as a whole number, which the
                                                              * block's float may round: 123456789 is 123456792 there);
                                                              * for a surface report, 1 when the file writes its id as
                                                              * a whole number, 0 otherwise ("12.5") */
    long long id;
};
typedef struct vivezeru5_station_news vivezeru5_station_news;
/* Receives each station. It is called on the thread that called the reading
 * function, during that call only, in file order; `news` and its `values`
 * are valid until it returns (copy what you keep). It must not throw or
 * longjmp out, and must not free or reuse the stream being read. */
typedef void (*vivezeru5_station_sink)(const struct vivezeru5_station_news *news, void *context);
/* What a station-by-station reading is told besides its input. */
struct vivezeru5_read_options {
    int format;                       /* as vivezeru5_read: 0 recognises it */
    vivezeru5_progress_sink progress; /* the progress lines (nowhere when NULL) */
    void *progress_context;
    vivezeru5_station_sink stations; /* each station as it is finished (nobody when NULL) */
    void *stations_context;
    unsigned flags; /* VIVEZERU5_KEEP_NO_STATIONS, or 0 */
};
/* The reading keeps no block and nothing per station beyond what its
 * problems name: memory stays the block being built plus what the sink
 * keeps. vivezeru5_reading_block then gives NULL and the per-station calls
 * answer for no station; status, counts, end and problems are as always. */
#define VIVEZERU5_KEEP_NO_STATIONS 2u
typedef struct vivezeru5_read_options vivezeru5_read_options;
/*
 * Reads the file at `path` (UTF-8), or, when `path` is NULL, the stream of
 * `read` and `stream_context` (see vivezeru5_read_stream), telling the
 * options' sinks as it goes. The reading it returns is the one vivezeru5_read
 * or vivezeru5_read_stream would return. NULL only when memory runs out.
 */
VIVEZERU5_READING_API vivezeru5_reading *vivezeru5_read_station_by_station(
    const char *path, vivezeru5_chunk_reader read, void *stream_context, const struct vivezeru5_read_options *options);
VIVEZERU5_READING_API void vivezeru5_reading_free(vivezeru5_reading *reading);

/* A vivezeru5_status; the errno of VIVEZERU5_CANNOT_OPEN and of
 * VIVEZERU5_READ_FAILED (0 when the system left none); the format read (0
 * when none was recognised). */
VIVEZERU5_READING_API int vivezeru5_reading_status(const vivezeru5_reading *reading);
VIVEZERU5_READING_API int vivezeru5_reading_open_error(const vivezeru5_reading *reading);
VIVEZERU5_READING_API int vivezeru5_reading_format(const vivezeru5_reading *reading);

/* The format the input's first bytes are recognised as, as
 * vivezeru5_recognise would answer, whether a format was named to the
 * reading or not (with none named, the format read); 0 when none is or the
 * input could not be opened. A host that names a format and skips files
 * no format is recognised in asks this instead of opening each file again. */
VIVEZERU5_READING_API int vivezeru5_reading_recognised(const vivezeru5_reading *reading);

/*
 * What the input read is when it holds no station data (a
 * vivezeru5_foreign), for a host that walks an archive and skips such files
 * by name and reason:
 * - for VIVEZERU5_UNRECOGNISED, what its first bytes tell (UTF-16, a
 *   compressed file), VIVEZERU5_NOT_FOREIGN when they tell nothing more;
 * - read as the characteristic-level format (recognised or named), giving no
 *   station and leaving text unread: VIVEZERU5_FOREIGN_TEXT;
 * - VIVEZERU5_NOT_FOREIGN otherwise.
 * A host skips a file that is VIVEZERU5_UNRECOGNISED or whose kind is not
 * VIVEZERU5_NOT_FOREIGN. A format named to vivezeru5_read is read as named,
 * not recognised: a host that names one and wants to skip unrecognised files
 * asks vivezeru5_reading_recognised as well.
 */
VIVEZERU5_READING_API int vivezeru5_reading_foreign(const vivezeru5_reading *reading);

/*
 * The block, float for float what the format's reader of vivezeru5.h returns
 * for the file, and in *length the number of floats it holds (the layouts of
 * vivezeru5.h; for a surface block 5 + 26 times the declared count). NULL
 * when the status is not VIVEZERU5_READ, except for VIVEZERU5_READ_FAILED
 * after the reader made a block of the stations read before the input
 * failed. It stays the reading's.
 */
VIVEZERU5_READING_API const float *vivezeru5_reading_block(const vivezeru5_reading *reading, size_t *length);

/* Hands the block over: the caller releases it with vivezeru5_free_block (or
 * the C runtime's free). The reading no longer has it. */
VIVEZERU5_READING_API float *vivezeru5_reading_take_block(vivezeru5_reading *reading);

/* Releases a block of this library or of vivezeru5.h's readers with the C
 * runtime they allocate with: for hosts without a C free (C#, Delphi). */
VIVEZERU5_READING_API void vivezeru5_free_block(float *block);

/* ---- The reading report ----------------------------------------------- */

/* Why the reading stopped. */
enum vivezeru5_end {
    VIVEZERU5_END_COMPLETE = 0,      /* every declared station read; for rozedu, the end of the input */
    VIVEZERU5_END_OF_INPUT = 1,      /* the input ended before what the file declares */
    VIVEZERU5_END_NOT_CONVERTED = 2, /* a value did not convert */
    VIVEZERU5_END_LONG_TOKEN = 3,    /* a word or number longer than 1 MiB */
    VIVEZERU5_END_LIMIT = 4          /* a level count outside the working limits */
};

/* Stations the file declares (-1 for rozedu files, which declare none) and
 * stations read, as the block's header gives them. */
VIVEZERU5_READING_API int64_t vivezeru5_reading_stations_declared(const vivezeru5_reading *reading);
VIVEZERU5_READING_API int64_t vivezeru5_reading_stations_read(const vivezeru5_reading *reading);

/* The year of the file's date line as the file writes it (the type-5 readers
 * store a year below 100 with 2000 added; the surface reader stores it as
 * written), in *year; 0 when the format has no date (rozedu) or no block was
 * read, 1 otherwise. */
VIVEZERU5_READING_API int vivezeru5_reading_year_as_written(const vivezeru5_reading *reading, int *year);

/* A vivezeru5_end; and, when text was left unread, its line (from 1) and
 * its first word (at most 40 characters, bytes other than printable ASCII
 * written as \xNN, "..." after a word that was cut); 0 and "" otherwise. */
VIVEZERU5_READING_API int vivezeru5_reading_end(const vivezeru5_reading *reading, int64_t *line, const char **unread);

/* Per sounding station in block order: its id as the file writes it (the
 * block's float may round it: 123456789 is 123456792 there), and the level
 * values its header declares and the reader converted (type-5: the value
 * count; rozedu: 7 times the level count). 0 when the index is out of range. */
VIVEZERU5_READING_API size_t vivezeru5_reading_station_count(const vivezeru5_reading *reading);
VIVEZERU5_READING_API int vivezeru5_reading_station_values(const vivezeru5_reading *reading, size_t station,
                                                           int64_t *declared, int64_t *converted);
/* Per station in block order, sounding or surface report: 1 and, in `id`
 * (when not NULL), its id as the file writes it, whole, where the block's
 * float may round it (123456789 is 123456792 there). The sounding formats
 * read every id as a whole number; a surface report's id is read as a real
 * number and is given when the file writes a whole one ("123456789",
 * "123456789.0"), not for "12.5". 0 when there is none, when the index is out
 * of range, or for a reading that kept no stations. */
VIVEZERU5_READING_API int vivezeru5_reading_station_id(const vivezeru5_reading *reading, size_t station, int64_t *id);

/* The problems of the reading, one sentence each without a file name, in
 * file order, e.g. "station 72558: 402 level values declared, 65 converted",
 * "declares 18 stations, 3 read", "declares 2000000000 stations, more than
 * 580 bytes can hold; 18 read", "unread text after station 72357, from line
 * 171: \"72327x\"". Empty when the file was read whole. When no block was
 * read (VIVEZERU5_REJECTED, VIVEZERU5_NO_MEMORY) they say why where the
 * reader knows: "declares -5 stations: a negative count", "... a block of N
 * floats does not fit in memory". */
VIVEZERU5_READING_API size_t vivezeru5_reading_problem_count(const vivezeru5_reading *reading);
VIVEZERU5_READING_API const char *vivezeru5_reading_problem(const vivezeru5_reading *reading, size_t index);

/* The height (dam) that marks a missing height in a sounding's levels: 9999.
 * The blocks keep it; a tool shows it as it shows the missing value. */
VIVEZERU5_READING_API float vivezeru5_missing_height(void);

/* The value a block holds where a value is missing: -9999 (VIVEZERU5_MISSING
 * of vivezeru5.h), for hosts that take it from the library by name rather
 * than spell it (the Python bindings). */
VIVEZERU5_READING_API float vivezeru5_missing_value(void);

/* ---- Outcomes of the derived values ----------------------------------- */

/* What the analysis reached for one derived value; the first that applies. */
enum vivezeru5_outcome {
    VIVEZERU5_COMPUTED = 0,         /* a value, no flag */
    VIVEZERU5_MISSING_LEVEL = 1,    /* "missing_level": computed from a level value the sounding does
                                     * not have: an 850, 700 or 500 hPa level it lacks, or, at any
                                     * level, a pressure, temperature, dew point or wind of -9999 or a
                                     * height of 9999 that the analysis used */
    VIVEZERU5_NOT_A_NUMBER = 2,     /* "nan" */
    VIVEZERU5_NOT_REACHED = 3,      /* "not_reached": 0 because the analysis ended before it or it does
                                     * not apply (no freezing level, surface at or above 900 hPa for K,
                                     * total totals and SWEAT, no LCL height, no LFC, no EL) */
    VIVEZERU5_NO_LFC = 4,           /* "no_lfc": a CIN without an LFC, summed over every level above the
                                     * LCL: not a CIN */
    VIVEZERU5_EL_NOT_FOUND = 5,     /* "el_not_found": CAPE accumulated without an equilibrium level, and
                                     * the bulk Richardson number formed from it */
    VIVEZERU5_PARCEL_DISAGREES = 6, /* "parcel_disagrees": the one-step lifted or Showalter index has
                                     * the other sign than its parcel index (vivezeru5_parcel_index)
                                     * or differs from it by more than 3 K */
    VIVEZERU5_LFC_BELOW_LCL = 7     /* "lfc_below_lcl": an LFC at a greater pressure than the LCL, and the
                                     * CIN closed at it, the CAPE summed from it and the bulk Richardson
                                     * number formed from that CAPE */
};

/* The number of outcomes: they are 0 to VIVEZERU5_OUTCOME_COUNT - 1, so that
 * a binding can list every flag (e.g. for CF flag_values and flag_meanings). */
#define VIVEZERU5_OUTCOME_COUNT 8

/* The outcome of derived slot `slot` (enum vivezeru5_derived_slot) of
 * sounding station `station`; VIVEZERU5_NOT_REACHED for a station of no
 * levels, -1 when the format is not analysed or an index is out of range. */
VIVEZERU5_READING_API int vivezeru5_reading_outcome(const vivezeru5_reading *reading, size_t station, int slot);

/* The 19 outcomes of sounding station `station` in slot order, into
 * outcomes[0..18]; 1, or 0 (nothing written) when the format is not analysed
 * or the index is out of range. */
VIVEZERU5_READING_API int vivezeru5_reading_outcomes(const vivezeru5_reading *reading, size_t station,
                                                     int outcomes[VIVEZERU5_DERIVED_COUNT]);

/* Parcel index `index` (enum vivezeru5_parcel_index) of sounding station
 * `station` into *value (K) and its outcome into *outcome (either pointer
 * may be NULL): missing_level when an input the index is formed from is
 * missing, as for the block's index of the same parcel, the LCL's flag
 * when the LCL means nothing, nan, or computed. 1, or 0 (nothing written)
 * when the format is not analysed or an index is out of range. */
VIVEZERU5_READING_API int vivezeru5_reading_parcel_index(const vivezeru5_reading *reading, size_t station, int index,
                                                         float *value, int *outcome);

/* The findings of `count` sounding stations from station `first` at once,
 * for a host that builds tables of every station without a call a station:
 * row k is station first + k. Each array may be NULL; otherwise it has room
 * for `count` rows: ids[k] as vivezeru5_reading_station_values returns it;
 * outcomes[k * VIVEZERU5_DERIVED_COUNT + slot] as vivezeru5_reading_outcomes
 * writes them; parcel_indices[k * VIVEZERU5_PARCEL_INDEX_COUNT + index] and
 * parcel_index_outcomes[...] as vivezeru5_reading_parcel_index. A station of
 * a format that is not analysed has outcomes of -1 and parcel indices of NaN
 * with outcome -1. Returns the rows written: count, or fewer when the reading
 * has fewer stations from `first` (0 for a NULL reading). */
VIVEZERU5_READING_API size_t vivezeru5_reading_station_table(const vivezeru5_reading *reading, size_t first,
                                                             size_t count, int64_t *ids, int *outcomes,
                                                             float *parcel_indices, int *parcel_index_outcomes);

/* The flag of an outcome ("" for VIVEZERU5_COMPUTED and for a number that
 * names no outcome), a sentence saying why, and whether the value then means
 * nothing (1: missing_level, nan, not_reached, no_lfc) or is a real value
 * with a caveat (0: el_not_found, parcel_disagrees, lfc_below_lcl). */
VIVEZERU5_READING_API const char *vivezeru5_outcome_flag(int outcome);
VIVEZERU5_READING_API const char *vivezeru5_outcome_reason(int outcome);
VIVEZERU5_READING_API int vivezeru5_outcome_meaningless(int outcome);

/* ---- The lifted parcel and a diagram's lines -------------------------- */

/* The surface parcel of sounding station `station` lifted to `pressure`
 * (°C): on its dry adiabat (exponent 0.288) at and below its LCL, on the
 * moist adiabat of its equivalent potential temperature above, exactly as
 * the parcel energy lifts it. NaN when the station has no analysis. */
VIVEZERU5_READING_API double vivezeru5_reading_parcel_celsius(const vivezeru5_reading *reading, size_t station,
                                                              double pressure);

/* The same for a parcel given by its surface pressure and temperature and
 * its LCL (as a block's derived slots 7 and 8 give it). */
VIVEZERU5_READING_API double vivezeru5_lifted_parcel_celsius(float surface_pressure, float surface_celsius,
                                                             float lcl_pressure, float lcl_celsius, double pressure);

/* Temperature (°C) at `pressure` on the dry adiabat of potential
 * temperature `theta_kelvin`, exponent 0.288; and the potential temperature
 * of air at `celsius` and `pressure`. */
VIVEZERU5_READING_API double vivezeru5_dry_adiabat_celsius(double theta_kelvin, double pressure);
VIVEZERU5_READING_API double vivezeru5_potential_temperature(double celsius, double pressure);

/* Temperature (°C) at which air at `pressure` is saturated with
 * `grams_per_kilogram` of vapour, by the analysis's saturation formula. */
VIVEZERU5_READING_API double vivezeru5_saturation_celsius(double grams_per_kilogram, double pressure);

/* Whether the parcel energy seeks the equilibrium level at a level of
 * `pressure` (hPa): 1 above 500 hPa, 0 at and below it (and for NaN). Going
 * up from the LFC, the first level it seeks the EL at where the parcel is
 * colder than the environment closes the CAPE; without one the positive
 * area runs to the top of the sounding (el_not_found). For a diagram that
 * shades the CAPE the block reports. */
VIVEZERU5_READING_API int vivezeru5_equilibrium_level_sought(double pressure);

/* Equivalent potential temperature (K) of air saturated at `celsius` and
 * `pressure`, and the temperature (°C) on the moist adiabat `theta_e` at
 * `pressure`, found by the analysis's twelve-try bisection. */
VIVEZERU5_READING_API double vivezeru5_saturated_theta_e(double celsius, double pressure);
VIVEZERU5_READING_API double vivezeru5_moist_adiabat_celsius(double theta_e, double pressure);

/* ---- The forecasters' parameters ------------------------------------ */

/*
 * A calculation of its own beside the method's: parcels with virtual
 * temperature (surface-based, mixed-layer, most-unstable), downdraft CAPE,
 * lapse rates, precipitable water, the wet-bulb zero, bulk shear, the
 * Bunkers storm motions, storm-relative helicity, the effective inflow
 * layer and the composite indices, in double precision, in SI-like units:
 * m (heights above ground), m/s, J/kg, K, K/km, mm, m2/s2, hPa. No block
 * holds them and nothing here changes a block.
 *
 * The VIVEZERU5_FORECAST_PARAMETER_COUNT values come in a fixed order,
 * whose keys vivezeru5_get_value_name(VIVEZERU5_FORECAST_PARAMETER_VALUES,
 * ...) gives ("sb_cape_jkg", ..., "srh_0_1km_m2s2", ..., "scp") with their
 * units and descriptions; a host finds a value by its key
 * (vivezeru5_value_index), not by a position of its own.
 */
#define VIVEZERU5_FORECAST_PARAMETER_COUNT 45

/* Why a parameter is what it is; the first that applies. */
enum vivezeru5_parameter_outcome {
    VIVEZERU5_PARAMETER_COMPUTED = 0,              /* a value, no flag */
    VIVEZERU5_PARAMETER_MISSING_LEVEL = 1,         /* "missing_level": NaN, an input it needs is missing at
                                                    * every level that could give it */
    VIVEZERU5_PARAMETER_NO_LFC = 2,                /* "no_lfc": the parcel never becomes buoyant: CAPE and
                                                    * CIN 0, LFC and EL heights NaN */
    VIVEZERU5_PARAMETER_NO_EFFECTIVE_LAYER = 3,    /* "no_effective_layer": no run of levels meets the
                                                    * effective-layer criteria; what is formed from it is 0 */
    VIVEZERU5_PARAMETER_LAYER_NOT_REACHED = 4,     /* "layer_not_reached": NaN, the sounding ends below the
                                                    * layer the value needs (or starts above it) */
    VIVEZERU5_PARAMETER_HEIGHTS_RECONSTRUCTED = 5, /* "heights_reconstructed": computed, with heights rebuilt
                                                    * hypsometrically at some levels */
    VIVEZERU5_PARAMETER_PARTIAL_LAYER = 6          /* "partial_layer": the sounding ends inside the layer the
                                                    * value needs: computed over the part it reaches (a CAPE,
                                                    * the strength of a CIN, a precipitable water: at least
                                                    * this) */
};
#define VIVEZERU5_PARAMETER_OUTCOME_COUNT 7

/* The flag of a parameter's outcome ("" for VIVEZERU5_PARAMETER_COMPUTED
 * and for a number that names none) and a sentence saying why. A value
 * that means nothing is NaN, whatever its flag; the outcomes whose values
 * mean nothing (missing_level, layer_not_reached) give
 * vivezeru5_parameter_outcome_meaningless 1, the others 0 (a value with
 * partial_layer is a number counted over part of its layer). */
VIVEZERU5_READING_API const char *vivezeru5_parameter_outcome_flag(int outcome);
VIVEZERU5_READING_API const char *vivezeru5_parameter_outcome_reason(int outcome);
VIVEZERU5_READING_API int vivezeru5_parameter_outcome_meaningless(int outcome);

/* The CF standard name (standard-name table, version 84) of value `index`
 * of `group` and the units (udunits) a CF file writes it in, with the same
 * numbers as the value (precipitable water, in mm, as "kg m-2": 1 mm of
 * water is 1 kg m-2; a temperature difference in "K"; a longitude in
 * "degrees_east"), into the pointers (either may be NULL): 1, or 0 (nothing
 * written) when the CF table names none. Named are a station's position
 * and elevation, a level's six values, the freezing level's height, the
 * K, total totals and Showalter indices, CAPE and CIN, the parcel
 * Showalter index, and of the forecasters' parameters CAPE and CIN of each
 * parcel, the most-unstable parcel's start pressure and precipitable water.
 * Any group: a surface report's position answers as a station's. */
VIVEZERU5_READING_API int vivezeru5_get_value_standard_name(int group, int index, const char **standard_name,
                                                            const char **units);

/* Each of `count` floats as the double nearest its shortest decimal, the
 * text the tool writes for it (36.12 for the float nearest 36.12, not
 * 36.119998931884766; 0.1 as 0.1): the numbers a host's tables show, in
 * one call for a whole column. NaN, infinities and -0 stay as they are.
 * `values` and `decimals` may not overlap. */
VIVEZERU5_READING_API void vivezeru5_shortest_decimals(const float *values, size_t count, double *decimals);

/* One sounding as arrays of `count` levels from the ground up. Any value
 * may be NaN at a level; a NULL array is a column missing at every level.
 * A level missing its temperature or dew point is left out of the
 * thermodynamic profile, one missing its wind out of the kinematic one;
 * heights missing at some or all levels are rebuilt hypsometrically.
 * Values no air has are left out as missing: a temperature or dew point
 * below -150 or above 70 degrees Celsius, a negative speed, a direction
 * outside 0-360, a height that does not rise. */
struct vivezeru5_profile {
    const double *pressure_hpa;
    const double *height_m; /* above sea level, or above ground: heights above the ground are
                             * formed from the lowest level */
    const double *temperature_c;
    const double *dewpoint_c;
    const double *wind_direction_deg; /* whence the wind blows */
    const double *wind_speed_ms;
    size_t count;
    double latitude_deg; /* helicity is against the left mover south of the equator */
};
typedef struct vivezeru5_profile vivezeru5_profile;

/* Arrays that cannot be a profile: the calls on a vivezeru5_profile
 * (vivezeru5_forecast_parameters, vivezeru5_calculate_forecast_parameters,
 * vivezeru5_lift_parcel) refuse them, returning 0, rather than answer every
 * value missing. A column counts only where it holds a number; gaps and a
 * few impossible values are a sounding's, judged level by level. */
enum vivezeru5_profile_problem {
    VIVEZERU5_PROFILE_USABLE = 0,
    VIVEZERU5_PROFILE_PRESSURE_RISES = 1,          /* the levels go from the top down */
    VIVEZERU5_PROFILE_PRESSURE_NOT_HPA = 2,        /* most pressures above 1100 hPa (in Pa?) */
    VIVEZERU5_PROFILE_TEMPERATURE_NOT_CELSIUS = 3, /* every temperature outside -150..70 degC (in K?) */
    VIVEZERU5_PROFILE_DEWPOINT_NOT_CELSIUS = 4     /* every dew point outside -150..70 degC (in K?) */
};

/* The first problem of the profile's arrays (VIVEZERU5_PROFILE_USABLE for
 * NULL), and a sentence that names it ("" for VIVEZERU5_PROFILE_USABLE and
 * for a number that names none), e.g. "every temperature lies outside
 * -150..70 °C: in kelvin? pass degrees Celsius". */
VIVEZERU5_READING_API int vivezeru5_profile_problem(const struct vivezeru5_profile *profile);
VIVEZERU5_READING_API const char *vivezeru5_profile_problem_text(int problem);

/* Every parameter of the profile into values[0..44] and outcomes[0..44]
 * (vivezeru5_parameter_outcome), NaN where not computed. 1; 0 when an
 * argument is NULL, the arrays cannot be a profile
 * (vivezeru5_profile_problem says why) or memory ran out (then, where
 * `values` and `outcomes` are given, every value NaN with
 * VIVEZERU5_PARAMETER_MISSING_LEVEL). */
VIVEZERU5_READING_API int vivezeru5_forecast_parameters(const struct vivezeru5_profile *profile,
                                                        double values[VIVEZERU5_FORECAST_PARAMETER_COUNT],
                                                        int outcomes[VIVEZERU5_FORECAST_PARAMETER_COUNT]);

/* The same for sounding station `station` of a reading (its levels as the
 * block holds them, -9999 and a height of 9999 taken as missing, heights
 * in dam turned into m); 0 (nothing written) when the reading holds no such
 * sounding station. */
VIVEZERU5_READING_API int vivezeru5_reading_forecast_parameters(const vivezeru5_reading *reading, size_t station,
                                                                double values[VIVEZERU5_FORECAST_PARAMETER_COUNT],
                                                                int outcomes[VIVEZERU5_FORECAST_PARAMETER_COUNT]);

/* The same for a sounding station handed to a vivezeru5_station_sink:
 * `station_values` and `view` as the news gives them (a surface report has
 * no levels: every value then NaN with VIVEZERU5_PARAMETER_MISSING_LEVEL). */
VIVEZERU5_READING_API int vivezeru5_station_forecast_parameters(const float *station_values,
                                                                const struct vivezeru5_station_view *view,
                                                                double values[VIVEZERU5_FORECAST_PARAMETER_COUNT],
                                                                int outcomes[VIVEZERU5_FORECAST_PARAMETER_COUNT]);

/* The same for `level_count` levels as a block holds them (six floats a
 * level, as vivezeru5_station_view.levels points to) and the station's
 * latitude as the block holds it. */
VIVEZERU5_READING_API int vivezeru5_levels_forecast_parameters(const float *levels, size_t level_count, float latitude,
                                                               double values[VIVEZERU5_FORECAST_PARAMETER_COUNT],
                                                               int outcomes[VIVEZERU5_FORECAST_PARAMETER_COUNT]);

/* A calculation of the parameters kept from sounding to sounding. The
 * working columns it keeps grow to the longest sounding it has seen and are
 * used again, so a host computing every sounding of an archive allocates
 * only for a sounding longer than any before; each call without one forms
 * them afresh, which costs about 7 % more instructions a sounding. The
 * values are those of the calls without one, bit for bit. One thread at a
 * time: give each thread its own. vivezeru5_parameter_calculation_new
 * returns NULL when memory ran out; vivezeru5_parameter_calculation_free
 * takes NULL. */
typedef struct vivezeru5_parameter_calculation vivezeru5_parameter_calculation;
VIVEZERU5_READING_API vivezeru5_parameter_calculation *vivezeru5_parameter_calculation_new(void);
VIVEZERU5_READING_API void vivezeru5_parameter_calculation_free(vivezeru5_parameter_calculation *calculation);

/* vivezeru5_forecast_parameters and vivezeru5_levels_forecast_parameters
 * with `calculation` (NULL: as the calls without one). */
VIVEZERU5_READING_API int vivezeru5_calculate_forecast_parameters(vivezeru5_parameter_calculation *calculation,
                                                                  const struct vivezeru5_profile *profile,
                                                                  double values[VIVEZERU5_FORECAST_PARAMETER_COUNT],
                                                                  int outcomes[VIVEZERU5_FORECAST_PARAMETER_COUNT]);
VIVEZERU5_READING_API int vivezeru5_calculate_levels_forecast_parameters(
    vivezeru5_parameter_calculation *calculation, const float *levels, size_t level_count, float latitude,
    double values[VIVEZERU5_FORECAST_PARAMETER_COUNT], int outcomes[VIVEZERU5_FORECAST_PARAMETER_COUNT]);

/*
 * Layers of a wind profile, for analysts who choose their own: `count`
 * heights (m) and wind components (m/s, u towards the east, v towards the
 * north); a layer [bottom_m, top_m] is measured above the first level that
 * has a height. Levels missing a height or a component, or whose height
 * does not rise, are left out; the wind is linear in height between the
 * levels. Each writes NaN and returns 0 where the profile does not reach
 * the layer (or an argument is NULL, or memory ran out), 1 otherwise.
 */

/* Storm-relative helicity (m2/s2) of the layer against a storm moving at
 * (storm_u_ms, storm_v_ms): its positive and negative parts and their sum. */
VIVEZERU5_READING_API int vivezeru5_storm_relative_helicity(const double *height_m, const double *u_ms,
                                                            const double *v_ms, size_t count, double bottom_m,
                                                            double top_m, double storm_u_ms, double storm_v_ms,
                                                            double *positive, double *negative, double *total);

/* The wind at the top less the wind at the bottom (m/s). */
VIVEZERU5_READING_API int vivezeru5_bulk_shear(const double *height_m, const double *u_ms, const double *v_ms,
                                               size_t count, double bottom_m, double top_m, double *du_ms,
                                               double *dv_ms);

/* The mean wind of the layer (m/s), weighted by height, not by pressure. */
VIVEZERU5_READING_API int vivezeru5_mean_wind(const double *height_m, const double *u_ms, const double *v_ms,
                                              size_t count, double bottom_m, double top_m, double *mean_u_ms,
                                              double *mean_v_ms);

/* The Bunkers right and left movers (m/s) of the profile. */
VIVEZERU5_READING_API int vivezeru5_bunkers_motion(const double *height_m, const double *u_ms, const double *v_ms,
                                                   size_t count, double *right_u_ms, double *right_v_ms,
                                                   double *left_u_ms, double *left_v_ms);

/* Precipitable water (mm) between two pressures (hPa) from `count`
 * pressures and dew points (the temperature is not needed); a NaN bottom
 * is the first level, a NaN top the highest level with a dew point. NaN
 * where the levels do not reach the layer. */
VIVEZERU5_READING_API double vivezeru5_precipitable_water(const double *pressure_hpa, const double *dewpoint_c,
                                                          size_t count, double bottom_hpa, double top_hpa);

/* A parcel lifted from one pressure of a profile. */
struct vivezeru5_parcel_values {
    double cape_jkg;       /* positive area from the LFC to the highest EL */
    double cin_jkg;        /* negative area below the LFC (<= 0) */
    double lcl_height_m;   /* above ground */
    double lfc_height_m;   /* above ground; NaN without an LFC */
    double el_height_m;    /* above ground; NaN without an LFC */
    double lifted_index_k; /* environment less parcel virtual temperature at 500 hPa */
    double cape_3km_jkg;   /* positive area below 3 km above ground */
    int outcome;           /* a vivezeru5_parameter_outcome */
};
typedef struct vivezeru5_parcel_values vivezeru5_parcel_values;

/* The parcel that starts with the profile's temperature and dew point at
 * `start_pressure_hpa` into *parcel: 1; 0 (nothing written) when an
 * argument is NULL, the arrays cannot be a profile
 * (vivezeru5_profile_problem) or memory ran out. */
VIVEZERU5_READING_API int vivezeru5_lift_parcel(const struct vivezeru5_profile *profile, double start_pressure_hpa,
                                                struct vivezeru5_parcel_values *parcel);

/* The parcels the calculation lifts, for vivezeru5_parcel_trace. */
enum vivezeru5_parcel_kind {
    VIVEZERU5_PARCEL_SURFACE_BASED = 0, /* "sb": the first level of the thermodynamic profile */
    VIVEZERU5_PARCEL_MIXED_LAYER = 1,   /* "ml": the mean potential temperature and mixing ratio of the
                                         * lowest 100 hPa, from the surface pressure */
    VIVEZERU5_PARCEL_MOST_UNSTABLE = 2  /* "mu": the level of highest equivalent potential temperature
                                         * in the lowest 300 hPa (mu_start_pressure_hpa) */
};
#define VIVEZERU5_PARCEL_KIND_COUNT 3

/*
 * The path of parcel `kind` of the profile as its CAPE, CIN, LFC, EL and
 * lifted index are computed: from its start dry-adiabatically to its LCL,
 * pseudo-adiabatically above it, for a diagram to draw. Into
 * virtual_temperature_c[i] the parcel's virtual temperature (degrees
 * Celsius; its own mixing ratio below the LCL, saturation above it) at
 * pressure_hpa[i], for the `count` pressures in any order; NaN at a pressure
 * below the start (greater than its pressure) or not positive. Its start
 * and LCL pressures (hPa) into the last two pointers (either may be NULL).
 * Buoyancy is this less the environment's virtual temperature, linear in
 * ln p between the levels. 1; 0 when the profile gives no such parcel
 * (the values and pressures then NaN), `kind` names none, an argument is
 * NULL, or memory ran out.
 */
VIVEZERU5_READING_API int vivezeru5_parcel_trace(const struct vivezeru5_profile *profile, int kind,
                                                 const double *pressure_hpa, size_t count,
                                                 double *virtual_temperature_c, double *start_pressure_hpa,
                                                 double *lcl_pressure_hpa);

/* The same for `level_count` levels as a block holds them (as
 * vivezeru5_levels_forecast_parameters takes them). */
VIVEZERU5_READING_API int vivezeru5_levels_parcel_trace(const float *levels, size_t level_count, int kind,
                                                        const double *pressure_hpa, size_t count,
                                                        double *virtual_temperature_c, double *start_pressure_hpa,
                                                        double *lcl_pressure_hpa);

/* The composite indices from values a host has: the fixed-layer and the
 * effective-layer significant-tornado parameters and the supercell
 * composite, with the caps and floors of SPC's mesoanalysis pages (see the
 * companion's documentation). NaN when an input is NaN. */
VIVEZERU5_READING_API double vivezeru5_significant_tornado(double sb_cape_jkg, double sb_lcl_height_m,
                                                           double srh_0_1km_m2s2, double bulk_shear_0_6km_ms);
VIVEZERU5_READING_API double vivezeru5_significant_tornado_effective(double ml_cape_jkg, double ml_lcl_height_m,
                                                                     double ml_cin_jkg, double effective_srh_m2s2,
                                                                     double effective_bulk_shear_ms);
VIVEZERU5_READING_API double vivezeru5_supercell_composite(double mu_cape_jkg, double effective_srh_m2s2,
                                                           double effective_bulk_shear_ms);

/* ---- Pictures: what diagrams and maps draw ---------------------------- */

/*
 * The environment the parcels of vivezeru5_levels_parcel_trace are measured
 * against, from `level_count` levels as a block holds them: at each of the
 * `count` pressures (hPa), the environment's virtual temperature (degrees
 * Celsius) and height above ground (m), linear in ln p between the levels
 * of the thermodynamic profile the parameters form (heights rebuilt
 * hypsometrically where the block lacks them); NaN outside the profile.
 * Either output may be NULL. 1; 0 when the levels give no profile of two
 * levels (every value then NaN), an argument is NULL, or memory ran out.
 */
VIVEZERU5_READING_API int vivezeru5_levels_environment(const float *levels, size_t level_count,
                                                       const double *pressure_hpa, size_t count,
                                                       double *virtual_temperature_c, double *height_agl_m);

/* The pressure (hPa) at each of `count` heights above ground (m) of the same
 * profile, ln p linear in height between its levels: where the parameters'
 * LCL, LFC, EL and effective layer lie on a diagram. NaN outside the profile;
 * 1, or 0 as vivezeru5_levels_environment. */
VIVEZERU5_READING_API int vivezeru5_levels_pressure_at_height(const float *levels, size_t level_count,
                                                              const double *height_agl_m, size_t count,
                                                              double *pressure_hpa);

/* How pictures show value `index` of `group`: the decimals people read it
 * with, and the classes a map colours it by. Values forecasters read by
 * thresholds (CAPE 250 to 4,000 J/kg, helicity 100 to 400 m2/s2, 0-6 km
 * and effective shear 10 to 30 m/s, STP 0.5 to 8, SCP 1 to 16) have them
 * whatever the values drawn (open_ended 1: a class below bounds[0], one
 * between each two bounds, one above the last); every other value has
 * round equal steps (1, 2 or 5 times a power of ten) from a multiple of the
 * step at or below `low` up to `high`, at most 8 classes (open_ended 0: the
 * classes between each two bounds; a value beyond them belongs to the
 * nearer end class). */
#define VIVEZERU5_VALUE_CLASS_BOUNDS 9
struct vivezeru5_value_classes {
    int decimals;    /* places after the point a picture prints the value with */
    int open_ended;  /* 1: forecasters' thresholds; 0: equal steps */
    int bound_count; /* bounds written, at most VIVEZERU5_VALUE_CLASS_BOUNDS */
    double bounds[VIVEZERU5_VALUE_CLASS_BOUNDS];
};
typedef struct vivezeru5_value_classes vivezeru5_value_classes;

/* Into *classes: 1; 0 (nothing written) when the group or index names no
 * value or `classes` is NULL. */
VIVEZERU5_READING_API int vivezeru5_get_value_classes(int group, int index, double low, double high,
                                                      struct vivezeru5_value_classes *classes);

/* The station model of an upper-air map at one level: the texts plotted
 * around the station and its wind barb, from the level's height (m above
 * sea level), temperature and dew point (degrees Celsius) and wind (degrees
 * whence, m/s), each NaN when the level lacks it. A text is "" for a value
 * lacking. */
struct vivezeru5_station_plot {
    char temperature[8];  /* whole degrees Celsius, upper left: "-21" ("0", never "-0") */
    char depression[8];   /* dew-point depression T - Td, lower left: one decimal up to 5 K ("3.4"),
                           * whole kelvin above ("12") */
    char height[8];       /* geopotential height in decametres, its last three digits, upper right:
                           * 5640 m is "564", 10860 m "086" */
    int near_saturation;  /* 1: T - Td at most 5 K (the circle filled) */
    int wind;             /* 0: no wind (or no speed air has); 1: calm, below 2.5 knots (a ring);
                           * 2: a barb */
    double direction_deg; /* whence the wind blows (NaN without a barb) */
    int pennants;         /* the barb's feathers, the speed rounded to 5 knots: 50 knots each */
    int full_barbs;       /* 10 knots each */
    int half_barbs;       /* 5 knots */
};
typedef struct vivezeru5_station_plot vivezeru5_station_plot;

/* Into *plot: 1; 0 (nothing written) when `plot` is NULL. */
VIVEZERU5_READING_API int vivezeru5_station_plot_of(double height_m, double temperature_c, double dewpoint_c,
                                                    double direction_deg, double speed_ms,
                                                    struct vivezeru5_station_plot *plot);

/* ---- A sounding's values at a pressure or a height ------------------- */

/*
 * One sounding's values where a host asks for them, by the rule the
 * parameters, the diagrams, the maps and the tables on pressure levels all
 * read levels by. The usable levels are those the parameters take (a level
 * whose pressure is missing, above 1100 hPa or not below the last level
 * kept is left out; at a kept level a value no air has is missing, a dew
 * point above its temperature taken as the temperature). Then, for each
 * value: a level that lacks it is left out for that value; between the two
 * nearest levels that have it, the value is linear in ln p (at a pressure)
 * or in height (at a height); at a level's own pressure (the same float as
 * a block holds it) it is that level's value; nothing is extrapolated
 * beyond the lowest and the highest level that has it (NaN there). The wind
 * is interpolated as its components, its direction (0 for a calm) and speed
 * formed from them.
 */
enum vivezeru5_sounding_quantity {
    VIVEZERU5_QUANTITY_PRESSURE = 0,       /* hPa; at a pressure, itself where the levels reach it */
    VIVEZERU5_QUANTITY_HEIGHT = 1,         /* m above sea level (a block's decametres made metres) */
    VIVEZERU5_QUANTITY_TEMPERATURE = 2,    /* degrees Celsius */
    VIVEZERU5_QUANTITY_DEWPOINT = 3,       /* degrees Celsius */
    VIVEZERU5_QUANTITY_WIND_DIRECTION = 4, /* degrees, whence the wind blows */
    VIVEZERU5_QUANTITY_WIND_SPEED = 5,     /* m/s */
    VIVEZERU5_QUANTITY_WIND_U = 6,         /* m/s towards the east */
    VIVEZERU5_QUANTITY_WIND_V = 7          /* m/s towards the north */
};
#define VIVEZERU5_QUANTITY_COUNT 8

/* The quantity a name stands for ("pressure_hpa", "height_m",
 * "temperature_c", "dewpoint_c", "wind_direction_deg", "wind_speed_ms",
 * "wind_u_ms", "wind_v_ms"), or -1; and the name of a quantity ("" for a
 * number that names none). */
VIVEZERU5_READING_API int vivezeru5_sounding_quantity_named(const char *name);
VIVEZERU5_READING_API const char *vivezeru5_sounding_quantity_name(int quantity);

/* Quantity `quantity` at each of the `count` pressures (hPa) into
 * values[0..count-1], of `level_count` levels as a block holds them (six
 * floats a level: -9999 and a height of 9999 missing, as is NaN; heights in
 * decametres). 1; 0 (every value NaN) when `quantity` names none, an array
 * is NULL or memory ran out. */
VIVEZERU5_READING_API int vivezeru5_levels_value_at_pressure(const float *levels, size_t level_count, int quantity,
                                                             const double *pressure_hpa, size_t count, double *values);

/* The same at each of `count` heights (m above sea level). */
VIVEZERU5_READING_API int vivezeru5_levels_value_at_height(const float *levels, size_t level_count, int quantity,
                                                           const double *height_m, size_t count, double *values);

/* The same for sounding station `station` of a reading; 0 (every value NaN)
 * also when the reading holds no such sounding station. */
VIVEZERU5_READING_API int vivezeru5_reading_value_at_pressure(const vivezeru5_reading *reading, size_t station,
                                                              int quantity, const double *pressure_hpa, size_t count,
                                                              double *values);
VIVEZERU5_READING_API int vivezeru5_reading_value_at_height(const vivezeru5_reading *reading, size_t station,
                                                            int quantity, const double *height_m, size_t count,
                                                            double *values);

/* The same for a profile given as arrays (vivezeru5_profile; its heights
 * taken as given, its levels in any order). */
VIVEZERU5_READING_API int vivezeru5_profile_value_at_pressure(const struct vivezeru5_profile *profile, int quantity,
                                                              const double *pressure_hpa, size_t count, double *values);
VIVEZERU5_READING_API int vivezeru5_profile_value_at_height(const struct vivezeru5_profile *profile, int quantity,
                                                            const double *height_m, size_t count, double *values);

/* A station's level at `pressure_hpa` from `level_count` levels as a block
 * holds them: without `interpolate`, the values of the usable level at that
 * pressure; with it, each value at the pressure by the rule above. Into
 * values[quantity] in physical units (as vivezeru5_levels_usable), and into
 * level[0..5] as a block holds a level (pressure, height in decametres,
 * temperature, dew point, direction, speed); NaN for each value lacking,
 * the pressure asked in both in every case. Either output may be NULL.
 * 1; 0 (every other value NaN) when there is no level at the pressure
 * (without `interpolate`) or the levels do not reach it (with it), the
 * levels are NULL or memory ran out. */
VIVEZERU5_READING_API int vivezeru5_levels_level_at_pressure(const float *levels, size_t level_count,
                                                             double pressure_hpa, int interpolate,
                                                             double values[VIVEZERU5_QUANTITY_COUNT], float level[6]);

/* The usable levels of `level_count` levels as a block holds them, from the
 * ground up, into usable[i * VIVEZERU5_QUANTITY_COUNT + quantity] (physical
 * units as above; NaN for a value a level lacks; the wind's components
 * formed from its direction and speed) and their number into *usable_count;
 * `usable` has room for level_count * VIVEZERU5_QUANTITY_COUNT doubles.
 * 1; 0 (*usable_count 0) when an argument is NULL or memory ran out. */
VIVEZERU5_READING_API int vivezeru5_levels_usable(const float *levels, size_t level_count, double *usable,
                                                  size_t *usable_count);

/* A wind as direction and speed, and as components (u towards the east, v
 * towards the north; u = -speed sin(direction), v = -speed cos(direction)),
 * in any one unit of speed. Into the pointers (either may be NULL): 1; 0
 * (NaN written) for a direction outside 0-360, a negative speed or a NaN.
 * The direction of a calm is 0. */
VIVEZERU5_READING_API int vivezeru5_wind_components(double direction_deg, double speed, double *u, double *v);
VIVEZERU5_READING_API int vivezeru5_wind_from_components(double u, double v, double *direction_deg, double *speed);

/* ---- Walking an archive ----------------------------------------------- */

/*
 * The one walk of an archive that the tool, the C++ layer and the Python
 * bindings share, so that a folder gives the same files in the same order
 * to each.
 *
 * The root is a folder (walked, recursively), a file (itself), or, when
 * nothing has that name and it holds *, ? or [, a pattern: the folder before
 * its first part with a wildcard is walked and a file is kept when the rest
 * matches its path below that folder or a folder that holds it
 * ("archive/t5*" keeps what archive/t5int holds, "archive/2020/x*" what
 * archive/2020 holds whose name starts with x, "*.txt" the .txt files of
 * the current folder).
 *
 * Patterns (include, exclude and the root's) are matched against a file's
 * path below the folder walked, with '/' between its parts: * is any run of
 * characters within one part, ? any one character but '/', [a-z], [!a-z] or
 * [^a-z] one character of a set or outside it, \x the character x, and **
 * as a whole part (between two slashes, or at either end) any number of
 * parts, none included, except at the end, where it takes at least one: as
 * shells with globstar and .gitignore have it. An include or exclude
 * pattern with no '/'
 * chooses a file by its name at any depth ("*.gz"); one with a '/' by its
 * whole path ("soundings/a*" chooses soundings/a.txt, not
 * soundings/2020/a.txt); a leading '/' only anchors. On Windows a '\' in a
 * pattern is a separator, as in the paths people type.
 *
 * Order: by the path below the root compared part by part, each part by its
 * bytes (on Windows by the bytes of its UTF-8 form): a folder's entries come
 * together, before those of the next name. Names that start with a dot are
 * passed over, folders and files alike.
 *
 * Symbolic links are followed, and every file is read by one path: a link
 * to a folder that holds it is a loop (VIVEZERU5_WALK_LOOP); a link to a
 * folder or file inside the tree is named (VIVEZERU5_WALK_REPEATED) since
 * the walk reaches the target by its own path (a file whose own path the
 * patterns do not choose is read through the link); a link out of the tree
 * is followed, and what two links out reach is read at the first and named
 * at the others. Files that hold no station data (UTF-16, compressed, a
 * README) are entries like any other: reading one tells what it is
 * (vivezeru5_reading_foreign).
 *
 * Paths: `root` is UTF-8 on Windows (vivezeru5_walk_archive_wide takes
 * UTF-16) and its bytes elsewhere. The paths given back are the root as
 * given joined with the names below it, with the system's separator: on
 * Windows UTF-8 (an unpaired surrogate written as U+FFFD), elsewhere the
 * bytes of the names as the system holds them, UTF-8 or not, which open as
 * they are (vivezeru5_read, fopen). A host with text strings decodes them
 * as it decodes file names (Python: os.fsdecode).
 */
typedef struct vivezeru5_walk vivezeru5_walk;

/* What one entry of a walk is. */
enum vivezeru5_walk_kind {
    VIVEZERU5_WALK_FOUND = 0,             /* a file found in a folder or by a pattern: read it */
    VIVEZERU5_WALK_NAMED = 1,             /* the root itself, a file: read it */
    VIVEZERU5_WALK_REPEATED = 2,          /* a link to what the walk reads or walks by another path */
    VIVEZERU5_WALK_LOOP = 3,              /* a link to a folder that holds it: not walked */
    VIVEZERU5_WALK_LINK_NOT_FOLLOWED = 4, /* a folder reached through a link, with
                                           * VIVEZERU5_WALK_NO_FOLDER_LINKS */
    VIVEZERU5_WALK_FAILURE = 5,           /* a folder that cannot be listed, or a root that is not
                                           * there: see vivezeru5_walk_error */
    VIVEZERU5_WALK_NOT_REGULAR = 6        /* a FIFO, socket or device in a folder walked: not read,
                                           * the reason says what it is ("a FIFO (named pipe), not a
                                           * regular file: not read") */
};

/* Flags of struct vivezeru5_walk_options.
 * VIVEZERU5_WALK_NO_FOLDER_LINKS: a folder reached through a symbolic link is
 * named, not walked. */
#define VIVEZERU5_WALK_NO_FOLDER_LINKS 1u

/* What a walk chooses; a NULL options pointer chooses every file. */
struct vivezeru5_walk_options {
    const char *const *include; /* a file is kept when one of these chooses it (UTF-8), */
    size_t include_count;       /* or when there is none */
    const char *const *exclude; /* and none of these does */
    size_t exclude_count;
    unsigned flags; /* VIVEZERU5_WALK_NO_FOLDER_LINKS, or 0 */
};
typedef struct vivezeru5_walk_options vivezeru5_walk_options;

/* Walks `root` (see above). Returns the walk, to be released with
 * vivezeru5_walk_free, or NULL only when memory runs out (or `root` is
 * NULL). A root that is not there gives one VIVEZERU5_WALK_FAILURE entry; a
 * pattern that matches nothing gives none. */
VIVEZERU5_READING_API vivezeru5_walk *vivezeru5_walk_archive(const char *root,
                                                             const struct vivezeru5_walk_options *options);

/* As vivezeru5_walk_archive, with the root in UTF-16 (see vivezeru5_read_wide);
 * the paths given back are as for a UTF-8 root. */
VIVEZERU5_READING_API vivezeru5_walk *vivezeru5_walk_archive_wide(const uint16_t *root,
                                                                  const struct vivezeru5_walk_options *options);

/* The walk's entries, in order, and of entry `index`: its kind (-1 when the
 * index is out of range); its path, to open; its path below the root ('/'
 * between parts, what the patterns match; the file's name for
 * VIVEZERU5_WALK_NAMED); the sentence that says why it is not read ("" for
 * VIVEZERU5_WALK_FOUND and VIVEZERU5_WALK_NAMED), e.g. "a link back to
 * archive, which holds it; not walked again", "the same file as
 * archive/a.txt, read by that path"; the errno of a VIVEZERU5_WALK_FAILURE
 * (0 otherwise). The strings are NULL when the index is out of range and
 * live until vivezeru5_walk_free. */
VIVEZERU5_READING_API size_t vivezeru5_walk_count(const vivezeru5_walk *walk);
VIVEZERU5_READING_API int vivezeru5_walk_kind(const vivezeru5_walk *walk, size_t index);
VIVEZERU5_READING_API const char *vivezeru5_walk_path(const vivezeru5_walk *walk, size_t index);
VIVEZERU5_READING_API const char *vivezeru5_walk_relative(const vivezeru5_walk *walk, size_t index);
VIVEZERU5_READING_API const char *vivezeru5_walk_reason(const vivezeru5_walk *walk, size_t index);
VIVEZERU5_READING_API int vivezeru5_walk_error(const vivezeru5_walk *walk, size_t index);
VIVEZERU5_READING_API void vivezeru5_walk_free(vivezeru5_walk *walk);

/* Whether `pattern` matches the whole of `path` ('/' between its parts) by
 * the rules above (1 or 0; 0 for a NULL argument), for a host that chooses
 * among paths of its own as the walk does. */
VIVEZERU5_READING_API int vivezeru5_pattern_matches(const char *pattern, const char *path);

/* ---- Version ---------------------------------------------------------- */

/* The library's version, "MAJOR.MINOR.PATCH", and its parts. */
VIVEZERU5_READING_API const char *vivezeru5_version_string(void);
VIVEZERU5_READING_API int vivezeru5_version_major(void);
VIVEZERU5_READING_API int vivezeru5_version_minor(void);
VIVEZERU5_READING_API int vivezeru5_version_patch(void);

#ifdef __cplusplus
}
#endif

#endif /* VIVEZERU5_READING_H */
