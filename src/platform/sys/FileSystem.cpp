// Folder and file operations of the backup window, with the runtime's error numbers, and the
// drive roots a backup can go to. Renames and deletions are the system's own calls, so that
// each is one step that either happens or does not.
#include "FileSystem.h"

#include "ProgramFolder.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sys {

namespace {
// Every failure leaves as an ado::Error that carries a runtime-style number and the source
// "FileSystemObject", so callers catch one exception type for both database and file faults.
[[noreturn]] void raise(long number, const char* description)
{
    throw ado::Error(number, QString::fromLatin1(description), QStringLiteral("FileSystemObject"));
}

// A failed system call, by its error.
[[noreturn]] void raiseErrno(int error)
{
    // EDQUOT counts as a full disk and EROFS as denied permission. Any other error, such as EXDEV
    // from a rename across volumes or ENOTEMPTY from rmdir, keeps the system's own text under the
    // generic file-access number.
    switch (error) {
    case ENOENT: raise(ado::err::PathNotFound, "Path not found");
    case EEXIST: raise(ado::err::FileExists, "File already exists");
    case ENOSPC: case EDQUOT: raise(ado::err::DiskFull, "Disk full");
    case EACCES: case EPERM: case EROFS: raise(ado::err::PermissionDenied, "Permission denied");
    default:
        throw ado::Error(ado::err::FileAccess, QString::fromLocal8Bit(std::strerror(error)),
                         QStringLiteral("FileSystemObject"));
    }
}

// Paths reach the system calls in the local file-name encoding, the same one that
// QFile::decodeName reverses further down.
QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// Renames within a volume; never over something already there.
void renameTo(const QString& from, const QString& to)
{
    // ::rename replaces an existing target without asking, so this check is what makes an occupied
    // target raise FileExists instead.
    if (QFileInfo::exists(to))
        raise(ado::err::FileExists, "File already exists");
    if (::rename(encoded(from).constData(), encoded(to).constData()) != 0)
        raiseErrno(errno);
}

// The function-local static exists on first use, whatever the order of static initialisation. An
// empty optional means the real drives are listed.
std::optional<QStringList>& driveOverride()
{
    static std::optional<QStringList> roots;
    return roots;
}

QString withSlash(const QString& path)
{
    // For example, "/mnt//usb/" cleans to "/mnt/usb" and comes back as "/mnt/usb/". The root "/"
    // already ends in a slash and stays "/".
    const QString clean = QDir::cleanPath(path);
    return clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
}
} // namespace

bool FileSystemObject::FolderExists(const QString& path) const
{
    return QFileInfo(localPath(path)).isDir();
}

bool FileSystemObject::FileExists(const QString& path) const
{
    return QFileInfo(localPath(path)).isFile();
}

void FileSystemObject::CreateFolder(const QString& path) const
{
    const QString p = localPath(path);
    // An existing file and an existing folder both raise FileExists. Only one level is created, so
    // the parent must already be a folder.
    if (QFileInfo::exists(p))
        raise(ado::err::FileExists, "File already exists");
    if (!QFileInfo(QFileInfo(QDir::cleanPath(p)).absolutePath()).isDir())
        raise(ado::err::PathNotFound, "Path not found");
    // The 0777 mode is reduced by the process umask.
    if (::mkdir(encoded(p).constData(), 0777) != 0)
        raiseErrno(errno);   // a full volume is full, not read-only
}

void FileSystemObject::CopyFile(const QString& source, const QString& destination, bool overwrite) const
{
    const QString from = localPath(source);
    QString to = localPath(destination);
    if (!QFileInfo(from).isFile())
        raise(ado::err::FileNotFound, "File not found");
    // A destination that ends in '/' or names a folder means "copy into it". For example,
    // /a/db.mdb copied to /backup/ becomes /backup/db.mdb.
    if (to.endsWith(QLatin1Char('/')) || QFileInfo(to).isDir())
        to = QDir(to).filePath(QFileInfo(from).fileName());
    // from exists, so its canonical path is never empty; the paths match only when to resolves to
    // the same file. Without this check, the remove(to) step below would delete the source.
    if (QFileInfo(from).canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        raise(ado::err::PermissionDenied, "Permission denied");
    // Copy beside the target first so a failed copy never leaves half a file in its place.
    const QString partial = to + QStringLiteral(".partial");
    // QFile::copy will not overwrite, so a .partial left by an earlier failed copy would make
    // every later copy fail.
    QFile::remove(partial);
    if (!QFile::copy(from, partial))
        raise(ado::err::PermissionDenied, "Permission denied");
    // The old target is checked and removed only once a complete copy exists beside it.
    if (QFileInfo::exists(to)) {
        if (!overwrite) {
            QFile::remove(partial);
            raise(ado::err::FileExists, "File already exists");
        }
        if (!QFile::remove(to)) {
            QFile::remove(partial);
            raise(ado::err::PermissionDenied, "Permission denied");
        }
    }
    if (!QFile::rename(partial, to)) {
        QFile::remove(partial);
        raise(ado::err::PermissionDenied, "Permission denied");
    }
}

void FileSystemObject::DeleteFolder(const QString& path) const
{
    const QString p = localPath(path);
    // rmdir removes only an empty folder; one with contents fails inside raiseErrno.
    if (!QFileInfo(p).isDir())
        raise(ado::err::PathNotFound, "Path not found");
    if (::rmdir(encoded(p).constData()) != 0)
        raiseErrno(errno);
}

void FileSystemObject::MoveFolder(const QString& source, const QString& destination) const
{
    const QString from = localPath(source);
    if (!QFileInfo(from).isDir())
        raise(ado::err::PathNotFound, "Path not found");
    // destination is the new full name of the folder, not a folder to move it into.
    renameTo(from, localPath(destination));
}

QStringList FileSystemObject::SubFolders(const QString& path) const
{
    // Only names are returned, sorted, with hidden folders included and "." and ".." left out. For
    // a missing folder QDir gives an empty list, not an error.
    return QDir(localPath(path)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

void FileSystemObject::CopyDatabaseFile(const QString& source, const QString& destination) const
{
    ado::copyDatabaseFile(localPath(source), localPath(destination));
}

void FileSystemObject::MoveFile(const QString& source, const QString& destination) const
{
    const QString from = localPath(source);
    if (!QFileInfo(from).isFile())
        raise(ado::err::FileNotFound, "File not found");
    renameTo(from, localPath(destination));
}

void FileSystemObject::DeleteFile(const QString& path) const
{
    const QString p = localPath(path);
    if (!QFileInfo(p).isFile())
        raise(ado::err::FileNotFound, "File not found");
    if (::unlink(encoded(p).constData()) != 0)
        raiseErrno(errno);
}

unsigned FileSystemObject::Mode(const QString& path) const
{
    struct stat status {};
    if (::stat(encoded(localPath(path)).constData(), &status) != 0)
        raiseErrno(errno);
    // The mask keeps the permission bits plus setuid, setgid and sticky, and drops the file-type
    // bits, so the value can go straight back to SetMode.
    return status.st_mode & 07777;
}

bool FileSystemObject::SetMode(const QString& path, unsigned mode) const
{
    if (::chmod(encoded(localPath(path)).constData(), mode & 07777) == 0)
        return true;
    const int error = errno;
    // These errors mean the volume or the ownership refuses mode changes; the caller gets false
    // and can go on. Any other error raises.
    if (error == EPERM || error == ENOSYS || error == EOPNOTSUPP)
        return false;
    raiseErrno(error);
}

void FileSystemObject::WriteTextFile(const QString& path, const QString& text) const
{
    const QString p = localPath(path);
    const QString partial = p + QStringLiteral(".partial");
    const QByteArray bytes = text.toUtf8();
    // The text is written to a sibling .partial and then renamed, so the final name holds either
    // the old content or the new content in full. O_TRUNC clears any leftover partial.
    const int fd = ::open(encoded(partial).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        raiseErrno(errno);
    // The text goes out in one write, and a short write counts as failure. errno is saved before
    // close can change it.
    const bool written = ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    const int error = errno;
    ::close(fd);
    if (!written) {
        ::unlink(encoded(partial).constData());
        raiseErrno(error);
    }
    try {
        // The data reaches the disk before the rename, so a crash after the rename cannot leave an
        // empty or half-written file under the final name.
        SyncFile(partial);
    } catch (const ado::Error&) {
        ::unlink(encoded(partial).constData());
        throw;
    }
    if (::rename(encoded(partial).constData(), encoded(p).constData()) != 0) {
        const int renameError = errno;
        ::unlink(encoded(partial).constData());
        raiseErrno(renameError);
    }
    // Syncing the containing folder makes the rename itself durable.
    SyncFolder(QFileInfo(p).absolutePath());
}

QString FileSystemObject::ReadTextFile(const QString& path) const
{
    QFile f(localPath(path));
    if (!f.exists())
        raise(ado::err::FileNotFound, "File not found");
    if (!f.open(QIODevice::ReadOnly))
        raise(ado::err::PermissionDenied, "Permission denied");
    return QString::fromUtf8(f.readAll());
}

namespace {
void syncOpened(const QString& path, int flags)
{
    const int fd = ::open(encoded(localPath(path)).constData(), O_RDONLY | O_CLOEXEC | flags);
    if (fd < 0)
        raiseErrno(errno);
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;   // a volume without syncs has nothing to make durable
    // This is read straight after fsync, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (!synced)
        raiseErrno(error);
}
} // namespace

void FileSystemObject::SyncFile(const QString& path) const
{
    syncOpened(path, 0);
}

void FileSystemObject::SyncFolder(const QString& path) const
{
    syncOpened(path, O_DIRECTORY);
}

FolderLock::FolderLock(const QString& path)
{
    // The lock lives on this descriptor and is held until the destructor closes it. If the folder
    // cannot be opened, no lock is taken and busy_ is not set here.
    fd_ = ::open(encoded(localPath(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // LOCK_NB returns at once instead of waiting. busy_ is set only when another holder has
        // the lock; other flock failures leave the object unlocked but not busy.
        busy_ = errno == EWOULDBLOCK;
        ::close(fd_);
        fd_ = -1;
    }
}

FolderLock::~FolderLock()
{
    if (fd_ >= 0)
        ::close(fd_);   // releases the lock
}

QStringList driveRootsFrom(const QString& home, const QString& user, const QStringList& mountPoints)
{
    // The order is home first, then the mounts under /media/<user>, /run/media/<user> and /mnt,
    // each group sorted; removeDuplicates keeps the first occurrence.
    QStringList roots;
    if (!home.isEmpty())
        roots << withSlash(home);
    QStringList parents;
    if (!user.isEmpty())
        parents << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    parents << QStringLiteral("/mnt");
    for (const QString& parent : parents) {
        QStringList group;
        for (const QString& mount : mountPoints) {
            const QString clean = QDir::cleanPath(mount);
            // Only direct children of a parent count. /mnt/usb is listed, but /mnt/usb/part is
            // not, since its path() is /mnt/usb.
            if (QFileInfo(clean).path() == parent)
                group << withSlash(clean);
        }
        group.sort();
        roots << group;
    }
    roots.removeDuplicates();
    return roots;
}

QStringList logicalDrives()
{
    // A set override replaces all discovery, the home folder included.
    if (driveOverride())
        return *driveOverride();
    // The account's own home and name, not the environment's.
    QString home, user;
    if (const passwd* pw = ::getpwuid(::getuid())) {
        // A home that is not an existing folder is left out, but the user name is still used for
        // the media parents.
        if (QFileInfo(QFile::decodeName(pw->pw_dir)).isDir())
            home = QFile::decodeName(pw->pw_dir);
        user = QFile::decodeName(pw->pw_name);
    }
    QStringList mounts;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        // Volumes that are invalid or not ready are skipped.
        if (s.isValid() && s.isReady())
            mounts << s.rootPath();
    }
    return driveRootsFrom(home, user, mounts);
}

void setLogicalDrives(std::optional<QStringList> roots)
{
    driveOverride() = std::move(roots);
}

namespace {
// A path of the mount table, where a blank, a tab, a new line and a backslash are written
// as octal escapes ("\040").
QString mountTablePath(const QByteArray& field)
{
    QByteArray path;
    for (qsizetype i = 0; i < field.size(); ++i) {
        const auto octal = [&](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
        // Only a backslash followed by three octal digits is decoded: "\040" gives 0*64+4*8+0 =
        // 32, a blank. The octal check tests bounds, so a backslash at the end of the field is
        // copied as it is, without reading past the end.
        if (field[i] == '\\' && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
            path += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return QFile::decodeName(path);
}

std::unique_ptr<Mounts>& mountsOverride()
{
    // As with driveOverride, null means the machine's own mount table and devices are used.
    static std::unique_ptr<Mounts> replacement;
    return replacement;
}

// A root as the mount table names it: no trailing '/', no link on the way.
QString placeOf(const QString& root)
{
    const QString clean = QDir::cleanPath(root);
    // canonicalFilePath is empty for a path that does not exist; the cleaned path is used then.
    const QString canonical = QFileInfo(clean).canonicalFilePath();
    return canonical.isEmpty() ? clean : canonical;
}
} // namespace

std::optional<QStringList> Mounts::mountPoints() const
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    // nullopt lets callers tell an unreadable table apart from an empty one.
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Each line: id, parent id, device, root, mount point, then options.
    QStringList points;
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Fields are split on single blanks, and field 4 is the mount point. The empty line after
        // the last newline has one field and is skipped.
        if (fields.size() > 4)
            points << mountTablePath(fields[4]);
    }
    return points;
}

std::optional<quint64> Mounts::deviceOf(const QString& path) const
{
    struct stat status {};
    if (::stat(encoded(path).constData(), &status) != 0)
        return std::nullopt;
    return quint64(status.st_dev);
}

const Mounts& mounts()
{
    static const Mounts machine;
    // The override is read on every call, so setMounts takes effect at once.
    return mountsOverride() ? *mountsOverride() : machine;
}

void setMounts(std::unique_ptr<Mounts> replacement)
{
    mountsOverride() = std::move(replacement);
}

DriveMark markDrive(const QString& root)
{
    // A root that cannot be stat'ed gives a default mark. Otherwise it counts as a volume when the
    // table lists it, or when its device differs from its parent folder's device. The second test
    // still works when the table cannot be read.
    const QString place = placeOf(root);
    const std::optional<quint64> device = mounts().deviceOf(place);
    if (!device)
        return {};
    const std::optional<QStringList> table = mounts().mountPoints();
    const std::optional<quint64> above = mounts().deviceOf(QFileInfo(place).path());
    return {(table && table->contains(place)) || (above && *above != *device), *device};
}

bool driveStillThere(const QString& root, const DriveMark& mark)
{
    // A root that was not a volume when marked is never reported gone.
    if (!mark.volume)
        return true;
    const QString place = placeOf(root);
    const std::optional<quint64> device = mounts().deviceOf(place);
    // The same device means the same drive is still mounted. A different device still passes if
    // the table lists the place, as when another drive is mounted at the same point.
    if (device && *device == mark.device)
        return true;
    const std::optional<QStringList> table = mounts().mountPoints();
    return table && table->contains(place);
}

} // namespace sys
