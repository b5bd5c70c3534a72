#pragma once
// The two exceptions every layer of the program speaks.
//
// EOrvoError carries a message meant for the user, already formatted. EAbort ends an action
// silently after the user has been told why (a message box was shown first); the application's
// error handler never shows it.
#include <stdexcept>
#include <string>

namespace orvo {

class EOrvoError : public std::runtime_error {
public:
    explicit EOrvoError(const std::string& message) : std::runtime_error(message) {}
};

class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// A picture that cannot be decoded or encoded (bad data, over the size limits, I/O).
class ImageError : public EOrvoError {
public:
    using EOrvoError::EOrvoError;
};

} // namespace orvo
