#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace Base
{

/// MD5, for checking downloads and files against the digests that the servers publish; not for secrets.
class Md5
{
public:
    Md5();
    ~Md5();
    Md5(Md5&&) noexcept;
    Md5& operator=(Md5&&) noexcept;

    void Update(std::string_view bytes);
    /// The digest in lower-case hex. Starts over afterwards.
    std::string Finish();

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

/// "d41d8cd98f00b204e9800998ecf8427e" for no bytes.
std::string Md5Hex(std::string_view bytes);

/// The digest of a file, read in pieces. Raises `FileError`.
std::string Md5HexOfFile(const std::string& path);

} // namespace Base
