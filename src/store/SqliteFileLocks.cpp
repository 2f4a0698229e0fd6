// The locks SQLite holds on the store file and its index, kept where no other handle of the process
// can drop them.
#include "store/SqliteFileLocks.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <map>
#include <mutex>
#include <string>

namespace {

using OpenCall = int (*)(const char*, int, int);
using CloseCall = int (*)(int);
using FcntlCall = int (*)(int, int, ...);

OpenCall previousOpen = nullptr;
CloseCall previousClose = nullptr;
FcntlCall previousFcntl = nullptr;

struct FileKey
{
    dev_t device;
    ino_t inode;
    auto operator<=>(const FileKey&) const = default;
};

// A file SQLite has open: how many of its descriptors are open, and the descriptor of the one open
// file description that holds every lock of the process on the file.
struct LockedFile
{
    int descriptors = 0;
    int lockHolder = -1;
};

std::mutex filesLock;
std::map<FileKey, LockedFile> files;

bool regularFileKey(int fd, FileKey& key)
{
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    key = { status.st_dev, status.st_ino };
    return true;
}

// A description of its own for the locks, opened for writing where the file allows it, so that a
// write lock is possible whichever of SQLite's descriptors asks for it.
int openLockHolder(int fd)
{
    const int access = previousFcntl(fd, F_GETFL) & O_ACCMODE;
    if (access != O_RDWR) {
        const std::string path = "/proc/self/fd/" + std::to_string(fd);
        const int reopened = previousOpen(path.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (reopened >= 0)
            return reopened;
    }
    return previousFcntl(fd, F_DUPFD_CLOEXEC, 0);
}

// The descriptor that holds the locks of the file behind `fd`; -1 for a file SQLite did not open.
int lockHolderFor(int fd)
{
    FileKey key;
    if (!regularFileKey(fd, key))
        return -1;
    std::lock_guard guard(filesLock);
    const auto found = files.find(key);
    if (found == files.end() || found->second.descriptors <= 0)
        return -1;
    if (found->second.lockHolder < 0)
        found->second.lockHolder = openLockHolder(fd);
    return found->second.lockHolder;
}

int trackingOpen(const char* path, int flags, int mode)
{
    const int fd = previousOpen(path, flags, mode);
    FileKey key;
    if (fd >= 0 && regularFileKey(fd, key)) {
        std::lock_guard guard(filesLock);
        ++files[key].descriptors;
    }
    return fd;
}

int trackingClose(int fd)
{
    int lockHolder = -1;
    FileKey key;
    if (regularFileKey(fd, key)) {
        std::lock_guard guard(filesLock);
        const auto found = files.find(key);
        if (found != files.end() && --found->second.descriptors <= 0) {
            lockHolder = found->second.lockHolder;
            files.erase(found);
        }
    }
    const int result = previousClose(fd);
    // SQLite closes its last descriptor of a file only once it holds no lock on it.
    if (lockHolder >= 0)
        previousClose(lockHolder);
    return result;
}

int lockingFcntl(int fd, int command, ...)
{
    va_list arguments;
    va_start(arguments, command);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (command != F_GETLK && command != F_SETLK && command != F_SETLKW)
        return previousFcntl(fd, command, argument);
    const int holder = lockHolderFor(fd);
    if (holder < 0)
        return previousFcntl(fd, command, argument);
    auto* lock = static_cast<struct flock*>(argument);
    struct flock ownLock = *lock;
    ownLock.l_pid = 0;
    const int ownCommand = command == F_GETLK ? F_OFD_GETLK : (command == F_SETLK ? F_OFD_SETLK : F_OFD_SETLKW);
    const int result = previousFcntl(holder, ownCommand, &ownLock);
    if (result == 0 && command == F_GETLK)
        *lock = ownLock;
    return result;
}

} // namespace

void SqliteFileLocks::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3_vfs* vfs = sqlite3_vfs_find("unix");
        if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall)
            return;
        // Only with a kernel that keeps locks per open file description.
        const int probe = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
        if (probe < 0)
            return;
        struct flock test = {};
        test.l_type = F_RDLCK;
        test.l_whence = SEEK_SET;
        const bool supported = ::fcntl(probe, F_OFD_GETLK, &test) == 0;
        ::close(probe);
        if (!supported)
            return;
        previousOpen = reinterpret_cast<OpenCall>(vfs->xGetSystemCall(vfs, "open"));
        previousClose = reinterpret_cast<CloseCall>(vfs->xGetSystemCall(vfs, "close"));
        previousFcntl = reinterpret_cast<FcntlCall>(vfs->xGetSystemCall(vfs, "fcntl"));
        if (!previousOpen || !previousClose || !previousFcntl)
            return;
        // The system calls are shared by every variant of SQLite's unix file layer.
        vfs->xSetSystemCall(vfs, "open", reinterpret_cast<sqlite3_syscall_ptr>(trackingOpen));
        vfs->xSetSystemCall(vfs, "close", reinterpret_cast<sqlite3_syscall_ptr>(trackingClose));
        vfs->xSetSystemCall(vfs, "fcntl", reinterpret_cast<sqlite3_syscall_ptr>(lockingFcntl));
    });
}
