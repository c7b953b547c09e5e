#pragma once

// What the fuzz programs share: a quiet log and a scratch folder that lives as long as the process.

#include "runtime/Application.h"
#include "runtime/io/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace Fuzz
{

inline std::string_view Bytes(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

/// Millions of inputs each log a line or two; nothing reads them.
inline void QuietLog()
{
    Runtime::Log::SetEcho(false);
}

/// A fresh folder below the system's temporary folder, made once a process.
inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        std::string pattern = "/tmp/zentha-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

/// The bytes as the file of that name in the scratch folder, without the sync of the atomic write: a fuzz run
/// writes it a million times. Answers the file's path.
inline std::string WriteScratchFile(const std::string& name, std::string_view bytes)
{
    const std::string path = ScratchFolder() + "/" + name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

/// A headless application over an empty package in the scratch folder, for the readers that ask the platform, the
/// version or the data folder. It is never destroyed: at exit the libraries it shuts down may be gone already.
inline Runtime::Application& StartApplication()
{
    static auto* const application = [] {
        const std::string package = ScratchFolder() + "/package";
        std::filesystem::create_directories(package);
        WriteScratchFile("package/app.json", "{}");
        return new Runtime::Application(Runtime::ApplicationSettings{package, ScratchFolder() + "/home"});
    }();
    return *application;
}

} // namespace Fuzz
