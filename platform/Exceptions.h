#pragma once
// The error classes of the program. Every failure is raised as one of these and shown, as its
// message, by the window's default error handler.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// The general exception: a message and nothing else.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// A failed file operation, carrying the run time's I/O error code.
class EInOutError : public Exception {
 public:
  static constexpr int kFileNotFound = 2;
  static constexpr int kPathNotFound = 3;
  static constexpr int kAccessDenied = 5;
  static constexpr int kFileExists = 80;
  static constexpr int kReadBeyondEnd = 100;
  static constexpr int kDiskFull = 101;
  static constexpr int kFileNotOpen = 103;
  // The name to be written over is a link, or a file with other names (hard links) whose other
  // names would change with it: refused (the system's ERROR_CANT_ACCESS_FILE).
  static constexpr int kNotPlainFile = 1920;

  explicit EInOutError(int errorCode);
  // The same failure on the file or folder `path`: the message stays the run time's, and the
  // path is for the installation log, which names what failed.
  EInOutError(int errorCode, std::string path);
  int ErrorCode() const { return errorCode_; }
  // The file or folder the operation was on; empty when not known.
  const std::string& Path() const { return path_; }
  static std::string MessageFor(int errorCode);

 private:
  int errorCode_;
  std::string path_;
};

// A file stream that could not be made: "Cannot open file %s" or "Cannot create file %s".
class EFOpenError : public Exception {
 public:
  explicit EFOpenError(const std::string& fileName) : Exception("Cannot open file " + fileName) {}
};
class EFCreateError : public Exception {
 public:
  explicit EFCreateError(const std::string& fileName)
      : Exception("Cannot create file " + fileName) {}
};

// A registry value that could not be written, read or had the wrong type.
class ERegistryException : public Exception {
 public:
  using Exception::Exception;
  static ERegistryException SetDataFailed(const std::string& name);
  static ERegistryException GetDataFailed(const std::string& name);
  static ERegistryException InvalidDataType(const std::string& name);
};

// A failed COM call, with its HRESULT.
class EOleSysError : public Exception {
 public:
  EOleSysError(const std::string& message, std::int32_t errorCode)
      : Exception(message), errorCode_(errorCode) {}
  std::int32_t ErrorCode() const { return errorCode_; }

 private:
  std::int32_t errorCode_;
};

// A text that is not a valid number.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
  static EConvertError NotAnInteger(const std::string& text);
};

}  // namespace platform
