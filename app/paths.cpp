#include "app/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#elif defined(__APPLE__)
#include <mach-o/dyld.h>

#include <cstdint>
#else
#include <unistd.h>
#endif

namespace hobong {

namespace {

// Where the packaged build's resources live (see hobong_embed_seed).
const QString RESOURCE_DIR = QStringLiteral(":/hobong");

}  // namespace

#if defined(_WIN32)
QString executable_path() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (size == 0) {
            throw std::runtime_error("GetModuleFileNameW failed");
        }
        if (size < buffer.size()) {
            return QString::fromWCharArray(buffer.data(), size);
        }
        buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
    }
}
#elif defined(__APPLE__)
QString executable_path() {
    std::uint32_t size = 0;
    _NSGetExecutablePath(nullptr, &size);
    std::string buffer(size, '\0');
    if (_NSGetExecutablePath(buffer.data(), &size) != 0) {
        throw std::runtime_error("_NSGetExecutablePath failed");
    }
    // The path may go through symbolic links; the folder wanted is the real one.
    return QFileInfo(QFile::decodeName(buffer.c_str())).canonicalFilePath();
}
#else
QString executable_path() {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t size = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (size < 0) {
            throw std::runtime_error("cannot read /proc/self/exe");
        }
        if (static_cast<std::size_t>(size) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(size));
            return QFile::decodeName(buffer.c_str());
        }
        buffer.resize(buffer.size() * 2);  // truncated: try a larger buffer
    }
}
#endif

QString executable_dir() {
    return QFileInfo(executable_path()).absolutePath();
}

std::string library_path(const QString& path) {
#if defined(_WIN32)
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

#if defined(_WIN32)
namespace {

// The text in the ANSI code page, or nothing when a character does not fit.
std::optional<std::string> in_ansi_code_page(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    // UTF-8 takes neither flag nor the question whether a character was lost.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL lost = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, flags, text.c_str(), int(text.size()), nullptr, 0,
                                         nullptr, utf8 ? nullptr : &lost);
    if (size <= 0 || lost) {
        return std::nullopt;
    }
    std::string converted(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, flags, text.c_str(), int(text.size()), converted.data(), size,
                        nullptr, nullptr);
    return converted;
}

}  // namespace
#endif

std::string ansi_path(const QString& path) {
#if defined(_WIN32)
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    if (const std::optional<std::string> converted = in_ansi_code_page(name)) {
        return *converted;
    }
    std::wstring short_name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD size =
            GetShortPathNameW(name.c_str(), short_name.data(), DWORD(short_name.size()));
        if (size == 0) {
            break;
        }
        if (size < short_name.size()) {
            short_name.resize(size);
            if (const std::optional<std::string> converted = in_ansi_code_page(short_name)) {
                return *converted;
            }
            break;
        }
        short_name.resize(size);  // too small: size is the length needed
    }
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

// A run is packaged when the program carries the seed store as a resource,
// not when a compile-time switch says so: one build tree can then hold both
// the development program and the packaged one, and each finds its own files.
bool is_packaged_run() {
    return QFileInfo(RESOURCE_DIR).isDir();
}

QString app_base_dir() {
    return is_packaged_run() ? executable_dir() : QStringLiteral(HOBONG_SOURCE_DIR);
}

std::optional<QString> app_resource_dir() {
    if (!is_packaged_run()) {
        return std::nullopt;
    }
    return RESOURCE_DIR;
}

}  // namespace hobong
