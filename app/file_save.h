// Saving a file whole or not at all: the new content is written to a scratch
// file beside the target, which then takes the target's place in one rename.
// Also why a save failed, in terms the clerk can act on.
#pragma once

#include <QString>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace hobong {

enum class SaveCause {
    MissingFolder,      // the folder to save in does not exist
    TargetIsFolder,     // a folder has the file's name
    ReadOnlyTarget,     // the file to replace is read-only
    FolderNotWritable,  // the folder takes no new file
    NoSpace,            // the disk (or the process's file-size bound) takes no more bytes
    FileInUse,          // another program holds the file to replace open
    Unknown,
};

class SaveError : public std::runtime_error {
public:
    SaveError(SaveCause cause, const std::string& detail)
        : std::runtime_error(detail), cause_(cause) {}
    SaveCause cause() const { return cause_; }

private:
    SaveCause cause_;
};

// Creates and fills the file of the given name, or throws SaveError.
using ScratchWriter = std::function<void(const QString& scratch)>;

// Saves the file at path: write fills a scratch file in the same folder,
// which then replaces path. On any failure, of write or of the replacement,
// the scratch file is removed, a file already at path is left as it was, and
// SaveError tells why. A replaced file keeps its permissions; when path is a
// symbolic link, the file it points to is replaced and the link stays.
void save_replacing(const QString& path, const ScratchWriter& write);

// The cause that a system error stands for: errno values, and on Windows
// also the system's own error codes.
SaveCause cause_of(const std::error_code& code);

}  // namespace hobong
