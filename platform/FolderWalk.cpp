#include "platform/FolderWalk.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct FolderIdentity {
    dev_t Device;
    ino_t Inode;
    bool operator==(const FolderIdentity&) const = default;
};

// A folder's listing: the names back to back, each ending in a NUL for the calls that take it,
// and small entries that point into them. A folder of a hundred thousand files is sorted by
// moving small entries, with no string made per name, and most of its comparisons are of the
// names' first eight bytes as one number.
struct Entry {
    uint64_t Prefix;  // the name's first eight bytes, most significant first, NULs after a short one
    size_t Offset;    // of the name in Listing::names
    uint16_t Length;  // a name has at most 255 bytes
    bool IsFolder;    // the listing says it is a folder (not a link to one)
    bool IsRegular;   // the listing says it is a regular file (not a link to one)
};

struct Listing {
    std::string names;
    std::vector<Entry> entries;

    std::string_view Name(const Entry& entry) const { return {names.data() + entry.Offset, entry.Length}; }
    const char* CName(const Entry& entry) const { return names.data() + entry.Offset; }
    void SortByName()
    {
        // Names hold no NUL, so a short name's padding sorts it before the longer ones it begins.
        std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
            if (a.Prefix != b.Prefix)
                return a.Prefix < b.Prefix;
            return Name(a).substr(std::min<size_t>(a.Length, 8)) <
                   Name(b).substr(std::min<size_t>(b.Length, 8));
        });
    }
};

class Walk {
public:
    Walk(bool recursive, bool sizes, FolderWalkVisitor& visitor)
        : recursive_(recursive), sizes_(sizes), visitor_(visitor)
    {
    }

    // fd is an open folder, owned from here on.
    void Folder(int fd, const std::string& path)
    {
        struct stat st;
        if (::fstat(fd, &st) != 0) {
            visitor_.Unreadable(path, std::strerror(errno));
            ::close(fd);
            return;
        }
        const FolderIdentity identity{st.st_dev, st.st_ino};
        if (std::find(walking_.begin(), walking_.end(), identity) != walking_.end()) {
            visitor_.Loop(path);
            ::close(fd);
            return;
        }
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            visitor_.Unreadable(path, std::strerror(errno));
            ::close(fd);
            return;
        }
        Listing listing;
        const int listingError = List(dir, listing);
        listing.SortByName();

        walking_.push_back(identity);
        // Each entry's path is made in the same string, on the folder's own.
        std::string entryPath = path.empty() || path.back() == '/' ? path : path + "/";
        const size_t prefix = entryPath.size();
        for (const Entry& entry : listing.entries) {
            if (visitor_.Stopped())
                break;
            entryPath.resize(prefix);
            entryPath += listing.Name(entry);
            Visit(::dirfd(dir), entryPath, listing.CName(entry), entry);
        }
        walking_.pop_back();
        ::closedir(dir);
        // What was listed before the failure was still walked.
        if (listingError != 0 && !visitor_.Stopped())
            visitor_.Unreadable(path, std::strerror(listingError));
    }

private:
    static int List(DIR* dir, Listing& listing)
    {
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry)
                return errno;
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            const size_t length = std::strlen(name);
            uint64_t prefix = 0;
            for (size_t i = 0; i < 8; ++i)
                prefix = prefix << 8 | (i < length ? static_cast<uint8_t>(name[i]) : 0);
            listing.entries.push_back({prefix, listing.names.size(), static_cast<uint16_t>(length),
                                       entry->d_type == DT_DIR, entry->d_type == DT_REG});
            listing.names.append(name, length + 1);
        }
    }

    // name: the entry's name in its folder, for the calls relative to dirFd.
    void Visit(int dirFd, const std::string& path, const char* name, const Entry& entry)
    {
        // Subfolders that are not links can be passed over without a stat.
        if (!recursive_ && entry.IsFolder)
            return;
        // Nor files the listing calls regular, when their size is not wanted.
        if (!sizes_ && entry.IsRegular) {
            visitor_.File(path, -1);
            return;
        }
        // Flags 0 follow symbolic links: a link to a file counts as that file.
        struct stat st;
        if (::fstatat(dirFd, name, &st, 0) != 0)
            return;  // a broken link, or gone since the listing
        if (S_ISREG(st.st_mode)) {
            visitor_.File(path, static_cast<int64_t>(st.st_size));
            return;
        }
        if (!S_ISDIR(st.st_mode)) {
            visitor_.Special(path);  // special files are never hashed from a folder
            return;
        }
        if (!recursive_)
            return;
        const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            visitor_.Unreadable(path, std::strerror(errno));
            return;
        }
        Folder(fd, path);
    }

    bool recursive_;
    bool sizes_;
    FolderWalkVisitor& visitor_;
    std::vector<FolderIdentity> walking_;  // the folders from the top down to the current one
};

}  // namespace

void WalkFolder(const std::string& folder, bool recursive, FolderWalkVisitor& visitor, bool sizes)
{
    if (folder.find('\0') != std::string::npos) {
        visitor.Unreadable(folder, "The folder name contains a NUL byte");
        return;
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        visitor.Unreadable(folder, std::strerror(errno));
        return;
    }
    Walk(recursive, sizes, visitor).Folder(fd, folder);
}

std::optional<int64_t> RegularFileSize(const std::string& path)
{
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<int64_t>(st.st_size);
}
