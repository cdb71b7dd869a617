/*
 * A host application as the library's users write them: it loads the library
 * at run time, finds the four readers by name, calls each one on every file
 * named on the command line, writes each block and releases it with its own
 * free().
 *
 *   vivezeru5_host [OPTIONS] LIBRARY FILE...
 *     --x87-control-word HEX   call the readers with this x87 control word
 *                              (0x27f: 53-bit precision; 0x1332: a Delphi
 *                              program's, overflow, division by zero and
 *                              invalid operation unmasked)
 *     --mxcsr HEX              call the readers with this SSE control and
 *                              status register (0x1900: a Delphi program's)
 *     --traps                  unmask invalid operation, division by zero and
 *                              overflow, as feenableexcept or _controlfp_s do
 *     --rounding upward|downward|towardzero
 *                              call the readers in this rounding direction
 *     --ftz-daz                flush-to-zero and denormals-are-zero on
 *     --sticky-flags           inexact and underflow raised before each call
 *     --hex-output PATH        write the blocks to PATH instead, the bits of
 *                              each float as eight hexadecimal digits a line
 *                              (what the Delphi-mode host writes)
 *     --locale NAME            call the readers with this locale set (it must
 *                              have a decimal comma); blocks are still
 *                              written in the "C" locale
 *     --cycles N               instead: N times load the library, call
 *                              readVelmor5Only on the first file, free the
 *                              block and unload the library; on Windows the
 *                              private memory the process has committed
 *                              must not grow by 1 MiB or more from the end
 *                              of the tenth cycle to the end of the last
 *     --companion LIBRARY      instead: read every file with every reader and
 *                              with the companion library in the same format,
 *                              from its path, from its bytes in memory and
 *                              from its bytes behind a UTF-8 byte-order mark,
 *                              and compare the blocks bit for bit; a summary
 *                              line on stdout
 *     --free-with LIBRARY      release the blocks with vivezeru5_free_block of
 *                              this companion library, as a host whose C
 *                              runtime is not the DLL's must
 *     --unicode-folder DIR     with --companion: also copy the first file to
 *                              DIR/данные/зонд.txt, DIR/探空数据/探空.txt and
 *                              DIR/données été/sondage_été.txt and read each
 *                              copy through the companion's UTF-8 and UTF-16
 *                              paths
 *     --compare-settings       instead: call every reader on every file in
 *                              the host's own floating-point settings and in
 *                              each of the settings above, and compare the
 *                              blocks bit for bit; a summary line on stdout
 *
 * On 64-bit ARM the options that have an ARM meaning set the control and
 * status registers instead: --traps the trap enables of invalid operation,
 * division by zero and overflow, --rounding the rounding mode, --ftz-daz
 * flush-to-zero, --sticky-flags the inexact and underflow flags; --mxcsr and
 * --x87-control-word set nothing there.
 *
 * The floating-point options hold for the calls only; the blocks are written
 * in the host's own settings. After every call the host checks that the
 * library gave its settings back: the SSE register whole, the x87 control
 * word and the x87 exception flags (on ARM the control and status registers
 * whole), or it says so on stderr and exits 1.
 *
 * Standard output: for each file and reader a line "READER FILE: COUNT
 * floats" (or ": NULL"), then the floats, one a line, with %.9g (NaN and
 * infinity spelled out with their bits, which printf spells differently from
 * one C runtime to another). Standard error: a line "READER FILE" before each
 * call, so that what the library writes there falls in between.
 * Exit status 0; 1 when the library or a reader cannot be found, a call
 * changed the host's floating-point settings, or (--compare-settings) a
 * block differs.
 *
 * Built with VIVEZERU5_HOST_LINKED defined, the host is linked against the
 * library instead (an import library such as vivezeru5.lib on Windows) and
 * calls the readers it declares in vivezeru5/vivezeru5.h; LIBRARY is then
 * only named, and "loading" and "unloading" do nothing.
 */
#if defined(_WIN32)
#  include <wchar.h>
#  include <windows.h>
#else
#  include <dlfcn.h>
#  include <sys/stat.h>
#endif
#include <locale.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <uchar.h>

typedef float *(
#if defined(_WIN32)
    __cdecl
#endif
        *reader_function)(const char *path);

enum block_length_rule {
    TERMINATOR_INDEX, /* element 0 is the index of the terminator */
    FLOAT_COUNT,      /* element 0 is the number of floats */
    SURFACE_STATIONS  /* 5 + 26 floats per station of element 4 */
};

struct reader {
    const char *name;
    enum block_length_rule length_rule;
    int format; /* the companion library's number of the reader's format */
    reader_function function;
};

static struct reader readers[] = {
    {"readVelmorData5", TERMINATOR_INDEX, 1, NULL},
    {"readRozeduData", TERMINATOR_INDEX, 3, NULL},
    {"readVelmor5Only", FLOAT_COUNT, 2, NULL},
    {"ReadVelmorData1", SURFACE_STATIONS, 4, NULL},
};
enum { READER_COUNT = sizeof readers / sizeof readers[0] };

#if defined(VIVEZERU5_HOST_LINKED)
#  include <vivezeru5/vivezeru5.h>
typedef const char *library_handle;
static library_handle load_library(const char *path) { return path; }
static reader_function find_function(library_handle library, const char *name) {
    const struct {
        const char *name;
        reader_function function;
    } linked[] = {{"readVelmorData5", readVelmorData5},
                  {"readRozeduData", readRozeduData},
                  {"readVelmor5Only", readVelmor5Only},
                  {"ReadVelmorData1", ReadVelmorData1}};
    (void)library;
    for (size_t i = 0; i < sizeof linked / sizeof linked[0]; ++i) {
        if (strcmp(name, linked[i].name) == 0) {
            return linked[i].function;
        }
    }
    return NULL;
}
static void unload_library(library_handle library) { (void)library; }
#elif defined(_WIN32)
typedef HMODULE library_handle;
static library_handle load_library(const char *path) { return LoadLibraryA(path); }
static reader_function find_function(library_handle library, const char *name) {
    FARPROC address = GetProcAddress(library, name);
    reader_function function;
    memcpy(&function, &address, sizeof function);
    return function;
}
static void unload_library(library_handle library) { FreeLibrary(library); }
#else
typedef void *library_handle;
static library_handle load_library(const char *path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static reader_function find_function(library_handle library, const char *name) {
    void *address = dlsym(library, name);
    reader_function function;
    memcpy(&function, &address, sizeof function);
    return function;
}
static void unload_library(library_handle library) { dlclose(library); }
#endif

static int find_readers(library_handle library) {
    for (int i = 0; i < READER_COUNT; ++i) {
        readers[i].function = find_function(library, readers[i].name);
        if (readers[i].function == NULL) {
            fprintf(stderr, "host: the library has no %s\n", readers[i].name);
            return 0;
        }
    }
    return 1;
}

/* The floating-point settings of a call: the SSE register and the x87
 * control word, or on ARM the control and status registers. */
struct fp_setting {
    const char *name;
    unsigned int mxcsr;
    unsigned short x87_control;
    unsigned long long fpcr;
    unsigned long long fpsr;
};

/* What a call must leave as it found: the SSE register, the x87 control word
 * and the x87 exception flags, or on ARM the control and status registers. */
struct fp_state {
    unsigned int mxcsr;
    unsigned short x87_control;
    unsigned short x87_flags;
    unsigned long long fpcr;
    unsigned long long fpsr;
};

enum {
    MXCSR_FLAGS = 0x3f,
    MXCSR_INEXACT_UNDERFLOW = 0x30,
    MXCSR_TRAPS = 0x80 | 0x200 | 0x400,
    MXCSR_ROUNDING = 0x6000,
    MXCSR_FTZ_DAZ = 0x8040,
    X87_TRAPS = 0x01 | 0x04 | 0x08,
    X87_ROUNDING = 0xc00
};
/* ARM: the trap enables of invalid operation, division by zero and overflow,
 * the rounding mode, flush-to-zero; the inexact and underflow flags. */
#define FPCR_TRAPS 0x700ull
#define FPCR_ROUNDING 0xc00000ull
#define FPCR_FLUSH_TO_ZERO 0x1000000ull
#define FPSR_INEXACT_UNDERFLOW 0x18ull

#if defined(__i386__) || defined(__x86_64__)
static struct fp_state read_fp_state(void) {
    struct fp_state state = {0, 0, 0, 0, 0};
    unsigned short status;
    __asm__ volatile("stmxcsr %0" : "=m"(state.mxcsr));
    __asm__ volatile("fnstcw %0" : "=m"(state.x87_control));
    __asm__ volatile("fnstsw %0" : "=m"(status));
    state.x87_flags = status & 0x3f;
    return state;
}
static void load_fp_setting(const struct fp_setting *setting) {
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(setting->x87_control));
    __asm__ volatile("ldmxcsr %0" : : "m"(setting->mxcsr));
}
#elif defined(__aarch64__)
static struct fp_state read_fp_state(void) {
    struct fp_state state = {0, 0, 0, 0, 0};
    __asm__ volatile("mrs %0, fpcr" : "=r"(state.fpcr));
    __asm__ volatile("mrs %0, fpsr" : "=r"(state.fpsr));
    return state;
}
static void load_fp_setting(const struct fp_setting *setting) {
    __asm__ volatile("msr fpcr, %0" : : "r"(setting->fpcr));
    __asm__ volatile("msr fpsr, %0" : : "r"(setting->fpsr));
}
#else
static struct fp_state read_fp_state(void) {
    struct fp_state state = {0, 0, 0, 0, 0};
    return state;
}
static void load_fp_setting(const struct fp_setting *setting) { (void)setting; }
#endif

static int same_fp_state(struct fp_state a, struct fp_state b) {
    return a.mxcsr == b.mxcsr && a.x87_control == b.x87_control && a.x87_flags == b.x87_flags && a.fpcr == b.fpcr &&
           a.fpsr == b.fpsr;
}

/* The settings the host was started in, and those of the calls. */
static struct fp_setting host_setting;
static struct fp_setting call_setting;
static int fp_state_changed = 0;

/* Rounding direction bits of both x86 units and of ARM's control register. */
struct rounding_direction {
    const char *name;
    unsigned int mxcsr;
    unsigned short x87;
    unsigned long long fpcr;
};
static const struct rounding_direction directions[] = {{"upward", 0x4000, 0x800, 0x400000ull},
                                                       {"downward", 0x2000, 0x400, 0x800000ull},
                                                       {"towardzero", 0x6000, 0xc00, 0xc00000ull}};

static const struct rounding_direction *rounding_direction(const char *name) {
    for (size_t i = 0; i < sizeof directions / sizeof directions[0]; ++i) {
        if (strcmp(name, directions[i].name) == 0) {
            return &directions[i];
        }
    }
    return NULL;
}

/* `setting` with invalid operation, division by zero and overflow unmasked. */
static struct fp_setting with_traps(struct fp_setting setting, const char *name) {
    setting.name = name;
    setting.mxcsr &= ~(unsigned int)MXCSR_TRAPS;
    setting.x87_control &= (unsigned short)~X87_TRAPS;
    setting.fpcr |= FPCR_TRAPS;
    return setting;
}

/* `setting` with flush-to-zero (and, on x86, denormals-are-zero) on. */
static struct fp_setting with_flush_to_zero(struct fp_setting setting, const char *name) {
    setting.name = name;
    setting.mxcsr |= MXCSR_FTZ_DAZ;
    setting.fpcr |= FPCR_FLUSH_TO_ZERO;
    return setting;
}

/* `setting` with inexact and underflow already raised. */
static struct fp_setting with_sticky_flags(struct fp_setting setting, const char *name) {
    setting.name = name;
    setting.mxcsr |= MXCSR_INEXACT_UNDERFLOW;
    setting.fpsr |= FPSR_INEXACT_UNDERFLOW;
    return setting;
}

/* A Delphi program's settings: its SSE register and x87 control word on x86,
 * the same exceptions unmasked on ARM. */
static struct fp_setting delphi_setting(struct fp_setting setting, const char *name) {
    setting = with_traps(setting, name);
    setting.mxcsr = 0x1900;
    setting.x87_control = 0x1332;
    return setting;
}

/* `setting` in the rounding direction named `direction`, all else kept. */
static struct fp_setting with_rounding(struct fp_setting setting, const char *name, const char *direction) {
    const struct rounding_direction *bits = rounding_direction(direction);
    setting.name = name;
    setting.mxcsr = (setting.mxcsr & ~(unsigned int)MXCSR_ROUNDING) | bits->mxcsr;
    setting.x87_control = (unsigned short)((setting.x87_control & ~X87_ROUNDING) | bits->x87);
    setting.fpcr = (setting.fpcr & ~FPCR_ROUNDING) | bits->fpcr;
    return setting;
}

/* One reader call in `setting`, checking that the host's state comes back. */
static float *call_reader(const struct reader *reader, const char *path, const struct fp_setting *setting) {
    load_fp_setting(setting);
    struct fp_state before = read_fp_state();
    float *block = reader->function(path);
    struct fp_state after = read_fp_state();
    load_fp_setting(&host_setting);
    if (!same_fp_state(before, after)) {
        fprintf(stderr,
                "host: %s %s in %s changed the floating-point settings: MXCSR 0x%04x -> 0x%04x, "
                "x87 control 0x%04x -> 0x%04x, x87 flags 0x%02x -> 0x%02x, "
                "FPCR 0x%08llx -> 0x%08llx, FPSR 0x%08llx -> 0x%08llx\n",
                reader->name, path, setting->name, before.mxcsr, after.mxcsr, before.x87_control, after.x87_control,
                before.x87_flags, after.x87_flags, before.fpcr, after.fpcr, before.fpsr, after.fpsr);
        fp_state_changed = 1;
    }
    return block;
}

/* The number of floats the block holds, from its own header. */
static long block_length(const float *block, enum block_length_rule rule) {
    double length = 0.0;
    switch (rule) {
        case TERMINATOR_INDEX:
            length = (double)block[0] + 1.0;
            break;
        case FLOAT_COUNT:
            length = (double)block[0];
            break;
        case SURFACE_STATIONS:
            length = 5.0 + 26.0 * (double)block[4];
            break;
    }
    if (!(length >= 1.0 && length <= 1e8)) {
        return -1;
    }
    return (long)length;
}

static void write_float(float value) {
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    if (isnan(value)) {
        printf("nan 0x%08lx\n", (unsigned long)bits);
    } else if (isinf(value)) {
        printf("%sinf\n", value < 0 ? "-" : "");
    } else {
        printf("%.9g\n", (double)value);
    }
}

/* Where the blocks go instead of stdout, as bits, with --hex-output. */
static FILE *hex_output = NULL;

static void write_block(const char *reader, const char *path, const float *block, enum block_length_rule rule) {
    FILE *output = hex_output != NULL ? hex_output : stdout;
    if (block == NULL) {
        fprintf(output, "%s %s: NULL\n", reader, path);
        return;
    }
    long length = block_length(block, rule);
    if (length < 0) {
        fprintf(output, "%s %s: header gives no usable length\n", reader, path);
        return;
    }
    fprintf(output, "%s %s: %ld floats\n", reader, path, length);
    for (long i = 0; i < length; ++i) {
        if (hex_output != NULL) {
            uint32_t bits;
            memcpy(&bits, &block[i], sizeof bits);
            fprintf(hex_output, "%08lX\n", (unsigned long)bits);
        } else {
            write_float(block[i]);
        }
    }
}

/* Loads the library and finds its readers; NULL, said on stderr, if either fails. */
static library_handle open_library(const char *library_path) {
    library_handle library = load_library(library_path);
    if (library == NULL) {
        fprintf(stderr, "host: cannot load %s\n", library_path);
        return NULL;
    }
    if (!find_readers(library)) {
        unload_library(library);
        return NULL;
    }
    return library;
}

/* How the blocks of read_all are released: the host's free(), or the
 * companion library's vivezeru5_free_block (--free-with). */
static void (*release_block)(void *block) = free;

static int use_release_of(const char *companion_path) {
    library_handle companion = load_library(companion_path);
    reader_function found = companion != NULL ? find_function(companion, "vivezeru5_free_block") : NULL;
    if (found == NULL) {
        fprintf(stderr, "host: no vivezeru5_free_block in %s\n", companion_path);
        return 0;
    }
    memcpy(&release_block, &found, sizeof release_block); /* kept loaded until the host exits */
    return 1;
}

static int read_all(const char *library_path, char **paths, int path_count, const char *locale) {
    library_handle library = open_library(library_path);
    if (library == NULL) {
        return 1;
    }
    for (int p = 0; p < path_count; ++p) {
        for (int r = 0; r < READER_COUNT; ++r) {
            fprintf(stderr, "%s %s\n", readers[r].name, paths[p]);
            fflush(stdout);
            if (locale != NULL) {
                setlocale(LC_ALL, locale);
            }
            float *block = call_reader(&readers[r], paths[p], &call_setting);
            setlocale(LC_ALL, "C");
            write_block(readers[r].name, paths[p], block, readers[r].length_rule);
            release_block(block);
        }
    }
    fflush(stdout);
    unload_library(library);
    return fp_state_changed;
}

/* Says where `block` differs from `reference`, both of `reader`; 0 if nowhere. */
static int compare_blocks(const struct reader *reader, const char *path, const char *setting, const float *reference,
                          const float *block) {
    if (reference == NULL || block == NULL) {
        if (reference == block) {
            return 0;
        }
        fprintf(stderr, "host: %s %s in %s: %s, but %s in the host's settings\n", reader->name, path, setting,
                block == NULL ? "NULL" : "a block", reference == NULL ? "NULL" : "a block");
        return 1;
    }
    long length = block_length(reference, reader->length_rule);
    if (length != block_length(block, reader->length_rule)) {
        fprintf(stderr, "host: %s %s in %s: another block length\n", reader->name, path, setting);
        return 1;
    }
    for (long i = 0; i < length; ++i) {
        uint32_t expected, actual;
        memcpy(&expected, &reference[i], sizeof expected);
        memcpy(&actual, &block[i], sizeof actual);
        if (expected != actual) {
            fprintf(stderr, "host: %s %s in %s: float %ld is 0x%08lx (%.9g), 0x%08lx (%.9g) in the host's settings\n",
                    reader->name, path, setting, i, (unsigned long)actual, (double)block[i], (unsigned long)expected,
                    (double)reference[i]);
            return 1;
        }
    }
    return 0;
}

/* Every reader on every file, in the host's settings and in each hostile one. */
static int compare_settings(const char *library_path, char **paths, int path_count) {
    const struct fp_setting settings[] = {
        with_traps(host_setting, "traps unmasked"),
        delphi_setting(host_setting, "Delphi's settings"),
        with_rounding(host_setting, "rounding upward", "upward"),
        with_rounding(host_setting, "rounding downward", "downward"),
        with_rounding(host_setting, "rounding toward zero", "towardzero"),
        with_flush_to_zero(host_setting, "flush-to-zero and denormals-are-zero"),
        with_sticky_flags(host_setting, "inexact and underflow raised"),
    };
    enum { SETTING_COUNT = sizeof settings / sizeof settings[0] };
    library_handle library = open_library(library_path);
    if (library == NULL) {
        return 1;
    }
    int differences = 0;
    for (int p = 0; p < path_count; ++p) {
        for (int r = 0; r < READER_COUNT; ++r) {
            float *reference = call_reader(&readers[r], paths[p], &host_setting);
            for (int k = 0; k < SETTING_COUNT; ++k) {
                float *block = call_reader(&readers[r], paths[p], &settings[k]);
                differences += compare_blocks(&readers[r], paths[p], settings[k].name, reference, block);
                free(block);
            }
            free(reference);
        }
    }
    fflush(stdout);
    unload_library(library);
    if (differences == 0 && !fp_state_changed) {
        printf("%d files, %d readers, %d floating-point settings: the same blocks, the settings given back\n",
               path_count, (int)READER_COUNT, (int)SETTING_COUNT);
    }
    return differences != 0 || fp_state_changed;
}

/* The private memory the process has committed, summed over the regions of
   its address space; 0 where it is not measured. */
static unsigned long long committed_memory(void) {
    unsigned long long total = 0;
#if defined(_WIN32)
    MEMORY_BASIC_INFORMATION region;
    ULONG_PTR address = 0;
    while (VirtualQuery((LPCVOID)address, &region, sizeof region) == sizeof region) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) {
            total += region.RegionSize;
        }
        const ULONG_PTR next = (ULONG_PTR)region.BaseAddress + region.RegionSize;
        if (next <= address) {
            break; /* the end of the address space */
        }
        address = next;
    }
#endif
    return total;
}

static int load_and_unload(const char *library_path, const char *path, long cycles) {
    enum { SETTLED_CYCLES = 10 };
    const unsigned long long allowed_growth = 1ull << 20;
    unsigned long long settled = 0;
    for (long cycle = 0; cycle < cycles; ++cycle) {
        library_handle library = load_library(library_path);
        if (library == NULL || !find_readers(library)) {
            fprintf(stderr, "host: cycle %ld: cannot load %s\n", cycle + 1, library_path);
            return 1;
        }
        float *block = call_reader(&readers[2], path, &call_setting);
        if (block == NULL) {
            fprintf(stderr, "host: cycle %ld: %s gave NULL\n", cycle + 1, readers[2].name);
            return 1;
        }
        free(block);
        unload_library(library);
        if (cycle + 1 == SETTLED_CYCLES) {
            settled = committed_memory();
        }
    }
    const unsigned long long last = committed_memory();
    if (cycles > SETTLED_CYCLES && last >= settled + allowed_growth) {
        fprintf(stderr, "host: committed memory grew from %llu to %llu bytes over cycles %d to %ld\n", settled, last,
                SETTLED_CYCLES + 1, cycles);
        return 1;
    }
    printf("%ld cycles of load, %s, free, unload\n", cycles, readers[2].name);
    return 0;
}

/* The companion library's calls the comparison needs. */
struct companion {
    void *(*read)(const char *path, int format, unsigned flags);
    void *(*read_wide)(const char16_t *path, int format, unsigned flags);
    void *(*read_buffer)(const void *data, size_t size, int format, unsigned flags);
    void *(*read_stream)(long long (*read)(void *, void *, size_t), void *context, int format,
                         void (*sink)(const char *, void *), void *sink_context);
    const float *(*block)(const void *reading, size_t *length);
    void (*release)(void *reading);
    int (*status)(const void *reading);
};

static int find_companion(library_handle library, struct companion *companion) {
    enum { CALLS = 7 };
    reader_function found[CALLS];
    const char *names[CALLS] = {"vivezeru5_read",          "vivezeru5_read_wide",    "vivezeru5_read_buffer",
                                "vivezeru5_reading_block", "vivezeru5_reading_free", "vivezeru5_read_stream",
                                "vivezeru5_reading_status"};
    for (int i = 0; i < CALLS; ++i) {
        found[i] = find_function(library, names[i]);
        if (found[i] == NULL) {
            fprintf(stderr, "host: the companion library has no %s\n", names[i]);
            return 0;
        }
    }
    memcpy(&companion->read, &found[0], sizeof companion->read);
    memcpy(&companion->read_wide, &found[1], sizeof companion->read_wide);
    memcpy(&companion->read_buffer, &found[2], sizeof companion->read_buffer);
    memcpy(&companion->block, &found[3], sizeof companion->block);
    memcpy(&companion->release, &found[4], sizeof companion->release);
    memcpy(&companion->read_stream, &found[5], sizeof companion->read_stream);
    memcpy(&companion->status, &found[6], sizeof companion->status);
    return 1;
}

/* The bytes of the file at `path` behind `prefix` (NUL-terminated), in a
 * malloc'ed buffer, their number in *size; NULL when it cannot be read. */
static unsigned char *file_bytes(const char *path, const char *prefix, size_t *size) {
    FILE *file = fopen(path, "rb");
    if (file == NULL) {
        return NULL;
    }
    size_t length = strlen(prefix);
    size_t capacity = length + 4096;
    unsigned char *bytes = malloc(capacity);
    memcpy(bytes, prefix, length);
    size_t got;
    while ((got = fread(bytes + length, 1, capacity - length, file)) > 0) {
        length += got;
        if (length == capacity) {
            capacity *= 2;
            bytes = realloc(bytes, capacity);
        }
    }
    fclose(file);
    *size = length;
    return bytes;
}

/* The companion's status of a reader that took nothing of a named format's
 * input (VIVEZERU5_REJECTED). */
#define COMPANION_REJECTED 3

/* Whether a block of `reader` holds no station. */
static int holds_no_station(const float *block, const struct reader *reader) {
    return block[reader->length_rule == SURFACE_STATIONS ? 4 : 5] == 0.0f;
}

/* Whether a companion reading gives the reader's block, bit for bit, and
 * releases it; says where not. A format named for text that holds no
 * station of it is the one difference: the reader's block holds none, the
 * companion's reading is rejected and has no block. */
static int same_block(const struct companion *companion, void *reading, const struct reader *reader, const char *path,
                      const char *how, const float *block) {
    size_t length = 0;
    const float *theirs = companion->block(reading, &length);
    const int no_station = block != NULL && theirs == NULL && holds_no_station(block, reader) &&
                           companion->status(reading) == COMPANION_REJECTED;
    int same = no_station || (block == NULL) == (theirs == NULL);
    if (same && block != NULL && theirs != NULL) {
        long expected = block_length(block, reader->length_rule);
        /* A surface block holds 26 floats for every declared station. */
        same = expected >= 0 &&
               (reader->length_rule == SURFACE_STATIONS ? (size_t)expected <= length : (size_t)expected == length) &&
               memcmp(block, theirs, length * sizeof(float)) == 0;
    }
    if (!same) {
        fprintf(stderr, "host: %s %s: the companion library's block %s differs\n", reader->name, path, how);
    }
    companion->release(reading);
    return same;
}

/* Bytes in memory given as a stream, in chunks of 1, 3, 64 and 4093 bytes in
 * turn, so that tokens and the byte-order mark fall across chunk ends. */
struct chunked_bytes {
    const unsigned char *bytes;
    size_t size;
    size_t taken;
    unsigned chunks;
};

static long long next_chunk(void *context, void *buffer, size_t capacity) {
    static const size_t sizes[4] = {1, 3, 64, 4093};
    struct chunked_bytes *stream = context;
    size_t count = sizes[stream->chunks++ % 4];
    count = count < capacity ? count : capacity;
    count = count < stream->size - stream->taken ? count : stream->size - stream->taken;
    memcpy(buffer, stream->bytes + stream->taken, count);
    stream->taken += count;
    return (long long)count;
}

/* Whether the companion's readings of `path` in the reader's format (the
 * path, the bytes, the bytes as a stream, the bytes behind a byte-order
 * mark) give the reader's block, bit for bit. */
static int same_as_companion(const struct companion *companion, const struct reader *reader, const char *path,
                             const float *block) {
    int same = same_block(companion, companion->read(path, reader->format, 0), reader, path, "of the path", block);
    const char *prefixes[2] = {"", "\xEF\xBB\xBF"};
    const char *hows[2] = {"of the bytes", "of the bytes behind a byte-order mark"};
    for (int p = 0; p < 2; ++p) {
        size_t size = 0;
        unsigned char *bytes = file_bytes(path, prefixes[p], &size);
        if (bytes == NULL) {
            break; /* a path that cannot be opened has no bytes */
        }
        if (p == 1 && size >= 6 && memcmp(bytes + 3, prefixes[1], 3) == 0) {
            free(bytes); /* marked already: one mark is passed over, not two */
            break;
        }
        same &=
            same_block(companion, companion->read_buffer(bytes, size, reader->format, 0), reader, path, hows[p], block);
        if (p == 0) {
            struct chunked_bytes stream = {bytes, size, 0, 0};
            same &= same_block(companion, companion->read_stream(next_chunk, &stream, reader->format, NULL, NULL),
                               reader, path, "of the bytes as a stream", block);
        }
        free(bytes);
    }
    return same;
}

/* Folders and files named outside one code page or another: Cyrillic, Chinese,
 * and Latin letters with accents (which code page 1251 turns into others). */
static const struct unicode_name {
    const char *folder, *file;
    const char16_t *wide_folder, *wide_file;
} unicode_names[] = {
    {"данные", "зонд.txt", u"данные", u"зонд.txt"},
    {"探空数据", "探空.txt", u"探空数据", u"探空.txt"},
    {"données été", "sondage_été.txt", u"données été", u"sondage_été.txt"},
};

/* Appends the NUL-terminated `text` to `wide` at `*length`, if it fits. */
static void append_wide(char16_t *wide, size_t capacity, size_t *length, const char16_t *text) {
    for (; *text != 0 && *length + 1 < capacity; ++text) {
        wide[(*length)++] = *text;
    }
    wide[*length] = 0;
}

/* Copies the file at `path` to DIR/FOLDER/FILE for a name of unicode_names,
 * and reads the copy through the companion's UTF-8 and UTF-16 paths: each
 * must give the reader's block of the original. */
static int read_through_unicode_path(const struct companion *companion, const char *folder, const char *path,
                                     const struct unicode_name *name) {
    size_t size = 0;
    unsigned char *bytes = file_bytes(path, "", &size);
    char utf8[4096];
    char16_t utf16[4096];
    size_t n = 0;
    for (; folder[n] != 0 && n + 1 < sizeof utf16 / sizeof utf16[0]; ++n) {
        utf16[n] = (unsigned char)folder[n]; /* the scratch folder's path is ASCII */
    }
    utf16[n] = 0;
    append_wide(utf16, sizeof utf16 / sizeof utf16[0], &n, u"/");
    append_wide(utf16, sizeof utf16 / sizeof utf16[0], &n, name->wide_folder);
    snprintf(utf8, sizeof utf8, "%s/%s", folder, name->folder);
    FILE *copy = NULL;
#if defined(_WIN32)
    _wmkdir((const wchar_t *)utf16);
#else
    mkdir(utf8, 0777);
#endif
    append_wide(utf16, sizeof utf16 / sizeof utf16[0], &n, u"/");
    append_wide(utf16, sizeof utf16 / sizeof utf16[0], &n, name->wide_file);
    snprintf(utf8, sizeof utf8, "%s/%s/%s", folder, name->folder, name->file);
#if defined(_WIN32)
    copy = _wfopen((const wchar_t *)utf16, L"wb");
#else
    copy = fopen(utf8, "wb");
#endif
    if (bytes == NULL || copy == NULL || fwrite(bytes, 1, size, copy) != size) {
        fprintf(stderr, "host: cannot copy %s into the folder %s\n", path, name->folder);
        free(bytes);
        if (copy != NULL) {
            fclose(copy);
        }
        return 0;
    }
    fclose(copy);
    free(bytes);
    int same = 1;
    for (int r = 0; r < READER_COUNT; ++r) {
        float *block = readers[r].function(path);
        same &= same_block(companion, companion->read(utf8, readers[r].format, 0), &readers[r], utf8,
                           "of the UTF-8 path", block);
        same &= same_block(companion, companion->read_wide(utf16, readers[r].format, 0), &readers[r], utf8,
                           "of the UTF-16 path", block);
        free(block);
    }
    return same;
}

static int read_through_unicode_paths(const struct companion *companion, const char *folder, const char *path) {
    int same = 1;
    for (size_t i = 0; i < sizeof unicode_names / sizeof unicode_names[0]; ++i) {
        same &= read_through_unicode_path(companion, folder, path, &unicode_names[i]);
    }
    if (same) {
        printf("folders named outside the code page: the UTF-8 and UTF-16 paths read the file\n");
    }
    return same;
}

static int compare_with_companion(const char *library_path, const char *companion_path, const char *unicode_folder,
                                  char **paths, int path_count) {
    library_handle library = open_library(library_path);
    if (library == NULL) {
        return 1;
    }
    library_handle companion_library = load_library(companion_path);
    struct companion companion;
    if (companion_library == NULL || !find_companion(companion_library, &companion)) {
        fprintf(stderr, "host: cannot use the companion library %s\n", companion_path);
        unload_library(library);
        return 1;
    }
    int differences = 0;
    for (int p = 0; p < path_count; ++p) {
        for (int r = 0; r < READER_COUNT; ++r) {
            float *block = readers[r].function(paths[p]);
            differences += !same_as_companion(&companion, &readers[r], paths[p], block);
            free(block);
        }
    }
    if (unicode_folder != NULL && !read_through_unicode_paths(&companion, unicode_folder, paths[0])) {
        ++differences;
    }
    fflush(stdout);
    unload_library(companion_library);
    unload_library(library);
    if (differences == 0) {
        printf("%d files, %d readers: the companion library's blocks are the readers' blocks\n", path_count,
               (int)READER_COUNT);
    }
    return differences != 0;
}

/* Sets the locale once to see that it exists and has a decimal comma. */
static int check_locale(const char *locale) {
    if (setlocale(LC_ALL, locale) == NULL) {
        fprintf(stderr, "host: no locale %s\n", locale);
        return 0;
    }
    int comma = strcmp(localeconv()->decimal_point, ",") == 0;
    setlocale(LC_ALL, "C");
    if (!comma) {
        fprintf(stderr, "host: locale %s has no decimal comma\n", locale);
    }
    return comma;
}

int main(int argc, char **argv) {
    const char *locale = NULL;
    long cycles = 0;
    int compare = 0;
    const char *companion = NULL;
    const char *unicode_folder = NULL;
    struct fp_state initial = read_fp_state();
    host_setting.name = "the host's settings";
    host_setting.mxcsr = initial.mxcsr & ~(unsigned int)MXCSR_FLAGS;
    host_setting.x87_control = initial.x87_control;
    host_setting.fpcr = initial.fpcr;
    host_setting.fpsr = 0;
    call_setting = host_setting;
    call_setting.name = "the given settings";
    int i = 1;
    for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; ++i) {
        if (strcmp(argv[i], "--x87-control-word") == 0) {
            call_setting.x87_control = (unsigned short)strtoul(argv[++i], NULL, 16);
        } else if (strcmp(argv[i], "--mxcsr") == 0) {
            call_setting.mxcsr = (unsigned int)strtoul(argv[++i], NULL, 16);
        } else if (strcmp(argv[i], "--traps") == 0) {
            call_setting = with_traps(call_setting, call_setting.name);
        } else if (strcmp(argv[i], "--rounding") == 0 && rounding_direction(argv[i + 1]) != NULL) {
            call_setting = with_rounding(call_setting, call_setting.name, argv[++i]);
        } else if (strcmp(argv[i], "--ftz-daz") == 0) {
            call_setting = with_flush_to_zero(call_setting, call_setting.name);
        } else if (strcmp(argv[i], "--sticky-flags") == 0) {
            call_setting = with_sticky_flags(call_setting, call_setting.name);
        } else if (strcmp(argv[i], "--hex-output") == 0) {
            hex_output = fopen(argv[++i], "w");
            if (hex_output == NULL) {
                fprintf(stderr, "host: cannot write %s\n", argv[i]);
                return 1;
            }
        } else if (strcmp(argv[i], "--locale") == 0) {
            locale = argv[++i];
        } else if (strcmp(argv[i], "--cycles") == 0) {
            cycles = strtol(argv[++i], NULL, 10);
        } else if (strcmp(argv[i], "--companion") == 0) {
            companion = argv[++i];
        } else if (strcmp(argv[i], "--free-with") == 0) {
            if (!use_release_of(argv[++i])) {
                return 1;
            }
        } else if (strcmp(argv[i], "--unicode-folder") == 0) {
            unicode_folder = argv[++i];
        } else if (strcmp(argv[i], "--compare-settings") == 0) {
            compare = 1;
        } else {
            fprintf(stderr, "host: unknown option %s\n", argv[i]);
            return 1;
        }
    }
    if (argc - i < 2) {
        fprintf(stderr, "usage: vivezeru5_host [OPTIONS] LIBRARY FILE...\n");
        return 1;
    }
    if (locale != NULL && !check_locale(locale)) {
        return 1;
    }
    if (cycles > 0) {
        return load_and_unload(argv[i], argv[i + 1], cycles);
    }
    if (compare) {
        return compare_settings(argv[i], argv + i + 1, argc - i - 1);
    }
    if (companion != NULL) {
        return compare_with_companion(argv[i], companion, unicode_folder, argv + i + 1, argc - i - 1);
    }
    int status = read_all(argv[i], argv + i + 1, argc - i - 1, locale);
    if (hex_output != NULL && fclose(hex_output) != 0) {
        status = 1;
    }
    return status;
}
