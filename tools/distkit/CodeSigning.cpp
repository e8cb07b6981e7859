#include "CodeSigning.h"

#include <utility>
#include <vector>

#include "DistText.h"
#include "ToolProcess.h"
#include "platform/Exceptions.h"
#include "product/ProductTexts.h"

namespace distkit {

namespace {

constexpr char kSigningTool[] = "osslsigncode";

// The lines of a tool's output, without line ends and trailing blanks.
std::vector<std::string> OutputLines(const std::string& output) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < output.size()) {
    std::size_t end = output.find('\n', start);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

// `lines` joined into one, or `none` when there are none.
std::string OneLine(const std::vector<std::string>& lines, const std::string& none) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
  return text.empty() ? none : text;
}

// The tool's message on one line, without the lines that only say it failed.
std::string ToolMessage(const std::string& output) {
  std::vector<std::string> message;
  for (const std::string& line : OutputLines(output))
    if (!line.empty() && line != "Failed" && line != "Succeeded") message.push_back(line);
  return OneLine(message, "no message");
}

// osslsigncode verify reports much besides the verdict; its error lines say what is wrong.
std::string VerifyProblem(const std::string& output) {
  std::vector<std::string> reasons;
  for (const std::string& line : OutputLines(output))
    if (line.find("Unable") != std::string::npos || line.find("failed") != std::string::npos ||
        line.find("error") != std::string::npos || line.find("No signature") != std::string::npos)
      reasons.push_back(line);
  return OneLine(reasons, "osslsigncode verify failed");
}

}  // namespace

void SignProgram(const std::filesystem::path& program, const std::filesystem::path& signedCopy,
                 const SigningOptions& options) {
  std::vector<std::string> arguments = {kSigningTool, "sign", "-pkcs12",
                                        PathText(options.Certificate)};
  if (options.PasswordFile) {
    arguments.push_back("-readpass");
    arguments.push_back(PathText(*options.PasswordFile));
  }
  arguments.insert(arguments.end(), {"-h", "sha256", "-n", std::string(product::kProductName)});
  if (options.TimestampUrl) {
    arguments.push_back("-ts");
    arguments.push_back(*options.TimestampUrl);
  }
  arguments.insert(arguments.end(),
                   {"-in", PathText(program), "-out", PathText(signedCopy)});
  const ToolRun run = RunTool(arguments);
  if (run.ExitCode != 0)
    throw platform::Exception("signing '" + PathText(program) + "' failed: " +
                              ToolMessage(run.Output));
}

void ExportCertificates(const SigningOptions& options, const std::filesystem::path& pemFile) {
  std::vector<std::string> arguments = {"openssl", "pkcs12", "-in", PathText(options.Certificate),
                                        "-nokeys", "-out", PathText(pemFile)};
  arguments.push_back("-passin");
  arguments.push_back(options.PasswordFile ? "file:" + PathText(*options.PasswordFile) : "pass:");
  const ToolRun run = RunTool(arguments);
  if (run.ExitCode != 0)
    throw platform::Exception("reading the certificate '" + PathText(options.Certificate) +
                              "' failed: " + ToolMessage(run.Output));
}

std::string SignatureProblem(const std::filesystem::path& program,
                             const std::optional<std::filesystem::path>& trusted) {
  std::vector<std::string> arguments = {kSigningTool, "verify"};
  if (trusted) {
    arguments.push_back("-CAfile");
    arguments.push_back(PathText(*trusted));
  }
  arguments.push_back("-in");
  arguments.push_back(PathText(program));
  const ToolRun run = RunTool(arguments);
  return run.ExitCode == 0 ? "" : VerifyProblem(run.Output);
}

}  // namespace distkit
