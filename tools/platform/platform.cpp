#include "platform/platform.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <csignal>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/output_file.h"
#include "platform/utf8_paths.h"

#if defined(VIVEZERU5_WITH_ZLIB)
#  include <zlib.h>
#endif

#if defined(_WIN32)
#  include <io.h>
#  include <process.h>
#  include <windows.h>
#elif defined(__APPLE__)
#  include <mach-o/dyld.h>
#  include <unistd.h>
#else
#  include <unistd.h>
#endif

namespace vivezeru5::cli {
namespace {

// What the tool sets up before a command runs, so that it behaves alike on
// every system: its arguments as UTF-8 text, standard output and standard
// error written byte for byte (a line ends in LF wherever it goes), and on a
// Windows console UTF-8 shown as the characters it encodes.
class ProgramStart {
public:
#if defined(_WIN32)
    // The UTF-16 arguments of wmain.
    ProgramStart(int argc, wchar_t** argv);
#else
    ProgramStart(int argc, char** argv);
#endif
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    int argc() const { return static_cast<int>(arguments_.size()); }
    // argv[0] .. argv[argc - 1] as UTF-8, then a null pointer.
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
    unsigned consoleCodePage_ = 0;  // the console's output code page before, to be given back (Windows)
};

#if defined(_WIN32)
// A UTF-16 argument as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8FromWide(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return "";
    }
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.pop_back();  // the terminating NUL
    return utf8;
}

#endif

std::string bytesOf(const std::u8string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

#if defined(_WIN32)
ProgramStart::ProgramStart(int argc, wchar_t** argv) {
    for (int i = 0; i < argc; ++i) {
        arguments_.push_back(utf8FromWide(argv[i]));
    }
    // LF, not CR LF, in the tool's output wherever it goes, as on other systems.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (isTerminal(stdout) || isTerminal(stderr)) {
        consoleCodePage_ = GetConsoleOutputCP();
        SetConsoleOutputCP(CP_UTF8);
    }
#else
ProgramStart::ProgramStart(int argc, char** argv) {
    arguments_.assign(argv, argv + argc);
#endif
    for (std::string& argument : arguments_) {
        pointers_.push_back(argument.data());
    }
    pointers_.push_back(nullptr);
}

ProgramStart::~ProgramStart() {
    std::fflush(stdout);
    std::fflush(stderr);
#if defined(_WIN32)
    if (consoleCodePage_ != 0) {
        SetConsoleOutputCP(consoleCodePage_);
    }
#endif
}

std::filesystem::path pathFromUtf8(std::string_view path) {
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string utf8FromPath(const std::filesystem::path& path) { return bytesOf(path.u8string()); }

std::string genericUtf8FromPath(const std::filesystem::path& path) { return bytesOf(path.generic_u8string()); }

std::FILE* openFileUtf8(const std::string& path, const char* mode) {
#if defined(_WIN32)
    std::wstring wideMode;
    for (const char* c = mode; *c != '\0'; ++c) {
        wideMode.push_back(static_cast<wchar_t>(*c));  // "rb", "wb": ASCII
    }
    return _wfopen(pathFromUtf8(path).c_str(), wideMode.c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool isTerminal(std::FILE* stream) {
#if defined(_WIN32)
    return stream != nullptr && _isatty(_fileno(stream)) != 0;
#else
    return stream != nullptr && ::isatty(::fileno(stream)) != 0;
#endif
}

bool showsDimText(std::FILE* stream) {
#if defined(_WIN32)
    static_cast<void>(stream);
    return false;
#else
    return isTerminal(stream) && std::getenv("NO_COLOR") == nullptr;
#endif
}

void readStandardInputAsBytes() {
#if defined(_WIN32)
    _setmode(_fileno(stdin), _O_BINARY);
#endif
}

int standardInputDescriptor() {
    readStandardInputAsBytes();
#if defined(_WIN32)
    return _dup(_fileno(stdin));
#else
    return ::dup(::fileno(stdin));
#endif
}

#if defined(VIVEZERU5_WITH_ZLIB)
void* openThroughZlib(const std::string& path) {
#  if defined(_WIN32)
    return gzopen_w(pathFromUtf8(path).c_str(), "rb");
#  else
    return gzopen(path.c_str(), "rb");
#  endif
}
#endif

#if defined(_WIN32)
int runProgram(int argc, wchar_t** argv, Tool tool) {
#else
int runProgram(int argc, char** argv, Tool tool) {
#endif
    ProgramStart start(argc, argv);
    return tool(start.argc(), start.argv());
}

std::optional<std::filesystem::path> runningProgram() {
#if defined(_WIN32)
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) {
        return std::nullopt;
    }
    buffer.resize(length);
    return std::filesystem::path(buffer);
#elif defined(__APPLE__)
    char buffer[4096];
    std::uint32_t size = sizeof buffer;
    if (_NSGetExecutablePath(buffer, &size) != 0) {
        return std::nullopt;
    }
    return std::filesystem::path(buffer);
#else
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::nullopt : std::optional<std::filesystem::path>(program);
#endif
}

// ---- Output files, written whole ----------------------------------------

namespace {

// The temporary file a signal removes: set before the handler can run,
// cleared before the file is renamed or removed. Read only by the handler,
// which does nothing but remove it and die of the signal.
// On Windows the path is kept in UTF-16, as it is opened.
constexpr std::size_t kPathRoom = 4096;
std::filesystem::path::value_type gSignalledPath[kPathRoom];
volatile std::sig_atomic_t gSignalledPathSet = 0;

extern "C" void removeTemporaryAndDie(int signal) {
    if (gSignalledPathSet != 0) {
#if defined(_WIN32)
        _wunlink(gSignalledPath);
#else
        ::unlink(gSignalledPath);
#endif
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

constexpr int kCleanedSignals[] = {
    SIGINT,
    SIGTERM,
#if !defined(_WIN32)
    SIGHUP,
#endif
};

void removeOnSignal(const std::string& temporary) {
    const std::filesystem::path::string_type native = pathFromUtf8(temporary).native();
    if (native.size() >= kPathRoom) {
        return;
    }
    gSignalledPathSet = 0;
    std::memcpy(gSignalledPath, native.c_str(), (native.size() + 1) * sizeof(gSignalledPath[0]));
    gSignalledPathSet = 1;
    for (const int signal : kCleanedSignals) {
        std::signal(signal, removeTemporaryAndDie);
    }
}

void forgetOnSignal() {
    gSignalledPathSet = 0;
    for (const int signal : kCleanedSignals) {
        std::signal(signal, SIG_DFL);
    }
}

// Whether `path` names something other than a regular file (or nothing).
bool isSpecialFile(const std::string& path) {
#if defined(_WIN32)
    struct _stat64 status {};
    return _wstat64(pathFromUtf8(path).c_str(), &status) == 0 && (status.st_mode & _S_IFMT) != _S_IFREG;
#else
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
#endif
}

int processId() {
#if defined(_WIN32)
    return _getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

// ".NAME.PID.tmp" (".NAME.PID-N.tmp" after a clash) in the folder of `path`.
std::string temporaryName(const std::string& path, int attempt) {
#if defined(_WIN32)
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    std::string name(path, 0, nameAt);
    name.append(".").append(path, nameAt).append(".").append(std::to_string(processId()));
    if (attempt > 0) {
        name.append("-").append(std::to_string(attempt));
    }
    return name + ".tmp";
}

// The file `-o PATH` replaces: where a symbolic link at PATH leads (the link
// stays a link, as writing through it would leave it), else PATH itself.
std::string replacedFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path native = pathFromUtf8(path);
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(native, error))) {
        return path;
    }
    const std::filesystem::path target = std::filesystem::weakly_canonical(native, error);
    return error ? path : utf8FromPath(target);
}

// The replacement keeps the permissions of the file it replaces (a new file
// gets those the umask leaves). Windows keeps no such bits.
void keepPermissions(std::FILE* stream, const std::string& replaced) {
#if !defined(_WIN32)
    struct stat status {};
    if (::stat(replaced.c_str(), &status) == 0) {
        static_cast<void>(::fchmod(::fileno(stream), status.st_mode & 07777));
    }
#else
    static_cast<void>(stream);
    static_cast<void>(replaced);
#endif
}

// Replaces `path` by `temporary`.
bool replaceFile(const std::string& temporary, const std::string& path) {
#if defined(_WIN32)
    if (MoveFileExW(pathFromUtf8(temporary).c_str(), pathFromUtf8(path).c_str(), MOVEFILE_REPLACE_EXISTING) == 0) {
        errno = EACCES;
        return false;
    }
    return true;
#else
    return std::rename(temporary.c_str(), path.c_str()) == 0;
#endif
}

}  // namespace

std::FILE* openOutputFile(const std::string& path, bool exclusive) {
#if defined(_WIN32)
    const int flags = _O_WRONLY | _O_CREAT | _O_BINARY | (exclusive ? _O_EXCL : _O_TRUNC);
    const int descriptor = _wopen(pathFromUtf8(path).c_str(), flags, _S_IREAD | _S_IWRITE);
    std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (descriptor >= 0 && file == nullptr) {
        _close(descriptor);
    }
#else
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    const int descriptor = ::open(path.c_str(), flags, 0666);
    std::FILE* file = descriptor < 0 ? nullptr : ::fdopen(descriptor, "wb");
    if (descriptor >= 0 && file == nullptr) {
        ::close(descriptor);
    }
#endif
    return file;
}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& named) {
    if (isSpecialFile(named)) {
        std::FILE* stream = openOutputFile(named, false);
        return stream == nullptr ? nullptr : std::unique_ptr<OutputFile>(new OutputFile(stream, named, ""));
    }
    const std::string path = replacedFile(named);
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string temporary = temporaryName(path, attempt);
        // Registered first: a signal that comes while it opens still removes it.
        removeOnSignal(temporary);
        if (std::FILE* stream = openOutputFile(temporary, true)) {
            keepPermissions(stream, path);
            return std::unique_ptr<OutputFile>(new OutputFile(stream, path, std::move(temporary)));
        }
        const int error = errno;
        forgetOnSignal();
        if (error != EEXIST) {
            errno = error;
            return nullptr;
        }
    }
    return nullptr;
}

OutputFile::OutputFile(std::FILE* stream, std::string path, std::string temporary)
    : stream_(stream), path_(std::move(path)), temporary_(std::move(temporary)) {}

OutputFile::~OutputFile() { discard(); }

void OutputFile::discard() {
    if (stream_ != nullptr) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(pathFromUtf8(temporary_), ignored);
        forgetOnSignal();
        temporary_.clear();
    }
}

bool OutputFile::commit() {
    std::FILE* stream = stream_;
    stream_ = nullptr;
    if (std::fclose(stream) != 0 || (!temporary_.empty() && !replaceFile(temporary_, path_))) {
        const int error = errno;
        discard();
        errno = error;
        return false;
    }
    if (!temporary_.empty()) {
        forgetOnSignal();
        temporary_.clear();
    }
    return true;
}

}  // namespace vivezeru5::cli
