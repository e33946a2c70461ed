#pragma once

#include <exception>
#include <string>

namespace Draftel {

// Root of every error the converter raises on purpose. what() is exactly the message;
// an argument name is kept in its own field and never appended to the text.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

class ArgumentException : public Exception {
public:
    explicit ArgumentException(std::string message, std::string paramName = {})
        : Exception(std::move(message)), paramName_(std::move(paramName)) {}
    const std::string& ParamName() const noexcept { return paramName_; }

private:
    std::string paramName_;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName, std::string message = "Value cannot be null.")
        : ArgumentException(std::move(message), std::move(paramName)) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    ArgumentOutOfRangeException(std::string paramName, std::string message, std::string actualValue = {})
        : ArgumentException(std::move(message), std::move(paramName)), actualValue_(std::move(actualValue)) {}
    // The offending value as text, empty when the raiser did not give one.
    const std::string& ActualValue() const noexcept { return actualValue_; }

private:
    std::string actualValue_;
};

class IndexOutOfRangeException : public Exception {
public:
    explicit IndexOutOfRangeException(std::string message = "Index was outside the bounds of the array.")
        : Exception(std::move(message)) {}
};

class InvalidOperationException : public Exception {
public:
    explicit InvalidOperationException(std::string message) : Exception(std::move(message)) {}
};

class KeyNotFoundException : public Exception {
public:
    explicit KeyNotFoundException(std::string key)
        : Exception("The given key '" + key + "' was not present in the dictionary."), key_(std::move(key)) {}
    const std::string& Key() const noexcept { return key_; }

private:
    std::string key_;
};

class IOException : public Exception {
public:
    explicit IOException(std::string message) : Exception(std::move(message)) {}
};

class EndOfStreamException : public IOException {
public:
    explicit EndOfStreamException(std::string message = "Unable to read beyond the end of the stream.")
        : IOException(std::move(message)) {}
};

class NotSupportedException : public Exception {
public:
    explicit NotSupportedException(std::string message) : Exception(std::move(message)) {}
};

class NotImplementedException : public Exception {
public:
    explicit NotImplementedException(std::string message) : Exception(std::move(message)) {}
};

// An arithmetic result that does not fit its integer type.
class OverflowException : public Exception {
public:
    explicit OverflowException(std::string message = "Arithmetic operation resulted in an overflow.")
        : Exception(std::move(message)) {}
};

// The map error for a key that is already present.
inline ArgumentException DuplicateKeyException(const std::string& key) {
    return ArgumentException("An item with the same key has already been added. Key: " + key, "key");
}

}  // namespace Draftel
