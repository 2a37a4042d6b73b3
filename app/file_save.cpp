#include "app/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <utility>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace hobong {

namespace {

std::string shown(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

// Refuses, before anything is written, what no scratch file could get past.
void check_target(const QFileInfo& target) {
    if (!QFileInfo(target.absolutePath()).isDir()) {
        throw SaveError(SaveCause::MissingFolder, "no folder " + shown(target.absolutePath()));
    }
    if (target.isDir()) {
        throw SaveError(SaveCause::TargetIsFolder, shown(target.filePath()) + " is a folder");
    }
    // A rename would replace a read-only file on POSIX systems (Windows
    // refuses it): the clerk's protection is kept on every system, also
    // against root, whom only the owner's write bit tells it.
    if (target.exists() &&
        (!target.isWritable() || !target.permissions().testFlag(QFileDevice::WriteOwner))) {
        throw SaveError(SaveCause::ReadOnlyTarget, shown(target.filePath()) + " is read-only");
    }
}

// A name in the target's folder that no file has (short, whatever the
// target's length). Creating the file proves that the folder takes new
// files; it is removed again so that the writer creates it afresh, with the
// permissions of any new file.
QString reserve_scratch_name(const QFileInfo& target) {
    QTemporaryFile probe(target.absolutePath() + QStringLiteral("/.hobong-XXXXXX.tmp"));
    probe.setAutoRemove(false);
    if (!probe.open()) {
        throw SaveError(SaveCause::FolderNotWritable, "cannot create a file in " +
                                                          shown(target.absolutePath()) + ": " +
                                                          probe.errorString().toStdString());
    }
    const QString name = probe.fileName();
    probe.remove();
    return name;
}

// The scratch file, removed unless it has taken the target's place.
class Scratch {
public:
    explicit Scratch(QString name) : name_(std::move(name)) {}
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        if (!name_.isEmpty()) {
            QFile::remove(name_);
        }
    }
    const QString& name() const { return name_; }
    void became_target() { name_.clear(); }

private:
    QString name_;
};

// Renames from to to, replacing a file there in one step.
std::error_code rename_over(const QString& from, const QString& to) {
#if defined(_WIN32)
    const std::wstring from_name = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring to_name = QDir::toNativeSeparators(to).toStdWString();
    if (MoveFileExW(from_name.c_str(), to_name.c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {};
    }
    const DWORD error = GetLastError();
    // The folder took the scratch file and the target is not read-only: a
    // refusal now comes from a program that holds the target open.
    if (error == ERROR_ACCESS_DENIED) {
        return {ERROR_SHARING_VIOLATION, std::system_category()};
    }
    return {static_cast<int>(error), std::system_category()};
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0) {
        return {};
    }
    return {errno, std::generic_category()};
#endif
}

}  // namespace

SaveCause cause_of(const std::error_code& code) {
#if defined(_WIN32)
    if (code.category() == std::system_category()) {
        switch (code.value()) {
            case ERROR_DISK_FULL:
            case ERROR_HANDLE_DISK_FULL:
                return SaveCause::NoSpace;
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
            case ERROR_USER_MAPPED_FILE:
                return SaveCause::FileInUse;
            case ERROR_ACCESS_DENIED:
            case ERROR_WRITE_PROTECT:
                return SaveCause::FolderNotWritable;
            default:
                return SaveCause::Unknown;
        }
    }
#endif
    const std::error_condition condition = code.default_error_condition();
    if (condition == std::errc::no_space_on_device || condition == std::errc::file_too_large) {
        return SaveCause::NoSpace;
    }
    if (condition == std::errc::permission_denied ||
        condition == std::errc::operation_not_permitted ||
        condition == std::errc::read_only_file_system) {
        return SaveCause::FolderNotWritable;
    }
    if (condition == std::errc::text_file_busy || condition == std::errc::device_or_resource_busy) {
        return SaveCause::FileInUse;
    }
    return SaveCause::Unknown;
}

void save_replacing(const QString& path, const ScratchWriter& write) {
    // A symbolic link stays: the file it points to is the one replaced.
    const QFileInfo given(path);
    const QString resolved = given.isSymLink() ? given.canonicalFilePath() : QString();
    const QFileInfo target(resolved.isEmpty() ? path : resolved);
    check_target(target);
    Scratch scratch(reserve_scratch_name(target));
    write(scratch.name());
    if (target.exists()) {
        QFile::setPermissions(scratch.name(), target.permissions());
    }
    if (const std::error_code error = rename_over(scratch.name(), target.filePath())) {
        throw SaveError(cause_of(error), "cannot replace " + shown(target.filePath()) + " with " +
                                             shown(scratch.name()) + ": " + error.message());
    }
    scratch.became_target();
}

}  // namespace hobong
