#pragma once
// Authenticode signatures of the distribution's programs, made and checked by osslsigncode (a
// Debian package): SHA-256 digests, the product's name as the description, and an RFC 3161
// time stamp when a time-stamping service is named. The certificate's password is read from a
// file by the tools themselves, so it never appears on a command line.

#include <filesystem>
#include <optional>
#include <string>

namespace distkit {

struct SigningOptions {
  std::filesystem::path Certificate;                 // PKCS#12: the certificate and its key
  std::optional<std::filesystem::path> PasswordFile;  // the PKCS#12 password, first line
  std::optional<std::string> TimestampUrl;           // an RFC 3161 time-stamping service
  bool Libraries = false;                            // the block libraries are signed too
};

// Writes `signedCopy`: `program` with an Authenticode signature. Raises platform::Exception
// naming the program and carrying osslsigncode's own message when it fails.
void SignProgram(const std::filesystem::path& program, const std::filesystem::path& signedCopy,
                 const SigningOptions& options);

// Writes the certificates of the PKCS#12 file as PEM (no key), for checking the signatures
// made with it; raises platform::Exception with openssl's message when it cannot.
void ExportCertificates(const SigningOptions& options, const std::filesystem::path& pemFile);

// Whether `program` carries a valid signature. `trusted`: PEM certificates to trust besides the
// system's (a package maker's own test certificate). Empty when it is valid, else why not.
std::string SignatureProblem(const std::filesystem::path& program,
                             const std::optional<std::filesystem::path>& trusted);

}  // namespace distkit
