#include "platform/Exceptions.h"

#include <utility>

namespace platform {

EInOutError::EInOutError(int errorCode) : Exception(MessageFor(errorCode)), errorCode_(errorCode) {}

EInOutError::EInOutError(int errorCode, std::string path)
    : Exception(MessageFor(errorCode)), errorCode_(errorCode), path_(std::move(path)) {}

std::string EInOutError::MessageFor(int errorCode) {
  switch (errorCode) {
    case kFileNotFound: return "File not found";
    case kAccessDenied: return "File access denied";
    case kReadBeyondEnd: return "Read beyond end of file";
    case kDiskFull: return "Disk full";
    case kNotPlainFile:
      return "Not a plain file: a link, or a file with other names";
    default: return "I/O error " + std::to_string(errorCode);
  }
}

ERegistryException ERegistryException::SetDataFailed(const std::string& name) {
  return ERegistryException("Failed to set data for '" + name + "'");
}
ERegistryException ERegistryException::GetDataFailed(const std::string& name) {
  return ERegistryException("Failed to get data for '" + name + "'");
}
ERegistryException ERegistryException::InvalidDataType(const std::string& name) {
  return ERegistryException("Invalid data type for '" + name + "'");
}

EConvertError EConvertError::NotAnInteger(const std::string& text) {
  return EConvertError("'" + text + "' is not a valid integer value");
}

}  // namespace platform
