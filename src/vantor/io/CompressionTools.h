#pragma once

#include <string>
#include <string_view>

namespace Vantor
{

/// GZip (RFC 1952) of bytes and of UTF-8 text, and the reverse. Bytes travel in `std::string`.
class CompressionTools
{
public:
    static std::string Compress(std::string_view bytes);
    static std::string CompressText(std::string_view text) { return Compress(text); }
    /// Raises `FormatError` for bytes that are no complete GZip stream.
    static std::string Decompress(std::string_view bytes);
    static std::string DecompressText(std::string_view bytes) { return Decompress(bytes); }
};

/// Writes whole files, creating their folders first.
class FileTools
{
public:
    /// Raises `FileError`.
    static void SaveFile(const std::string& path, std::string_view bytes);
};

} // namespace Vantor
