#pragma once

#include "base/Errors.h"

#include <string>

namespace Runtime
{

/// A transfer failed: the connection, the protocol, an error status or a stop.
struct WebError : Base::Error
{
    using Base::Error::Error;
};

/// The settings that every HTTP transfer of the process shares. Certificates are always checked; only the
/// authorities to trust can be changed.
class WebSettings
{
public:
    /// A file of PEM certificates to trust in place of the system's; empty for the system's. Any thread.
    static void SetCertificateFile(std::string path);
    static std::string CertificateFile();
};

} // namespace Runtime
