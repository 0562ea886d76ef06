// The class library's exceptions and their fixed messages.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <utility>

// The root of the class library's exceptions: one fixed message text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) {}
    const char* what() const noexcept override { return Message.c_str(); }
    std::string Message;
};

class EConvertError : public Exception {
    using Exception::Exception;
};
class EListError : public Exception {
    using Exception::Exception;
};
class EStreamError : public Exception {
    using Exception::Exception;
};
class EFOpenError : public EStreamError {
    using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
    using EStreamError::EStreamError;
};
class EInOutError : public Exception {
    using Exception::Exception;
};
class EInvalidGraphic : public Exception {
    using Exception::Exception;
};
class EOutOfResources : public Exception {
    using Exception::Exception;
};
class EOutOfMemory : public Exception {
    using Exception::Exception;
};

// The fixed messages, with their one "%s" or "%d" already filled in.
std::string SInvalidInteger(std::string_view text);   // "'%s' is not a valid integer value"
std::string SListIndexError(long long index);         // "List index out of bounds (%d)"
std::string SFOpenError(std::string_view fileName);   // "Cannot open file %s"
