#pragma once

#include <stdexcept>

namespace Base
{

/// The root of the errors that the client raises. Handlers that only log catch `std::exception`; none catches `...`,
/// because Lua's own errors unwind through our frames and must get past.
struct Error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// A caller passed something that the operation does not accept.
struct ArgumentError : Error
{
    using Error::Error;
};

/// The operation came too early, too late, or to an object that is gone.
struct InvalidStateError : Error
{
    using Error::Error;
};

/// A check that the code makes of itself failed.
struct AssertionError : InvalidStateError
{
    using InvalidStateError::InvalidStateError;
};

/// A text or a file does not have the form that it should.
struct FormatError : Error
{
    using Error::Error;
};

/// A value is not of the kind asked for and cannot be turned into it.
struct CastError : Error
{
    using Error::Error;
};

struct NotSupportedError : Error
{
    using Error::Error;
};

struct FileError : Error
{
    using Error::Error;
};

} // namespace Base
