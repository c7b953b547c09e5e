#pragma once

#include <string>

namespace Testing
{

/// A self-signed certificate for 127.0.0.1 and "localhost", made when it is asked for: trusted when its file is
/// the certificate store, and refused by the system's store.
struct TestCertificate
{
    std::string certificate; // PEM
    std::string privateKey;  // PEM

    /// A new key and certificate, valid from a day ago for a day, for the names given in OpenSSL's form.
    static TestCertificate Make(const std::string& names = "IP:127.0.0.1,DNS:localhost");
};

} // namespace Testing
