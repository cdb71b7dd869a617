#include "directory_walk.h"

#include <algorithm>
#include <utility>
#include <system_error>

#include "utf8_paths.h"

namespace vivezeru5::cli {
namespace {

namespace fs = std::filesystem;

class DirectoryWalk {
public:
    DirectoryWalk(const fs::path& root, const WalkRules& rules) : root_(root), rules_(rules) {}

    std::vector<WalkedEntry> run() {
        walk(root_);
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const WalkedEntry& a, const WalkedEntry& b) { return a.path < b.path; });
        return std::move(entries_);
    }

private:
    // The directory among those being walked that `directory` is, by what
    // it is: a link back up the tree would walk it without end.
    const fs::path* enclosingWalk(const fs::path& identity) const {
        for (const auto& [walking, shown] : enclosing_) {
            if (walking == identity) {
                return &shown;
            }
        }
        return nullptr;
    }

    void walk(const fs::path& directory) {
        std::error_code error;
        const fs::path identity = fs::canonical(directory, error);
        if (const fs::path* enclosing = error ? nullptr : enclosingWalk(identity)) {
            entries_.push_back({utf8FromPath(directory), WalkedEntry::Kind::Skipped,
                                "a link back to " + utf8FromPath(*enclosing) + ", which holds it; not walked again"});
            return;
        }
        enclosing_.emplace_back(error ? directory : identity, directory);
        fs::directory_iterator entries(directory, error);
        for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
            visit(*entries);
        }
        if (error) {
            entries_.push_back(
                {utf8FromPath(directory), WalkedEntry::Kind::Failure, "cannot walk the directory: " + error.message()});
        }
        enclosing_.pop_back();
    }

    void visit(const fs::directory_entry& entry) {
        const fs::path& path = entry.path();
        if (path.filename().u8string().starts_with(u8".")) {
            return;
        }
        std::error_code error;
        const bool link = entry.is_symlink(error);
        if (entry.is_directory(error)) {
            if (link && !rules_.followLinks) {
                entries_.push_back({utf8FromPath(path), WalkedEntry::Kind::Skipped, ""});
            } else {
                walk(path);
            }
        } else if (entry.is_regular_file(error) && rules_.selected(path, path.lexically_relative(root_))) {
            entries_.push_back({utf8FromPath(path), WalkedEntry::Kind::File, ""});
        }
    }

    fs::path root_;
    const WalkRules& rules_;
    std::vector<std::pair<fs::path, fs::path>> enclosing_;  // the directories being walked: what each is, its path
    std::vector<WalkedEntry> entries_;
};

}  // namespace

std::vector<WalkedEntry> walkDirectory(const std::string& directory, const WalkRules& rules) {
    return DirectoryWalk(pathFromUtf8(directory), rules).run();
}

}  // namespace vivezeru5::cli
